// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/entryedit.h"

#include "core/period.h"
#include "core/prompter.h"
#include "core/rowedit.h"

namespace pinora {

// Changes rows already in the ledger: removal after a confirming question, exchange of two rows,
// and a move to another day. Each edit is described as a RowChange and carried out by RowsChange,
// whose result decides what the caller gets back. Deletion and the day move check the table index
// first, while EntrySwap passes both indexes on and returns the answer of RowsChange.
QString EntryDeleteQuestion(const Entry &e, bool isDay)
{
    const QString prefix = isDay ? QString::number(e.Day) + QStringLiteral("日の") : QStringLiteral("予定の");
    return prefix + e.IorE + QStringLiteral("\n\n\r") + QStringLiteral("「分類」") + e.Clas + QStringLiteral("\n\r")
           + QStringLiteral("「金額」") + QString::number(e.Money) + QStringLiteral("\n\r") + QStringLiteral("「備考」")
           + e.Remarks + QStringLiteral("\n\n\r") + QStringLiteral("を削除してよろしいですか？");
}

bool EntryDelete(Ledger &L, const QVector<int> &map, int selectedRow, bool isDay)
{
    if (selectedRow < 0 || selectedRow >= map.size())
        return false;
    // Keep the index: map may be one of the ledger's own maps.
    const int i = map.at(selectedRow);
    if (i < 0 || i >= L.EntryTable.size())
        return false;
    const QString question = EntryDeleteQuestion(L.EntryTable.at(i), isDay);
    if (L.prompt->Ask(question, Buttons::YesNo, Icon::Information) != Answer::Yes)
        return false;
    RowChange del = RowRemoveChange(i);
    return RowsChange(L, del);
}

bool EntrySwap(Ledger &L, int a, int b)
{
    RowChange swap = RowSwapChange(a, b);
    return RowsChange(L, swap);
}

int EntryDayChange(Ledger &L, int index, int day)
{
    if (index < 0 || index >= L.EntryTable.size())
        return -1;
    const Entry &e = L.EntryTable.at(index);
    // Plan rows have Day 0 and stop here.
    if (e.Day < 1 || e.Day == day || !OpenPeriod(L).labels.contains(QString::number(day)))
        return -1;
    RowStep out;
    out.op = RowStep::Remove;
    out.at = index;
    RowStep in;
    in.op = RowStep::Insert;
    // The removal comes first, so the end is counted in the shortened table: of 5 rows 4 remain,
    // and index 4 appends.
    in.at = L.EntryTable.size() - 1;
    in.row = e;
    in.row.Day = day;
    RowChange move{{out, in}};
    if (!RowsChange(L, move))
        return -1;
    return in.at;
}

} // namespace pinora
