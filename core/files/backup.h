// SPDX-License-Identifier: GPL-3.0-or-later
// Daily copies of month files: before the first save of a day replaces a
// month file, the file as it was goes to backup/yyyymm.dat.YYYYMMDD in the
// folder that holds data/.  The newest copies of each month are kept.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace pinora {

// How many copies of one month are kept.
constexpr int BackupsKept = 30;

// The copy of monthPath made on day: backupDir/<month file name>.YYYYMMDD.
QString BackupPath(const QString &monthPath, const QString &backupDir, const QDate &day);

// What a backup before a save did.
struct BackupResult {
    QString problem;         // why the copy could not be made; empty when it is there
    QString copyPath;        // today's copy
    bool madeCopy = false;   // made now (not already there from an earlier save)
    bool madeFolder = false; // the backup folder was made now
};

// Copies monthPath (which exists) to its copy of today, whole or not at
// all, unless that copy is already there.
BackupResult MonthBackup(const QString &monthPath, const QString &backupDir, const QDate &today);

// Copies monthPath (which exists) to a copy of its own named by the moment,
// backupDir/<month file name>.YYYYMMDD-hhmmss (-2, -3, … added when that
// name is taken): the file as someone else left it, or a damaged file,
// kept before a save replaces it.  These copies are never pruned.
BackupResult MonthBackupAside(const QString &monthPath, const QString &backupDir, const QDateTime &now);

// Takes back what MonthBackup made, after the save it was made for failed:
// the file is still as it was, and a failed save changes nothing.
void BackupUndo(const BackupResult &made);

// Removes the copies of monthPath's month beyond the newest BackupsKept,
// and what copies of that month cut short left (the program's temporary
// names).  Only names of exactly these patterns, with a real date, are
// touched.
void BackupPrune(const QString &monthPath, const QString &backupDir);

} // namespace pinora
