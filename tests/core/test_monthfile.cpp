// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/daylist.h"
#include "core/files/codepage.h"
#include "core/monthfile.h"
#include "core/settings.h"
#include "tests/support/scripted.h"

#include <QtTest/QtTest>
#include <unistd.h>

#include <limits>

using namespace pinora;

// Checks how month files are written and read, and what the ledger does with them. The first tests
// work on rows and bytes alone: rows go through MonthFileBytes, come back through MonthFileParse,
// and are compared with hand-made bytes or with a second writer kept here. The later tests build a
// TestBook with scripted answers, put files in its data folder and call MonthFileLoad,
// MonthFileSave or PrevRemarksRead, then look at the ledger, the prompts shown and the bytes on
// disk. The current date must be set before a load, because it decides which month's file is
// looked for.
class TestMonthFile : public QObject {
    Q_OBJECT
private slots:
    void encoding();
    void exampleBytes();
    void groupedByDayAndStable();
    void assortedMonthsRoundTrip_data();
    void assortedMonthsRoundTrip();
    void emptyUnquotedRemarkWrittenQuoted();
    void readingRules_data();
    void readingRules();
    void damagedFiles_data();
    void damagedFiles();
    void loadExistingMonth();
    void loadMissingMonthAndCarryOver_data();
    void loadMissingMonthAndCarryOver();
    void carryOverNoPreviousFile();
    void damagedFileNotOverwrittenWithoutConsent();
    void failedSaveKeepsChanges();
    void prevRemarksRead();
    void missingDataFolderAsksStartDay();
};

void TestMonthFile::encoding()
{
    // The expected bytes are spelled out in hexadecimal, so the check does not depend on the
    // source file's own encoding. Each of these characters takes two bytes, so two characters give
    // four.
    QCOMPARE(ToCp932(QStringLiteral("支出")), QByteArray::fromHex("8e788f6f"));
    QCOMPARE(ToCp932(QStringLiteral("食費")), QByteArray::fromHex("904894ef"));
    // The bytes 8160 decode to U+FF5E, yet U+301C encodes to the same two bytes further down. A
    // text with U+301C therefore comes back from a file with the other character in its place.
    QCOMPARE(FromCp932(QByteArray::fromHex("8160")), QString(QChar(0xFF5E)));
    bool ok = true;
    // The flag starts out true, so it can only turn false if the converter itself reports the
    // character it could not encode.
    ToCp932(QStringLiteral("\U0001F600"), &ok);
    QVERIFY(!ok);
    QVERIFY(IsStorable(QStringLiteral("昼食、ｺｰﾋｰ ①～")));
    // A field is written between quotation marks and nothing escapes a mark inside it, so a text
    // holding one would end its own field early.
    QVERIFY(!IsStorable(QStringLiteral("say \"hi\"")));
    // A line end separates rows in the file, so it cannot be part of a text either.
    QVERIFY(!IsStorable(QStringLiteral("two\r\nlines")));
    QVERIFY(!IsStorable(QStringLiteral("한국")));
    QCOMPARE(ToCp932(QStringLiteral("\u301C")), QByteArray::fromHex("8160")); // wave dash: the code page's own
    // The storable "a" comes first, so the message has to name the character that is at fault and
    // not merely the first one.
    QVERIFY(StorableProblem(QStringLiteral("a한")).contains(QStringLiteral("한")));
}

void TestMonthFile::exampleBytes()
{
    // The rows are given with day 3 before day 0, while the expected bytes have day 0 first: the
    // writer orders by day, not by position in the table.
    const QVector<Entry> rows{row(3, "支出", "食費", -1234), row(0, "収入", "給与", 250000)};
    const QByteArray expected = QByteArray("2\r\n") + sjis("0,\"収入\",\"給与\",250000,\"\"") + "\r\n"
                                + QByteArray::fromHex("332c228e788f6f222c22904894ef222c2d313233342c2222") + "\r\n";
    QCOMPARE(MonthFileBytes(rows), expected);
    // An empty table still gives a count line. A file of no bytes at all is something else: the
    // parser reports that as damaged.
    QCOMPARE(MonthFileBytes({}), QByteArray("0\r\n"));
}

