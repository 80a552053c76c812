// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rowedit.h"

namespace pinora {

// Applies a change to the ledger's rows and, only if it fitted, sets Modified and passes it to the
// watchers with the replaced or removed rows filled in.
bool RowsChange(Ledger &L, RowChange &change, RowOrigin origin)
{
    if (!ApplyChange(L.EntryTable, change))
        return false;
    L.Modified = true;
    // Copied: a watcher may add another.
    const auto watchers = L.RowWatchers;
    for (const auto &watch : watchers)
        watch(L, change, origin);
    return true;
}

RowChange RowAppendChange(const Ledger &L, const Entry &e)
{
    RowStep s;
    s.op = RowStep::Insert;
    // Fits only while the table has not become shorter.
    s.at = L.EntryTable.size();
    s.row = e;
    return {{s}};
}

} // namespace pinora
