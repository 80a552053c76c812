// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/backup.h"

#include "core/files/filereplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace pinora {

namespace {

const QString DayFormat = QStringLiteral("yyyyMMdd");

} // namespace

QString BackupPath(const QString &monthPath, const QString &backupDir, const QDate &day)
{
    return backupDir + QLatin1Char('/') + QFileInfo(monthPath).fileName() + QLatin1Char('.') + day.toString(DayFormat);
}

namespace {

// The folder of the copies, made when missing; empty, or why it cannot be used.
QString backupFolderReady(const QString &backupDir, BackupResult *r)
{
    const QFileInfo folder(backupDir);
    if (!folder.exists() && !folder.isSymLink()) {
        r->madeFolder = QDir().mkpath(backupDir);
        if (!r->madeFolder)
            return QStringLiteral("バックアップフォルダを作成できません");
    }
    if (!QFileInfo(backupDir).isDir())
        return QStringLiteral("バックアップフォルダの名前のものがフォルダではありません");
    return QString();
}

BackupResult copyTo(const QString &monthPath, const QString &backupDir, BackupResult r)
{
    r.problem = backupFolderReady(backupDir, &r);
    if (!r.problem.isEmpty())
        return r;
    if (!CopyFileWhole(monthPath, r.copyPath, &r.problem)) {
        BackupUndo(r);
        r.madeFolder = false;
        return r;
    }
    r.madeCopy = true;
    return r;
}

} // namespace

BackupResult MonthBackup(const QString &monthPath, const QString &backupDir, const QDate &today)
{
    BackupResult r;
    r.copyPath = BackupPath(monthPath, backupDir, today);
    // Today's copy holds the file as it was before the day's first save;
    // later saves that day leave it alone, whatever is in its place.
    const QFileInfo copy(r.copyPath);
    if (copy.exists() || copy.isSymLink())
        return r;
    return copyTo(monthPath, backupDir, r);
}

BackupResult MonthBackupAside(const QString &monthPath, const QString &backupDir, const QDateTime &now)
{
    BackupResult r;
    const QString base = backupDir + QLatin1Char('/') + QFileInfo(monthPath).fileName() + QLatin1Char('.')
                         + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    r.copyPath = base;
    for (int n = 2; QFileInfo(r.copyPath).exists() || QFileInfo(r.copyPath).isSymLink(); ++n)
        r.copyPath = base + QLatin1Char('-') + QString::number(n);
    return copyTo(monthPath, backupDir, r);
}

void BackupUndo(const BackupResult &made)
{
    if (made.madeCopy)
        QFile::remove(made.copyPath);
    if (made.madeFolder)
        QDir().rmdir(QFileInfo(made.copyPath).path());
}

void BackupPrune(const QString &monthPath, const QString &backupDir)
{
    // Only the copies' own names, with a real date, count: a copy the user
    // renamed or put there under another name stays.
    const QString monthName = QFileInfo(monthPath).fileName();
    const QRegularExpression pattern(QLatin1Char('^') + QRegularExpression::escape(monthName)
                                     + QStringLiteral("\\.([0-9]{8})$"));
    QDir dir(backupDir);
    const QStringList names
        = dir.entryList({monthName + QStringLiteral(".????????")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    // A copy cut short by the end of the program leaves its temporary file
    // under the program's own name (of a daily copy or a copy by time); it
    // goes as well.
    const QRegularExpression leftover(
        QStringLiteral("^\\.") + QRegularExpression::escape(monthName)
        + QStringLiteral("\\.[0-9]{8}(?:-[0-9]{6}(?:-[0-9]+)?)?\\.pinora-tmp-[A-Za-z0-9]{6}$"));
    const QStringList hidden
        = dir.entryList({QLatin1Char('.') + monthName + QStringLiteral(".????????*.pinora-tmp-??????")},
                        QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : hidden)
        if (leftover.match(name).hasMatch())
            dir.remove(name);
    QStringList copies;
    for (const QString &name : names) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (m.hasMatch() && QDate::fromString(m.captured(1), DayFormat).isValid())
            copies.append(name);
    }
    if (copies.size() <= BackupsKept)
        return;
    // The names differ only in their date, so the oldest sort first.
    std::sort(copies.begin(), copies.end());
    for (int i = 0; i < copies.size() - BackupsKept; ++i)
        dir.remove(copies.at(i));
}

} // namespace pinora
