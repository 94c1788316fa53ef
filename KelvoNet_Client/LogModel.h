// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <Commissioning/DeviceDirectory.h>

#include <QColor>
#include <QStandardItemModel>

#include <memory>

namespace Velmar {
namespace KelvoDriver {
class FrameDecoder;
class Message;
} // namespace KelvoDriver

namespace Tester {

/**
 * A bounded log of frames: date and time, type, priority and frame of every row,
 * and what a received frame means for the devices (the decode of
 * `kelvonet parse --decode`), with the project device's name once a project's
 * directory is given. When full, the oldest row goes first.
 *
 * A frame is decoded once, when it is appended; the text is kept with the row,
 * so a view that repaints costs no decoding. Each frame of an energy series is
 * read on its own: the driver that asked for the series joins its frames.
 */
class LogModel : public QStandardItemModel
{
    Q_OBJECT

public:
    /** The log never holds more rows than this. */
    static const int MAX_ROWS = 501;
    /** A meaning is cut to this many characters, so a row stays within the log's bound. */
    static const int MAX_MEANING_LENGTH = 512;
    /** Text colour of a row whose frame the gateway refused. */
    static const QColor REFUSED_ROW_COLOR;

    enum Column {
        ColumnDateTime,
        ColumnType,
        ColumnPriority,
        ColumnMessage,
        ColumnMeaning,
        ColumnCount
    };

    explicit LogModel(QObject* parent = nullptr);
    ~LogModel() override;

    /** Appends a row stamped with the current time, dropping the oldest rows over MAX_ROWS. */
    void appendEntry(const QString& type, int priority, const QString& text, bool refused = false);
    /** The same for a received @p frame, whose meaning the row shows. */
    void appendEntry(const QString& type, int priority, const QString& text, bool refused,
                     const KelvoDriver::Message& frame);
    void clearEntries();
    /**
     * Names the project's devices beside the meanings, from now on and in the rows
     * already logged; an empty directory names none.
     */
    void setDeviceDirectory(const Commissioning::DeviceDirectory& directory);
    /** Sets the column headers in the current language. */
    void retranslate();

private:
    class MeaningItem;

    std::unique_ptr<KelvoDriver::FrameDecoder> m_decoder;
    Commissioning::DeviceDirectory m_directory;
};

} // namespace Tester
} // namespace Velmar
