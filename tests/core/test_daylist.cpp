// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/daylist.h"
#include "tests/support/scripted.h"

#include <QtTest/QtTest>

using namespace pinora;

// Checks the day list's totals, its row map and the text it shows for a chosen day. One test feeds
// start day and day pairs to DayListCompute and reads the returned view; the other goes through
// DayListPrint, which leaves its result in the ledger's map and the scripted view. Rows with day 0
// are plan rows and must stay out of both totals.
class TestDayList : public QObject {
    Q_OBJECT
private slots:
    void monthTotalRule_data();
    void monthTotalRule();
    void tableOrderAndPlanRows();
};

void TestDayList::monthTotalRule_data()
{
    QTest::addColumn<int>("S");
    QTest::addColumn<int>("d");
    QTest::addColumn<QString>("month");
    QTest::addColumn<bool>("negative");
    // Entries: one of -1 yen on each day 1..31 and a plan row of -1000.
    QTest::newRow("S25 d25 only day 25") << 25 << 25 << "-1" << true;
    QTest::newRow("S25 d24 whole period") << 25 << 24 << "-31" << true;
    // With start day 25 the month wraps: days 25 to 31 give -7 and days 1 to 3 give -3, so -10.
    QTest::newRow("S25 d3 first month and 1..3") << 25 << 3 << "-10" << true;
    QTest::newRow("S1 d10") << 1 << 10 << "-10" << true;
    QTest::newRow("S31 d31") << 31 << 31 << "-1" << true;
}

void TestDayList::monthTotalRule()
{
    QFETCH(int, S);
    QFETCH(int, d);
    QFETCH(QString, month);
    QFETCH(bool, negative);
    TestBook b(S);
    for (int day = 1; day <= 31; ++day)
        b.L.EntryTable.append({day, KindExpense(), QStringLiteral("食費"), -1, QString()});
    // If the plan row were counted, every expected total would be off by 1000.
    b.L.EntryTable.append({0, KindExpense(), QStringLiteral("食費"), -1000, QString()});
    b.L.CurrentDate = QDate(2024, 1, qMin(d, 28));
    QVector<int> map;
    const DayView v = DayListCompute(b.L, d, &map);
    // The amount is right-aligned in 12 columns, so "-10" needs nine spaces before it; a longer
    // wrong number ending in the same digits fails.
    QVERIFY2(v.monthLine.endsWith(QString(12 - month.size(), ' ') + month + " | "), qPrintable(v.monthLine));
    QVERIFY(v.dayLine.startsWith(QStringLiteral("日集計 | ")));
    QVERIFY(v.dayLine.endsWith(QStringLiteral("          -1 | ")));
    QCOMPARE(v.monthNegative, negative);
    QCOMPARE(map.size(), 1);
}

void TestDayList::tableOrderAndPlanRows()
{
    TestBook b(1);
    b.L.CurrentDate = QDate(2024, 1, 5);
    b.L.EntryTable = {{5, KindExpense(), "食費", -300, "A"},
                      {6, KindExpense(), "食費", -1, "X"},
                      {0, KindExpense(), "食費", -999, "plan"},
                      {5, KindIncome(), "給与", 300, "B"}};
    DayListPrint(b.L, 5);
    // The map holds EntryTable indexes in table order, so row 3, the income, follows row 0.
    QCOMPARE(b.L.DayListMap, (QVector<int>{0, 3}));
    QCOMPARE(b.view.day.lines.size(), 2);
    QVERIFY(b.view.day.lines.at(0).endsWith(QStringLiteral("| A")));
    QVERIFY(b.view.day.lines.at(1).endsWith(QStringLiteral("| B")));
    QVERIFY(b.view.day.dayLine.endsWith(QStringLiteral("           0 | ")));
    QVERIFY(b.view.day.monthLine.endsWith(QStringLiteral("           0 | ")));
    QVERIFY(!b.view.day.monthNegative); // 0 is not red
    QCOMPARE(b.view.day.caption, QStringLiteral("ピノラ-2024年01月分-"));
    DayListPrint(b.L, 7); // a day without entries
    QVERIFY(b.view.day.lines.isEmpty());
    QVERIFY(b.L.DayListMap.isEmpty());
    // Day 7 now takes in day 6 as well: -300 - 1 + 300 = -1.
    QVERIFY(b.view.day.monthNegative);
}

QTEST_APPLESS_MAIN(TestDayList)
#include "test_daylist.moc"
