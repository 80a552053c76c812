// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML tables that go beside the text of every list copy.
#include "core/daylist.h"
#include "core/entryline.h"
#include "core/htmltable.h"
#include "core/ledger.h"
#include "core/listing.h"
#include "core/plan.h"
#include "core/summary.h"

#include "tests/support/scripted.h"
#include "tests/support/text.h"

#include <QRegularExpression>
#include <QtTest/QtTest>

using namespace pinora;

namespace {

const QString kIncome = QStringLiteral("収入");
const QString kExpense = QStringLiteral("支出");
const QString kFood = QStringLiteral("食費");
const QString kPay = QStringLiteral("給与");
const QString kTricky = QStringLiteral("<b>R&D \"x\"</b>");

using Rows = QList<QStringList>;

QString unescape(QString s)
{
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

// The cells of every row, a number cell written "#" and its value; fails
// when a number cell's value and text disagree or a cell holds raw markup.
Rows cells(const QString &html)
{
    Rows out;
    static const QRegularExpression tr(QStringLiteral("<tr>(.*?)</tr>"));
    static const QRegularExpression td(QStringLiteral("<td([^>]*)>([^<]*)</td>"));
    static const QRegularExpression sdval(QStringLiteral("sdval=\"(-?[0-9]+)\""));
    auto rows = tr.globalMatch(html);
    while (rows.hasNext()) {
        const QString row = rows.next().captured(1);
        QStringList r;
        int consumed = 0;
        auto tds = td.globalMatch(row);
        while (tds.hasNext()) {
            const QRegularExpressionMatch m = tds.next();
            consumed += m.capturedLength();
            const QRegularExpressionMatch v = sdval.match(m.captured(1));
            if (v.hasMatch()) {
                if (v.captured(1) != m.captured(2))
                    return {{QStringLiteral("value %1 shown as %2").arg(v.captured(1), m.captured(2))}};
                r.append(QLatin1Char('#') + m.captured(2));
            } else {
                r.append(unescape(m.captured(2)));
            }
        }
        if (consumed != row.size())
            return {{QStringLiteral("markup in a row: ") + row}};
        out.append(r);
    }
    return out;
}

// Start day 25, working date 10 January 2024 (day 10, the period's second
// calendar month); a plan row, entries of three days and one remark that
// needs escaping.
Ledger month()
{
    Ledger L;
    L.MonthStartDay = 25;
    L.CurrentDate = QDate(2024, 1, 10);
    L.ExpenseClasses = {{kFood, {}}, {QStringLiteral("娯楽費"), {}}};
    L.IncomeClasses = {{kPay, {}}};
    L.EntryTable = {row(0, kExpense, kFood, -40000),
                    row(10, kExpense, kFood, -1234567, kTricky),
                    row(25, kIncome, kPay, 250000, QStringLiteral("0123")),
                    row(3, kExpense, kFood, -2500),
                    row(10, kIncome, kPay, 7),
                    row(11, kExpense, kFood, -9)};
    return L;
}

} // namespace

class TestHtmlTable : public QObject {
    Q_OBJECT
private slots:
    void documentIsUtf8WithPlainNumbers()
    {
        const QString html = DayListTable(month(), 10).Html();
        QVERIFY(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
        QVERIFY(html.contains(QStringLiteral("<table>")) && html.contains(QStringLiteral("</table>")));
        // No thousands separator, no fill characters, the remark escaped.
        QVERIFY(html.contains(QStringLiteral(">-1234567</td>")));
        QVERIFY(!html.contains(QStringLiteral("1,234")));
        QVERIFY(!html.contains(QChar(0x3000)));
        QVERIFY(html.contains(QStringLiteral("&lt;b&gt;R&amp;D &quot;x&quot;&lt;/b&gt;")));
        QVERIFY(!html.contains(kTricky));
    }

    void dayList()
    {
        const Ledger L = month();
        const ClipTable t = DayListTable(L, 10);
        const Rows expected = {
            {kExpense, kFood, QStringLiteral("#-1234567"), kTricky},
            {kIncome, kPay, QStringLiteral("#7"), QString()},
            {QStringLiteral("日集計"), QString(), QStringLiteral("#-1234560"), QString()},
            // Days 25..31 and 1..10 of the period; day 11 does not count.
            {QStringLiteral("月集計"), QString(), QStringLiteral("#-987060"), QString()},
        };
        QCOMPARE(cells(t.Html()), expected);
        // The same lines as the window's copy text, in its order.
        QVector<int> map;
        const DayView v = DayListCompute(L, 10, &map);
        QCOMPARE(t.Text(), testsupport::CrLf(v.lines + QStringList{v.dayLine, v.monthLine}));

        // A day without entries: the two totals rows alone, day 11 now counted.
        QCOMPARE(cells(DayListTable(L, 12).Html()),
                 (Rows{{QStringLiteral("日集計"), QString(), QStringLiteral("#0"), QString()},
                       {QStringLiteral("月集計"), QString(), QStringLiteral("#-987069"), QString()}}));
    }

    void planList()
    {
        Ledger L = month();
        L.EntryTable.append(row(0, kIncome, kPay, 300000, kTricky));
        const ClipTable t = PlanListTable(L, QStringLiteral("3"));
        // Each plan row with what is left of it: the food plan is used up.
        const Rows expected = {
            {kExpense, kFood, QStringLiteral("#0"), QString()},
            {kIncome, kPay, QStringLiteral("#300000"), kTricky},
            {QStringLiteral("予定金"), QString(), QStringLiteral("#300000"), QString()},
            {QStringLiteral("予定計"), QString(), QStringLiteral("#-687069"), QString()},
            {QStringLiteral("１日分"), QString(), QStringLiteral("#-229023"), QString()},
        };
        QCOMPARE(cells(t.Html()), expected);
        const PlanVotes v = PlanVotesCompute(L, QStringLiteral("3"));
        QCOMPARE(t.Text(),
                 testsupport::CrLf(PlanListCompute(L).lines + QStringList{v.planLine, v.projectedLine, v.perDayLine}));

        // No days to divide by: the per-day row has no amount, like the window's line.
        const ClipTable none = PlanListTable(L, QStringLiteral("0"));
        QCOMPARE(cells(none.Html()).last(), (QStringList{QStringLiteral("１日分"), QString(), QString(), QString()}));
        QVERIFY(none.Text().endsWith(EntryLine(QStringLiteral("１日分"), QString(), QString(), QString()) + "\r\n"));
    }

    void summary()
    {
        Ledger L = month();
        L.ExpenseClasses.append({kFood, {}}); // a name listed twice: its second line shows 0
        const ClipTable t = VotesListTable(L);
        const QStringList empty4 = {QString(), QString(), QString(), QString()};
        auto line = [](const QString &a, const QString &b, const char *n) {
            return QStringList{a, b, QLatin1Char('#') + QLatin1String(n), QString()};
        };
        const Rows expected = {
            line(kIncome, kPay, "250007"),
            empty4,
            line(kIncome, QStringLiteral("小計"), "250007"),
            empty4,
            line(kExpense, kFood, "-1237076"),
            line(kExpense, QStringLiteral("娯楽費"), "0"),
            line(kExpense, kFood, "0"),
            empty4,
            line(kExpense, QStringLiteral("小計"), "-1237076"),
            empty4,
            line(QStringLiteral("月集計"), QString(), "-987069"),
            empty4,
            line(QStringLiteral("予定金"), QString(), "0"),
            line(QStringLiteral("予定計"), QString(), "-987069"),
        };
        QCOMPARE(cells(t.Html()), expected);
        QCOMPARE(t.Text(), testsupport::CrLf(VotesListCompute(L).lines));
    }

    void listing()
    {
        const Ledger L = month();
        const ClipTable t = MonthListTable(L);
        // Days 1 to 31 whatever day the month starts on; the day a number.
        const Rows expected = {
            {QStringLiteral("#3"), kExpense, kFood, QStringLiteral("#-2500"), QString()},
            {QStringLiteral("#10"), kExpense, kFood, QStringLiteral("#-1234567"), kTricky},
            {QStringLiteral("#10"), kIncome, kPay, QStringLiteral("#7"), QString()},
            {QStringLiteral("#11"), kExpense, kFood, QStringLiteral("#-9"), QString()},
            {QStringLiteral("#25"), kIncome, kPay, QStringLiteral("#250000"), QStringLiteral("0123")},
        };
        QCOMPARE(cells(t.Html()), expected);
        QCOMPARE(t.Text(), testsupport::CrLf(MonthListCompute(L)));
    }

    void htmlOnlyForTheSameLines()
    {
        Ledger L = month();
        const QString text = testsupport::CrLf(MonthListCompute(L));
        QCOMPARE(HtmlMatching(text, MonthListTable(L)), MonthListTable(L).Html());
        // The window still shows the lines of before: no table that disagrees.
        L.EntryTable.append(row(5, kExpense, kFood, -1));
        QCOMPARE(HtmlMatching(text, MonthListTable(L)), QString());
        QCOMPARE(HtmlMatching(text.chopped(2), MonthListTable(month())), QString());
        // Nothing listed: nothing for a table either.
        L.EntryTable = {row(0, kExpense, kFood, -1000)};
        QCOMPARE(HtmlMatching(QString(), MonthListTable(L)), QString());
    }
};

QTEST_GUILESS_MAIN(TestHtmlTable)
#include "test_htmltable.moc"
