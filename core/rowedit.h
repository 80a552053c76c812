// SPDX-License-Identifier: GPL-3.0-or-later
// Every change of the open month's rows (rowchange.h) is made through
// RowsChange: adding, deleting and moving rows all go through it, so whoever
// watches the rows (Ledger::RowWatchers) sees every change in one form.
#pragma once

#include "core/ledger.h"
#include "core/rowchange.h"

#include <QVector>

namespace pinora {

// Who made a change: a command of the user's, or the undo history taking
// one back or doing it again.
enum class RowOrigin : quint8 { Command, Undo, Redo };

// ApplyChange on L.EntryTable, then sets Modified and hands the change to
// every watcher in L.RowWatchers, in their order.  False, and nothing
// changes, when the change does not fit.
bool RowsChange(Ledger &L, RowChange &change, RowOrigin origin = RowOrigin::Command);

// An append at the end of the open month's table.
RowChange RowAppendChange(const Ledger &L, const Entry &e);

} // namespace pinora
