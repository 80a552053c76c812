// The shortcuts taken for large months give exactly what the general code
// gives: the month file read and written straight from bytes, the plan's
// remaining amounts from one walk, the lines built in one piece.
#include "core/entryline.h"
#include "core/files/codepage.h"
#include "core/files/helpfile.h"
#include "core/files/monthfast.h"
#include "core/listing.h"
#include "core/monthfile.h"
#include "core/plan.h"
#include "core/summary.h"

#include <QtTest/QtTest>

#include <limits>

using namespace pinora;

namespace {

// A month of assorted rows: both kinds and an odd one, classes and remarks
// that repeat, empty texts, commas, half-width katakana, the amounts' limits,
// every day from 0 to 31, plan rows among the entries.
QVector<Entry> assortedMonth(int rows, quint32 seed)
{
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
    const qint32 amounts[]
        = {0, -1, 1, -1234, 250000, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), -999999999};
    QVector<Entry> out;
    quint32 s = seed;
    auto next = [&s](int n) {
        s = s * 1103515245u + 12345u;
        return int((s >> 16) % quint32(n));
    };
    for (int i = 0; i < rows; ++i) {
        Entry e;
        e.Day = next(32);
        e.IorE = kinds.at(next(kinds.size()));
        e.Clas = classes.at(next(classes.size()));
        e.Money = next(3) == 0 ? amounts[next(8)] : -next(100000);
        e.Remarks = remarks.at(next(remarks.size()));
        out.append(e);
    }
    return out;
}

// What the general reading gives: the same file with a space after the
// count, a form only the general reading takes.
MonthFileData generalParse(const QByteArray &bytes)
{
    QByteArray b = bytes;
    b.insert(b.indexOf('\r'), ' ');
    QVector<Entry> unused;
    Q_ASSERT(!MonthFileQuickParse(b, &unused));
    return MonthFileParse(b);
}

// The month file as its format defines it: the count, then the rows grouped
// by day 0..31 in table order, in code page 932.
QByteArray referenceBytes(const QVector<Entry> &rows)
{
    QString text;
    int count = 0;
    for (int d = 0; d <= 31; ++d) {
        for (const Entry &e : rows) {
            if (e.Day != d)
                continue;
            ++count;
            text += QStringLiteral("%1,\"%2\",\"%3\",%4,\"%5\"\r\n")
                        .arg(e.Day)
                        .arg(e.IorE, e.Clas)
                        .arg(e.Money)
                        .arg(e.Remarks);
        }
    }
    return ToCp932(QString::number(count) + QStringLiteral("\r\n") + text);
}

// PlanRest of the plan rows, one by one.
QVector<qint64> restsOneByOne(const Ledger &L)
{
    QVector<qint64> out;
    for (int i = 0; i < L.EntryTable.size(); ++i)
        if (L.EntryTable.at(i).Day == 0)
            out.append(PlanRest(L, i));
    return out;
}

} // namespace

class TestFastPaths : public QObject {
    Q_OBJECT
private slots:
    void monthFileRoundTrip_data();
    void monthFileRoundTrip();
    void quickReadingDeclines_data();
    void quickReadingDeclines();
    void emptyUnquotedRemarkReadsAsQuoted();
    void largeMonthReadAsAWhole_data();
    void largeMonthReadAsAWhole();
    void unencodableTextTakesTheGeneralWriting();
    void planRestsFromOneWalk_data();
    void planRestsFromOneWalk();
    void entryLineOfAnAmount_data();
    void entryLineOfAnAmount();
    void helpFileEndOfFileMark();
};

void TestFastPaths::monthFileRoundTrip_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("empty") << 0 << 1u;
    QTest::newRow("one row") << 1 << 2u;
    QTest::newRow("a month") << 300 << 3u;
    QTest::newRow("many rows") << 5000 << 4u;
    // Megabytes: read in pieces side by side where there are processors.
    QTest::newRow("a large month") << 60000 << 5u;
}

void TestFastPaths::monthFileRoundTrip()
{
    QFETCH(int, rows);
    QFETCH(quint32, seed);
    QVector<Entry> month = assortedMonth(rows, seed);
    // Rows outside 0..31 are not written.
    month.append(Entry{-1, KindExpense(), QStringLiteral("食費"), -5, QString()});
    month.append(Entry{32, KindExpense(), QStringLiteral("食費"), -5, QString()});

    const QByteArray bytes = MonthFileBytes(month);
    QCOMPARE(bytes, referenceBytes(month));

    QVector<Entry> quick;
    QVERIFY(MonthFileQuickParse(bytes, &quick));
    const MonthFileData general = generalParse(bytes);
    QVERIFY(!general.damaged);
    QCOMPARE(quick, general.rows);
    const MonthFileData parsed = MonthFileParse(bytes);
    QVERIFY(!parsed.damaged);
    QCOMPARE(parsed.rows, general.rows);
    // And back to the same bytes.
    QCOMPARE(MonthFileBytes(parsed.rows), bytes);
}

