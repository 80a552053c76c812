// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/undo.h"

namespace pinora {

namespace {

UndoHistory &historyOf(Ledger &L)
{
    if (!L.History)
        L.History = std::make_shared<UndoHistory>();
    return *L.History;
}

} // namespace

bool CanUndo(const Ledger &L)
{
    return L.History && !L.History->done.isEmpty();
}

bool CanRedo(const Ledger &L)
{
    return L.History && !L.History->undone.isEmpty();
}

RowsShown Undo(Ledger &L)
{
    if (!CanUndo(L))
        return {};
    UndoHistory &h = *L.History;
    // Moved first, so that the change is told with Modified already right.
    const RowChange done = h.done.takeLast();
    h.undone.append(done);
    RowChange back = RowsInverse(done);
    if (!RowsChange(L, back, RowOrigin::Undo)) {
        // The rows are not what the history knows: nothing is taken back.
        h.undone.removeLast();
        h.done.append(done);
        return {};
    }
    return RowsShownOf(done, L.EntryTable, false);
}

RowsShown Redo(Ledger &L)
{
    if (!CanRedo(L))
        return {};
    UndoHistory &h = *L.History;
    RowChange again = h.undone.takeLast();
    h.done.append(again);
    if (!RowsChange(L, again, RowOrigin::Redo)) {
        h.done.removeLast();
        h.undone.append(again);
        return {};
    }
    return RowsShownOf(again, L.EntryTable, true);
}

// The commands' changes have these forms: an add, a plan copy or the
// carry-over row (inserts only), a delete (a remove), a move (a swap), a
// change in place (a replace) and a change of day (a remove, then an insert
// at the end).  The row to select is the one the command acted on, where it
// stands before or after; an add and a delete leave none selected, as the
// commands themselves do.
RowsShown RowsShownOf(const RowChange &change, const QVector<Entry> &table, bool after)
{
    if (change.steps.isEmpty())
        return {};
    const RowStep &first = change.steps.first();
    const RowStep &last = change.steps.last();
    bool removes = false;
    for (const RowStep &s : change.steps)
        removes = removes || s.op == RowStep::Remove;
    int index = -1;
    if (!after) {
        if (first.op != RowStep::Insert)
            index = first.at;
    } else {
        switch (last.op) {
        case RowStep::Swap: index = last.other; break;
        case RowStep::Replace: index = last.at; break;
        case RowStep::Insert: index = removes ? last.at : -1; break;
        case RowStep::Remove: break;
        }
    }
    RowsShown shown;
    if (index >= 0 && index < table.size()) {
        shown.index = index;
        shown.day = table.at(index).Day;
    } else {
        // The row that came or went (a remove's row is filled in when done).
        shown.day = first.row.Day;
    }
    return shown;
}

void UndoHistoryClear(Ledger &L)
{
    L.History.reset();
}

void UndoHistorySaved(Ledger &L)
{
    UndoHistory &h = historyOf(L);
    h.savedAt = h.done.size();
}

bool UndoAtSaved(const Ledger &L)
{
    return !L.History || L.History->done.size() == L.History->savedAt;
}

void UndoHistoryNote(Ledger &L, const RowChange &change, RowOrigin origin)
{
    UndoHistory &h = historyOf(L);
    if (origin == RowOrigin::Command) {
        // The saved rows among those taken back can no longer be reached.
        if (h.savedAt > h.done.size())
            h.savedAt = -1;
        h.done.append(change);
        h.undone.clear();
        return;
    }
    L.Modified = h.done.size() != h.savedAt;
}

} // namespace pinora
