// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/entryedit.h"
#include "tests/support/scripted.h"

#include <QtTest/QtTest>

using namespace pinora;

// Exercises the delete question, deletion and swapping of entries against a TestBook, whose
// scripted prompt hands out queued answers and records what it is asked to show. The tests fill
// EntryTable, call the function and read back the table, the recorded prompts and the Modified
// flag. A refused or declined call must leave table and flag alone. Deletion goes from a list row
// through a map to a table index, so the map is set up as well.
Q_DECLARE_METATYPE(pinora::Answer)

namespace {
const Entry kLunch{5, QStringLiteral("支出"), QStringLiteral("食費"), -1234, QString()};
const Entry kPlan{0, QStringLiteral("収入"), QStringLiteral("給与"), 250000, QStringLiteral("本給")};
const Entry kBus{6, QStringLiteral("支出"), QStringLiteral("交通費"), -210, QStringLiteral("バス")};
} // namespace

class TestEntryEdit : public QObject {
    Q_OBJECT
private slots:
    void question_data();
    void question();
    void deleteOnYes();
    void deleteOnNoOrClosed_data();
    void deleteOnNoOrClosed();
    void deleteWithoutValidRow_data();
    void deleteWithoutValidRow();
    void swap();
};

void TestEntryEdit::question_data()
{
    QTest::addColumn<bool>("isDay");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("day entry") << true << 5 << QStringLiteral("5日の");
    QTest::newRow("day 31") << true << 31 << QStringLiteral("31日の");
    QTest::newRow("plan row") << false << 0 << QStringLiteral("予定の");
    // isDay alone picks the prefix: with false, a Day of 5 still gives 予定の and not 5日の.
    QTest::newRow("plan prefix whatever the day") << false << 5 << QStringLiteral("予定の");
}

void TestEntryEdit::question()
{
    QFETCH(bool, isDay);
    QFETCH(int, day);
    QFETCH(QString, prefix);
    Entry e = kLunch;
    e.Day = day;
    const QString q = EntryDeleteQuestion(e, isDay);
    // Piece by piece: LF LF CR after the kind, LF CR between the fields,
    // LF LF CR before the question.
    const QString expected
        = prefix + QStringLiteral("支出") + QString::fromLatin1("\n\n\r") + QStringLiteral("「分類」食費")
          + QString::fromLatin1("\n\r") + QStringLiteral("「金額」-1234") + QString::fromLatin1("\n\r")
          + QStringLiteral("「備考」") + QString::fromLatin1("\n\n\r") + QStringLiteral("を削除してよろしいですか？");
    QCOMPARE(q, expected);
    // Splitting at LF makes the order of the control characters visible: two LFs in a row leave an
    // empty piece, and each CR stays at the head of the piece after it.
    QCOMPARE(q.split(QLatin1Char('\n')), (QStringList{prefix + "支出", "", "\r「分類」食費", "\r「金額」-1234",
                                                      "\r「備考」", "", "\rを削除してよろしいですか？"}));
    // Amounts are plain, without separators; a remark follows its label.
    QCOMPARE(EntryDeleteQuestion(kPlan, false),
             QStringLiteral(
                 "予定の収入\n\n\r「分類」給与\n\r「金額」250000\n\r「備考」本給\n\n\rを削除してよろしいですか？"));
}

void TestEntryEdit::deleteOnYes()
{
    TestBook b;
    b.L.EntryTable = {kLunch, kPlan, kBus};
    // List row 0 stands for table index 0 and list row 1 for index 2; the plan row at index 1 is
    // not in the day list.
    b.L.DayListMap = {0, 2};
    b.prompt.answers = {Answer::Yes};
    QVERIFY(EntryDelete(b.L, b.L.DayListMap, 0, true));
    QCOMPARE(b.prompt.shown.size(), 1);
    QCOMPARE(b.prompt.shown.first().text, EntryDeleteQuestion(kLunch, true));
    QCOMPARE(b.prompt.shown.first().buttons, Buttons::YesNo);
    QCOMPARE(b.prompt.shown.first().icon, Icon::Information);
    // Later rows move forward and keep their order.
    QCOMPARE(b.L.EntryTable, (QVector<Entry>{kPlan, kBus}));
    QVERIFY(b.L.Modified);

    // A plan row through the plan map, with the plan prefix.
    b.L.Modified = false;
    // Deleting kLunch moved kPlan from index 1 to 0, so the plan map has to name 0 here.
    b.L.PlanListMap = {0};
    b.prompt.answers = {Answer::Yes};
    QVERIFY(EntryDelete(b.L, b.L.PlanListMap, 0, false));
    QVERIFY(b.prompt.shown.last().text.startsWith(QStringLiteral("予定の収入")));
    QCOMPARE(b.L.EntryTable, (QVector<Entry>{kBus}));
    QVERIFY(b.L.Modified);
}

