// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file whole or not at all, and clearing away what such a
// replacement left behind when the program was ended in the middle of it.
#pragma once

#include <QByteArray>
#include <QString>

namespace pinora {

// The reason of a failed system call (an errno value) for a Japanese
// message: the program's own words for a full disk, a missing permission
// and a read-only file system, the system's text for anything else.
QString SystemErrorText(int code);

// Writes every byte of bytes to fd, going on where a signal cut a write
// short.  False when the system refuses (*err its errno) or takes no more
// bytes (*err 0).
bool WriteWhole(int fd, const QByteArray &bytes, int *err);

// The folder's own entries go to the disk too, so that a rename or a new
// file in it survives a power cut.  A folder that cannot be opened for that
// is no failure: the file itself is already whole.
void SyncFolder(const QString &folder);

// The file a replacement of path writes: path itself, or the file its
// symbolic links lead to, so that a link stays a link.
QString ReplaceTarget(const QString &path);

// True when path may be replaced: nothing is there yet, or a regular file
// (directly or through symbolic links), or a link to a file not yet there
// in a folder that exists (the file is made where the link leads).  A pipe,
// a device, a folder, a link that goes round in a circle or one into a
// folder that does not exist is never replaced.
bool IsReplaceable(const QString &path);

// For a link at path that leads into a folder that does not exist: that
// folder.  Empty for anything else.
QString MissingLinkFolder(const QString &path);

// The name the program's own temporary file for a save of path starts
// with, in path's folder: a dot, path's name and ".pinora-tmp-", followed
// by six random letters or digits.  No person names a file so.
QString TemporaryPrefix(const QString &path);

// Replaces the file at path by bytes, whole or not at all: the bytes go to
// a temporary file beside it, which takes the file's place only once every
// byte is written and on the disk.  The file keeps its owner, group and
// permissions; a new file takes those of likeFile when one is named (a copy
// is no more readable than its original), else the usual ones.  Then
// removes leftovers of cut-short saves (below).  False, with a reason in
// Japanese, when the file stays as it was.
bool ReplaceFile(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                 const QString &likeFile = QString());

// The same for a file of the program's own: whatever was at path (another
// user's file, any permissions, a symbolic link) is replaced by a regular
// file of this user's that no one else may read or write (0600).  A folder
// or a pipe in its place is never replaced.
bool ReplaceOwnFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Copies the file at from to to the same way (a piece at a time, so that a
// large file needs no memory of its size); a new to takes from's owner and
// permissions.
bool CopyFileWhole(const QString &from, const QString &to, QString *error = nullptr);

// Removes what saves of path that were cut short left beside it: the
// program's own temporary files of that name (TemporaryPrefix and six
// letters or digits).  Nothing else is touched.
void RemoveSaveLeftovers(const QString &path);

// The same for every file in folder whose name matches names (a regular
// expression of the whole name, such as [0-9]{6}\.dat): the leftovers of
// saves of those files, whether the files are there or not.
void RemoveSaveLeftoversIn(const QString &folder, const QString &names);

} // namespace pinora