void TestMonthFile::groupedByDayAndStable()
{
    // The two rows of day 3 stand apart and in a fixed order. After writing, the order must be day
    // 0, day 3 with "b,c", day 3 with amount 4, then day 25, so rows of one day keep the order
    // they had in the table.
    const QVector<Entry> rows{row(25, "支出", "食費", -1, "a"), row(3, "支出", "食費", -2, "b,c"),
                              row(0, "支出", "食費", -3), row(3, "収入", "給与", 4, "")};
    const QByteArray first = MonthFileBytes(rows);
    const MonthFileData back = MonthFileParse(first);
    QVERIFY(!back.damaged);
    QCOMPARE(back.rows.size(), 4);
    QCOMPARE(back.rows.at(0).Day, 0);
    // The comma sits inside quotation marks and must not split the field.
    QCOMPARE(back.rows.at(1).Remarks, QStringLiteral("b,c"));
    QCOMPARE(back.rows.at(2).Money, 4);
    QCOMPARE(back.rows.at(3).Day, 25);
    // Rows that are already grouped by day are written back unchanged, so loading and saving a
    // file that was written this way leaves its bytes as they were.
    QCOMPARE(MonthFileBytes(back.rows), first);
}

namespace {

// A month of assorted rows: both kinds and an odd one, classes and remarks
// that repeat, empty texts, commas, half-width katakana, the amounts' limits,
// every day from 0 to 31, plan rows among the entries.
QVector<Entry> assortedMonth(int rows, quint32 seed)
{
    // The expense kind is listed twice, which makes it twice as likely to be drawn as either of
    // the others.
    const QStringList kinds = {KindExpense(), KindIncome(), KindExpense(), QStringLiteral("その他")};
    const QStringList classes = {QStringLiteral("食費"), QStringLiteral("交通費"), QStringLiteral("給与"), QString(),
                                 QStringLiteral("ｶﾞｿﾘﾝ")};
    const QStringList remarks = {QString(),
                                 QStringLiteral("昼食, 駅前"),
                                 QStringLiteral("コンビニ"),
                                 QStringLiteral("a"),
                                 QStringLiteral("１００円ショップ　本町店"),
                                 QStringLiteral("ﾊﾟﾝ"),
                                 QStringLiteral("長い備考").repeated(20)};
    // Both ends of the 32-bit range are included, so the writer has to manage the minimum, whose
    // positive counterpart does not fit in the same type.
    const qint32 amounts[]
        = {0, -1, 1, -1234, 250000, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), -999999999};
    QVector<Entry> out;
    quint32 s = seed;
    // A small linear congruential generator: the same seed gives the same rows on every run and
    // platform, so a failure can be repeated. The multiplication wraps modulo 2^32, which is well
    // defined for an unsigned type.
    auto next = [&s](int n) {
        s = s * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short cycles, so the upper 16 are used.
        // The shifted value is at most 65535, which also bounds the result when n is larger than
        // that.
        return int((s >> 16) % quint32(n));
    };
    for (int i = 0; i < rows; ++i) {
        // The draws below happen one after another from a single state. Reordering them, or adding
        // one, changes every later value that a seed produces.
        Entry e;
        e.Day = next(32);
        e.IorE = kinds.at(next(kinds.size()));
        e.Clas = classes.at(next(classes.size()));
        // About one row in three takes a listed amount, and the argument 8 has to match the length
        // of that array. The others get an ordinary amount from 0 down to -65535, since the
        // generator yields no more than 16 bits.
        e.Money = next(3) == 0 ? amounts[next(8)] : -next(100000);
        e.Remarks = remarks.at(next(remarks.size()));
        out.append(e);
    }
    return out;
}

