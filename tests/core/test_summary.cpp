// SPDX-License-Identifier: GPL-3.0-or-later
// The monthly summary by class.
#include "core/entryline.h"
#include "core/ledger.h"
#include "core/summary.h"

#include "tests/support/scripted.h"

#include <QtTest/QtTest>

using namespace pinora;

namespace {

// Serves both as the kind of an entry and as the first cell of a summary line, so a changed
// spelling would break the input and the expected lines together.
const QString kIncome = QStringLiteral("収入");
const QString kExpense = QStringLiteral("支出");

// Expected lines come from the same EntryLine as the summary's own, so they cannot reveal a wrong
// column width. The literal lines in exampleMonth are there for that.
QString sep()
{
    return EntryLine(QString(), QString(), QString(), QString());
}
// The amount goes in as bare digits and EntryLine groups them: -5500 appears as "-5,500", set to
// the right.
QString ln(const QString &first, const QString &clas, qint64 amount)
{
    return EntryLine(first, clas, QString::number(amount), QString());
}

// Start day 1 makes the period the calendar month of January 2024. The classes have no remarks,
// and their order here is the order of their lines in the summary.
Ledger book(const QStringList &expense, const QStringList &income)
{
    Ledger L;
    L.MonthStartDay = 1;
    L.CurrentDate = QDate(2024, 1, 15);
    for (const QString &n : expense)
        L.ExpenseClasses.append({n, {}});
    for (const QString &n : income)
        L.IncomeClasses.append({n, {}});
    return L;
}

} // namespace

class TestSummary : public QObject {
    Q_OBJECT
private slots:
    void exampleMonth()
    {
        Ledger L = book({QStringLiteral("食費"), QStringLiteral("娯楽費")}, {QStringLiteral("給与")});
        // Day 0 is the plan. Of the planned 40000, 3000 + 2500 = 5500 is spent, so 34500 is still
        // to come. The month total is 250000 - 5500 = 244500, and with the rest of the plan it
        // becomes 210000.
        L.EntryTable
            = {row(0, kExpense, QStringLiteral("食費"), -40000), row(25, kIncome, QStringLiteral("給与"), 250000),
               row(3, kExpense, QStringLiteral("食費"), -3000, QStringLiteral("昼食")),
               row(3, kExpense, QStringLiteral("食費"), -2500)};
        const VotesList v = VotesListCompute(L);
        const QStringList expected = {
            ln(kIncome, QStringLiteral("給与"), 250000),
            sep(),
            ln(kIncome, QStringLiteral("小計"), 250000),
            sep(),
            ln(kExpense, QStringLiteral("食費"), -5500),
            ln(kExpense, QStringLiteral("娯楽費"), 0),
            sep(),
            ln(kExpense, QStringLiteral("小計"), -5500),
            sep(),
            ln(QStringLiteral("月集計"), QString(), 244500),
            sep(),
            ln(QStringLiteral("予定金"), QString(), -34500),
            ln(QStringLiteral("予定計"), QString(), 210000),
        };
        QCOMPARE(v.lines, expected);
        QCOMPARE(v.lines.size(), 1 + 2 + 10);
        // The separator shows the column bars, it is no empty line.
        QCOMPARE(v.lines.at(1), QStringLiteral("　　　 | 　　　　　　　 |              | "));
        QCOMPARE(v.lines.at(4), QStringLiteral("支出　 | 食費　　　　　 |       -5,500 | "));
        QCOMPARE(v.caption, QStringLiteral("集計 -2024年01月分-"));
    }

    void captionNamesMonthThePeriodBeginsIn()
    {
        // No classes are needed, since the caption depends on the date and the start day alone. 10
        // January comes before the 25th, so the period began on 25 December.
        Ledger L = book({}, {});
        L.MonthStartDay = 25;
        L.CurrentDate = QDate(2024, 1, 10);
        QCOMPARE(VotesListCompute(L).caption, QStringLiteral("集計 -2023年12月分-"));
    }

    void classInNoListCountsOnlyInBalance()
    {
        Ledger L = book({QStringLiteral("食費")}, {QStringLiteral("給与")});
        // 繰越金 and 交通費 are in neither list, so the income subtotal stays 0 and the expense subtotal
        // is -300. The month total still counts all three: 10000 - 700 - 300 = 9000.
        L.EntryTable
            = {row(1, kIncome, QStringLiteral("繰越金"), 10000, QStringLiteral("2023年12月繰越金")),
               row(2, kExpense, QStringLiteral("交通費"), -700), row(2, kExpense, QStringLiteral("食費"), -300)};
        const VotesList v = VotesListCompute(L);
        QCOMPARE(v.lines.at(0), ln(kIncome, QStringLiteral("給与"), 0));
        QCOMPARE(v.lines.at(2), ln(kIncome, QStringLiteral("小計"), 0));
        QCOMPARE(v.lines.at(4), ln(kExpense, QStringLiteral("食費"), -300));
        QCOMPARE(v.lines.at(6), ln(kExpense, QStringLiteral("小計"), -300));
        QCOMPARE(v.lines.at(8), ln(QStringLiteral("月集計"), QString(), 9000));
        QCOMPARE(v.lines.size(), 12);
    }

