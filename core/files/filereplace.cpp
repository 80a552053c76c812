// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/filereplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace pinora {

namespace {

QString systemError(int err)
{
    return SystemErrorText(err);
}

// The bits a new file gets from the process's file-creation mask.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

const QString PartlyWritten = QStringLiteral(
    "ファイルの一部しか書きこめませんでした（ディスクの空きが足りないか、ファイルの大きさの制限を超えています）");

// The replacement itself: write puts the new content into the temporary
// file (and returns why it could not, or an empty text).
// own: the file becomes the program's own, whatever was there: this
// user's, read and written by no one else, in path's place itself (a link
// there is replaced, not followed).
bool replaceWith(const QString &path, const QString &likeFile, QString *error,
                 const std::function<QString(int fd)> &write, bool own = false)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo at(path);
    if (own ? at.exists() && !at.isSymLink() && !at.isFile() : !IsReplaceable(path))
        return fail(QStringLiteral("通常のファイルではないため、置き換えません"));
    const QString target = own ? path : ReplaceTarget(path);
    const QByteArray targetName = QFile::encodeName(target);

    // The file as it is now: its owner, group and permissions pass on to the
    // new content.
    struct stat old {};
    const bool existed = !own
                         && (::stat(targetName.constData(), &old) == 0
                             || (!likeFile.isEmpty() && ::stat(QFile::encodeName(likeFile).constData(), &old) == 0));

    // A file its owner made read-only stays as it is, as it would for any
    // program that writes into the file itself.
    if (existed && ::access(targetName.constData(), W_OK) != 0 && errno == EACCES)
        return fail(QStringLiteral("ファイルへの書きこみが許可されていません"));

    QByteArray temp = QFile::encodeName(TemporaryPrefix(target)) + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(QStringLiteral("一時ファイルを作成できません：%1").arg(systemError(errno)));

    QString why = write(fd);
    // Space the file system promised but could not give shows here at the latest.
    if (why.isEmpty() && ::fdatasync(fd) != 0)
        why = QStringLiteral("ディスクに書きこめませんでした：%1").arg(systemError(errno));
    if (why.isEmpty()) {
        // The owner first: a change of owner clears the set-id bits that the
        // mode then puts back.  Only root may give a file away; for anyone
        // else the file stays theirs, as the file they replace already was.
        if (existed && ::fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM)
            why = QStringLiteral("ファイルの所有者を引き継げません：%1").arg(systemError(errno));
        else if (::fchmod(fd, own ? 0600 : existed ? (old.st_mode & 07777) : newFileMode()) != 0)
            why = QStringLiteral("ファイルの属性を引き継げません：%1").arg(systemError(errno));
    }
    if (::close(fd) != 0 && why.isEmpty())
        why = QStringLiteral("ディスクに書きこめませんでした：%1").arg(systemError(errno));
    if (why.isEmpty() && ::rename(temp.constData(), targetName.constData()) != 0)
        why = QStringLiteral("ファイルを置き換えられません：%1").arg(systemError(errno));
    if (!why.isEmpty()) {
        ::unlink(temp.constData());
        return fail(why);
    }
    SyncFolder(QFileInfo(target).path());
    RemoveSaveLeftovers(target);
    return true;
}

} // namespace

QString SystemErrorText(int code)
{
    switch (code) {
    case ENOSPC: return QStringLiteral("ディスクの空きが足りません");
    case EDQUOT: return QStringLiteral("ディスクの使用量の上限を超えています");
    case EACCES:
    case EPERM: return QStringLiteral("許可されていません");
    case EROFS: return QStringLiteral("読み取り専用のファイルシステムです");
    default: return QString::fromLocal8Bit(std::strerror(code));
    }
}