// The month file as its format defines it: the count, then the rows grouped
// by day 0..31 in table order, in code page 932.
QByteArray referenceBytes(const QVector<Entry> &rows)
{
    QString text;
    int count = 0;
    // One pass over the table for each day is slow but plainly right: it groups by day, keeps
    // table order within a day, and leaves out rows whose day is outside 0..31.
    for (int d = 0; d <= 31; ++d) {
        for (const Entry &e : rows) {
            if (e.Day != d)
                continue;
            // Counted only after the day has matched, so rows that are left out do not enter the
            // count line either.
            ++count;
            // None of the texts used here contains a percent sign. One that did could be taken for
            // a placeholder by a later arg call.
            text += QStringLiteral("%1,\"%2\",\"%3\",%4,\"%5\"\r\n")
                        .arg(e.Day)
                        .arg(e.IorE, e.Clas)
                        .arg(e.Money)
                        .arg(e.Remarks);
        }
    }
    // The count stands first in the file but is known only after the loop, so the rows are
    // collected separately and joined to it here.
    return ToCp932(QString::number(count) + QStringLiteral("\r\n") + text);
}

} // namespace

void TestMonthFile::assortedMonthsRoundTrip_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<quint32>("seed");
    // With no drawn rows the table still holds the two out-of-range rows the test adds, so this
    // case expects a file that consists of the count 0 alone.
    QTest::newRow("empty") << 0 << 1u;
    QTest::newRow("one row") << 1 << 2u;
    QTest::newRow("a month") << 300 << 3u;
    QTest::newRow("many rows") << 5000 << 4u;
}

void TestMonthFile::assortedMonthsRoundTrip()
{
    QFETCH(int, rows);
    QFETCH(quint32, seed);
    QVector<Entry> month = assortedMonth(rows, seed);
    // Rows outside 0..31 are not written.
    month.append(Entry{-1, KindExpense(), QStringLiteral("食費"), -5, QString()});
    month.append(Entry{32, KindExpense(), QStringLiteral("食費"), -5, QString()});
    const QByteArray bytes = MonthFileBytes(month);
    // Comparing with a separate writer matters: a mistake shared by MonthFileBytes and
    // MonthFileParse would cancel out in a round trip and go unseen.
    QCOMPARE(bytes, referenceBytes(month));
    const MonthFileData parsed = MonthFileParse(bytes);
    QVERIFY2(!parsed.damaged, qPrintable(parsed.problem));
    // The two rows with days -1 and 32 are in the table but not in the file.
    QCOMPARE(parsed.rows.size(), month.size() - 2);
    // And back to the same bytes.
    QCOMPARE(MonthFileBytes(parsed.rows), bytes);
    // A text without a code page 932 form is written as the converter gives it.
    const QVector<Entry> sushi = {Entry{1, KindExpense(), QStringLiteral("食費"), -1, QStringLiteral("寿司🍣")}};
    // Only the bytes are compared here. A character the code page lacks cannot be expected back
    // from a parse.
    QCOMPARE(MonthFileBytes(sushi), referenceBytes(sushi));
}

void TestMonthFile::emptyUnquotedRemarkWrittenQuoted()
{
    // `-100,` at a line end reads as an empty remark, the next line the next
    // row; a save writes it as `-100,""`.
    const QByteArray quoted
        = ToCp932(QStringLiteral("3\r\n15,\"支出\",\"食費\",-100,\"\"\r\n"
                                 "16,\"支出\",\"食費\",-200,\"\"\r\n17,\"収入\",\"給与\",5,\"r\"\r\n"));
    QByteArray bare = quoted;
    // Turns the first two rows into the unquoted form. The third has the remark "r" and stays as
    // it is, so a reader that ran on past a line end would show up in the rows that follow.
    bare.replace(",\"\"\r\n", ",\r\n");
    // Makes sure the replacement found something. If both byte strings were equal, the comparisons
    // below would pass without testing anything.
    QVERIFY(bare != quoted);
    const MonthFileData read = MonthFileParse(bare);
    QVERIFY2(!read.damaged, qPrintable(read.problem));
    QCOMPARE(read.rows, MonthFileParse(quoted).rows);
    // Saving does not bring back the unquoted form; the empty quotation marks are written out for
    // both rows.
    QCOMPARE(MonthFileBytes(read.rows), quoted);
}

