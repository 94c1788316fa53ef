// SPDX-License-Identifier: BSD-3-Clause
#include "OutputFile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Velmar {
namespace Utilities {

namespace {

const mode_t NEW_FILE_MODE = S_IRUSR | S_IWUSR;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

OutputFile::OutputFile(const QString& path)
    : m_path(path)
    , m_errorString(QStringLiteral("Unknown error"))
{
}

OutputFile::~OutputFile()
{
    cancel();
}

bool OutputFile::exists(const QString& path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

bool OutputFile::checkTarget(const QString& path, ReplaceMode mode, QString* errorMessage)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
        if (errno == ENOENT)
            return true;
        *errorMessage = systemError(errno);
        return false;
    }
    if (S_ISLNK(status.st_mode))
        *errorMessage = tr("it is a symbolic link");
    else if (!S_ISREG(status.st_mode))
        *errorMessage = tr("it is not a regular file");
    else if (status.st_uid != ::geteuid())
        *errorMessage = tr("it belongs to another user");
    else if (mode == MustBeNew)
        *errorMessage = tr("it exists");
    else if ((status.st_mode & S_IWUSR) == 0)
        // Made read-only by its owner: not even root replaces it.
        *errorMessage = systemError(EACCES);
    else
        return true;
    return false;
}

bool OutputFile::open(ReplaceMode mode)
{
    cancel();
    m_mode = mode;
    QString reason;
    if (!checkTarget(m_path, mode, &reason))
        return fail(reason);
    QByteArray name = QFile::encodeName(m_path) + ".XXXXXX";
    // mkostemp makes the name unique and the file 0600; nobody else can open it.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(systemError(errno));
    m_tempPath = QFile::decodeName(name);
    struct stat old;
    if (::lstat(QFile::encodeName(m_path).constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    if (!m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        const QString error = m_file.errorString();
        cancel();
        return fail(error);
    }
    return true;
}

bool OutputFile::openInPlace(ReplaceMode mode)
{
    cancel();
    m_mode = mode;
    QString reason;
    // Asked first for a clear message, and so that a device or a FIFO is never opened.
    if (!checkTarget(m_path, mode, &reason))
        return fail(reason);
    // O_NONBLOCK: a FIFO planted after the check must not hang the open.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK
                      | (mode == MustBeNew ? O_EXCL : 0);
    const int fd = ::open(QFile::encodeName(m_path).constData(), flags, NEW_FILE_MODE);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP)
            return fail(tr("it is a symbolic link"));
        if (error == EEXIST)
            return fail(tr("it exists"));
        return fail(systemError(error));
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
        ::close(fd);
        return fail(tr("it is not a regular file of this user"));
    }
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 || ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(systemError(error));
    }
    if (!m_file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                     QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(m_file.errorString());
    }
    return true;
}

bool OutputFile::commit()
{
    if (!m_file.isOpen())
        return fail(tr("the file is not open"));
    // A write that failed earlier leaves its error on the file.
    if (m_file.error() != QFileDevice::NoError) {
        const QString error = m_file.errorString();
        cancel();
        return fail(error);
    }
    if (m_tempPath.isEmpty()) {
        const bool flushed = m_file.flush();
        const QString error = m_file.errorString();
        m_file.close();
        return flushed || fail(error);
    }
    if (!m_file.flush() || ::fsync(m_file.handle()) != 0) {
        const QString error = m_file.errorString();
        cancel();
        return fail(error);
    }
    m_file.close();
    const QByteArray temp = QFile::encodeName(m_tempPath);
    const QByteArray target = QFile::encodeName(m_path);
    // rename() and link() put the file in the place of the name itself: a link
    // planted since the check is replaced or refused, never followed.
    int result = 0;
    if (m_mode == MustBeNew) {
        result = ::link(temp.constData(), target.constData());
        // A file system without hard links: the check is as close as it gets.
        if (result != 0 && (errno == EPERM || errno == EOPNOTSUPP) && !exists(m_path))
            result = ::rename(temp.constData(), target.constData());
        else if (result == 0)
            ::unlink(temp.constData());
    } else {
        result = ::rename(temp.constData(), target.constData());
    }
    if (result != 0) {
        const int error = errno;
        cancel();
        return fail(error == EEXIST ? tr("it exists") : systemError(error));
    }
    m_tempPath.clear();
    return true;
}

void OutputFile::cancel()
{
    if (m_file.isOpen())
        m_file.close();
    if (!m_tempPath.isEmpty()) {
        ::unlink(QFile::encodeName(m_tempPath).constData());
        m_tempPath.clear();
    }
}

bool OutputFile::fail(const QString& reason)
{
    m_errorString = reason;
    return false;
}

} // namespace Utilities
} // namespace Velmar
