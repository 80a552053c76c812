// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rowedit.h"

#include "core/undo.h"

#include <algorithm>
#include <utility>

namespace pinora {

namespace {

bool StepFits(const RowStep &s, int count)
{
    switch (s.op) {
    case RowStep::Insert: return s.at >= 0 && s.at <= count;
    case RowStep::Remove:
    case RowStep::Replace: return s.at >= 0 && s.at < count;
    case RowStep::Swap: return s.at >= 0 && s.at < count && s.other >= 0 && s.other < count && s.at != s.other;
    }
    return false;
}

int CountAfter(const RowStep &s, int count)
{
    return s.op == RowStep::Insert ? count + 1 : s.op == RowStep::Remove ? count - 1 : count;
}

} // namespace

bool RowsChange(Ledger &L, RowChange &change, RowOrigin origin)
{
    if (change.steps.isEmpty())
        return false;
    int count = L.EntryTable.size();
    for (const RowStep &s : qAsConst(change.steps)) {
        if (!StepFits(s, count))
            return false;
        count = CountAfter(s, count);
    }
    for (RowStep &s : change.steps) {
        switch (s.op) {
        case RowStep::Insert: L.EntryTable.insert(s.at, s.row); break;
        case RowStep::Remove: s.row = L.EntryTable.takeAt(s.at); break;
        case RowStep::Replace: s.old = std::exchange(L.EntryTable[s.at], s.row); break;
        case RowStep::Swap: std::swap(L.EntryTable[s.at], L.EntryTable[s.other]); break;
        }
    }
    L.Modified = true;
    UndoHistoryNote(L, change, origin);
    for (const auto &watch : qAsConst(L.RowWatchers))
        watch(change, origin);
    return true;
}

RowChange RowsInverse(const RowChange &done)
{
    RowChange back;
    back.steps.reserve(done.steps.size());
    for (auto s = done.steps.crbegin(); s != done.steps.crend(); ++s) {
        RowStep b = *s;
        switch (s->op) {
        case RowStep::Insert: b.op = RowStep::Remove; break;
        case RowStep::Remove: b.op = RowStep::Insert; break;
        case RowStep::Replace: std::swap(b.row, b.old); break;
        case RowStep::Swap: break;
        }
        back.steps.append(b);
    }
    return back;
}

RowChange RowAppendChange(const Ledger &L, const Entry &e)
{
    RowStep s;
    s.op = RowStep::Insert;
    s.at = L.EntryTable.size();
    s.row = e;
    return {{s}};
}

RowChange RowRemoveChange(int at)
{
    RowStep s;
    s.op = RowStep::Remove;
    s.at = at;
    return {{s}};
}

RowChange RowSwapChange(int a, int b)
{
    RowStep s;
    s.op = RowStep::Swap;
    s.at = a;
    s.other = b;
    return {{s}};
}

RowChange RowReplaceChange(int at, const Entry &e)
{
    RowStep s;
    s.op = RowStep::Replace;
    s.at = at;
    s.row = e;
    return {{s}};
}

} // namespace pinora
