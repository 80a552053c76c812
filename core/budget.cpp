// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/budget.h"

#include "core/entryline.h"
#include "core/rowedit.h"
#include "core/undo.h"

#include <QHash>
#include <QSet>

#include <memory>

namespace pinora {

struct BudgetState {
    // The month's history the looks were made in: a month opened again
    // has a history of its own, and its budgets are told of anew.
    std::weak_ptr<UndoHistory> history;
    int seen = 0;       // changes in the history at the last look
    RowChange seenLast; // the last of them then
    QSet<QString> told; // the budgets named (class and amount)
};

namespace {

bool sameStep(const RowStep &a, const RowStep &b)
{
    return a.op == b.op && a.at == b.at && a.other == b.other && a.row == b.row && a.old == b.old;
}

bool sameChange(const RowChange &a, const RowChange &b)
{
    if (a.steps.size() != b.steps.size())
        return false;
    for (int i = 0; i < a.steps.size(); ++i) {
        if (!sameStep(a.steps.at(i), b.steps.at(i)))
            return false;
    }
    return true;
}

bool isSpending(const Entry &e)
{
    return e.Day > 0 && e.IorE == KindExpense();
}

// The expenses of each class (a sum of negative amounts).
QHash<QString, qint64> spendingByClass(const QVector<Entry> &rows)
{
    QHash<QString, qint64> out;
    for (const Entry &e : rows) {
        if (isSpending(e))
            out[e.Clas] += e.Money;
    }
    return out;
}

// What the changes added to each class's expenses.
void addChange(QHash<QString, qint64> &delta, const RowChange &c)
{
    for (const RowStep &s : c.steps) {
        switch (s.op) {
        case RowStep::Insert:
            if (isSpending(s.row))
                delta[s.row.Clas] += s.row.Money;
            break;
        case RowStep::Remove:
            if (isSpending(s.row))
                delta[s.row.Clas] -= s.row.Money;
            break;
        case RowStep::Replace:
            if (isSpending(s.row))
                delta[s.row.Clas] += s.row.Money;
            if (isSpending(s.old))
                delta[s.old.Clas] -= s.old.Money;
            break;
        case RowStep::Swap: break;
        }
    }
}

QString amountText(qint64 yen)
{
    return FormatThousands(QString::number(yen));
}

} // namespace

QStringList BudgetPassedLines(Ledger &L)
{
    if (!L.History)
        return {};
    if (!L.Budget)
        L.Budget = std::make_shared<BudgetState>();
    BudgetState &st = *L.Budget;
    const QVector<RowChange> &done = L.History->done;
    // The first look at this month's history covers it from the opening.
    if (st.history.lock() != L.History) {
        st = BudgetState();
        st.history = L.History;
    }
    // Since the last look, when the history still holds it as it was;
    // after an undo took it back, only the last change is new.
    const bool firstLook = st.seen == 0;
    int from = 0;
    if (!firstLook) {
        if (st.seen <= done.size() && sameChange(done.at(st.seen - 1), st.seenLast))
            from = st.seen;
        else
            from = qMax(0, int(done.size()) - 1);
    }
    QHash<QString, qint64> delta;
    for (int i = from; i < done.size(); ++i)
        addChange(delta, done.at(i));
    st.seen = done.size();
    st.seenLast = done.isEmpty() ? RowChange() : done.last();

    const QHash<QString, qint64> now = spendingByClass(L.EntryTable);
    QStringList lines;
    for (const Entry &plan : qAsConst(L.EntryTable)) {
        if (plan.Day != 0 || plan.IorE != KindExpense() || !plan.Remarks.isEmpty() || plan.Money >= 0)
            continue;
        const qint64 spent = now.value(plan.Clas);
        const qint64 before = spent - delta.value(plan.Clas);
        // Expenses are negative: past the budget is below its amount.
        const QString key = plan.Clas + QLatin1Char('\n') + QString::number(plan.Money);
        if (before < plan.Money) {
            // Over already when the month was opened: nothing is said of it.
            if (firstLook)
                st.told.insert(key);
            continue;
        }
        if (spent >= plan.Money || st.told.contains(key))
            continue;
        st.told.insert(key);
        lines.append(plan.Clas + QStringLiteral("の予定 ") + amountText(-qint64(plan.Money)) + QStringLiteral("円を ")
                     + amountText(plan.Money - spent) + QStringLiteral("円超えました。"));
    }
    return lines;
}

void BudgetPassedTell(Ledger &L)
{
    const QStringList lines = BudgetPassedLines(L);
    if (!lines.isEmpty())
        L.prompt->Ask(lines.join(QStringLiteral("\r\n")), Buttons::Ok, Icon::Information);
}

} // namespace pinora