QString ReplaceTarget(const QString &path)
{
    // A link is followed to its end without needing that end to exist, so
    // that a link to a month not yet written is kept as well.
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

bool IsReplaceable(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Nothing there, or a folder that cannot be looked into: nothing is known
    // to be in the way, and the writing itself tells what fails.
    if (::lstat(name.constData(), &st) != 0)
        return true;
    if (!S_ISLNK(st.st_mode))
        return S_ISREG(st.st_mode);
    // A link counts by what it leads to.  One to a file not yet there is
    // written through when the file's folder exists; one into a missing
    // folder, or round in a circle, is left alone.
    if (::stat(name.constData(), &st) != 0) {
        if (errno == ENOENT)
            return MissingLinkFolder(path).isEmpty() && QFileInfo(QFileInfo(ReplaceTarget(path)).path()).isDir();
        return errno != ELOOP && errno != ENOTDIR;
    }
    return S_ISREG(st.st_mode);
}

QString MissingLinkFolder(const QString &path)
{
    if (!QFileInfo(path).isSymLink() || QFileInfo::exists(path))
        return QString();
    const QString target = ReplaceTarget(path);
    if (target == path)
        return QString(); // round in a circle
    const QString folder = QFileInfo(target).path();
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 && errno == ENOENT)
        return folder;
    return QString();
}

QString TemporaryPrefix(const QString &path)
{
    const QFileInfo info(path);
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".pinora-tmp-");
}

bool ReplaceFile(const QString &path, const QByteArray &bytes, QString *error, const QString &likeFile)
{
    return replaceWith(path, likeFile, error, [&bytes](int fd) {
        int err = 0;
        if (WriteWhole(fd, bytes, &err))
            return QString();
        return err != 0 ? PartlyWritten + QStringLiteral("：") + systemError(err) : PartlyWritten;
    });
}

bool ReplaceOwnFile(const QString &path, const QByteArray &bytes, QString *error)
{
    return replaceWith(
        path, QString(), error,
        [&bytes](int fd) {
            int err = 0;
            if (WriteWhole(fd, bytes, &err))
                return QString();
            return err != 0 ? PartlyWritten + QStringLiteral("：") + systemError(err) : PartlyWritten;
        },
        true);
}

bool CopyFileWhole(const QString &from, const QString &to, QString *error)
{
    // Without waiting: a pipe put in the file's place must not hang the
    // program, and only a regular file is copied.
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) {
        if (error)
            *error = QStringLiteral("元のファイルを読みこめません：%1").arg(systemError(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        if (error)
            *error = QStringLiteral("元のファイルが通常のファイルではありません");
        return false;
    }
    // A piece at a time: a month of any size costs no more memory than this.
    const bool ok = replaceWith(to, from, error, [in](int fd) {
        QByteArray piece(1024 * 1024, Qt::Uninitialized);
        for (;;) {
            const ssize_t n = ::read(in, piece.data(), size_t(piece.size()));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return QStringLiteral("元のファイルを読みこめません：%1").arg(systemError(errno));
            if (n == 0)
                return QString();
            int err = 0;
            if (!WriteWhole(fd, QByteArray::fromRawData(piece.constData(), qsizetype(n)), &err))
                return err != 0 ? PartlyWritten + QStringLiteral("：") + systemError(err) : PartlyWritten;
        }
    });
    ::close(in);
    return ok;
}

void RemoveSaveLeftoversIn(const QString &folder, const QString &names)
{
    // Only the program's own names go, and only as regular files.
    const QRegularExpression leftover(QStringLiteral("^\\.(?:%1)\\.pinora-tmp-[A-Za-z0-9]{6}$").arg(names));
    QDir dir(folder);
    const QStringList found = dir.entryList({QStringLiteral(".*.pinora-tmp-??????")},
                                            QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : found)
        if (leftover.match(name).hasMatch())
            dir.remove(name);
}

void RemoveSaveLeftovers(const QString &path)
{
    // A save cut short (the program ended at that moment) can leave its
    // temporary file behind.  Only the program's own names go, and only as
    // regular files: a link or a folder of that name is not the program's.
    const QFileInfo info(path);
    const QString prefix = QLatin1Char('.') + info.fileName() + QStringLiteral(".pinora-tmp-");
    const QRegularExpression leftover(QLatin1Char('^') + QRegularExpression::escape(prefix)
                                      + QStringLiteral("[A-Za-z0-9]{6}$"));
    QDir dir = info.dir();
    const QStringList names = dir.entryList({prefix + QStringLiteral("??????")},
                                            QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names)
        if (leftover.match(name).hasMatch())
            dir.remove(name);
}

bool WriteWhole(int fd, const QByteArray &bytes, int *err)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *err = errno;
            return false;
        }
        if (n == 0) {
            *err = 0;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

void SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace pinora