    void duplicateNameCollectsOnFirstLine()
    {
        Ledger L = book({QStringLiteral("食費"), QStringLiteral("雑費"), QStringLiteral("食費")}, {});
        L.EntryTable = {row(1, kExpense, QStringLiteral("食費"), -100), row(5, kExpense, QStringLiteral("食費"), -200)};
        const VotesList v = VotesListCompute(L);
        // No income class: the list starts with the separator.
        QCOMPARE(v.lines.at(0), sep());
        // Both entries go to the first 食費 and the second one shows 0. If each line collected them,
        // the subtotal would be -600 instead of -300.
        QCOMPARE(v.lines.at(3), ln(kExpense, QStringLiteral("食費"), -300));
        QCOMPARE(v.lines.at(4), ln(kExpense, QStringLiteral("雑費"), 0));
        QCOMPARE(v.lines.at(5), ln(kExpense, QStringLiteral("食費"), 0));
        QCOMPARE(v.lines.at(7), ln(kExpense, QStringLiteral("小計"), -300));
        QCOMPARE(v.lines.size(), 3 + 10);
    }

    void otherKindIsLookedUpAmongIncomeClasses()
    {
        Ledger L = book({QStringLiteral("給与")}, {QStringLiteral("給与")});
        // The class name stands in both lists, so the line that receives the 500 shows which list
        // was searched: a kind other than expense is looked up among the income classes.
        L.EntryTable = {row(1, QStringLiteral("その他"), QStringLiteral("給与"), 500)};
        const VotesList v = VotesListCompute(L);
        QCOMPARE(v.lines.at(0), ln(kIncome, QStringLiteral("給与"), 500));
        QCOMPARE(v.lines.at(4), ln(kExpense, QStringLiteral("給与"), 0));
    }

    void emptyLedgerShowsZeros()
    {
        Ledger L = book({QStringLiteral("食費"), QStringLiteral("住居費")}, {QStringLiteral("給与")});
        const VotesList v = VotesListCompute(L);
        QCOMPARE(v.lines.size(), 13);
        QCOMPARE(v.lines.last(), ln(QStringLiteral("予定計"), QString(), 0));
        // Each line is either a separator or shows a 0 in the amount column, so a class without
        // entries is neither left blank nor left out.
        for (const QString &l : v.lines)
            QVERIFY2(l == sep() || l.contains(QStringLiteral("|            0 | ")), qPrintable(l));
    }

    void planEntersOnlyThroughRemainingAmounts()
    {
        Ledger L = book({QStringLiteral("食費")}, {QStringLiteral("給与")});
        // An overspent expense plan adds 0, an untouched income plan all of it.
        L.EntryTable
            = {row(0, kExpense, QStringLiteral("食費"), -1000), row(0, kIncome, QStringLiteral("給与"), 200000),
               row(4, kExpense, QStringLiteral("食費"), -1500)};
        const VotesList v = VotesListCompute(L);
        QCOMPARE(v.lines.at(4), ln(kExpense, QStringLiteral("食費"), -1500));
        QCOMPARE(v.lines.at(8), ln(QStringLiteral("月集計"), QString(), -1500));
        QCOMPARE(v.lines.at(10), ln(QStringLiteral("予定金"), QString(), 200000));
        QCOMPARE(v.lines.at(11), ln(QStringLiteral("予定計"), QString(), 198500));
    }

    void totalsDoNotWrap()
    {
        // A hand-made month beyond the input limits still adds up.
        Ledger L = book({}, {QStringLiteral("給与")});
        // Each amount fits a signed 32-bit integer, but their sum of 4000000000 does not, so the
        // subtotal has to be added up in 64 bits.
        L.EntryTable = {row(1, kIncome, QStringLiteral("給与"), 2000000000),
                        row(2, kIncome, QStringLiteral("給与"), 2000000000)};
        const VotesList v = VotesListCompute(L);
        QCOMPARE(v.incomeSubtotal, qint64(4000000000));
        QCOMPARE(v.lines.at(0), ln(kIncome, QStringLiteral("給与"), qint64(4000000000)));
    }
};

// Needs no application object, since the summary is computed from a Ledger in memory.
QTEST_APPLESS_MAIN(TestSummary)
#include "test_summary.moc"
