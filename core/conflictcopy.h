// SPDX-License-Identifier: GPL-3.0-or-later
// The copies a sync tool keeps beside a month file when two computers
// changed it at once (Syncthing, Nextcloud and ownCloud, Dropbox, Seafile).
// Such a copy is never read as a month of its own and never removed: when
// its month is opened it is offered for taking in, and once taken in it is
// moved to backup/ under its own name.
#pragma once

#include "core/ledger.h"

#include <QString>
#include <QStringList>

namespace pinora {

// The month key (yyyymm) that fileName (a name without its folder) is a
// sync tool's conflict copy of, or empty when it is none:
//   202401.sync-conflict-20240110-093015-ABCDEFG.dat     Syncthing
//   202401 (conflicted copy 2024-01-10 093015).dat       Nextcloud, ownCloud
//   202401_conflict-20240110-093015.dat                  older ownCloud
//   202401 (laptop's conflicted copy 2024-01-10).dat     Dropbox
//   202401 (laptop の競合コピー 2024-01-10).dat           Dropbox in Japanese
//   202401 (SFConflict user@example.com 2024-01-10-09-30-15).dat   Seafile
QString ConflictCopyMonth(const QString &fileName);

// The conflict copies of the month key in dataDir, as paths, in name order.
QStringList ConflictCopiesOf(const QString &dataDir, const QString &key);

// Moves the copy at path into backupDir under its own name (", 2", ", 3"
// before .dat when that name is taken there), the folder made when
// missing.  False, with the reason, when it stays where it is.
bool ConflictCopyPutAway(const QString &path, const QString &backupDir, QString *movedTo, QString *error);

// After the open month is read: the copies of it that the data folder
// holds are found.  Damaged ones are named and left alone; for the others
// a question names the month and their number, and on はい each is shown
// in the window 「別の版の取り込み」 (RowsMergeOffer).  A copy taken in is
// moved to backup/; one cancelled stays, to be offered at the next opening.
void ConflictCopiesOffer(Ledger &L);

} // namespace pinora
