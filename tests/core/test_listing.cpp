// SPDX-License-Identifier: GPL-3.0-or-later
// The month listing: every day entry, day 1 to 31.
#include "core/entryline.h"
#include "core/ledger.h"
#include "core/listing.h"

#include "tests/support/scripted.h"

#include <QtTest/QtTest>

using namespace pinora;

namespace {

// Month listing tests on ledgers built in memory, with no files or window involved. They go from
// the text of a single line up to the whole listing: which table rows it takes, in what order, how
// the lines join into one text, and the caption.
const QString kExpense = QStringLiteral("支出");
const QString kIncome = QStringLiteral("収入");

} // namespace

class TestListing : public QObject {
    Q_OBJECT
private slots:
    // Days below 10 get a leading space, so the day number takes two places in each line.
    void linePrefix_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("1") << 1 << QStringLiteral(" 1日");
        QTest::newRow("5") << 5 << QStringLiteral(" 5日");
        QTest::newRow("10") << 10 << QStringLiteral("10日");
        QTest::newRow("25") << 25 << QStringLiteral("25日");
        QTest::newRow("31") << 31 << QStringLiteral("31日");
    }
    // The rest of the line is expected from EntryLine itself, so this test pins only the day
    // prefix.
    void linePrefix()
    {
        QFETCH(int, day);
        QFETCH(QString, prefix);
        const Entry e = row(day, kExpense, QStringLiteral("食費"), -1234, QStringLiteral("昼食"));
        QCOMPARE(ListingLine(e),
                 prefix + EntryLine(kExpense, QStringLiteral("食費"), QStringLiteral("-1234"), QStringLiteral("昼食")));
    }

    // Written out in full, so a change in EntryLine's layout shows here: full-width spaces pad the
    // names and -1234 becomes -1,234.
    void exactLine()
    {
        QCOMPARE(ListingLine(row(5, kExpense, QStringLiteral("食費"), -1234, QStringLiteral("昼食"))),
                 QStringLiteral(" 5日支出　 | 食費　　　　　 |       -1,234 | 昼食"));
    }

    // Day 25 opens the period, yet the listing sorts by plain day number, so days 1, 3 and 24 come
    // before it.
    void orderedByDayNumberWithStartDay25()
    {
        Ledger L;
        L.MonthStartDay = 25;
        L.CurrentDate = QDate(2024, 1, 10);
        L.EntryTable = {row(0, kExpense, QStringLiteral("食費"), -40000),                    // 0 plan
                        row(25, kIncome, QStringLiteral("給与"), 250000),                    // 1
                        row(3, kExpense, QStringLiteral("食費"), -300, QStringLiteral("a")), // 2
                        row(31, kExpense, QStringLiteral("娯楽費"), -5000),                  // 3
                        row(24, kExpense, QStringLiteral("食費"), -100),                     // 4
                        row(3, kExpense, QStringLiteral("食費"), -200, QStringLiteral("b")), // 5
                        row(1, kExpense, QStringLiteral("食費"), -700),                      // 6
                        row(0, kIncome, QStringLiteral("給与"), 1000)};                      // 7 plan
        const MonthListing m = MonthListCompute(L);
        // Indexes into EntryTable: the day 0 plan rows 0 and 7 are left out, and rows 2 and 5,
        // both day 3, keep their table order.
        QCOMPARE(m.rows, (QVector<int>{6, 2, 5, 4, 1, 3}));
        QCOMPARE(m.size(), 6);
        // The lines lie one after another in the one text, nothing between.
        QString joined;
        for (int k = 0; k < m.rows.size(); ++k) {
            QCOMPARE(m.line(k).toString(), ListingLine(L.EntryTable.at(m.rows.at(k))));
            joined += m.line(k);
        }
        QCOMPARE(joined, m.text);
        QVERIFY(m.line(0).startsWith(QStringLiteral(" 1日")));
        QVERIFY(m.line(1).endsWith(QStringLiteral("| a")));
        QVERIFY(m.line(2).endsWith(QStringLiteral("| b")));
        QVERIFY(m.line(4).startsWith(QStringLiteral("25日収入")));
        // 10 January lies before start day 25, so the period began on 25 December and carries that
        // month's name.
        QCOMPARE(m.caption, QStringLiteral("今月分収支一覧 -2023年12月分-"));
    }

    // A plan row alone gives no lines, but the caption is still filled in.
    void onlyPlanRowsGiveEmptyListing()
    {
        Ledger L;
        L.MonthStartDay = 1;
        L.CurrentDate = QDate(2002, 9, 3);
        L.EntryTable = {row(0, kExpense, QStringLiteral("食費"), -40000)};
        const MonthListing m = MonthListCompute(L);
        QCOMPARE(m.size(), 0);
        QVERIFY(m.text.isEmpty());
        QCOMPARE(m.caption, QStringLiteral("今月分収支一覧 -2002年09月分-"));
    }
};

QTEST_APPLESS_MAIN(TestListing)
#include "test_listing.moc"