void TestFastPaths::quickReadingDeclines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray row = ToCp932(QStringLiteral("1,\"支出\",\"食費\",-100,\"昼食\"\r\n"));
    QTest::newRow("LF line ends") << QByteArray("1\n1,\"a\",\"b\",-1,\"c\"\n");
    QTest::newRow("more rows than the count") << QByteArray("1\r\n") + row + row;
    QTest::newRow("fewer rows than the count") << QByteArray("2\r\n") + row;
    QTest::newRow("no line end at the end") << QByteArray("1\r\n") + row.chopped(2);
    QTest::newRow("day 32") << QByteArray("1\r\n32,\"a\",\"b\",-1,\"c\"\r\n");
    QTest::newRow("amount beyond 32 bits") << QByteArray("1\r\n1,\"a\",\"b\",-2147483649,\"c\"\r\n");
    QTest::newRow("plus sign") << QByteArray("1\r\n1,\"a\",\"b\",+1,\"c\"\r\n");
    QTest::newRow("space before a field") << QByteArray("1\r\n1, \"a\",\"b\",-1,\"c\"\r\n");
    QTest::newRow("unquoted text") << QByteArray("1\r\n1,a,\"b\",-1,\"c\"\r\n");
    QTest::newRow("NUL in a text") << QByteArray("1\r\n1,\"a\0b\",\"b\",-1,\"c\"\r\n", 23);
    QTest::newRow("byte not code page 932") << QByteArray("1\r\n1,\"\xff\",\"b\",-1,\"c\"\r\n");
    QTest::newRow("lead byte before the closing mark") << QByteArray("1\r\n1,\"\x82\",\"b\",-1,\"c\"\r\n");
    QTest::newRow("end-of-file mark after the rows") << QByteArray("1\r\n") + row + "\x1a";
    QTest::newRow("empty unquoted remark") << QByteArray("1\r\n1,\"a\",\"b\",-1,\r\n");
}

void TestFastPaths::emptyUnquotedRemarkReadsAsQuoted()
{
    // The general reading of `-100,` at a line end gives what the quick one
    // gives for `-100,""`: an empty remark, the next line the next row.
    const QByteArray quoted
        = ToCp932(QStringLiteral("3\r\n15,\"支出\",\"食費\",-100,\"\"\r\n"
                                 "16,\"支出\",\"食費\",-200,\"\"\r\n17,\"収入\",\"給与\",5,\"r\"\r\n"));
    QByteArray bare = quoted;
    bare.replace(",\"\"\r\n", ",\r\n");
    QVERIFY(bare != quoted);
    QVector<Entry> quick;
    QVERIFY(MonthFileQuickParse(quoted, &quick));
    QVector<Entry> unused;
    QVERIFY(!MonthFileQuickParse(bare, &unused));
    const MonthFileData general = MonthFileParse(bare);
    QVERIFY2(!general.damaged, qPrintable(general.problem));
    QCOMPARE(general.rows, quick);
    QCOMPARE(MonthFileBytes(general.rows), quoted);
}

void TestFastPaths::quickReadingDeclines()
{
    QFETCH(QByteArray, bytes);
    QVector<Entry> rows{Entry{5, KindExpense(), QStringLiteral("x"), 1, QString()}};
    const QVector<Entry> before = rows;
    QVERIFY(!MonthFileQuickParse(bytes, &rows));
    QCOMPARE(rows, before);
}

void TestFastPaths::largeMonthReadAsAWhole_data()
{
    // About 3 MB of rows, each remark different.  A change is made at every
    // place or at the last (the count line is the only one of its kind;
    // "89990" is a remark of the next to last day, in the last of the
    // pieces a large month is read in).
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<bool>("everywhere");
    QTest::addColumn<bool>("quick");
    QTest::newRow("as written") << QByteArray() << QByteArray() << false << true;
    // Line breaks inside texts, where pieces may begin: not every line end
    // is followed by a row.
    QTest::newRow("line breaks in classes") << QByteArray("\",\"") << QByteArray("\",\"\r\n") << true << true;
    QTest::newRow("byte not code page 932 near the end") << QByteArray("89990") << QByteArray("\xff") << false << false;
    QTest::newRow("NUL near the end") << QByteArray("89990") << QByteArray("\0", 1) << false << false;
    QTest::newRow("more rows than the count") << QByteArray("90000\r\n") << QByteArray("89999\r\n") << false << false;
    QTest::newRow("fewer rows than the count") << QByteArray("90000\r\n") << QByteArray("90001\r\n") << false << false;
}

void TestFastPaths::largeMonthReadAsAWhole()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(bool, everywhere);
    QFETCH(bool, quick);
    QVector<Entry> month;
    for (int i = 0; i < 90000; ++i)
        month.append(Entry{1 + i % 31, i % 7 ? KindExpense() : KindIncome(), QStringLiteral("分類%1").arg(i % 13), -i,
                           QStringLiteral("備考、%1").arg(i)});
    QByteArray bytes = MonthFileBytes(month);
    if (everywhere) {
        bytes.replace(from, to);
    } else if (!from.isEmpty()) {
        const qsizetype at = bytes.lastIndexOf(from);
        QVERIFY(at >= 0);
        bytes.replace(at, from.size(), to);
    }
    QVector<Entry> rows{Entry{5, KindExpense(), QStringLiteral("x"), 1, QString()}};
    const QVector<Entry> before = rows;
    QCOMPARE(MonthFileQuickParse(bytes, &rows), quick);
    if (!quick) {
        QCOMPARE(rows, before);
        return;
    }
    const MonthFileData general = generalParse(bytes);
    QVERIFY2(!general.damaged, qPrintable(general.problem));
    QCOMPARE(rows, general.rows);
}

