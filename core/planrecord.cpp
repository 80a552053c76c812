// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/planrecord.h"

#include "core/plan.h"

namespace pinora {

// Records what is still outstanding of a plan row as an ordinary entry of a day: PlanRest gives
// the remainder and AddEntry does the adding, while a remainder of zero only shows the message
// built here.
QString PlanPaidMessage(const Entry &plan)
{
    QString name = plan.Clas;
    if (!plan.Remarks.isEmpty())
        name += QStringLiteral("（") + plan.Remarks + QStringLiteral("）");
    return QStringLiteral("「") + name + QStringLiteral("」の予定は残りが 0 円のため、実績に記入しません。");
}

PlanRecordOutcome PlanRowRecord(Ledger &L, int planIndex, int day)
{
    if (planIndex < 0 || planIndex >= L.EntryTable.size() || L.EntryTable.at(planIndex).Day != 0 || day < 1 || day > 31)
        return {};
    // Copied, not referenced: AddEntry appends to the same table, which may move its rows.
    const Entry plan = L.EntryTable.at(planIndex);
    const qint64 rest = PlanRest(L, planIndex);
    if (rest == 0) {
        L.prompt->Ask(PlanPaidMessage(plan), Buttons::Ok, Icon::Information);
        return {};
    }
    // The add's own rule turns the signed remainder into the entry's amount.
    const AddResult r = AddEntry(L, day, plan.IorE, plan.Clas, QString::number(rest), plan.Remarks);
    if (r != AddResult::Added)
        return {r, -1};
    // The new entry was appended, so it is the last row.
    return {r, int(L.EntryTable.size()) - 1};
}

} // namespace pinora