void TestMonthFile::readingRules_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("remark0");
    // Spaces around a field are skipped, but the one inside the quotation marks belongs to the
    // remark and is kept.
    QTest::newRow("spaces before fields") << QByteArray("1\r\n 5, \"a\",  \"b\", -7 ,\"x y\"\r\n") << 1 << "x y";
    QTest::newRow("comma inside quotes") << QByteArray("1\r\n5,\"a\",\"b\",1,\"x,y\"\r\n") << 1 << "x,y";
    // After the last counted row, empty lines, spaces and a final 1A byte, the old DOS end-of-file
    // mark, are no damage. Other content there is; see the cases in damagedFiles_data.
    QTest::newRow("blank lines after the rows")
        << QByteArray("1\r\n5,\"a\",\"b\",1,\"r\"\r\n\r\n  \r\n\x1a") << 1 << "r";
    QTest::newRow("blank lines before a row") << QByteArray("1\r\n\r\n\r\n5,\"a\",\"b\",1,\"r\"\r\n") << 1 << "r";
    // A field without quotation marks ends at the line end, even when empty:
    // the next line is the next row, not this row's remark.
    QTest::newRow("empty unquoted remark at a line end")
        << QByteArray("2\r\n15,\"\x8e\x78\x8f\x6f\",\"\x90\x48\x94\xef\",-100,\r\n16,\"a\",\"b\",1,\"r\"\r\n") << 2
        << "";
    // The first row's remark is empty and the second row must still be found, also when a bare
    // line feed ends the line.
    QTest::newRow("empty unquoted remark, LF only") << QByteArray("2\n5,a,b,1,\n6,a,b,2,r\n") << 2 << "";
    QTest::newRow("unquoted texts") << QByteArray("1\r\n5,a,b,1,r\r\n") << 1 << "r";
    QTest::newRow("LF only") << QByteArray("2\n5,\"a\",\"b\",1,\"r\"\n6,\"a\",\"b\",2,\"\"\n") << 2 << "r";
    // The last row may end with the file instead of with a line end.
    QTest::newRow("no final line end") << QByteArray("1\r\n5,\"a\",\"b\",1,\"\"") << 1 << "";
    QTest::newRow("count 0") << QByteArray("0\r\n") << 0 << "";
}

void TestMonthFile::readingRules()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, rows);
    QFETCH(QString, remark0);
    const MonthFileData d = MonthFileParse(bytes);
    QVERIFY2(!d.damaged, qPrintable(d.problem));
    QCOMPARE(d.rows.size(), rows);
    // With the count 0 there is no first row, and at(0) on an empty list is not allowed.
    if (rows > 0)
        QCOMPARE(d.rows.at(0).Remarks, remark0);
}

