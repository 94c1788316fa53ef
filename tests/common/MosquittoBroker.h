// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace TestCommon {

/**
 * A real mosquitto broker on a free loopback port, with a configuration of its
 * own in a temporary folder: anonymous clients, nothing kept on disk, so a
 * restart forgets every retained message. It may be stopped and started again
 * on the same port.
 */
class MosquittoBroker
{
public:
    static constexpr const char* PROGRAM = "/usr/sbin/mosquitto";
    // Generous: the sanitizer build runs several times slower.
    static const int WAIT_MS = 30000;

    static bool isInstalled() { return QFileInfo(QString::fromLatin1(PROGRAM)).isExecutable(); }

    static quint16 freePort()
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        return server.serverPort();
    }

    static bool accepting(quint16 port)
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(1000);
    }

    MosquittoBroker() : m_port(freePort()) {}
    ~MosquittoBroker() { stop(); }

    quint16 port() const { return m_port; }
    /** Where the broker's files go; a password file may be put there. */
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    /** Lines added to the configuration at the next start(), such as "allow_anonymous false". */
    void setExtraConfiguration(const QString& lines) { m_extra = lines; }
    bool isRunning() const { return m_process && m_process->state() == QProcess::Running; }
    qint64 processId() const { return m_process ? m_process->processId() : 0; }

    /** Starts the broker and waits until it accepts connections; false when it does not. */
    bool start()
    {
        const QString conf = m_dir.filePath(QStringLiteral("mosquitto.conf"));
        QFile file(conf);
        if (!m_dir.isValid() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        // The last of a repeated setting counts: the extra lines may override the defaults.
        file.write(QStringLiteral("listener %1 127.0.0.1\nallow_anonymous true\n"
                                  "persistence false\nlog_type error\nlog_type warning\n%2")
                       .arg(m_port)
                       .arg(m_extra)
                       .toUtf8());
        file.close();
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process->start(QString::fromLatin1(PROGRAM), {QStringLiteral("-c"), conf});
        if (!m_process->waitForStarted())
            return false;
        return QTest::qWaitFor([this] { return !isRunning() || accepting(m_port); }, WAIT_MS)
               && isRunning();
    }

    /** Kills the broker at once, as a crash would. */
    void stop()
    {
        if (!m_process)
            return;
        m_process->kill();
        m_process->waitForFinished();
        m_process.reset();
    }

private:
    QTemporaryDir m_dir;
    QString m_extra;
    quint16 m_port = 0;
    std::unique_ptr<QProcess> m_process;
};

} // namespace TestCommon
