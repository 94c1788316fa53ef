// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QColor>
#include <QStandardItemModel>

namespace Velmar {
namespace Tester {

/**
 * A bounded log of frames: date and time, type, priority and frame of every row. When
 * full, the oldest row goes first.
 */
class LogModel : public QStandardItemModel
{
    Q_OBJECT

public:
    /** The log never holds more rows than this. */
    static const int MAX_ROWS = 501;
    /** Text colour of a row whose frame the gateway refused. */
    static const QColor REFUSED_ROW_COLOR;

    enum Column { ColumnDateTime, ColumnType, ColumnPriority, ColumnMessage, ColumnCount };

    explicit LogModel(QObject* parent = nullptr);

    /** Appends a row stamped with the current time, dropping the oldest rows over MAX_ROWS. */
    void appendEntry(const QString& type, int priority, const QString& text,
                     bool refused = false);
    void clearEntries();
    /** Sets the column headers in the current language. */
    void retranslate();
};

} // namespace Tester
} // namespace Velmar