void TestMonthFile::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The number of rows that are still delivered. Damage does not empty the result: rows that can
    // be read are kept so the user can go on with them.
    QTest::addColumn<int>("rows");
    QTest::newRow("fewer rows than count") << QByteArray("3\r\n5,\"a\",\"b\",1,\"\"\r\n") << 1;
    // The count is the largest signed 32-bit number. It promises rows that are not there, and the
    // result still holds just the one that is.
    QTest::newRow("huge count") << QByteArray("2147483647\r\n5,\"a\",\"b\",1,\"\"\r\n") << 1;
    QTest::newRow("count beyond 32 bits") << QByteArray("99999999999\r\n") << 0;
    QTest::newRow("negative count") << QByteArray("-1\r\n") << 0;
    QTest::newRow("non-numeric count") << QByteArray("abc\r\n") << 0;
    // Only the row with the unreadable amount is dropped; reading goes on with the next one.
    QTest::newRow("non-numeric money") << QByteArray("2\r\n5,\"a\",\"b\",x,\"\"\r\n6,\"a\",\"b\",1,\"\"\r\n") << 1;
    // Days run from 0 to 31, so both rows go: one lies just above the range and the other just
    // below it.
    QTest::newRow("day out of range") << QByteArray("2\r\n32,\"a\",\"b\",1,\"\"\r\n-1,\"a\",\"b\",1,\"\"\r\n") << 0;
    // Text that cannot be decoded marks the file as damaged, but the row stays, because its day
    // and amount are readable.
    QTest::newRow("not code page 932") << QByteArray("1\r\n5,\"\xff\xfe\",\"b\",1,\"\"\r\n") << 1;
    QTest::newRow("unterminated quote") << QByteArray("1\r\n5,\"a\",\"b\",1,\"open\r\n") << 0;
    // The length is passed explicitly, since a QByteArray made from a plain pointer would stop at
    // the NUL. The 3 bytes of the count line and the 18 of the row make 21.
    QTest::newRow("NUL byte") << QByteArray("1\r\n5,\"a\0b\",\"b\",1,\"\"\r\n", 21) << 1;
    // A NUL inside a number would end it there (12 of 12<NUL>34): the
    // number is unreadable and its row goes, as for any other.
    const char nulMoney[] = "2\r\n5,\"a\",\"b\",12\x00"
                            "34,\"\"\r\n6,\"a\",\"b\",1,\"\"\r\n";
    // The array's size includes the terminating NUL the compiler adds, which is not part of the
    // file; hence the minus 1.
    QTest::newRow("NUL inside the money") << QByteArray(nulMoney, sizeof nulMoney - 1) << 1;
    // The literal is split after the escape on purpose. A hexadecimal escape takes in all hex
    // digits that follow, so the 5 would otherwise become part of it.
    const char nulDay[] = "2\r\n4\x00"
                          "5,\"a\",\"b\",1,\"\"\r\n6,\"a\",\"b\",1,\"\"\r\n";
    QTest::newRow("NUL inside the day") << QByteArray(nulDay, sizeof nulDay - 1) << 1;
    const char nulCount[] = "1\x00"
                            "2\r\n5,\"a\",\"b\",1,\"\"\r\n";
    // Without a readable count no rows are delivered, even though the row itself is well formed.
    QTest::newRow("NUL inside the count") << QByteArray(nulCount, sizeof nulCount - 1) << 0;
    // The mark's three bytes stand directly before the count and make it unreadable, so the row
    // behind it is not read.
    QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xef\xbb\xbf"
                                                         "1\r\n5,\"a\",\"b\",1,\"\"\r\n")
                                           << 0;
    QTest::newRow("empty file") << QByteArray() << 0;
    // Content after the counted rows, whole rows or not, would be dropped by
    // the next save.
    const QByteArray one("1\r\n5,\"a\",\"b\",1,\"r\"\r\n");
    // In this group the count is right for the first row, so that row alone is delivered. Even a
    // perfectly valid extra row must not be added silently.
    QTest::newRow("after the rows: a whole row") << one + "6,\"a\",\"b\",2,\"\"\r\n" << 1;
    QTest::newRow("after the rows: garbage") << one + "garbage,,\"\r\n" << 1;
    QTest::newRow("after the rows: day 32") << one + "32,\"a\",\"b\",2,\"\"\r\n" << 1;
    QTest::newRow("after the rows: four fields") << one + "6,\"a\",\"b\",2\r\n" << 1;
    QTest::newRow("after the rows: yen sign") << one + "6,\"a\",\"b\",-1000\x89\x7e,\"\"\r\n" << 1;
    QTest::newRow("after the rows: full-width digit") << one + "\x82\x55,\"a\",\"b\",2,\"\"\r\n" << 1;
    QTest::newRow("after the rows: comment") << one + "# 6,\"a\",\"b\",2,\"\"\r\n" << 1;
    // 2147483648 is one more than the largest signed 32-bit number.
    QTest::newRow("after the rows: amount beyond 32 bits") << one + "6,\"a\",\"b\",2147483648,\"\"\r\n" << 1;
    // Blanks alone would be accepted after the rows; a single visible character is enough to
    // report damage.
    QTest::newRow("after the rows: one character") << one + "  x" << 1;
}

void TestMonthFile::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, rows);
    const MonthFileData d = MonthFileParse(bytes);
    QVERIFY(d.damaged);
    QVERIFY(!d.problem.isEmpty());
    QCOMPARE(d.rows.size(), rows);
    // The message is pinned down for this one case. The comparison goes by the row's name, so
    // renaming the row in damagedFiles_data would drop the check without a failure.
    if (QTest::currentDataTag() == QLatin1String("NUL byte"))
        QCOMPARE(d.problem, QStringLiteral("NUL文字が含まれています"));
}

