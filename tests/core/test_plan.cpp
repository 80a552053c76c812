// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/entryline.h"
#include "core/plan.h"
#include "tests/support/scripted.h"

#include <QtTest/QtTest>

using namespace pinora;

// Checks the budget side of the ledger: rows with day 0 are plans, and the entries of the other
// days use them up. PlanRest gives what is left of one plan row, PlanListCompute lists the rows
// with these remainders, and PlanVotesCompute joins them with the balance so far and divides by a
// number of days, which RestDays counts from the current date. The tests fill a Ledger directly,
// without files or prompts. Entry and its vector are declared as metatypes so that they can be
// columns of a test table.
Q_DECLARE_METATYPE(pinora::Entry)
Q_DECLARE_METATYPE(QVector<pinora::Entry>)

namespace {
// Builds the expected line with EntryLine, the function the list lines are compared with too. The
// tests that use it check label and amount; how digits are grouped and padded is left to
// EntryLine.
QString totalLine(const QString &label, qint64 v)
{
    return EntryLine(label, QString(), QString::number(v), QString());
}
} // namespace

class TestPlan : public QObject {
    Q_OBJECT
private slots:
    void planRest_data();
    void planRest();
    void planRestOutsideTable();
    void listInTableOrderWithRemainders();
    void votes();
    void votesSumIn64Bits();
    void perDay_data();
    void perDay();
    void restDays_data();
    void restDays();
};

void TestPlan::planRest_data()
{
    // The plan row is the first row of the table; the others follow it.
    QTest::addColumn<Entry>("plan");
    QTest::addColumn<QVector<Entry>>("others");
    QTest::addColumn<qint64>("rest");

    const QString food = QStringLiteral("食費");
    const Entry plan50k = spend(0, -50000);
    QTest::newRow("no matching entry: the planned amount") << plan50k << QVector<Entry>{} << qint64(-50000);
    // -50000 + 20000 + 10000 = -20000.
    QTest::newRow("partly spent") << plan50k << QVector<Entry>{spend(3, -20000), spend(4, -10000)} << qint64(-20000);
    QTest::newRow("spent exactly") << plan50k << QVector<Entry>{spend(3, -50000)} << qint64(0);
    // A plan that is exceeded leaves 0, not the excess with its sign turned.
    QTest::newRow("overspent") << plan50k << QVector<Entry>{spend(3, -60000)} << qint64(0);
    // After the first entry the plan is already used up, and the later +20000 does not open it
    // again. Summing everything first would give -50000 + 60000 - 20000 = -10000, so the order of
    // the entries matters.
    QTest::newRow("stops where it first crosses 0")
        << plan50k << QVector<Entry>{spend(3, -60000), spend(4, 20000)} << qint64(0);
    QTest::newRow("income plan partly received")
        << row(0, KindIncome(), "給与", 250000) << QVector<Entry>{row(25, KindIncome(), "給与", 100000)}
        << qint64(150000);
    QTest::newRow("income plan exceeded")
        << row(0, KindIncome(), "給与", 250000) << QVector<Entry>{row(25, KindIncome(), "給与", 260000)} << qint64(0);
    // -50000 + 1000 + 2000 + 300 = -46700: an empty remark on the plan covers entries with any
    // remark and those with none.
    QTest::newRow("empty remark matches every remark")
        << plan50k << QVector<Entry>{spend(1, -1000, "昼食"), spend(2, -2000, "夕食"), spend(3, -300)}
        << qint64(-46700);
    // Only the first entry counts. Another remark, no remark and the same word with a space after
    // it do not match.
    QTest::newRow("a remark matches only that exact remark")
        << spend(0, -5000, "昼食")
        << QVector<Entry>{spend(1, -1000, "昼食"), spend(2, -2000, "夕食"), spend(3, -300), spend(4, -400, "昼食 ")}
        << qint64(-4000);
    // The sign of the amount does not decide the kind: neither the positive nor the negative
    // income row uses up the expense plan.
    QTest::newRow("the other kind of the same class does not count")
        << plan50k << QVector<Entry>{row(5, KindIncome(), food, 1000), row(5, KindIncome(), food, -1000)}
        << qint64(-50000);
    QTest::newRow("another class does not count")
        << plan50k << QVector<Entry>{row(5, KindExpense(), "交通費", -1000)} << qint64(-50000);
    QTest::newRow("plan rows do not count against each other")
        << plan50k << QVector<Entry>{spend(0, -20000)} << qint64(-50000);
    // 1500 exceeds the 1000 planned. Treated as income, the remainder stops at 0 on its way down.
    QTest::newRow("a kind other than 支出 is an income plan")
        << row(0, "その他", food, 1000) << QVector<Entry>{row(2, "その他", food, 1500)} << qint64(0);
}

