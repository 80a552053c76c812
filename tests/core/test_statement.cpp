// SPDX-License-Identifier: GPL-3.0-or-later
// Statements in: the reader over the fixtures of the usual layouts (rows
// compared with values worked out by hand), files that are no statement,
// the duplicate rule and the class guess as tables, and the one change
// that takes the rows in.
#include "core/entryinput.h"
#include "core/files/codepage.h"
#include "core/files/statementformat.h"
#include "core/statement.h"
#include "core/undo.h"
#include "tests/support/scripted.h"

#include <QtTest/QtTest>

using namespace pinora;

namespace {

// PINORA_FIXTURES must expand to a string literal, because it is joined with "/statements/" when
// the code is compiled.
QString fixture(const char *name)
{
    return QStringLiteral(PINORA_FIXTURES "/statements/") + QString::fromUtf8(name);
}

// A row as "line yyyy-MM-dd text money" or "line ! problem".
QString rowText(const StatementRow &r)
{
    // A row with a problem shows just its line and the reason, so a test on such a row says
    // nothing about what its date, text or money hold.
    if (!r.problem.isEmpty())
        return QStringLiteral("%1 ! %2").arg(r.line).arg(r.problem);
    return QStringLiteral("%1 %2 %3 %4").arg(r.line).arg(r.date.toString(Qt::ISODate), r.text).arg(r.money);
}

QStringList rowTexts(const Statement &s)
{
    QStringList out;
    for (const StatementRow &r : s.rows)
        out.append(rowText(r));
    return out;
}

// Makes a readable row without the reader. The problem stays empty and the line number keeps its
// default, so these rows suit the matching tests, which compare states and classes and not line
// numbers. The text is UTF-8, so half-width and full-width kana can be written directly.
StatementRow srow(const char *date, const char *text, qint64 money)
{
    StatementRow r;
    r.date = QDate::fromString(QString::fromLatin1(date), Qt::ISODate);
    r.text = QString::fromUtf8(text);
    r.money = money;
    return r;
}

// Sets the rows and leaves layout, header and encoding at their defaults, so that StatementMatch
// can be tested without any file bytes.
Statement statementOf(const QVector<StatementRow> &rows)
{
    Statement s;
    s.rows = rows;
    return s;
}

// A trailing "+" means the row is ticked to be taken in. "新規+" is a new row that StatementMatch
// ticked by itself, while "新規" is new but waits for the user.
QStringList states(const QVector<ImportRow> &rows)
{
    QStringList out;
    for (const ImportRow &r : rows)
        out.append(ImportStateText(r) + (r.checked ? QStringLiteral("+") : QString()));
    return out;
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data, and once if
// there is no such partner. The class has no fields, so each slot builds what it needs and their
// order does not matter.
class TestStatement : public QObject {
    Q_OBJECT
private slots:
    void fixtures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("encoding");
        // The layout travels as an int and is cast again for the comparison, so the table needs no
        // meta-type for the enum.
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("headerLine");
        QTest::addColumn<QStringList>("rows");

        QTest::newRow("bank, Shift_JIS, withdrawal and deposit")
            << fixture("bank_sjis.csv") << QStringLiteral("Shift_JIS") << int(StatementLayout::Bank) << 1
            << QStringList{QStringLiteral("2 2024-04-25 ｶｰﾄﾞ ｲﾅｹﾞﾔ -1234"),
                           QStringLiteral("3 2024-04-25 給与 ｶ)ﾋﾟﾉﾗ 250000"),
                           QStringLiteral("4 2024-05-02 ﾃﾞﾝｷﾀﾞｲ \"5月分\" -8500")};
        QTest::newRow("card, UTF-8 with BOM, month names in the header")
            << fixture("card_utf8bom.csv") << QStringLiteral("UTF-8 (BOM)") << int(StatementLayout::Card) << 1
            << QStringList{QStringLiteral("2 2024-04-22 イナゲヤ -2480"),
                           QStringLiteral("3 2024-04-30 ＡＭＡＺＯＮ．ＣＯ．ＪＰ -3980"),
                           QStringLiteral("4 2024-05-01 返品, ＡＭＡＺＯＮ 980")};
        QTest::newRow("card, lines before the header, card number, totals")
            << fixture("card_preamble.csv") << QStringLiteral("Shift_JIS") << int(StatementLayout::Card) << 5
            << QStringList{QStringLiteral("7 2024-04-30 ｾﾌﾞﾝｲﾚﾌﾞﾝ -540"), QStringLiteral("8 2024-05-02 ENEOS -4500")};
        QTest::newRow("bank, one signed column, every date form")
            << fixture("bank_signed.csv") << QStringLiteral("UTF-8") << int(StatementLayout::Signed) << 1
            << QStringList{QStringLiteral("2 2024-04-25 振込 ｶ)ﾋﾟﾉﾗ 250000"),
                           QStringLiteral("3 2024-04-26 ＡＴＭ引出 -10000"), QStringLiteral("4 2024-04-27 ﾃﾞﾝｷ -3500")};
        QTest::newRow("bank, 摘要内容 where it has text, else 摘要")
            << fixture("bank_tekiyou.csv") << QStringLiteral("UTF-8") << int(StatementLayout::Bank) << 1
            << QStringList{QStringLiteral("2 2024-04-25 ｲﾅｹﾞﾔ ﾐﾀｶ -1000"), QStringLiteral("3 2024-04-26 振込 3000")};
        QTest::newRow("rows that cannot be read")
            << fixture("bad_rows.csv") << QStringLiteral("UTF-8") << int(StatementLayout::Card) << 1
            << QStringList{QStringLiteral("2 2024-04-26 読める行 -100"),
                           QStringLiteral("3 ! 日付「2024/13/01」が読めません"),
                           QStringLiteral("4 ! 金額「abc」が読めません"),
                           QStringLiteral("5 ! 日付がありません"),
                           QStringLiteral("6 ! 日付「2024/02/30」が読めません"),
                           QStringLiteral("7 ! 金額がありません"),
                           QStringLiteral("8 ! 金額が 0 円です")};
    }
    void fixtures()
    {
        QFETCH(QString, file);
        QFETCH(QString, encoding);
        QFETCH(int, layout);
        QFETCH(int, headerLine);
        QFETCH(QStringList, rows);
        // The null columns leave the choice of layout to the header. No expected row lies in 2020,
        // so a date that took its year from the last argument would show up as a difference.
        const Statement s = StatementRead(file, nullptr, 2020);
        // Checked first because a failed QCOMPARE leaves the slot: the reader's own message is
        // then reported instead of a confusing difference in encoding or rows.
        QCOMPARE(s.problem, QString());
        QCOMPARE(s.encoding, encoding);
        QVERIFY(!s.encodingDamaged);
        QCOMPARE(int(s.layout), layout);
        QCOMPARE(s.headerLine, headerLine);
        QCOMPARE(rowTexts(s), rows);
    }

    void notStatements_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("ファイルが空です。");
        QTest::newRow("blank lines") << QByteArray("\r\n \r\n") << QStringLiteral("ファイルが空です。");
        // The length is given because the data holds zero bytes. Built from the pointer alone, the
        // array would stop after the first 8 of the 16 bytes.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                << QStringLiteral("文字のファイルではありません");
        QTest::newRow("no dates") << QByteArray("a,b,c\r\n1,2,3\r\n")
                                  << QStringLiteral("日付と金額のある行が見つかりません");
        QTest::newRow("a header, no row read")
            << QByteArray("日付,内容,金額\r\nx,y,z\r\n2024/01/01,a,b\r\n")
            << QStringLiteral("日付と金額のある行が見つかりません（明細の CSV ファイルではないようです）。\r\n2 行目");
    }
    void notStatements()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        const Statement s = StatementParse(bytes);
        // The table holds just the beginning of each message, so the wording after it may change.
        // The full text is printed when the check fails.
        QVERIFY2(s.problem.startsWith(problem), qPrintable(s.problem));
    }

    void tooLarge()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("big.csv")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Resizing gives the file its length without writing contents. One byte above
        // StatementMaxBytes is the smallest size that must be refused.
        QVERIFY(f.resize(StatementMaxBytes + 1));
        f.close();
        QVERIFY(StatementRead(f.fileName()).problem.startsWith(QStringLiteral("ファイルが大きすぎます")));
        // A file that cannot be opened is reported through the same problem field, with a message
        // of its own.
        QVERIFY(StatementRead(dir.filePath(QStringLiteral("missing.csv")))
                    .problem.startsWith(QStringLiteral("ファイルを開けません")));
    }

    void datesAndAmounts()
    {
        // Only "4月30日" lacks a year, and it takes the 2023 passed in below. The other readable
        // dates must come out in 2024, which shows that a year in the text wins. A time after the
        // date is ignored, and an impossible day is refused, not moved into March.
        const struct {
            const char *text;
            const char *date; // ISO; empty: none
        } dates[] = {{"2024/4/22", "2024-04-22"},
                     {"2024/04/22", "2024-04-22"},
                     {"2024-04-22", "2024-04-22"},
                     {"20240422", "2024-04-22"},
                     {"2024年4月22日", "2024-04-22"},
                     {"２０２４／０４／２２", "2024-04-22"},
                     {"4月30日", "2023-04-30"},
                     {"2024/04/22 12:34", "2024-04-22"},
                     {"2024/02/30", ""},
                     {"2024/4", ""},
                     {"ご利用日", ""},
                     {"", ""}};
        // An empty ISO string gives an invalid QDate, and two invalid dates compare equal. That is
        // how the rows with "" check that no date was read.
        for (const auto &d : dates)
            QCOMPARE(StatementDate(QString::fromUtf8(d.text), 2023),
                     QDate::fromString(QString::fromLatin1(d.date), Qt::ISODate));
        // Separators, currency marks and full-width digits are dropped, and the ASCII hyphen, the
        // minus sign and ▲ each make the amount negative. A fraction is refused, not rounded, and
        // a sign without digits is no amount. Whatever cannot be read gives 0 together with ok =
        // false.
        const struct {
            const char *text;
            qint64 value;
            bool ok;
        } amounts[]
            = {{"1,234", 1234, true}, {"¥1,234", 1234, true}, {"1,234円", 1234, true}, {"１，２３４", 1234, true},
               {"-980", -980, true},  {"−980", -980, true},   {"▲980", -980, true},    {"+250,000", 250000, true},
               {"12.5", 0, false},    {"abc", 0, false},      {"", 0, false},          {"-", 0, false}};
        for (const auto &a : amounts) {
            // Starts as false, so a readable amount passes only if StatementAmount really sets the
            // flag.
            bool ok = false;
            QCOMPARE(StatementAmount(QString::fromUtf8(a.text), &ok), a.value);
            QCOMPARE(ok, a.ok);
        }
    }

    void chosenColumnsForAnUnknownHeader()
    {
        // The bytes are Shift_JIS, so both parses below also have to find the encoding before they
        // can split the header.
        const QByteArray bytes = sjis("月日,店,支出,収入\r\n2024/04/25,いなげや,500,\r\n2024/04/26,給与,,1000\r\n");
        const Statement unknown = StatementParse(bytes);
        // An unknown header is not an error. The problem stays empty, there are no rows, and the
        // header fields are handed out so that columns can be chosen from them.
        QCOMPARE(unknown.problem, QString());
        QCOMPARE(unknown.layout, StatementLayout::Unknown);
        QVERIFY(unknown.rows.isEmpty());
        QCOMPARE(unknown.header, (QStringList{QStringLiteral("月日"), QStringLiteral("店"), QStringLiteral("支出"),
                                              QStringLiteral("収入")}));
        // Columns count from 0. With withdrawal in column 2 and deposit in column 3, "500,"
        // becomes -500 and ",1000" becomes 1000: the empty field of the pair is skipped and not
        // reported as a missing amount.
        StatementColumns c;
        c.date = 0;
        c.text = 1;
        c.withdrawal = 2;
        c.deposit = 3;
        const Statement chosen = StatementParse(bytes, &c);
        QCOMPARE(chosen.layout, StatementLayout::Chosen);
        QCOMPARE(rowTexts(chosen),
                 (QStringList{QStringLiteral("2 2024-04-25 いなげや -500"), QStringLiteral("3 2024-04-26 給与 1000")}));

        // Remembered for the same header, through the memory's file form.
        ImportMemory m;
        // The key comes from the parse that failed to recognise the header, so a later file with
        // the same header finds these columns.
        m.RememberLayout(unknown.headerKey, c);
        m.RememberClass(KindExpense(), QStringLiteral("ｲﾅｹﾞﾔ"), QStringLiteral("食費"));
        const ImportMemory back = ImportMemory::FromBytes(m.Bytes());
        // Must come before the next line, which dereferences the result: the pointer is null for a
        // header that was not remembered, and QVERIFY leaves the slot in that case.
        QVERIFY(back.LayoutFor(unknown.headerKey));
        QCOMPARE(*back.LayoutFor(unknown.headerKey), c);
        // Remembered in half-width kana and found in full-width, so the lookup folds widths. The
        // next check shows that expense and income are remembered apart.
        QCOMPARE(back.ClassFor(KindExpense(), QStringLiteral("イナゲヤ")), QStringLiteral("食費"));
        QCOMPARE(back.ClassFor(KindIncome(), QStringLiteral("イナゲヤ")), QString());
        // Lines that make no sense are dropped on reading, so a damaged memory file costs what it
        // held and does not stop the import.
        QVERIFY(ImportMemory::FromBytes("L\t9\tx\n\xff\xfe garbage\tC\n").layouts.isEmpty());
    }

    void duplicateRule_data()
    {
        QTest::addColumn<QVector<Entry>>("month");
        QTest::addColumn<QVector<StatementRow>>("statement");
        QTest::addColumn<QStringList>("expected");
        const Entry lunch = row(26, KindExpense(), QStringLiteral("食費"), -500, QStringLiteral("ｲﾅｹﾞﾔ"));
        // The entry and the row match although one is in half-width and the other in full-width
        // kana. The same payment a day later is new.
        QTest::newRow("new and already in")
            << QVector<Entry>{lunch}
            << QVector<StatementRow>{srow("2024-04-26", "イナゲヤ", -500), srow("2024-04-27", "イナゲヤ", -500)}
            << QStringList{QStringLiteral("取り込み済み"), QStringLiteral("新規+")};
        // An entry accounts for one row at most. The first row uses up the entry, so the second of
        // two real payments of 500 on one day is not lost.
        QTest::newRow("two equal payments against one entry")
            << QVector<Entry>{lunch}
            << QVector<StatementRow>{srow("2024-04-26", "ｲﾅｹﾞﾔ", -500), srow("2024-04-26", "ｲﾅｹﾞﾔ", -500)}
            << QStringList{QStringLiteral("取り込み済み"), QStringLiteral("新規+")};
        // 20 May still lies in the period from 25 April to 24 May, so that row is new and not of
        // another month. The third row is new but not ticked, because "ｲﾅｹﾞﾔ 2" is in no remark
        // list and therefore gets no class.
        QTest::newRow("other amount, other day, other text are new")
            << QVector<Entry>{lunch}
            << QVector<StatementRow>{srow("2024-04-26", "ｲﾅｹﾞﾔ", -501), srow("2024-05-20", "ｲﾅｹﾞﾔ", -500),
                                     srow("2024-04-26", "ｲﾅｹﾞﾔ 2", -500)}
            << QStringList{QStringLiteral("新規+"), QStringLiteral("新規+"), QStringLiteral("新規")};
        // Day 0 marks a planned amount. It must not hide the real payment, even with equal class,
        // money and text.
        QTest::newRow("a plan row is no entry")
            << QVector<Entry>{row(0, KindExpense(), QStringLiteral("食費"), -500, QStringLiteral("ｲﾅｹﾞﾔ"))}
            << QVector<StatementRow>{srow("2024-04-26", "ｲﾅｹﾞﾔ", -500)} << QStringList{QStringLiteral("新規+")};
        // With start day 25 the open period runs from 25 April to 24 May, both included. 24 April
        // therefore belongs to the month named March, and 25 May to the one named May.
        QTest::newRow("other months, by the start day 25")
            << QVector<Entry>{}
            << QVector<StatementRow>{srow("2024-04-24", "ｲﾅｹﾞﾔ", -500), srow("2024-04-25", "ｲﾅｹﾞﾔ", -500),
                                     srow("2024-05-24", "ｲﾅｹﾞﾔ", -500), srow("2024-05-25", "ｲﾅｹﾞﾔ", -500)}
            << QStringList{QStringLiteral("他の月（2024年03月）"), QStringLiteral("新規+"), QStringLiteral("新規+"),
                           QStringLiteral("他の月（2024年05月）")};
        StatementRow bad;
        bad.line = 7;
        bad.problem = QStringLiteral("金額がありません");
        QTest::newRow("unreadable and a text the file cannot hold")
            << QVector<Entry>{} << QVector<StatementRow>{bad, srow("2024-04-26", "ｲﾅｹﾞﾔ \"x\"", -500)}
            << QStringList{QStringLiteral("読めない（7 行目: 金額がありません）"), QStringLiteral("新規")};
    }
    void duplicateRule()
    {
        QFETCH(QVector<Entry>, month);
        QFETCH(QVector<StatementRow>, statement);
        QFETCH(QStringList, expected);
        TestBook b(25);
        // 1 May lies in the period that began on 25 April, so the open month is April 2024.
        b.L.CurrentDate = QDate(2024, 5, 1);
        // This remark gives rows with that text a class, and a new row with a class is ticked.
        // Without it the "+" in the expected states would be missing. It relies on TestBook
        // starting with at least one expense class.
        b.L.ExpenseClasses[0].RemarkList = {QStringLiteral("ｲﾅｹﾞﾔ")};
        b.L.EntryTable = month;
        QCOMPARE(states(StatementMatch(b.L, statementOf(statement), ImportMemory())), expected);
    }

    void classGuess_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("money");
        QTest::addColumn<QString>("expected");
        QTest::newRow("remembered, width and case folded")
            << QStringLiteral("ａｍａｚｏｎ") << qint64(-1) << QStringLiteral("日用品");
        QTest::newRow("remembered beats the remark list")
            << QStringLiteral("ｲﾅｹﾞﾔ") << qint64(-1) << QStringLiteral("外食");
        // The memory says 交際費, which the list built in classGuess does not contain. A stale memory
        // must not bring a removed class back, so the guess stays empty.
        QTest::newRow("remembered class no longer in the list")
            << QStringLiteral("消えた店") << qint64(-1) << QString();
        QTest::newRow("remark list, first class holding it")
            << QStringLiteral("ｾﾌﾞﾝ") << qint64(-1) << QStringLiteral("食費");
        QTest::newRow("kind by the sign: a refund is income")
            << QStringLiteral("AMAZON") << qint64(980) << QStringLiteral("返金");
        QTest::newRow("unknown") << QStringLiteral("はじめての店") << qint64(-1) << QString();
    }
    void classGuess()
    {
        QFETCH(QString, text);
        QFETCH(qint64, money);
        QFETCH(QString, expected);
        TestBook b(1);
        b.L.CurrentDate = QDate(2024, 4, 1);
        // The order matters: セブン stands under both 食費 and 日用品, and the first class in the list
        // wins. イナゲヤ stands under 食費 here, but the memory below says 外食 and goes first.
        b.L.ExpenseClasses = {{QStringLiteral("食費"), {QStringLiteral("セブン"), QStringLiteral("イナゲヤ")}},
                              {QStringLiteral("日用品"), {QStringLiteral("セブン")}},
                              {QStringLiteral("外食"), {}}};
        b.L.IncomeClasses = {{QStringLiteral("給与"), {}}, {QStringLiteral("返金"), {}}};
        ImportMemory m;
        // The same shop is remembered once for each kind and in different case, so a purchase
        // leads to 日用品 and a refund to 返金.
        m.RememberClass(KindExpense(), QStringLiteral("Amazon"), QStringLiteral("日用品"));
        m.RememberClass(KindIncome(), QStringLiteral("amazon"), QStringLiteral("返金"));
        m.RememberClass(KindExpense(), QStringLiteral("イナゲヤ"), QStringLiteral("外食"));
        m.RememberClass(KindExpense(), QStringLiteral("消えた店"), QStringLiteral("交際費"));
        StatementRow r = srow("2024-04-10", "", money);
        r.text = text;
        const QVector<ImportRow> rows = StatementMatch(b.L, statementOf({r}), m);
        QCOMPARE(rows.at(0).clas, expected);
        QCOMPARE(rows.at(0).kind, money < 0 ? KindExpense() : KindIncome());
        // A row is ticked exactly when a class was guessed, so nothing is taken in without a class
        // unless the user picks one.
        QCOMPARE(rows.at(0).checked, !expected.isEmpty());
    }

    void importIsOneChangeAndNothingTwice()
    {
        TestBook b(25);
        b.L.CurrentDate = QDate(2024, 5, 1);
        b.L.ExpenseClasses = {{QStringLiteral("食費"), {QStringLiteral("ｲﾅｹﾞﾔ")}}, {QStringLiteral("日用品"), {}}};
        const Entry before = row(26, KindExpense(), QStringLiteral("食費"), -100, QStringLiteral("朝"));
        b.L.EntryTable = {before, row(27, KindExpense(), QStringLiteral("食費"), -200, QStringLiteral("昼"))};
        // Two equal payments, one shop without a known class, and one date beyond the period's end
        // on 24 May.
        const Statement s = statementOf({srow("2024-04-26", "ｲﾅｹﾞﾔ", -500), srow("2024-04-26", "ｲﾅｹﾞﾔ", -500),
                                         srow("2024-04-28", "ＡＭＡＺＯＮ", -980), srow("2024-05-30", "ｲﾅｹﾞﾔ", -1)});
        ImportMemory memory;
        QVector<ImportRow> rows = StatementMatch(b.L, s, memory);
        QCOMPARE(states(rows), (QStringList{QStringLiteral("新規+"), QStringLiteral("新規+"), QStringLiteral("新規"),
                                            QStringLiteral("他の月（2024年05月）")}));
        // Stands for the user, who picks a class and ticks the row. The row in another month stays
        // unticked, which is why 3 of the 4 rows are added.
        rows[2].clas = QStringLiteral("日用品");
        rows[2].checked = true;
        const ImportOutcome out = StatementImport(b.L, rows, &memory);
        QCOMPARE(out.added, 3);
        QVERIFY(out.refused.isEmpty());
        QVERIFY(b.L.Modified);
        QVERIFY(!b.exists(QStringLiteral("data/202404.dat"))); // written when the user saves
        // Each row after its day's entries (the table appends; the month
        // file groups by day), remarks registered.
        QCOMPARE(
            b.L.EntryTable.mid(2),
            (QVector<Entry>{row(26, KindExpense(), QStringLiteral("食費"), -500, QStringLiteral("ｲﾅｹﾞﾔ")),
                            row(26, KindExpense(), QStringLiteral("食費"), -500, QStringLiteral("ｲﾅｹﾞﾔ")),
                            row(28, KindExpense(), QStringLiteral("日用品"), -980, QStringLiteral("ＡＭＡＺＯＮ"))}));
        // The remark goes to the class chosen for the row. The memory learns the same choice, and
        // the lookup below finds it in other width and case.
        QCOMPARE(b.L.ExpenseClasses.at(1).RemarkList, QStringList{QStringLiteral("ＡＭＡＺＯＮ")});
        QCOMPARE(memory.ClassFor(KindExpense(), QStringLiteral("amazon")), QStringLiteral("日用品"));

        // Taken in again: nothing is new.
        const QVector<ImportRow> again = StatementMatch(b.L, s, memory);
        QCOMPARE(states(again), (QStringList{QStringLiteral("取り込み済み"), QStringLiteral("取り込み済み"),
                                             QStringLiteral("取り込み済み"), QStringLiteral("他の月（2024年05月）")}));
        // No row is ticked now, so this call changes nothing. It must not leave an undo step
        // either: Undo below would take back that empty step, and 5 entries would remain instead
        // of 2.
        QCOMPARE(StatementImport(b.L, again, &memory).added, 0);

        // One undo takes the whole import back.
        QVERIFY(CanUndo(b.L));
        Undo(b.L);
        QCOMPARE(b.L.EntryTable.size(), 2);
        QCOMPARE(b.L.EntryTable.at(0), before);
        // Undo also restores the unmodified state from before the import, and no second step
        // remains, so entries and remarks went in as a single change.
        QVERIFY(!b.L.Modified);
        QVERIFY(!CanUndo(b.L));
    }

    void importKeepsTheLimits()
    {
        TestBook b(1);
        b.L.CurrentDate = QDate(2024, 4, 1);
        // Leaves room for exactly 1000 more. The first row brings the expenses to -1000000000,
        // which is allowed. The second would make it -1000000001 and is refused, and the income of
        // 5 after it is still added: a refused row does not end the import.
        b.L.EntryTable = {row(1, KindExpense(), QStringLiteral("食費"), -999999000, QString())};
        const Statement s
            = statementOf({srow("2024-04-02", "a", -1000), srow("2024-04-03", "b", -1), srow("2024-04-04", "c", 5)});
        QVector<ImportRow> rows = StatementMatch(b.L, s, ImportMemory());
        for (ImportRow &r : rows) {
            // The texts a, b and c lead to no class, so class and tick are set by hand for the
            // rows to reach the limit check.
            r.clas = r.kind == KindExpense() ? QStringLiteral("食費") : QStringLiteral("給与");
            r.checked = true;
        }
        // The memory may be null: the rows are then taken in and nothing is remembered.
        const ImportOutcome out = StatementImport(b.L, rows, nullptr);
        QCOMPARE(out.added, 2);
        QCOMPARE(out.refused, QStringList{QStringLiteral("2024/04/03 b -1")});
        QCOMPARE(b.L.EntryTable.size(), 3);
        QCOMPARE(b.L.EntryTable.at(1).Money, -1000); // exactly one billion is accepted
        QCOMPARE(b.prompt.shown.size(), 1);
        QVERIFY(b.prompt.shown.at(0).text.startsWith(LimitMessage()));
        QCOMPARE(b.prompt.shown.at(0).icon, Icon::Stop);
    }

    void memoryFileBesideTheSettings()
    {
        TestBook b(1);
        ImportMemory m;
        m.RememberClass(KindExpense(), QStringLiteral("ｲﾅｹﾞﾔ"), QStringLiteral("食費"));
        // The memory has a file of its own: saving it must not create the settings file, which the
        // last check confirms.
        QVERIFY(ImportMemorySave(b.L, m));
        QVERIFY(b.exists(QStringLiteral("PinoraImport.txt")));
        QCOMPARE(ImportMemoryLoad(b.L).ClassFor(KindExpense(), QStringLiteral("イナゲヤ")), QStringLiteral("食費"));
        QVERIFY(!b.exists(QStringLiteral("Pinora.ini")));
    }
};

// Runs with a QCoreApplication and without a window system, so no display is needed.
QTEST_GUILESS_MAIN(TestStatement)
#include "test_statement.moc"