void TestMonthFile::loadExistingMonth()
{
    TestBook b(25);
    b.L.ExpenseClasses = {{QStringLiteral("食費"), {}}, {QStringLiteral("娯楽費"), {}}};
    // With start day 25, the 10th still belongs to the period that began on 25 December, so the
    // file looked for is 202312.dat.
    b.L.CurrentDate = QDate(2024, 1, 10); // period named December 2023
    b.writeFile("data/202312.dat",
                MonthFileBytes({row(0, "支出", "食費", -40000, "計画"), row(3, "支出", "食費", -500, "昼食"),
                                row(10, "支出", "娯楽費", -1200, "映画"), row(10, "収入", "給与", 3000),
                                row(28, "支出", "食費", -800, "昼食")}));
    // Set beforehand so that the false found after the load must come from the load itself.
    b.L.Modified = true;
    MonthFileLoad(b.L);
    QVERIFY(b.prompt.shown.isEmpty());
    QVERIFY(!b.L.Modified);
    QCOMPARE(b.L.EntryTable.size(), 5);
    QCOMPARE(b.view.dayBox.first(), QStringLiteral("25"));
    QCOMPARE(b.view.dayBox.at(b.view.daySelected), QStringLiteral("10"));
    QCOMPARE(b.view.day.caption, QStringLiteral("ピノラ-2023年12月分-"));
    QCOMPARE(b.view.day.lines.size(), 2);
    // Positions in EntryTable of the lines shown for day 10. The file holds days 0, 3, 10, 10, 28
    // in that order, so they are 2 and 3.
    QCOMPARE(b.L.DayListMap, (QVector<int>{2, 3}));
    // Day 10 adds up to 3000 - 1200 = 1800. The month line below adds -800 from the 28th and -500
    // from the 3rd, which gives 500; the -40000 of day 0 is left out.
    QVERIFY(b.view.day.dayLine.endsWith(QStringLiteral("1,800 | ")));
    // Month total for day 10: days 25..31 and 1..10, plan row excluded.
    QVERIFY(b.view.day.monthLine.endsWith(QStringLiteral("          500 | ")));
    QVERIFY(!b.view.day.monthNegative);
    // Remarks registered once, also when the month is loaded again.
    MonthFileLoad(b.L);
    // The remark of the 3rd appears again on the 28th and the month has been read twice, yet it is
    // listed once. The plan row's remark is registered as well.
    QCOMPARE(b.L.ExpenseClasses.at(0).RemarkList, (QStringList{"計画", "昼食"}));
    QCOMPARE(b.L.ExpenseClasses.at(1).RemarkList, QStringList{"映画"});
    // The income row has an empty remark, and an empty one is not registered.
    QVERIFY(b.L.IncomeClasses.at(0).RemarkList.isEmpty());
}

void TestMonthFile::loadMissingMonthAndCarryOver_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("rows");
    QTest::newRow("yes") << int(Answer::Yes) << 1;
    QTest::newRow("no") << int(Answer::No) << 0;
}

