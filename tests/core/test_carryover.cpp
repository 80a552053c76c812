// SPDX-License-Identifier: GPL-3.0-or-later
// A month opened from its file whose carry-over row no longer holds the
// previous month's balance: the question with both amounts, the correction
// as one change (undoable, journaled), and the months that ask nothing.
// Start day 25, the month of January 2024 (25 January to 24 February); the
// previous month is December 2023.
#include "core/carryover.h"
#include "core/files/monthformat.h"
#include "core/journal.h"
#include "core/monthfile.h"
#include "core/period.h"
#include "core/undo.h"
#include "tests/support/scripted.h"

#include <QtTest/QtTest>

using namespace pinora;

namespace {

// Decodes the literals explicitly as UTF-8, so Japanese text does not depend on the locale.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The remark ties the row to the month it was carried from. The default names December 2023, the
// month before the one opened; another month's name makes a row that is not compared.
Entry carry(qint32 money, const char *remark = "2023年12月繰越金")
{
    return row(25, KindIncome(), s("繰越金"), money, s(remark));
}

// December 2023: income 300,000, expenses -120,000, a plan row of -50,000
// and its own carry-over of 10,000: a balance of 190,000.
QByteArray december()
{
    // Day 0 stays out of the balance: 10,000 + 300,000 - 120,000 = 190,000, where counting the
    // plan would give 140,000. With start day 25, day 3 lies in January 2024 but still belongs to
    // this month.
    return MonthFileBytes({row(0, KindExpense(), s("食費"), -50000, s("予定")),
                           row(25, KindIncome(), s("繰越金"), 10000, s("2023年11月繰越金")),
                           row(26, KindIncome(), s("給与"), 300000, QString()),
                           row(3, KindExpense(), s("食費"), -120000, s("まとめ買い"))});
}

} // namespace

// Needed for the QTest columns of these types, at global scope and before their first use.
Q_DECLARE_METATYPE(QVector<pinora::Entry>)
Q_DECLARE_METATYPE(pinora::Answer)

class TestCarryOver : public QObject {
    Q_OBJECT
private slots:
    void mismatchOnOpening_data();
    void mismatchOnOpening();
    void questionText();
};

void TestCarryOver::mismatchOnOpening_data()
{
    QTest::addColumn<QByteArray>("previous"); // empty: no file
    QTest::addColumn<QVector<Entry>>("month");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("carryAfter"); // the amount of the month's last row after opening

    // Day 10 is 10 February, later than the carry-over of 25 January, but the file groups rows by
    // day number. It is listed first so that the rows loaded keep the order of this list.
    const QVector<Entry> later = {row(10, KindExpense(), s("食費"), -700, s("昼食"))};
    QTest::newRow("the balance as carried")
        << december() << (later + QVector<Entry>{carry(190000)}) << Answer::Yes << false << 190000;
    QTest::newRow("changed since, はい") << december() << (later + QVector<Entry>{carry(185000)}) << Answer::Yes << true
                                         << 190000;
    QTest::newRow("changed since, いいえ")
        << december() << (later + QVector<Entry>{carry(185000)}) << Answer::No << true << 185000;
    // A negative balance is carried as it is: the income row goes from 0 to -5,000.
    QTest::newRow("a negative balance, はい") << MonthFileBytes({row(1, KindExpense(), s("食費"), -5000, QString())})
                                              << QVector<Entry>{carry(0)} << Answer::Yes << true << -5000;
    // The last row is the expense of -9, which the correction must not touch, so -9 is expected
    // although the carry-over above it is corrected.
    QTest::newRow("a later row of the same day after it, はい")
        << december() << QVector<Entry>{carry(1), row(25, KindExpense(), s("食費"), -9, QString())} << Answer::Yes
        << true << -9;
    QTest::newRow("no previous file") << QByteArray() << QVector<Entry>{carry(185000)} << Answer::Yes << false
                                      << 185000;
    // The count line promises 3 rows and only one follows. A balance from a damaged file is not
    // used, so nothing is asked.
    QTest::newRow("previous file damaged") << sjis("3\r\n1,\"支出\",\"食費\",-500,\"\"\r\n")
                                           << QVector<Entry>{carry(185000)} << Answer::Yes << false << 185000;
    QTest::newRow("carried from another month")
        << december() << QVector<Entry>{carry(185000, "2023年11月繰越金")} << Answer::Yes << false << 185000;
    QTest::newRow("no carry-over row") << december() << later << Answer::Yes << false << -700;
    // Class and day are not enough to pick the row; the remark decides, and the second row is
    // corrected to 190,000.
    QTest::newRow("繰越金 of another remark besides it, はい")
        << december() << QVector<Entry>{row(25, KindIncome(), s("繰越金"), 7, s("臨時")), carry(185000)} << Answer::Yes
        << true << 190000;
}

