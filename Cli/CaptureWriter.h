#pragma once

#include <KelvoDriver/TrafficObserver.h>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <functional>

namespace Velmar {
namespace Cli {

/**
 * Writes every frame a driver's connections carry to a capture file that anyone
 * can read and that `kelvonet simulate --replay` answers from: JSON Lines, one
 * object per frame with "time", "connection", "direction" and "frame".
 *
 * Each line goes to the file in one write as soon as the frame travels, so that
 * a capture cut short by Ctrl+C or a crash keeps every line written. The numeric
 * password answer is written with its digits masked.
 */
class CaptureWriter : public KelvoDriver::TrafficObserver
{
public:
    CaptureWriter();
    ~CaptureWriter();

    /** Creates @p path, or empties it; false with "cannot write PATH: reason". */
    bool open(const QString& path, QString* errorMessage);
    /**
     * Called once, with the message, when a line cannot be written; nothing more
     * is written after that.
     */
    void setErrorHandler(std::function<void(const QString&)> handler);

    void frameTravelled(KelvoDriver::KelvoEnums::ConnectionType connection, Direction direction,
                        const QString& frame, bool isPasswordAnswer) override;

    /** One capture line, its end of line included. */
    static QByteArray line(const QDateTime& time,
                           KelvoDriver::KelvoEnums::ConnectionType connection, Direction direction,
                           const QString& frame);
    /** "2024-05-17T09:30:00.125+02:00": local time, milliseconds and the offset from UTC. */
    static QString timeText(const QDateTime& time);
    /** "*#******##": a password answer with every digit replaced by "*". */
    static QString maskedPasswordAnswer(const QString& frame);

private:
    QFile m_file;
    QString m_path;
    bool m_failed = false;
    std::function<void(const QString&)> m_errorHandler;
};

} // namespace Cli
} // namespace Velmar
