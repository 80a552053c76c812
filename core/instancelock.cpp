// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/instancelock.h"

#include "core/files/filereplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pinora {

namespace {

QString systemError(int code)
{
    return SystemErrorText(code);
}

// Takes the lock on fd without waiting.  Busy or Failed (with the reason in
// *error) close fd; Locked keeps it open, holding the lock.
InstanceLock::Result lockOrClose(int fd, QString *error)
{
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0)
        return InstanceLock::Result::Locked;
    const int code = errno;
    ::close(fd);
    if (code == EWOULDBLOCK)
        return InstanceLock::Result::Busy;
    *error = systemError(code);
    return InstanceLock::Result::Failed;
}

} // namespace

InstanceLock::~InstanceLock()
{
    Release();
}

QString InstanceLock::PathIn(const QString &folder)
{
    return folder + QStringLiteral("/.pinora-instance.lock");
}

InstanceLock::Result InstanceLock::Acquire(const QString &folder)
{
    Release();
    m_error.clear();
    const QString path = PathIn(folder);
    const QByteArray name = QFile::encodeName(path);
    // A copy that ends removes its lock file while still holding it; one that
    // opened the old file just before must not take that removed file for
    // the lock, so the lock only counts when it is on the file the name
    // still stands for.  A few rounds settle any race.
    for (int round = 0; round < 8; ++round) {
        int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0 && (errno == EACCES || errno == EPERM))
            fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW); // another user's lock file
        if (fd < 0 && (errno == EACCES || errno == EPERM) && round == 0) {
            // Every running copy keeps its lock file readable for all, so one
            // that cannot be opened at all holds no lock: it is stale.
            if (::unlink(name.constData()) == 0)
                continue;
            errno = EACCES;
        }
        if (fd < 0) {
            m_error = systemError(errno);
            return Result::Failed;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            m_error = QStringLiteral("通常のファイルではありません");
            ::close(fd);
            return Result::Failed;
        }
        // Readable for the copies of other users, whatever the umask.
        if (opened.st_uid == ::geteuid() && (opened.st_mode & 0777) != 0644)
            ::fchmod(fd, 0644);
        if (const Result r = lockOrClose(fd, &m_error); r != Result::Locked)
            return r;
        struct stat named {};
        if (::stat(name.constData(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            m_fd = fd;
            m_path = path;
            return Result::Locked;
        }
        ::close(fd);
    }
    m_error = QStringLiteral("ロックファイルが何度も置き換えられました");
    return Result::Failed;
}

InstanceLock::Result InstanceLock::AcquireResolved(const QString &folder)
{
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty() || !QFileInfo(real).isDir()) {
        Release();
        return Result::Locked;
    }
    if (m_folder && m_path == real && Holds())
        return Result::Locked;
    Release();
    m_error.clear();
    const int fd = ::open(QFile::encodeName(real).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        m_error = systemError(errno);
        return Result::Failed;
    }
    if (const Result r = lockOrClose(fd, &m_error); r != Result::Locked)
        return r;
    m_fd = fd;
    m_path = real;
    m_folder = true;
    return Result::Locked;
}

bool InstanceLock::Holds() const
{
    if (m_fd < 0)
        return false;
    struct stat opened {
    }, named{};
    return ::fstat(m_fd, &opened) == 0 && ::stat(QFile::encodeName(m_path).constData(), &named) == 0
           && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

void InstanceLock::Release()
{
    if (m_fd < 0)
        return;
    // Still holding the lock, so no other copy can be between its own open
    // and its check of the name.  A folder stays.
    if (!m_folder)
        ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
    m_folder = false;
}

} // namespace pinora
