// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <KelvoDriver/TrafficObserver.h>
#include <Utilities/OutputFile.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace Velmar {
namespace Cli {

/**
 * Writes every frame a driver's connections carry to a capture file that anyone
 * can read and that `kelvonet simulate --replay` answers from: JSON Lines, one
 * object per frame with "time", "connection", "direction" and "frame".
 *
 * Each line goes to the file in one write as soon as the frame travels, so that
 * a capture cut short by Ctrl+C or a crash keeps every line written. The secrets
 * of the handshake (the numeric password answer, the HMAC randoms and proofs) are
 * written masked. The file is created readable by its owner alone, and stops
 * growing at a size limit.
 */
class CaptureWriter : public KelvoDriver::TrafficObserver
{
public:
    /** The default size limit: the most a replay reads. */
    static const qint64 DEFAULT_MAX_SIZE;

    CaptureWriter();
    ~CaptureWriter();

    /**
     * Creates @p path (0600), or empties a regular file of the user's; never writes
     * through a symbolic link. False with "cannot write PATH: reason".
     */
    bool open(const QString& path, QString* errorMessage);
    /**
     * Called once, with the message, when a line cannot be written; nothing more
     * is written after that.
     */
    void setErrorHandler(std::function<void(const QString&)> handler);
    /**
     * The most bytes the file may hold. The first line that would go past it is
     * not written, nor anything after it, and the warning handler (stderr when none
     * is set) gets one message.
     */
    void setMaxSize(qint64 bytes) { m_maxSize = bytes; }
    void setWarningHandler(std::function<void(const QString&)> handler);

    void frameTravelled(KelvoDriver::KelvoEnums::ConnectionType connection, Direction direction,
                        const QString& frame, bool isSecret) override;

    /** One capture line, its end of line included. */
    static QByteArray line(const QDateTime& time,
                           KelvoDriver::KelvoEnums::ConnectionType connection, Direction direction,
                           const QString& frame);
    /** "2024-05-17T09:30:00.125+02:00": local time, milliseconds and the offset from UTC. */
    static QString timeText(const QDateTime& time);

private:
    std::unique_ptr<Utilities::OutputFile> m_file;
    QString m_path;
    bool m_failed = false;
    bool m_full = false;
    qint64 m_size = 0;
    qint64 m_maxSize = DEFAULT_MAX_SIZE;
    std::function<void(const QString&)> m_errorHandler;
    std::function<void(const QString&)> m_warningHandler;
};

} // namespace Cli
} // namespace Velmar
