// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/htmltable.h"

#include "core/daylist.h"
#include "core/entryline.h"
#include "core/listing.h"
#include "core/plan.h"
#include "core/summary.h"

namespace pinora {

void ClipTable::AddRow(const QString &line)
{
    m_rows.append(Row{line, {}});
}

void ClipTable::AddText(const QString &text)
{
    Q_ASSERT(!m_rows.isEmpty());
    m_rows.last().cells.append(Cell{text, false});
}

void ClipTable::AddNumber(qint64 value)
{
    Q_ASSERT(!m_rows.isEmpty());
    m_rows.last().cells.append(Cell{QString::number(value), true});
}

QString ClipTable::Text() const
{
    QString text;
    for (const Row &r : m_rows)
        text += r.line + QStringLiteral("\r\n");
    return text;
}

QString ClipTable::Html() const
{
    // sdval gives LibreOffice the value whatever its locale reads as a
    // number; the cell text is the same number for every other program.
    // Text cells carry the text format "@": LibreOffice would otherwise make
    // a remark such as 0123 the number 123.
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n<table>\n");
    for (const Row &r : m_rows) {
        html += QStringLiteral("<tr>");
        for (const Cell &c : r.cells) {
            if (c.number)
                html += QStringLiteral("<td align=\"right\" sdval=\"") + c.text + QStringLiteral("\" sdnum=\"1041;\">")
                        + c.text + QStringLiteral("</td>");
            else
                html += QStringLiteral("<td sdnum=\"1041;0;@\">") + c.text.toHtmlEscaped() + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body></html>\n");
    return html;
}

namespace {

// Kind, class, amount, remark: the four columns of an entry line.
void entryCells(ClipTable &t, const QString &kind, const QString &clas, qint64 amount, const QString &remark)
{
    t.AddText(kind);
    t.AddText(clas);
    t.AddNumber(amount);
    t.AddText(remark);
}

// A totals line: its label in the kind column, nothing in class and remark.
void totalsRow(ClipTable &t, const QString &line, const QString &label, qint64 amount)
{
    t.AddRow(line);
    entryCells(t, label, QString(), amount, QString());
}

} // namespace

ClipTable DayListTable(const Ledger &L, int d)
{
    QVector<int> map;
    const DayView v = DayListCompute(L, d, &map);
    ClipTable t;
    for (int k = 0; k < map.size(); ++k) {
        const Entry &e = L.EntryTable.at(map.at(k));
        t.AddRow(v.lines.at(k));
        entryCells(t, e.IorE, e.Clas, e.Money, e.Remarks);
    }
    totalsRow(t, v.dayLine, QStringLiteral("日集計"), v.dayTotal);
    totalsRow(t, v.monthLine, QStringLiteral("月集計"), v.monthTotal);
    return t;
}

ClipTable PlanListTable(const Ledger &L, const QString &restDaysText)
{
    const PlanList list = PlanListCompute(L);
    const QVector<qint64> rests = PlanRests(L); // in the order of the plan rows, like list.map
    const PlanVotes v = PlanVotesCompute(L, restDaysText);
    ClipTable t;
    for (int k = 0; k < list.map.size(); ++k) {
        const Entry &e = L.EntryTable.at(list.map.at(k));
        t.AddRow(list.lines.at(k));
        entryCells(t, e.IorE, e.Clas, rests.at(k), e.Remarks);
    }
    totalsRow(t, v.planLine, QStringLiteral("予定金"), v.P);
    totalsRow(t, v.projectedLine, QStringLiteral("予定計"), v.P + v.A);
    const QString perDay = QStringLiteral("１日分");
    if (v.perDayValid) {
        totalsRow(t, v.perDayLine, perDay, v.Q);
    } else {
        // No number of days: the window shows the line without an amount.
        t.AddRow(EntryLine(perDay, QString(), QString(), QString()));
        t.AddText(perDay);
        t.AddEmpty();
        t.AddEmpty();
        t.AddEmpty();
    }
    return t;
}

ClipTable VotesListTable(const Ledger &L)
{
    const VotesList v = VotesListCompute(L);
    ClipTable t;
    int at = 0; // next line of v.lines
    auto put = [&](const QString &first, const QString &clas, qint64 amount) {
        t.AddRow(v.lines.at(at++));
        entryCells(t, first, clas, amount, QString());
    };
    auto separator = [&] {
        t.AddRow(v.lines.at(at++));
        for (int c = 0; c < 4; ++c)
            t.AddEmpty();
    };
    const QString income = KindIncome();
    const QString expense = KindExpense();
    const QString subtotal = QStringLiteral("小計");
    for (int i = 0; i < L.IncomeClasses.size(); ++i)
        put(income, L.IncomeClasses.at(i).Name, v.incomeTotals.at(i));
    separator();
    put(income, subtotal, v.incomeSubtotal);
    separator();
    for (int i = 0; i < L.ExpenseClasses.size(); ++i)
        put(expense, L.ExpenseClasses.at(i).Name, v.expenseTotals.at(i));
    separator();
    put(expense, subtotal, v.expenseSubtotal);
    separator();
    put(QStringLiteral("月集計"), QString(), v.balance);
    separator();
    put(QStringLiteral("予定金"), QString(), v.plan);
    put(QStringLiteral("予定計"), QString(), v.balance + v.plan);
    Q_ASSERT(at == v.lines.size());
    return t;
}

ClipTable MonthListTable(const Ledger &L)
{
    const MonthListing m = MonthListCompute(L);
    ClipTable t;
    for (int k = 0; k < m.rows.size(); ++k) {
        const Entry &e = L.EntryTable.at(m.rows.at(k));
        t.AddRow(m.line(k).toString());
        t.AddNumber(e.Day);
        entryCells(t, e.IorE, e.Clas, e.Money, e.Remarks);
    }
    return t;
}

QString HtmlMatching(const QString &text, const ClipTable &table)
{
    // An empty list (a listing of plan rows only) has nothing for a table.
    if (table.RowCount() == 0 || table.Text() != text)
        return QString();
    return table.Html();
}

} // namespace pinora