void TestPlan::planRest()
{
    QFETCH(Entry, plan);
    QFETCH(QVector<Entry>, others);
    QFETCH(qint64, rest);
    Ledger L;
    L.EntryTable = QVector<Entry>{plan} + others;
    QCOMPARE(PlanRest(L, 0), rest);
    // The plan row's own position in the table does not matter.
    L.EntryTable = others + QVector<Entry>{plan};
    QCOMPARE(PlanRest(L, L.EntryTable.size() - 1), rest);
}

void TestPlan::planRestOutsideTable()
{
    Ledger L;
    L.EntryTable = {spend(0, -100)};
    // A position before or after the table yields 0 instead of reading a row that is not there.
    QCOMPARE(PlanRest(L, -1), qint64(0));
    QCOMPARE(PlanRest(L, 1), qint64(0));
}

void TestPlan::listInTableOrderWithRemainders()
{
    Ledger L;
    L.MonthStartDay = 25;
    L.CurrentDate = QDate(2002, 10, 3); // in the period that began on 25 September
    L.EntryTable = {spend(26, -20000), spend(0, -50000), row(0, KindIncome(), "給与", 250000, "本給"),
                    spend(0, -3000, "昼食"), spend(27, -1000, "昼食")};
    QCOMPARE(PlanCaption(L), QStringLiteral("予定表 -2002年09月分-"));
    const PlanList list = PlanListCompute(L);
    // Each number is the position in EntryTable of the row shown on that line. The rows of days 26
    // and 27 are left out of the list but still count against the plans.
    QCOMPARE(list.map, (QVector<int>{1, 2, 3}));
    // The first plan has no remark, so both entries count: -50000 + 20000 + 1000 = -29000. The
    // last asks for its own remark and gets -3000 + 1000 = -2000. One entry may thus count against
    // several plans.
    QCOMPARE(list.lines,
             (QStringList{EntryLine("支出", "食費", "-29000", QString()), EntryLine("収入", "給与", "250000", "本給"),
                          EntryLine("支出", "食費", "-2000", "昼食")}));
    // Checks the formatted text itself, as the comparison above passes through the same formatter
    // on both sides.
    QVERIFY(list.lines.first().contains(QStringLiteral("     -29,000 | ")));
}

void TestPlan::votes()
{
    Ledger L;
    L.EntryTable = {spend(0, -50000), spend(3, -20000), row(25, KindIncome(), "給与", 300000)};
    // The plan has -50000 + 20000 = -30000 open and the entries come to 300000 - 20000 = 280000.
    // Together that makes 250000, or 25000 for each of 10 days.
    PlanVotes v = PlanVotesCompute(L, QStringLiteral("10"));
    QCOMPARE(v.P, qint64(-30000));
    QCOMPARE(v.A, qint64(280000));
    QCOMPARE(v.planLine, totalLine("予定金", -30000));
    QCOMPARE(v.projectedLine, totalLine("予定計", 250000));
    QCOMPARE(v.perDayLine, totalLine("１日分", 25000));
    QVERIFY(!v.projectedNegative);
    QVERIFY(!v.perDayNegative);

    // No plan rows: the projected balance is the balance so far.
    L.EntryTable = {spend(3, -20000)};
    v = PlanVotesCompute(L, QStringLiteral("4"));
    QCOMPARE(v.P, qint64(0));
    QCOMPARE(v.projectedLine, totalLine("予定計", -20000));
    QVERIFY(v.projectedNegative);
    QCOMPARE(v.perDayLine, totalLine("１日分", -5000));
    QVERIFY(v.perDayNegative);

    // A plan used up exactly leaves 0, which is not negative.
    L.EntryTable = {spend(0, -500), spend(3, -500), row(1, KindIncome(), "給与", 500)};
    v = PlanVotesCompute(L, QStringLiteral("3"));
    QCOMPARE(v.P + v.A, qint64(0));
    QVERIFY(!v.projectedNegative);
    QVERIFY(!v.perDayNegative);
}