void TestMonthFile::loadMissingMonthAndCarryOver()
{
    QFETCH(int, answer);
    QFETCH(int, rows);
    TestBook b(25);
    // The 27th is past the start day 25, so this period carries March's name and the one before it
    // is read from 202402.dat.
    b.L.CurrentDate = QDate(2024, 3, 27); // period named March 2024
    const QByteArray prev = MonthFileBytes({row(25, "収入", "給与", 300000), row(26, "支出", "食費", -120000),
                                            row(0, "支出", "食費", -50000), row(25, "収入", "繰越金", 10000)});
    b.writeFile("data/202402.dat", prev);
    // Two answers for three questions: the first confirms the new month, the second comes from the
    // data row.
    b.prompt.answers = {Answer::Ok, Answer(answer)};
    MonthFileLoad(b.L);
    // The previous month's plan row brings the plan question, left at No.
    QCOMPARE(b.prompt.texts(),
             (QStringList{"2024年03月分のファイルが見つかりませんでした。新規作成します。",
                          "先月分の繰越金を自動的に入力しますか？", "前月の予定表をこの月にも写しますか？"}));
    QCOMPARE(b.prompt.shown.at(0).buttons, Buttons::Ok);
    QCOMPARE(b.prompt.shown.at(0).icon, Icon::None);
    QCOMPARE(b.prompt.shown.at(1).buttons, Buttons::YesNo);
    QCOMPARE(b.prompt.shown.at(1).icon, Icon::None);
    QCOMPARE(b.L.EntryTable.size(), rows);
    // 300000 - 120000 + 10000 = 190000. The plan row of -50000 does not count, while the sum
    // carried into February does, so balances accumulate from month to month. The new row is
    // placed on the start day.
    if (rows)
        QCOMPARE(b.L.EntryTable.at(0), row(25, "収入", "繰越金", 190000, "2024年02月繰越金"));
    // A carried-over row alone does not count as a change by the user, and no file for the new
    // month is created until a save.
    QVERIFY(!b.L.Modified);
    QVERIFY(!b.exists("data/202403.dat"));
    QCOMPARE(b.readFile("data/202402.dat"), prev);
    QVERIFY(b.L.IncomeClasses.at(0).RemarkList.isEmpty());
}

void TestMonthFile::carryOverNoPreviousFile()
{
    TestBook b(1);
    b.L.CurrentDate = QDate(2024, 1, 1);
    MonthFileLoad(b.L);
    // Without a file for December there is nothing to carry over, so the question about it is not
    // asked.
    QCOMPARE(b.prompt.texts(), QStringList{"2024年01月分のファイルが見つかりませんでした。新規作成します。"});
    QVERIFY(b.L.EntryTable.isEmpty());
    // Negative balance carried over.
    b.writeFile("data/202401.dat", MonthFileBytes({row(5, "支出", "食費", -700), row(6, "収入", "給与", 200)}));
    // The same book moves on to February, so the file just written for January becomes the
    // previous month.
    b.L.CurrentDate = QDate(2024, 2, 1);
    b.prompt.answers = {Answer::Ok, Answer::Yes};
    MonthFileLoad(b.L);
    QCOMPARE(b.L.EntryTable.size(), 1);
    // -700 + 200 = -500: a negative balance is carried over too, with its sign, and survives the
    // save below.
    QCOMPARE(b.L.EntryTable.at(0).Money, -500);
    QCOMPARE(b.L.EntryTable.at(0).Day, 1);
    QVERIFY(MonthFileSave(b.L));
    QCOMPARE(MonthFileParse(b.readFile("data/202402.dat")).rows.at(0).Money, -500);
}

void TestMonthFile::damagedFileNotOverwrittenWithoutConsent()
{
    TestBook b(1);
    b.L.CurrentDate = QDate(2024, 5, 3);
    // The count line promises three rows and only one follows.
    const QByteArray damaged("3\r\n3,\"支出\",\"食費\",-1,\"\"\r\n"); // two rows missing
    b.writeFile("data/202405.dat", damaged);
    MonthFileLoad(b.L);
    QCOMPARE(b.prompt.shown.size(), 1);
    QVERIFY(b.prompt.shown.at(0).text.contains(QStringLiteral("202405.dat")));
    QCOMPARE(b.prompt.shown.at(0).icon, Icon::Exclamation);
    // The readable row is loaded in spite of the warning, which is why a save could destroy what
    // was not understood.
    QCOMPARE(b.L.EntryTable.size(), 1);
    b.L.Modified = true;
    b.prompt.answers = {Answer::No};
    // Refusing the question makes the save fail, and both the unsaved state and the file's bytes
    // stay as they were.
    QVERIFY(!MonthFileSave(b.L));
    QVERIFY(b.L.Modified);
    QCOMPARE(b.readFile("data/202405.dat"), damaged);
    b.prompt.answers = {Answer::Yes};
    QVERIFY(MonthFileSave(b.L));
    QVERIFY(!b.L.Modified);
    // The new file is complete in itself: its count line is now 1, matching the single row in the
    // table.
    QCOMPARE(b.readFile("data/202405.dat"), MonthFileBytes(b.L.EntryTable));
    // Once replaced with consent, later saves ask nothing.
    const int asked = b.prompt.shown.size();
    QVERIFY(MonthFileSave(b.L));
    QCOMPARE(b.prompt.shown.size(), asked);
}

