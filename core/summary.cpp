// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/summary.h"

#include "core/entryline.h"
#include "core/period.h"
#include "core/plan.h"

#include <QHash>
#include <QVector>

#include <array>
#include <utility>

namespace pinora {

namespace {

// Position of the first class of each name: a name listed twice collects
// everything on its first line.
QHash<QString, int> firstOfEachName(const QVector<ClassItem> &classes)
{
    // The contains test matters: insert would replace the earlier position, and the last class of
    // a name would win instead of the first.
    QHash<QString, int> at;
    for (int i = 0; i < classes.size(); ++i) {
        if (!at.contains(classes.at(i).Name))
            at.insert(classes.at(i).Name, i);
    }
    return at;
}

QString separator()
{
    // Four empty fields, so the separator comes from the same EntryLine as the other lines.
    return EntryLine(QString(), QString(), QString(), QString());
}

QString line(const QString &first, const QString &clas, qint64 amount)
{
    return EntryLine(first, clas, QString::number(amount), QString());
}

} // namespace

QString VotesCaption(const Ledger &L)
{
    return QStringLiteral("集計 -") + OpenPeriod(L).text + QStringLiteral("分-");
}

VotesList VotesListCompute(const Ledger &L)
{
    VotesList out;
    out.caption = VotesCaption(L);

    // Totals share their index with the class list. A name listed twice keeps 0 at its second
    // position, because the lookup leads to the first.
    QVector<qint64> expenseTotals(L.ExpenseClasses.size(), 0);
    QVector<qint64> incomeTotals(L.IncomeClasses.size(), 0);
    const QHash<QString, int> expenseAt = firstOfEachName(L.ExpenseClasses);
    const QHash<QString, int> incomeAt = firstOfEachName(L.IncomeClasses);

    for (const qint64 r : PlanRests(L))
        out.plan += r;
    for (const Entry &e : L.EntryTable) {
        if (e.Day <= 0)
            continue; // plan rows count in the plan, negative days nowhere
        // Amounts carry their sign, payments negative, so a plain sum is the balance: 300,000 and
        // -1,200 give 298,800.
        out.balance += e.Money;
        // Any kind other than 支出 is looked up among the income classes;
        // a class in no list counts only in the balance.
        const bool expense = e.IorE == KindExpense();
        const QHash<QString, int> &at = expense ? expenseAt : incomeAt;
        const auto found = at.constFind(e.Clas);
        if (found != at.constEnd())
            (expense ? expenseTotals : incomeTotals)[found.value()] += e.Money;
    }

    const QString income = KindIncome();
    const QString expense = KindExpense();
    const QString subtotal = QStringLiteral("小計");

    for (int i = 0; i < L.IncomeClasses.size(); ++i) {
        out.lines.append(line(income, L.IncomeClasses.at(i).Name, incomeTotals.at(i)));
        // The subtotal is built from the listed classes only. An entry whose class is in no list
        // is missing here but counted in the balance, so the two subtotals need not add up to it.
        out.incomeSubtotal += incomeTotals.at(i);
    }
    out.lines.append(separator());
    out.lines.append(line(income, subtotal, out.incomeSubtotal));
    out.lines.append(separator());

    for (int i = 0; i < L.ExpenseClasses.size(); ++i) {
        out.lines.append(line(expense, L.ExpenseClasses.at(i).Name, expenseTotals.at(i)));
        out.expenseSubtotal += expenseTotals.at(i);
    }
    out.lines.append(separator());
    out.lines.append(line(expense, subtotal, out.expenseSubtotal));
    out.lines.append(separator());

    // The balance comes from the entries directly, not from the subtotals. 予定計 then adds the plan:
    // 298,800 with a plan of -50,000 gives 248,800.
    out.lines.append(line(QStringLiteral("月集計"), QString(), out.balance));
    out.lines.append(separator());
    out.lines.append(line(QStringLiteral("予定金"), QString(), out.plan));
    out.lines.append(line(QStringLiteral("予定計"), QString(), out.balance + out.plan));
    // Moved out last, since the lines above still read both vectors.
    out.incomeTotals = std::move(incomeTotals);
    out.expenseTotals = std::move(expenseTotals);
    return out;
}

} // namespace pinora
