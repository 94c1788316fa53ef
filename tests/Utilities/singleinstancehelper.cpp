// SPDX-License-Identifier: BSD-3-Clause
// One start of a program that runs as a single instance under the key in KELVO_INSTANCE_KEY;
// the command line is handed over as it is. A second start prints "second" and exits with 3;
// with KELVO_RESEND set it then sends the command line once more and prints "resent true" or
// "resent false". A first instance prints "first", then "request <JSON array>" for every later
// start, and quits when its standard input closes.
//
// With KELVO_SQUAT_SERVER set it plays another user who took the key first: it creates the
// segment whose key file KELVO_SQUAT_SEGMENT names (if given) open to everyone, listens at the
// socket path KELVO_SQUAT_SERVER open to everyone, prints "squatting", then "stolen <bytes>"
// for every connection that sent something, and quits when its standard input closes.

#include <Utilities/SingleInstanceApplication.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSharedMemory>
#include <QSocketNotifier>

#include <cstdio>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

using Velmar::Utilities::SingleInstanceApplication;

namespace {

void say(const QByteArray& line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void quitWhenInputCloses(QSocketNotifier* input)
{
    QObject::connect(input, &QSocketNotifier::activated, [] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            QCoreApplication::quit();
    });
}

int squat(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QSharedMemory segment;
    const QString segmentKey = QFile::decodeName(qgetenv("KELVO_SQUAT_SEGMENT"));
    if (!segmentKey.isEmpty()) {
        segment.setNativeKey(segmentKey);
        if (!segment.create(1)) {
            say("cannot create the segment: " + segment.errorString().toUtf8());
            return 1;
        }
        const key_t ipcKey = ::ftok(QFile::encodeName(segmentKey).constData(), 'Q');
        struct shmid_ds status;
        const int id = ::shmget(ipcKey, 0, 0);
        if (id == -1 || ::shmctl(id, IPC_STAT, &status) != 0)
            return 1;
        status.shm_perm.mode = 0644;
        if (::shmctl(id, IPC_SET, &status) != 0)
            return 1;
        QFile::setPermissions(segmentKey, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                              | QFile::ReadOther);
    }
    QLocalServer server;
    server.setSocketOptions(QLocalServer::WorldAccessOption);
    if (!server.listen(QFile::decodeName(qgetenv("KELVO_SQUAT_SERVER")))) {
        say("cannot listen: " + server.errorString().toUtf8());
        return 1;
    }
    QObject::connect(&server, &QLocalServer::newConnection, [&server] {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, [socket] {
                const QByteArray data = socket->readAll();
                if (!data.isEmpty())
                    say("stolen " + QByteArray::number(data.size()));
                socket->deleteLater();
            });
        }
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    quitWhenInputCloses(&input);
    say("squatting");
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsEmpty("KELVO_SQUAT_SERVER"))
        return squat(argc, argv);

    const QString key = QString::fromLocal8Bit(qgetenv("KELVO_INSTANCE_KEY"));
    SingleInstanceApplication app(argc, argv, key);
    if (app.isRunning()) {
        say("second");
        if (!qEnvironmentVariableIsEmpty("KELVO_RESEND"))
            say(app.sendAppStartRequest(argc, argv) ? "resent true" : "resent false");
        return 3;
    }

    QObject::connect(&app, &SingleInstanceApplication::appStartRequested,
                     [](const QStringList& arguments) {
                         say("request "
                             + QJsonDocument(QJsonArray::fromStringList(arguments))
                                   .toJson(QJsonDocument::Compact));
                     });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    quitWhenInputCloses(&input);
    say("first");
    return app.exec();
}
