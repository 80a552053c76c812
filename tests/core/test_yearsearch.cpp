// SPDX-License-Identifier: GPL-3.0-or-later
// The year summary and the search over a small data folder: start day 25
// (accounting months cross calendar months), a year with a gap, a damaged
// month, a class no longer in the settings, carry-over rows and the open
// month changed in memory.  Expected values worked out by hand.
#include "core/entryline.h"
#include "core/files/monthformat.h"
#include "core/monthset.h"
#include "core/search.h"
#include "core/yearsummary.h"
#include "tests/support/scripted.h"

#include <QtTest/QtTest>

using namespace pinora;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

Entry income(int day, const char *clas, qint32 money, const char *remark = "")
{
    return row(day, KindIncome(), s(clas), money, s(remark));
}
Entry expense(int day, const char *clas, qint32 money, const char *remark = "")
{
    return row(day, KindExpense(), s(clas), money, s(remark));
}

// 2023-12, 2024-01, (no 2024-02), 2024-03 damaged, 2024-04 open and changed.
struct Folder : TestBook {
    Folder() : TestBook(25)
    {
        L.ExpenseClasses = {{s("食費"), {}}, {s("住居費"), {}}};
        L.IncomeClasses = {{s("給与"), {}}};
        writeFile("data/202312.dat", MonthFileBytes({expense(30, "食費", -111, "歯医者")}));
        writeFile("data/202401.dat", MonthFileBytes({
                                         row(0, KindExpense(), s("食費"), -40000, s("歯医者")), // plan row
                                         expense(25, "食費", -1000, "スーパー"),
                                         expense(3, "食費", -2000, "ｺﾝﾋﾞﾆ"),
                                         income(26, "給与", 250000),
                                         income(25, "繰越金", 5000, "2023年12月繰越金"),
                                         expense(10, "旧分類", -300, "歯医者"),
                                     }));
        // The count says three rows; two are there.
        writeFile("data/202403.dat", sjis("3\r\n25,\"支出\",\"住居費\",-80000,\"\"\r\n"
                                          "1,\"支出\",\"食費\",-500,\"歯医者 ＡＢＣ\"\r\n"));
        writeFile("data/202404.dat", MonthFileBytes({expense(26, "食費", -9999, "昼食")}));
        writeFile("data/notes.dat", "x");
        // The open month: 2024-04 (25 April to 24 May), changed and not saved.
        L.CurrentDate = QDate(2024, 5, 1);
        L.EntryTable = {expense(28, "食費", -700, "昼食"), income(1, "給与", 1000)};
        L.Modified = true;
    }
};

QStringList cells(const YearSummary &y, const YearLine &l)
{
    QStringList c;
    for (int k = 0; k < YearHeadings().size(); ++k)
        c.append(YearCellText(y, l, k));
    return c;
}

QString hitDates(const SearchResult &r)
{
    QStringList d;
    for (const SearchHit &h : r.hits)
        d.append(h.date.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char(' ') + QString::number(h.entry.Money));
    return d.join(QStringLiteral(", "));
}

} // namespace

