// SPDX-License-Identifier: BSD-3-Clause
#include "PrivateIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Velmar {
namespace Utilities {

namespace {

const QFileDevice::Permissions OWNER_ONLY = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A new file is created 0600 without following a link; an existing one must be a regular file
// of the user, and loses every permission beyond 0600 before anything new is written into it.
bool preparePrivateFile(const QString& filePath)
{
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(filePath);
    const int fd
        = ::open(path.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                 S_IRUSR | S_IWUSR);
    if (fd == -1) {
        if (errno == ELOOP)
            qWarning("Settings not written: %s is a symbolic link", path.constData());
        return false;
    }
    struct stat status;
    const bool ours = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)
                      && status.st_uid == ::geteuid() && ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    ::close(fd);
    if (!ours)
        qWarning("Settings not written: %s is not a private regular file", path.constData());
    return ours;
#else
    if (QFileInfo(filePath).isSymLink())
        return false;
    QFile file(filePath);
    if (!file.exists() && !file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    return file.setPermissions(OWNER_ONLY);
#endif
}

} // namespace

bool PrivateIniFile::makePrivatePath(const QString& dirPath)
{
    const QString absolute = QDir::cleanPath(QFileInfo(dirPath).absoluteFilePath());
    if (QFileInfo(absolute).isDir())
        return true;
    const QString parent = QFileInfo(absolute).absolutePath();
    if (parent != absolute && !makePrivatePath(parent))
        return false;
#ifdef Q_OS_UNIX
    return ::mkdir(QFile::encodeName(absolute).constData(), S_IRWXU) == 0 || errno == EEXIST;
#else
    return QDir().mkdir(absolute);
#endif
}

bool PrivateIniFile::write(const QString& filePath,
                           const std::function<void(QSettings&)>& setValues)
{
    if (!makePrivatePath(QFileInfo(filePath).absolutePath()) || !preparePrivateFile(filePath))
        return false;
    QSettings::Status status;
    {
        QSettings settings(filePath, QSettings::IniFormat);
        setValues(settings);
        settings.sync();
        status = settings.status();
    }
    // The rewrite keeps the mode of the file it replaces; this is for a fallback that did not.
    if (!QFileInfo(filePath).isSymLink())
        QFile::setPermissions(filePath, OWNER_ONLY);
    return status == QSettings::NoError;
}

} // namespace Utilities
} // namespace Velmar