void TestPlan::votesSumIn64Bits()
{
    // Sums that leave 32 bits are carried in full, not wrapped.
    Ledger L;
    // Each amount fits in 32 bits, but the two plan rows together do not. The third row has a
    // class of its own, so it uses up neither plan: -4000000000 - 2000000000 = -6000000000.
    L.EntryTable
        = {spend(0, -2000000000), spend(0, -2000000000), row(1, KindExpense(), QStringLiteral("住居費"), -2000000000)};
    const PlanVotes v = PlanVotesCompute(L, QStringLiteral("3"));
    QCOMPARE(v.P, qint64(-4000000000));
    QCOMPARE(v.A, qint64(-2000000000));
    QCOMPARE(v.projectedLine, totalLine("予定計", -6000000000));
    QCOMPARE(v.Q, qint64(-2000000000));
    QVERIFY(v.projectedNegative);
}

void TestPlan::perDay_data()
{
    QTest::addColumn<qint32>("balance");
    QTest::addColumn<QString>("days");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("perDay");
    // -500.5 is rounded towards minus infinity. Plain integer division in C++ would cut it to -500
    // and promise slightly more than there is.
    QTest::newRow("-1001 / 2 rounds down to -501") << -1001 << "2" << true << qint64(-501);
    QTest::newRow("1001 / 2 rounds down to 500") << 1001 << "2" << true << qint64(500);
    QTest::newRow("-2469 / 2 gives -1235") << -2469 << "2" << true << qint64(-1235);
    QTest::newRow("exact division") << -1000 << "4" << true << qint64(-250);
    // Even the smallest shortfall shows as -1 a day and does not vanish into 0.
    QTest::newRow("-1 / 99") << -1 << "99" << true << qint64(-1);
    // The days come as the text of an input box, so an empty box and zero in any spelling must be
    // caught before the division.
    QTest::newRow("empty box") << -1001 << "" << false << qint64(0);
    QTest::newRow("zero days") << -1001 << "0" << false << qint64(0);
    QTest::newRow("00 days") << -1001 << "00" << false << qint64(0);
}

void TestPlan::perDay()
{
    QFETCH(qint32, balance);
    QFETCH(QString, days);
    QFETCH(bool, valid);
    QFETCH(qint64, perDay);
    Ledger L;
    // Day 1 makes this an ordinary entry. Without a plan row the projected balance is just this
    // amount, so the test sees the division alone.
    L.EntryTable = {row(1, balance < 0 ? KindExpense() : KindIncome(), "x", balance)};
    const PlanVotes v = PlanVotesCompute(L, days);
    QCOMPARE(v.perDayValid, valid);
    if (valid) {
        QCOMPARE(v.Q, perDay);
        QCOMPARE(v.perDayLine, totalLine("１日分", perDay));
        QCOMPARE(v.perDayNegative, perDay < 0);
    }
}

void TestPlan::restDays_data()
{
    QTest::addColumn<int>("startDay");
    QTest::addColumn<QDate>("current");
    QTest::addColumn<int>("days");
    // The current day is included: the 20th to the 24th make 5 days.
    QTest::newRow("start 25, 20 Sep") << 25 << QDate(2002, 9, 20) << 5;
    QTest::newRow("start 1, 20 Sep") << 1 << QDate(2002, 9, 20) << 11;
    QTest::newRow("last day of the period counts itself") << 1 << QDate(2002, 9, 30) << 1;
    QTest::newRow("start 25, last day 24th") << 25 << QDate(2002, 10, 24) << 1;
    QTest::newRow("start 25, first day") << 25 << QDate(2002, 9, 25) << 30;
    // The 30th of February 2002 carries to 2 March, so 19 days from 10 to 28 February and 1 March
    // make 20.
    QTest::newRow("start 30 runs into March") << 30 << QDate(2002, 2, 10) << 20; // next start 2 Mar
    QTest::newRow("start 31 in April") << 31 << QDate(2002, 4, 10) << 21;        // next start 1 May
    QTest::newRow("over the year end") << 1 << QDate(2002, 12, 31) << 1;
}

void TestPlan::restDays()
{
    QFETCH(int, startDay);
    QFETCH(QDate, current);
    QFETCH(int, days);
    Ledger L;
    L.MonthStartDay = startDay;
    L.CurrentDate = current;
    QCOMPARE(RestDays(L), days);
}

QTEST_APPLESS_MAIN(TestPlan)
#include "test_plan.moc"
