// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "UtilitiesGlobal.h"

#include <QApplication>
#include <QString>
#include <QStringList>

class QLocalServer;
class QSharedMemory;

namespace Velmar {
namespace Utilities {

/**
 * An application object that lets one instance per key work at a time. A second start finds
 * the first through a shared-memory segment and a local server named by the key, hands its
 * command-line arguments over and can then quit: read isRunning() after construction.
 *
 * The key is the user's own: the server's socket and the segment's key file lie in the user's
 * runtime folder ($XDG_RUNTIME_DIR) when it is private, else in the temporary folder under the
 * key followed by "-" and the user id. A segment is trusted only when this user created it and
 * no one else may use it, and a server only when its process runs as this user; so another
 * user who takes the key first neither receives the command line nor sends one.
 */
class UTILITIES_EXPORT SingleInstanceApplication : public QApplication
{
    Q_OBJECT

public:
    /** How long, in milliseconds, every connection, write and read may wait. */
    static const int TIMEOUT;

    /**
     * Builds the application from @p argc and @p argv, then looks for a running instance with
     * @p key: when there is one, sends it the arguments; otherwise becomes the first instance
     * and listens for later starts.
     */
    SingleInstanceApplication(int& argc, char** argv, const QString& key);
    ~SingleInstanceApplication() override;

    /** Whether another instance with the same key was running at construction. */
    bool isRunning() const { return m_isRunning; }

    /** Whether an instance with @p key is alive and accepts connections. */
    static bool checkIfRunning(const QString& key);

    /**
     * Sends @p argc strings of @p argv to the running instance. False on a first instance,
     * for a command line larger than the 1 MiB a request may hold, and when the running
     * instance cannot be reached, runs as another user or does not take the data in time.
     */
    bool sendAppStartRequest(int argc, char** argv);

signals:
    /** In the first instance: a later start handed over its command line (program first). */
    void appStartRequested(QStringList arguments);

public slots:
    void appStartRequest();

private:
    bool m_isRunning = false;
    QString m_key;
    QLocalServer* m_server = nullptr;
    QSharedMemory* m_sharedMemory = nullptr;
};

} // namespace Utilities
} // namespace Velmar
