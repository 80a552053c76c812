// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving the open month in its file data/yyyymm.dat (the
// format is in files/monthformat.h).
#pragma once

#include "core/files/monthformat.h"
#include "core/ledger.h"

#include <QByteArray>
#include <QVector>

namespace pinora {

// Writes EntryTable to the month file of CurrentDate's period, atomically,
// making the data folder when it is missing.  Before the day's first
// replacement of the file (L.Today()) it is copied to backup/ beside data/
// (backup.h).  A file changed on disk since it was read (L.MonthFileSeen)
// is replaced only after a yes, and a damaged one only after a yes too;
// both only once a copy of them is in backup/.  A failed save, a no,
// something in the file's place that is not a regular file, a link into a
// missing folder, or a file nothing could be read of leaves the file as it
// was, keeps Modified and returns false.
bool MonthFileSave(Ledger &L);

// Reads the month of CurrentDate's period (or sets up a new month), fills
// the day box and the day list, clears Modified.
void MonthFileLoad(Ledger &L);

// Removes what saves cut short left in the data folder (the program's own
// temporary files of the month files, of every month) and beside the
// settings file.  Only while no other copy of the program can be saving.
void MonthSaveLeftoversRemove(const Ledger &L);

// Registers the remarks of the previous month's file; clears the remark box.
void PrevRemarksRead(Ledger &L);

} // namespace pinora