void TestMonthFile::failedSaveKeepsChanges()
{
    // Root may write to a folder whatever its permission bits say, so the save would succeed and
    // the test would prove nothing.
    if (geteuid() == 0)
        QSKIP("permissions do not bind root");
    TestBook b(1);
    b.L.CurrentDate = QDate(2024, 5, 3);
    const QByteArray old = MonthFileBytes({row(3, "支出", "食費", -1)});
    b.writeFile("data/202405.dat", old);
    // The amount differs from the one on disk, so the final comparison can tell the old file from
    // a new one.
    b.L.EntryTable = {row(3, "支出", "食費", -2)};
    b.L.Modified = true;
    // Without write permission no file can be created, renamed or removed in the folder, while
    // those already there can still be read.
    QFile::setPermissions(b.L.DataDir(), QFile::ReadOwner | QFile::ExeOwner);
    const bool saved = MonthFileSave(b.L);
    // Restored before the first check, because a failing check returns at once and would leave a
    // folder that cannot be emptied. The result of the save is kept in a variable for the same
    // reason.
    QFile::setPermissions(b.L.DataDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!saved);
    QVERIFY(b.L.Modified);
    QCOMPARE(b.prompt.shown.size(), 1);
    QCOMPARE(b.prompt.shown.at(0).icon, Icon::Stop);
    QVERIFY(b.prompt.shown.at(0).text.startsWith(QStringLiteral("2024年05月分のファイルを保存できませんでした。")));
    QCOMPARE(b.readFile("data/202405.dat"), old);
}

void TestMonthFile::prevRemarksRead()
{
    TestBook b(1);
    // With start day 1 the period is January 2024, so the previous month's file is 202312.dat.
    b.L.CurrentDate = QDate(2024, 1, 5);
    b.view.remarkBox = {"x"};
    PrevRemarksRead(b.L); // no file: nothing, silently
    // The box was filled beforehand to show that a missing file leaves it untouched; once a file
    // is read, it is emptied.
    QCOMPARE(b.view.remarkBox, QStringList{"x"});
    b.writeFile("data/202312.dat", MonthFileBytes({row(3, "支出", "食費", -1, "昼食"), row(4, "支出", "雑費", -1, "x"),
                                                   row(5, "収入", "給与", 1, "賞与")}));
    PrevRemarksRead(b.L);
    QCOMPARE(b.L.ExpenseClasses.at(0).RemarkList, QStringList{"昼食"});
    QCOMPARE(b.L.IncomeClasses.at(0).RemarkList, QStringList{"賞与"});
    QVERIFY(b.view.remarkBox.isEmpty());
    // Only remarks are taken from the previous month. Its rows do not enter the table, and the
    // user is asked nothing.
    QVERIFY(b.L.EntryTable.isEmpty());
    QVERIFY(b.prompt.shown.isEmpty());
}

void TestMonthFile::missingDataFolderAsksStartDay()
{
    TestBook b(25, false);
    b.L.CurrentDate = QDate(2024, 1, 10);
    // The scripted reply differs from the 25 the book was made with, so the value found afterwards
    // can only come from the dialog.
    b.prompt.startDays = {10};
    MonthFileLoad(b.L);
    QCOMPARE(b.prompt.startDialogs, 1);
    QCOMPARE(b.L.MonthStartDay, 10);
    QVERIFY(QFileInfo(b.L.DataDir()).isDir());
    QVERIFY(b.readFile("Pinora.ini").contains("mStart=10"));
    // The text names January. With start day 25 the 10th would belong to December, so the new
    // start day must be in force before the period is worked out.
    QCOMPARE(b.prompt.texts(), QStringList{"2024年01月分のファイルが見つかりませんでした。新規作成します。"});
}

// The generated main creates no application object, so nothing tested here may depend on one. The
// moc file is included below because the class is declared in this source file.
QTEST_APPLESS_MAIN(TestMonthFile)
#include "test_monthfile.moc"