class TestYearSearch : public QObject {
    Q_OBJECT
private slots:
    void yearTable()
    {
        Folder f;
        const YearSummary y = YearSummaryCompute(f.L, 2024);
        QCOMPARE(y.caption, s("年間集計 -2024年-"));
        QCOMPARE(y.monthsPresent, 3); // January, March (damaged), April (open)
        // Every line: kind, class, 1..12月 (empty without a file), 合計, 平均
        // rounded down over the three months.
        const QString e; // a month without a file
        const QVector<QStringList> want = {
            {s("支出"), s("食費"), s("-3,000"), e, s("-500"), s("-700"), e, e, e, e, e, e, e, e, s("-4,200"),
             s("-1,400")},
            {s("支出"), s("住居費"), s("0"), e, s("-80,000"), s("0"), e, e, e, e, e, e, e, e, s("-80,000"),
             s("-26,667")},
            {s("支出"), s("旧分類"), s("-300"), e, s("0"), s("0"), e, e, e, e, e, e, e, e, s("-300"), s("-100")},
            {s("収入"), s("給与"), s("250,000"), e, s("0"), s("1,000"), e, e, e, e, e, e, e, e, s("251,000"),
             s("83,666")},
            {e, s("支出計"), s("-3,300"), e, s("-80,500"), s("-700"), e, e, e, e, e, e, e, e, s("-84,500"),
             s("-28,167")},
            {e, s("収入計"), s("250,000"), e, s("0"), s("1,000"), e, e, e, e, e, e, e, e, s("251,000"), s("83,666")},
            {e, s("収支"), s("246,700"), e, s("-80,500"), s("300"), e, e, e, e, e, e, e, e, s("166,500"), s("55,500")},
            {e, s("繰越金"), s("5,000"), e, s("0"), s("0"), e, e, e, e, e, e, e, e, s("5,000"), s("1,666")},
        };
        const QVector<YearLine> lines = y.Lines();
        QCOMPARE(lines.size(), want.size());
        for (int i = 0; i < want.size(); ++i)
            QCOMPARE(cells(y, lines.at(i)), want.at(i));
        QVERIFY(lines.at(2).unlisted);
        QVERIFY(!lines.at(0).unlisted);
        QCOMPARE(y.problems.size(), 1);
        QVERIFY2(y.problems.first().startsWith(s("202403.dat: ")), qPrintable(y.problems.first()));

        // The copy: headings and lines tab-separated with CR LF; the HTML
        // cells hold plain integers and nothing for a month without a file.
        const ClipTable t = YearSummaryTable(y);
        const QStringList text = t.Text().split(QStringLiteral("\r\n"));
        QCOMPARE(text.size(), 1 + 8 + 1);
        QCOMPARE(text.first(), YearHeadings().join(QLatin1Char('\t')));
        QCOMPARE(text.at(1), want.first().join(QLatin1Char('\t')));
        QVERIFY(text.last().isEmpty());
        const QString html = t.Html();
        QVERIFY(html.contains(s("sdval=\"-4200\" sdnum=\"1041;\">-4200</td>")));
        QVERIFY(html.contains(s("sdval=\"-26667\"")));
        QVERIFY(!html.contains(s("-4,200")));

        // Nothing of the year before or after counts; a year without files
        // has empty months and no average.
        const YearSummary before = YearSummaryCompute(f.L, 2023);
        QCOMPARE(before.monthsPresent, 1);
        QCOMPARE(before.expense.total, -111);
        const YearSummary none = YearSummaryCompute(f.L, 2030);
        QCOMPARE(none.monthsPresent, 0);
        QCOMPARE(YearCellText(none, none.expense, 2), QString());
        QCOMPARE(YearCellText(none, none.expense, 15), QString());
        QCOMPARE(YearCellText(none, none.expense, 14), s("0"));
        // Every class of the settings has its line, with or without entries.
        QCOMPARE(none.classes.size(), 3);
    }

    void yearGraph()
    {
        Folder f;
        const YearSummary y = YearSummaryCompute(f.L, 2024);
        const QVector<GraphOp> ops = YearGraphOps(y);
        int red = 0, blue = 0;
        for (const GraphOp &op : ops) {
            if (op.kind == GraphOp::Rect && op.x2 - op.x1 == 8) { // the bars, not the key
                (op.color == GraphColor::Red ? red : blue) += 1;
                QVERIFY(op.y1 >= 0 && op.y2 <= 331);
            }
        }
        QCOMPARE(red, 3); // one pair of bars for each month that has a file
        QCOMPARE(blue, 3);
        // On a larger canvas everything stays on it, the bars grow with it,
        // and the amounts of the grid are round and written with separators.
        for (const QSize size : {QSize(443, 331), QSize(1200, 800)}) {
            int tallest = 0;
            for (const GraphOp &op : YearGraphOps(y, size.width(), size.height())) {
                QVERIFY(op.x1 >= 0 && op.x2 <= size.width() && op.y1 >= 0 && op.y2 <= size.height());
                if (op.kind == GraphOp::Rect && op.y2 > 20)
                    tallest = qMax(tallest, op.y2 - op.y1);
                if (op.kind == GraphOp::Label && op.y1 > 10 && op.x1 == 0) {
                    const QString a = op.text.trimmed();
                    QVERIFY2(a == s("0") || a.endsWith(s("00")), qPrintable(a));
                    QVERIFY2(a.size() < 4 || a.contains(QLatin1Char(',')), qPrintable(a));
                }
            }
            QVERIFY2(tallest > size.height() / 2, qPrintable(QString::number(tallest)));
        }
    }

