// SPDX-License-Identifier: BSD-3-Clause
#include "LogModel.h"

#include "LogExporter.h"

#include <KelvoDriver/FrameDecoder.h>
#include <KelvoDriver/Message.h>
#include <Log/Logger.h>

#include <QDateTime>

using Velmar::KelvoDriver::Message;

namespace Velmar {
namespace Tester {

const QColor LogModel::REFUSED_ROW_COLOR = QColor(200, 0, 0);

/**
 * The Meaning cell of a received frame: the decode, made once, and the device
 * name, made again only when the directory changes. The frame is kept for that.
 */
class LogModel::MeaningItem : public QStandardItem
{
public:
    MeaningItem(const Message& frame, const QString& decoded) : m_frame(frame), m_decoded(decoded)
    {
    }

    void name(const Commissioning::DeviceDirectory& directory)
    {
        const QString device
            = m_decoded.isEmpty() || directory.size() == 0 ? QString() : directory.label(m_frame);
        QString text = m_decoded;
        if (!device.isEmpty())
            text += QStringLiteral(" (%1)").arg(device);
        if (text.size() > MAX_MEANING_LENGTH)
            text = text.left(MAX_MEANING_LENGTH - 1) + QChar(0x2026);
        // Project descriptions and gateway text alike: one row, one line.
        setText(Log::Logger::printable(text));
    }

private:
    Message m_frame;
    QString m_decoded;
};

LogModel::LogModel(QObject* parent) : QStandardItemModel(0, ColumnCount, parent)
{
    retranslate();
}

LogModel::~LogModel() = default;

void LogModel::appendEntry(const QString& type, int priority, const QString& text, bool refused)
{
    appendEntry(type, priority, text, refused, Message::Empty);
}

void LogModel::appendEntry(const QString& type, int priority, const QString& text, bool refused,
                           const Message& frame)
{
    while (rowCount() > MAX_ROWS - 1)
        removeRow(0);

    auto* time = new QStandardItem;
    time->setData(QDateTime::currentDateTime(), Qt::DisplayRole);
    auto* kind = new QStandardItem(type);
    auto* queue = new QStandardItem;
    queue->setData(priority, Qt::DisplayRole);
    auto* shown = new QStandardItem(text);
    QString decoded;
    if (!frame.text.isEmpty()) {
        // The decoder reads through a driver of its own: made once, for the first frame.
        if (!m_decoder) {
            m_decoder.reset(new KelvoDriver::FrameDecoder);
            // A driver of the same process may be collecting the series these frames
            // belong to: reading them into the shared table again would spoil its series.
            m_decoder->setCollectingSeries(false);
        }
        decoded = m_decoder->decode(frame).join(QStringLiteral("; "));
    }
    auto* meaning = new MeaningItem(frame, decoded);
    meaning->name(m_directory);
    const QList<QStandardItem*> row{time, kind, queue, shown, meaning};
    if (refused) {
        for (QStandardItem* item : row)
            item->setForeground(REFUSED_ROW_COLOR);
    }
    appendRow(row);
}

void LogModel::clearEntries()
{
    removeRows(0, rowCount());
}

void LogModel::setDeviceDirectory(const Commissioning::DeviceDirectory& directory)
{
    m_directory = directory;
    // Rows a caller put in by other means than appendEntry() have no meaning to name.
    for (int row = 0; row < rowCount(); ++row) {
        if (auto* meaning = dynamic_cast<MeaningItem*>(item(row, ColumnMeaning)))
            meaning->name(m_directory);
    }
}

void LogModel::retranslate()
{
    setHorizontalHeaderLabels(
        {tr("Date Time"), tr("Type"), tr("Priority"), tr("Open Message"), tr("Meaning")});
    // Derived from the frame and the project open now: the export keeps what was logged.
    horizontalHeaderItem(ColumnMeaning)->setData(true, LogExporter::NOT_EXPORTED_ROLE);
}

} // namespace Tester
} // namespace Velmar