void TestCarryOver::mismatchOnOpening()
{
    QFETCH(QByteArray, previous);
    QFETCH(QVector<Entry>, month);
    QFETCH(Answer, answer);
    QFETCH(bool, asked);
    QFETCH(int, carryAfter);
    TestBook b(25);
    if (!previous.isEmpty())
        b.writeFile("data/202312.dat", previous);
    const QByteArray monthBytes = MonthFileBytes(month);
    b.writeFile("data/202401.dat", monthBytes);
    // 10 February is before the start day 25, so the open month is the one begun on 25 January,
    // file 202401.
    b.L.CurrentDate = QDate(2024, 2, 10);
    // Set before loading, because the question comes up during MonthFileLoad.
    b.prompt.answers = {answer};
    MonthFileLoad(b.L);

    // Looks for the question's own words, so any other message shown while loading does not count
    // as being asked.
    const bool wasAsked = b.prompt.texts().join(QLatin1Char('\n')).contains(s("先月分の残高と合っていません"));
    QCOMPARE(wasAsked, asked);
    QCOMPARE(b.L.EntryTable.size(), month.size());
    QCOMPARE(b.L.EntryTable.last().Money, carryAfter);
    const bool changed = b.L.EntryTable != month;
    // Answering いいえ asks but changes nothing, and the month must then stay unmodified.
    QCOMPARE(b.L.Modified, changed);
    // Nothing else of the month changes.
    for (int i = 0; i < month.size(); ++i) {
        // The loaded amount is copied into the expected row, so the comparison covers every field
        // except the money.
        Entry want = month.at(i);
        want.Money = b.L.EntryTable.at(i).Money;
        QCOMPARE(b.L.EntryTable.at(i), want);
    }
    QCOMPARE(b.readFile("data/202401.dat"), monthBytes); // nothing is written by itself
    if (!changed) {
        QVERIFY(!CanUndo(b.L));
        return;
    }
    // One change, in the recovery journal, taken back by one undo.
    const QString journalPath = JournalPathFor(b.L.MonthPath(QStringLiteral("202401")));
    // The correction reaches the journal at once, while the month file still holds the old amount.
    QVERIFY(QFileInfo::exists(journalPath));
    // readFile takes a path relative to the book's directory, so the journal's path is converted
    // first.
    const JournalData journal = JournalParse(b.readFile(QDir(b.dir.path()).relativeFilePath(journalPath)));
    QCOMPARE(journal.changes.size(), 1);
    Undo(b.L);
    QCOMPARE(b.L.EntryTable, month);
    QVERIFY(!b.L.Modified);
    QVERIFY(!CanUndo(b.L));
}

void TestCarryOver::questionText()
{
    TestBook b(25);
    b.L.CurrentDate = QDate(2024, 2, 10);
    // Only the wording is tested, without files or a prompt: the row's amount comes first, then
    // the balance, with the minus sign kept before the grouped digits.
    QCOMPARE(CarryOverMismatchQuestion(OpenPeriod(b.L), 185000, -1234567),
             s("繰越金（2023年12月繰越金）が先月分の残高と合っていません。\r\n\r\n"
               "繰越金の行：185,000円\r\n先月分の残高：-1,234,567円\r\n\r\n繰越金を先月分の残高に直しますか？"));
}

QTEST_MAIN(TestCarryOver)
#include "test_carryover.moc"