    void searchHits_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("clas");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<QDate>("dateFrom");
        QTest::addColumn<QDate>("dateTo");
        QTest::addColumn<QString>("hits");
        const QDate open;
        // Day 30 of December 2023's month is 30 December; day 10 of
        // January 2024's month is 10 February; day 1 of March's is 1 April.
        QTest::newRow("every month, oldest first") << s("歯医者") << 0 << QString() << qint64(-1) << qint64(-1) << open
                                                   << open << s("2023/12/30 -111, 2024/02/10 -300, 2024/04/01 -500");
        QTest::newRow("dates") << s("歯医者") << 0 << QString() << qint64(-1) << qint64(-1) << QDate(2024, 1, 1)
                               << QDate(2024, 3, 31) << s("2024/02/10 -300");
        QTest::newRow("full-width, upper case")
            << s("abc") << 0 << QString() << qint64(-1) << qint64(-1) << open << open << s("2024/04/01 -500");
        QTest::newRow("half-width katakana")
            << s("コンビニ") << 0 << QString() << qint64(-1) << qint64(-1) << open << open << s("2024/02/03 -2000");
        QTest::newRow("all words, full-width space") << s("歯医者　ａｂｃ") << 0 << QString() << qint64(-1)
                                                     << qint64(-1) << open << open << s("2024/04/01 -500");
        // The open month as it is in memory, not its file.
        QTest::newRow("class and remark")
            << s("食費 昼食") << 0 << QString() << qint64(-1) << qint64(-1) << open << open << s("2024/04/28 -700");
        QTest::newRow("the file of the open month is not read")
            << QString() << 0 << QString() << qint64(9999) << qint64(9999) << open << open << QString();
        QTest::newRow("income, carry-over too") << QString() << 2 << QString() << qint64(-1) << qint64(-1) << open
                                                << open << s("2024/01/25 5000, 2024/01/26 250000, 2024/05/01 1000");
        QTest::newRow("one class") << QString() << 0 << s("給与") << qint64(-1) << qint64(-1) << open << open
                                   << s("2024/01/26 250000, 2024/05/01 1000");
        QTest::newRow("amount by its size") << QString() << 0 << QString() << qint64(1000) << qint64(2000) << open
                                            << open << s("2024/01/25 -1000, 2024/02/03 -2000, 2024/05/01 1000");
        QTest::newRow("expenses of the class no longer listed")
            << s("旧分類") << 1 << QString() << qint64(-1) << qint64(-1) << open << open << s("2024/02/10 -300");
        QTest::newRow("nothing") << s("歯医者") << 2 << QString() << qint64(-1) << qint64(-1) << open << open
                                 << QString();
    }
    void searchHits()
    {
        QFETCH(QString, words);
        QFETCH(int, kind);
        QFETCH(QString, clas);
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(QDate, dateFrom);
        QFETCH(QDate, dateTo);
        QFETCH(QString, hits);
        Folder f;
        SearchQuery q;
        q.words = words;
        q.kind = SearchQuery::Kind(kind);
        q.clas = clas;
        if (from >= 0)
            q.amountFrom = from;
        if (to >= 0)
            q.amountTo = to;
        q.dateFrom = dateFrom;
        q.dateTo = dateTo;
        const SearchResult r = SearchMonths(f.L, q);
        QCOMPARE(hitDates(r), hits);
        qint64 total = 0;
        for (const SearchHit &h : r.hits)
            total += h.entry.Money;
        QCOMPARE(r.total, total);
        // Plan rows are no entries: the plan row's remark 歯医者 is never found.
        for (const SearchHit &h : r.hits)
            QVERIFY(h.entry.Day > 0);
    }

    void searchHitRowsAndCopy()
    {
        Folder f;
        SearchQuery q;
        q.words = s("歯医者");
        const SearchResult r = SearchMonths(f.L, q);
        QCOMPARE(r.hits.size(), 3);
        // Where each hit is: its month and its place among that month's rows.
        QCOMPARE(r.hits.at(1).key, s("202401"));
        QCOMPARE(r.hits.at(1).row, 2); // the file holds its rows by day: plan, 3, 10, ...
        QCOMPARE(r.hits.at(2).key, s("202403"));
        QCOMPARE(r.hits.at(2).row, 1);
        QCOMPARE(r.problems.size(), 1); // the damaged March
        QCOMPARE(r.total, -911);
        QCOMPARE(SearchHitLine(r.hits.at(0)),
                 s("2023/12/30 ") + EntryLine(KindExpense(), s("食費"), s("-111"), s("歯医者")));
        QCOMPARE(SearchTotalLine(r), s("該当 3件　合計 -911"));
        const ClipTable t = SearchTable(r);
        QCOMPARE(t.RowCount(), 4);
        QVERIFY(t.Text().endsWith(SearchTotalLine(r) + s("\r\n")));
        QVERIFY(t.Html().contains(s("sdval=\"-911\"")));
        QVERIFY(t.Html().contains(s("<td sdnum=\"1041;0;@\">2024/02/10</td>")));
    }

    void cacheFollowsTheFiles()
    {
        Folder f;
        MonthCache cache;
        SearchQuery q;
        q.words = s("歯医者");
        QCOMPARE(SearchMonths(f.L, q, &cache).hits.size(), 3);
        // A month file changed since, one removed: read again, gone.
        f.writeFile("data/202312.dat", MonthFileBytes({expense(30, "食費", -111, "眼科")}));
        QVERIFY(QFile::remove(f.L.MonthPath(s("202403"))));
        SearchResult r = SearchMonths(f.L, q, &cache);
        QCOMPARE(hitDates(r), s("2024/02/10 -300"));
        QVERIFY(r.problems.isEmpty());
        // The open month is never kept: it is taken as it is now.
        f.L.EntryTable.append(expense(2, "食費", -5, "歯医者"));
        r = SearchMonths(f.L, q, &cache);
        QCOMPARE(hitDates(r), s("2024/02/10 -300, 2024/05/02 -5"));
        QCOMPARE(r.hits, SearchMonths(f.L, q).hits);
    }

    void matchingRules_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("clas");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<bool>("match");
        QTest::newRow("full-width letters") << s("ＡＢＣ") << s("食費") << s("abc") << true;
        QTest::newRow("upper and lower case") << s("abc") << s("食費") << s("ABC店") << true;
        QTest::newRow("half-width katakana typed") << s("ｶﾞｽ") << s("光熱費") << s("ガス代") << true;
        QTest::newRow("half-width katakana stored") << s("ガス") << s("光熱費") << s("ｶﾞｽ代") << true;
        QTest::newRow("full-width digits") << s("１２３") << s("食費") << s("123円") << true;
        QTest::newRow("in the class") << s("食費") << s("食費") << QString() << true;
        QTest::newRow("one word in each") << s("食費 昼") << s("食費") << s("昼食") << true;
        QTest::newRow("every word required") << s("食費 夕") << s("食費") << s("昼食") << false;
        QTest::newRow("hiragana is not katakana") << s("がす") << s("光熱費") << s("ガス代") << false;
        QTest::newRow("no words") << QString() << s("食費") << s("昼食") << true;
        QTest::newRow("spaces only") << s("　 ") << s("食費") << s("昼食") << true;
        QTest::newRow("full case folding") << s("STRASSE") << s("食費") << s("straße") << true;
    }
    void matchingRules()
    {
        QFETCH(QString, words);
        QFETCH(QString, clas);
        QFETCH(QString, remark);
        QFETCH(bool, match);
        const SearchQuery q;
        const Entry e = row(5, KindExpense(), clas, -100, remark);
        QCOMPARE(SearchMatches(q, SearchWords(words), e, QDate(2024, 1, 5)), match);
        // A plan row never matches.
        QVERIFY(!SearchMatches(q, SearchWords(words), row(0, KindExpense(), clas, -100, remark), QDate()));
    }

    // Thousands of different remarks and classes, folded once each while
    // the table of folded texts grows under the search.
    void manyDifferentTexts()
    {
        TestBook b(25);
        int n = 0;
        for (int month = 1; month <= 12; ++month) {
            QVector<Entry> rows;
            for (int i = 0; i < 250; ++i, ++n)
                rows.append(row(1 + i % 28, KindExpense(), QStringLiteral("分類%1").arg(n % 700), -1,
                                QStringLiteral("ﾒﾓ%1").arg(n)));
            b.writeFile(QStringLiteral("data/2023%1.dat").arg(month, 2, 10, QLatin1Char('0')), MonthFileBytes(rows));
        }
        SearchQuery q;
        for (const auto &[words, hits] :
             {std::pair{"ﾒﾓ", 3000}, {"メモ２９９９", 1}, {"分類699", 4}, {"該当なし", 0}}) {
            q.words = s(words);
            QCOMPARE(SearchMonths(b.L, q).hits.size(), hits);
        }
    }
};

QTEST_GUILESS_MAIN(TestYearSearch)
#include "test_yearsearch.moc"