void TestFastPaths::unencodableTextTakesTheGeneralWriting()
{
    // No code page 932 form: the general writing decides what is written.
    const QVector<Entry> month = {Entry{1, KindExpense(), QStringLiteral("食費"), -1, QStringLiteral("寿司🍣")}};
    QByteArray quick;
    QVERIFY(!MonthFileQuickBytes(month, &quick));
    QCOMPARE(MonthFileBytes(month), referenceBytes(month));
}

void TestFastPaths::planRestsFromOneWalk_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("fromFile");
    QTest::newRow("typed in") << 400 << 7u << false;
    QTest::newRow("read from a file") << 400 << 7u << true;
    QTest::newRow("large, read from a file") << 20000 << 8u << true;
}

void TestFastPaths::planRestsFromOneWalk()
{
    QFETCH(int, rows);
    QFETCH(quint32, seed);
    QFETCH(bool, fromFile);
    Ledger L;
    L.MonthStartDay = 1;
    L.CurrentDate = QDate(2024, 5, 10);
    L.ExpenseClasses = {{QStringLiteral("食費"), {}}, {QStringLiteral("交通費"), {}}, {QStringLiteral("食費"), {}}};
    L.IncomeClasses = {{QStringLiteral("給与"), {}}};
    L.EntryTable = assortedMonth(rows, seed);
    // Plans that run out early, late and never, negative days that never count.
    L.EntryTable.insert(rows / 2, Entry{0, KindExpense(), QStringLiteral("食費"), -3000, QString()});
    L.EntryTable.append(Entry{0, KindExpense(), QStringLiteral("食費"), std::numeric_limits<qint32>::min(), QString()});
    L.EntryTable.append(Entry{0, KindIncome(), QStringLiteral("給与"), 100, QStringLiteral("コンビニ")});
    L.EntryTable.append(Entry{-3, KindExpense(), QStringLiteral("食費"), -7, QString()});
    if (fromFile) {
        // Shared strings, as the quick reading hands them out (no row of day -3).
        L.EntryTable = MonthFileParse(MonthFileBytes(L.EntryTable)).rows;
    }
    const QVector<qint64> expected = restsOneByOne(L);
    QCOMPARE(PlanRests(L), expected);

    qint64 sum = 0;
    for (qint64 r : expected)
        sum += r;
    QCOMPARE(PlanVotesCompute(L, QStringLiteral("10")).P, sum);
    QCOMPARE(VotesListCompute(L).plan, sum);
    const PlanList list = PlanListCompute(L);
    QCOMPARE(list.lines.size(), expected.size());
    for (int k = 0; k < expected.size(); ++k) {
        const Entry &e = L.EntryTable.at(list.map.at(k));
        QCOMPARE(list.lines.at(k), EntryLine(e.IorE, e.Clas, QString::number(expected.at(k)), e.Remarks));
    }
}

void TestFastPaths::entryLineOfAnAmount_data()
{
    QTest::addColumn<qint64>("amount");
    for (qint64 v : {qint64(0), qint64(7), qint64(-7), qint64(999), qint64(-1000), qint64(123456789),
                     qint64(-2147483648LL), std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()})
        QTest::newRow(qPrintable(QString::number(v))) << v;
}

void TestFastPaths::entryLineOfAnAmount()
{
    QFETCH(qint64, amount);
    const QString kind = KindExpense(), clas = QStringLiteral("食費"), remark = QStringLiteral("昼食");
    QCOMPARE(EntryLine(kind, clas, amount, remark), EntryLine(kind, clas, QString::number(amount), remark));
    QString led = QStringLiteral("前");
    AppendEntryLine(&led, kind, clas, amount, remark);
    QCOMPARE(led, QStringLiteral("前") + EntryLine(kind, clas, QString::number(amount), remark));
}

void TestFastPaths::helpFileEndOfFileMark()
{
    // An end-of-file mark (0x1A) after the last topic, as old editors write
    // it, is no topic of its own.
    const QByteArray topics = ToCp932(QStringLiteral("\"一\",\"本文\"\r\n\"二\",\"続き\"\r\n"));
    const QVector<HelpTopic> plain = HelpParse(topics);
    QCOMPARE(plain.size(), 2);
    const QVector<HelpTopic> marked = HelpParse(topics + "\x1a");
    QCOMPARE(marked.size(), 2);
    QCOMPARE(marked.at(1).text, plain.at(1).text);
}

QTEST_APPLESS_MAIN(TestFastPaths)
#include "test_fastpaths.moc"
