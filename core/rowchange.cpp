// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rowchange.h"

#include <utility>

namespace pinora {

namespace {

// Applies changes to a table of rows and builds their inverses. Each step is tested against the
// table as the steps before it left it, then done, and what it took out is written into the step
// itself. That record is what the inverse is made from, so a change has to be applied before it
// can be inverted. A step that does not fit makes the change undo its own beginning by the same
// inverse.
bool fits(const QVector<Entry> &rows, const RowStep &s, RowCheck check)
{
    const int n = rows.size();
    const bool contents = check == RowCheck::Contents;
    switch (s.op) {
    case RowStep::Insert: return (s.at >= 0 && s.at <= n) || (contents && s.at == -1);
    case RowStep::Remove: return s.at >= 0 && s.at < n && (!contents || rows.at(s.at) == s.row);
    case RowStep::Replace: return s.at >= 0 && s.at < n && (!contents || rows.at(s.at) == s.old);
    case RowStep::Swap:
        return s.at >= 0 && s.at < n && s.other >= 0 && s.other < n && s.at != s.other
               && (!contents || s.row.Day < 0 || (rows.at(s.at) == s.row && rows.at(s.other) == s.old));
    }
    return false;
}

} // namespace

bool ApplyStep(QVector<Entry> &rows, RowStep &s, RowCheck check)
{
    if (!fits(rows, s, check))
        return false;
    switch (s.op) {
    case RowStep::Insert:
        // Reached only under RowCheck::Contents, as fits refuses -1 otherwise. The real index is
        // written back because the inverse Remove needs it.
        if (s.at < 0)
            s.at = rows.size();
        rows.insert(s.at, s.row);
        break;
    case RowStep::Remove: s.row = rows.takeAt(s.at); break;
    case RowStep::Replace: s.old = std::exchange(rows[s.at], s.row); break;
    case RowStep::Swap: std::swap(rows[s.at], rows[s.other]); break;
    }
    return true;
}

bool ApplyChange(QVector<Entry> &rows, RowChange &change, RowCheck check)
{
    if (change.steps.isEmpty())
        return false;
    for (int i = 0; i < change.steps.size(); ++i) {
        if (ApplyStep(rows, change.steps[i], check))
            continue;
        // The steps done are taken back, last first; each fits, as it
        // undoes what was just done.
        RowChange done{change.steps.mid(0, i)};
        RowChange back = RowsInverse(done);
        for (RowStep &b : back.steps)
            ApplyStep(rows, b);
        return false;
    }
    return true;
}

RowChange RowsInverse(const RowChange &done)
{
    RowChange back;
    back.steps.reserve(done.steps.size());
    // Last step first, since indexes hold only for the table of their moment. With three rows,
    // Insert at 3 then Remove at 0 is undone by Insert at 0, then Remove at 3; in the other order,
    // Remove at 3 would not fit.
    for (auto s = done.steps.crbegin(); s != done.steps.crend(); ++s) {
        RowStep b = *s;
        switch (s->op) {
        case RowStep::Insert: b.op = RowStep::Remove; break;
        case RowStep::Remove: b.op = RowStep::Insert; break;
        case RowStep::Replace: std::swap(b.row, b.old); break;
        // Exchanging the same two places again restores them.
        case RowStep::Swap: break;
        }
        back.steps.append(b);
    }
    return back;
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
    // old stays unset here; ApplyStep fills it in.
    s.row = e;
    return {{s}};
}

} // namespace pinora