void TestEntryEdit::deleteOnNoOrClosed_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("No") << Answer::No;
    // Cancel is the answer for a closed box and must keep the row just as No does.
    QTest::newRow("closed without a choice") << Answer::Cancel;
}

void TestEntryEdit::deleteOnNoOrClosed()
{
    QFETCH(Answer, answer);
    TestBook b;
    b.L.EntryTable = {kLunch, kPlan, kBus};
    b.prompt.answers = {answer};
    // The map sends list row 0 to table index 2, so a deletion that went ahead would drop kBus.
    QVERIFY(!EntryDelete(b.L, {2}, 0, true));
    QCOMPARE(b.prompt.shown.size(), 1);
    QCOMPARE(b.L.EntryTable, (QVector<Entry>{kLunch, kPlan, kBus}));
    QVERIFY(!b.L.Modified);
}

void TestEntryEdit::deleteWithoutValidRow_data()
{
    QTest::addColumn<QVector<int>>("map");
    QTest::addColumn<int>("selected");
    QTest::newRow("nothing selected") << QVector<int>{0, 1} << -1;
    QTest::newRow("row beyond the map") << QVector<int>{0, 1} << 2;
    QTest::newRow("empty map") << QVector<int>{} << 0;
    // The selection is valid here but the map is not: index 3 is one past a table of three.
    QTest::newRow("map points past the table") << QVector<int>{3} << 0;
    QTest::newRow("negative index in the map") << QVector<int>{-1} << 0;
}

void TestEntryEdit::deleteWithoutValidRow()
{
    QFETCH(QVector<int>, map);
    QFETCH(int, selected);
    TestBook b;
    b.L.EntryTable = {kLunch, kPlan, kBus};
    // A Yes stands ready, so if the row were not checked before asking, the deletion would go
    // through and the checks below would fail.
    b.prompt.answers = {Answer::Yes};
    QVERIFY(!EntryDelete(b.L, map, selected, true));
    QVERIFY(b.prompt.shown.isEmpty());
    QCOMPARE(b.L.EntryTable.size(), 3);
    QVERIFY(!b.L.Modified);
}

void TestEntryEdit::swap()
{
    TestBook b;
    b.L.EntryTable = {kLunch, kPlan, kBus};
    QVERIFY(EntrySwap(b.L, 0, 2));
    QCOMPARE(b.L.EntryTable, (QVector<Entry>{kBus, kPlan, kLunch}));
    QVERIFY(b.L.Modified);
    // Swapping back restores the order.
    QVERIFY(EntrySwap(b.L, 2, 0));
    QCOMPARE(b.L.EntryTable, (QVector<Entry>{kLunch, kPlan, kBus}));

    // Both swaps above set the flag, so it is cleared to show that the refused ones leave it
    // alone.
    b.L.Modified = false;
    // Equal indices count as no swap, and 3 equals the table size, so it is already out of range.
    QVERIFY(!EntrySwap(b.L, 1, 1));
    QVERIFY(!EntrySwap(b.L, 0, 3));
    QVERIFY(!EntrySwap(b.L, -1, 0));
    QCOMPARE(b.L.EntryTable, (QVector<Entry>{kLunch, kPlan, kBus}));
    QVERIFY(!b.L.Modified);
}

QTEST_APPLESS_MAIN(TestEntryEdit)
#include "test_entryedit.moc"
