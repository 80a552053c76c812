// SPDX-License-Identifier: GPL-3.0-or-later
// Leaving the open month and opening another.
#pragma once

#include "core/ledger.h"

#include <QDate>
#include <QVector>

namespace pinora {

// True when the open month may be left: not modified, saved, or the user
// chose to discard.  A Yes whose save fails keeps the month (false).
bool SaveConfirm(Ledger &L);

// Leaves the open month (after SaveConfirm) and opens the period of date.
// Returns false when the user cancelled, or at once, asking nothing, when
// that period lies outside the years FirstYear..LastYear.
bool MonthOpen(Ledger &L, const QDate &date);

// The years the month picker offers for the working date current: three
// before it to one after it, without those outside FirstYear..LastYear.
QVector<int> MonthPickerYears(const QDate &current);

// Opens the month named by a month file's path (the data folder, then
// yyyymm...).  Other paths reload the open month.  Returns false when the
// user cancelled.
bool PathOpen(Ledger &L, const QString &path);

// The date PathOpen would open for path, or an invalid date when the path
// names no month file of the data folder.
QDate PathMonth(const Ledger &L, const QString &path);

// A month file named on the command line: taken relative to the working
// folder, it opens as PathOpen opens it.  Any other path is named in a
// message, and the open month (today's at the start) is loaded.  Returns
// false when the user cancelled.
bool CommandLineOpen(Ledger &L, const QString &arg);
// The absolute path CommandLineOpen takes arg for, in the data folder's
// spelling when its folder is the data folder.
QString CommandLinePath(const Ledger &L, const QString &arg);
QString NotMonthFileMessage(const Ledger &L, const QString &path);

// The reload command: after SaveConfirm and the discard question, reads the
// month file again.
void MonthReload(Ledger &L);

// At start, after the month is shown: each other month with this
// computer's recovery journal of changes not yet saved (journal.h) is told,
// with the offer to open it; はい opens it as 作成年月指定 would, and asks
// no further.
void OtherMonthJournalsOffer(Ledger &L);

} // namespace pinora
