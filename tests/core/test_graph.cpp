// SPDX-License-Identifier: GPL-3.0-or-later
// The graph computation: sums, scale and drawing operations, no display.
#include "core/graph.h"
#include "core/ledger.h"

#include "tests/support/scripted.h"

#include <QtTest/QtTest>

using namespace pinora;

// Checks the graph without a display: GraphFrameOps returns the drawing operations of the frame
// and GraphPrintCompute those of the series, with the scale and sums behind them. book() builds a
// Ledger for one period, and the helpers pick operations out of the lists by position, width and
// pen, so they depend on the layout. One pixel is worth step times divisor and z is the y of zero,
// so a value stands at z - FloorDiv(value, step * divisor). The expected heights in the tables
// follow from this.
Q_DECLARE_METATYPE(QVector<pinora::Entry>)

namespace {

// As both kind and class, 全て takes everything; 全て with 支出 or 収入 as the class takes all of that
// kind; a kind with a class name takes that one class.
const QString kAll = QStringLiteral("全て");
const QString kExpense = QStringLiteral("支出");
const QString kIncome = QStringLiteral("収入");

// The period is the one that contains current: start day 25 with 10 October gives 25 September to
// 24 October.
Ledger book(int startDay, const QDate &current, const QVector<Entry> &entries)
{
    Ledger L;
    L.MonthStartDay = startDay;
    L.CurrentDate = current;
    L.EntryTable = entries;
    L.ExpenseClasses = {{QStringLiteral("食費"), {}}, {QStringLiteral("娯楽費"), {}}};
    L.IncomeClasses = {{QStringLiteral("給与"), {}}};
    return L;
}

// "y:text" of every amount label (text without its padding), top first.
QStringList amountLabels(const GraphResult &r)
{
    QVector<GraphOp> found;
    for (const GraphOp &op : r.ops) {
        // Amount labels are known by their place, x 0 and width 60; the labels under the days are
        // 10 wide at y 300.
        if (op.kind == GraphOp::Label && op.x1 == 0 && op.w == 60)
            found.append(op);
    }
    std::sort(found.begin(), found.end(), [](const GraphOp &a, const GraphOp &b) { return a.y1 < b.y1; });
    QStringList out;
    // A label's box begins 5 pixels above the height it names, so y1 45 with text 50 becomes
    // 50:50.
    for (const GraphOp &op : found)
        out.append(QStringLiteral("%1:%2").arg(op.y1 + 5).arg(op.text.trimmed()));
    return out;
}

QVector<GraphOp> series(const GraphResult &r)
{
    QVector<GraphOp> out;
    for (const GraphOp &op : r.ops) {
        // Pen width 2 is what sets the data series apart from the other operations.
        if (op.penWidth == 2)
            out.append(op);
    }
    return out;
}

QStringList dayLabels(const QVector<GraphOp> &ops)
{
    QStringList out;
    for (const GraphOp &op : ops) {
        if (op.kind == GraphOp::Label && op.y1 == 300 && op.w == 10)
            out.append(QStringLiteral("%1:%2").arg(op.x1).arg(op.text));
    }
    return out;
}

// With nothing to draw the scale is step 1 and zero at y 100, so y 50 means 50 and y 250 means
// -150.
const QStringList kEmptyLabels = {QStringLiteral("50:50"), QStringLiteral("100:0"), QStringLiteral("150:-50"),
                                  QStringLiteral("200:-100"), QStringLiteral("250:-150")};
// Zero at y 30 and 13 per pixel: at y 280 the label is (30 - 280) * 13 = -3250, just past the
// -3000 to be shown.
const QStringList kOneExpenseLabels
    = {QStringLiteral("30:0"),      QStringLiteral("80:-650"),   QStringLiteral("130:-1300"),
       QStringLiteral("180:-1950"), QStringLiteral("230:-2600"), QStringLiteral("280:-3250")};

} // namespace

class TestGraph : public QObject {
    Q_OBJECT
private slots:
    void scaleAndSeries_data()
    {
        QTest::addColumn<int>("startDay");
        QTest::addColumn<QDate>("current");
        QTest::addColumn<QVector<Entry>>("entries");
        // 0 is a running total as a line, 1 as bars, 2 a daily line and 3 daily bars; -1, nothing
        // chosen, draws like 1.
        QTest::addColumn<int>("gNo");
        QTest::addColumn<QString>("gIorE");
        QTest::addColumn<QString>("gClas");
        QTest::addColumn<int>("n");
        QTest::addColumn<qint64>("step");
        QTest::addColumn<qint64>("z");
        QTest::addColumn<qint64>("divisor");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("firstY"); // start of the first segment
        QTest::addColumn<int>("lastY");  // end of the last segment

        const QDate jan(2024, 1, 15);
        const QVector<Entry> oneExpense = {row(1, kExpense, QStringLiteral("食費"), -3000)};
        // The last row has day 0, a plan row; its -90000 must not reach the sums or the scale.
        const QVector<Entry> mixed
            = {row(1, kExpense, QStringLiteral("食費"), -3000), row(2, kIncome, QStringLiteral("給与"), 5000),
               row(0, kExpense, QStringLiteral("食費"), -90000)};

        QTest::newRow("empty month") << 1 << jan << QVector<Entry>() << 0 << kAll << kAll << 31 << qint64(1)
                                     << qint64(100) << qint64(1) << kEmptyLabels << 100 << 100;
        QTest::newRow("one expense, running total") << 1 << jan << oneExpense << 0 << kAll << kAll << 31 << qint64(13)
                                                    << qint64(30) << qint64(1) << kOneExpenseLabels << 261 << 261;
        // Daily values: day 1 stands at 30 + 231 = 261 and a day without entries returns to zero
        // at y 30, while the running total above stays at 261.
        QTest::newRow("one expense, daily line falls to zero")
            << 1 << jan << oneExpense << 2 << kAll << kAll << 31 << qint64(13) << qint64(30) << qint64(1)
            << kOneExpenseLabels << 261 << 30;
        QTest::newRow("all expenses skip income and plan")
            << 1 << jan << mixed << 0 << kAll << kExpense << 31 << qint64(13) << qint64(30) << qint64(1)
            << kOneExpenseLabels << 261 << 261;
        // 5000 comes on day 2, so the line starts at zero, y 266; 5000 / 21 rounds down to 238 and
        // 266 - 238 = 28.
        QTest::newRow("all income") << 1 << jan << mixed << 0 << kAll << kIncome << 31 << qint64(21) << qint64(266)
                                    << qint64(1) << QStringList{QStringLiteral("16:5250"),  QStringLiteral("66:4200"),
                                                                QStringLiteral("116:3150"), QStringLiteral("166:2100"),
                                                                QStringLiteral("216:1050"), QStringLiteral("266:0")}
                                    << 266 << 28;
        QTest::newRow("one class, not the income of that name")
            << 1 << jan
            << QVector<Entry>{row(1, kExpense, QStringLiteral("食費"), -3000),
                              row(1, kIncome, QStringLiteral("食費"), 5000),
                              row(2, kExpense, QStringLiteral("娯楽費"), -1000)}
            << 0 << kExpense << QStringLiteral("食費") << 31 << qint64(13) << qint64(30) << qint64(1)
            << kOneExpenseLabels << 261 << 261;
        QTest::newRow("class matching nothing") << 1 << jan << mixed << 0 << kIncome << QStringLiteral("賞与") << 31
                                                << qint64(1) << qint64(100) << qint64(1) << kEmptyLabels << 100 << 100;
        // An empty class name is no match even for an entry whose class is empty too, so the graph
        // is that of an empty month.
        QTest::newRow("no class to choose matches nothing")
            << 1 << jan << QVector<Entry>{row(1, kExpense, QString(), -3000)} << 0 << kExpense << QString() << 31
            << qint64(1) << qint64(100) << qint64(1) << kEmptyLabels << 100 << 100;
        // A pixel is worth 403334 * 10 = 4033340, so the label at y 22 reads (272 - 22) * 4033340
        // = 1008335000 and the amount stands 247 pixels above zero, at y 25.
        QTest::newRow("divisor 10") << 1 << jan << QVector<Entry>{row(1, kIncome, QStringLiteral("給与"), 1000000000)}
                                    << 0 << kAll << kAll << 31 << qint64(403334) << qint64(272) << qint64(10)
                                    << QStringList{QStringLiteral("22:1008335000"), QStringLiteral("72:806668000"),
                                                   QStringLiteral("122:605001000"), QStringLiteral("172:403334000"),
                                                   QStringLiteral("222:201667000"), QStringLiteral("272:0")}
                                    << 25 << 25;
        // Start day 25: 25 September to 24 October, the first day is the 25th.
        QTest::newRow("30-day period") << 25 << QDate(2024, 10, 10)
                                       << QVector<Entry>{row(25, kExpense, QStringLiteral("食費"), -3000),
                                                         row(24, kIncome, QStringLiteral("給与"), 3000)}
                                       << 0 << kAll << kAll << 30 << qint64(13) << qint64(30) << qint64(1)
                                       << kOneExpenseLabels << 261 << 30;
        // Start day 31, period of March 2024: 31 March to 30 April; 1 May
        // belongs to the next period.
        QTest::newRow("start day 31, long walk")
            << 31 << QDate(2024, 4, 10) << oneExpense << 0 << kAll << kAll << 31 << qint64(13) << qint64(30)
            << qint64(1) << kOneExpenseLabels << 30 << 261;
        // Start day 31, period of January 2023: 31 January to 2 March; the
        // days 1 and 2 come twice, their entries count once.
        QTest::newRow("start day 31, repeated day numbers")
            << 31 << QDate(2023, 2, 15) << oneExpense << 0 << kAll << kAll << 31 << qint64(13) << qint64(30)
            << qint64(1) << kOneExpenseLabels << 30 << 261;
    }
    void scaleAndSeries()
    {
        QFETCH(int, startDay);
        QFETCH(QDate, current);
        QFETCH(QVector<Entry>, entries);
        QFETCH(int, gNo);
        QFETCH(QString, gIorE);
        QFETCH(QString, gClas);
        QFETCH(int, n);
        QFETCH(qint64, step);
        QFETCH(qint64, z);
        QFETCH(qint64, divisor);
        QFETCH(QStringList, labels);
        QFETCH(int, firstY);
        QFETCH(int, lastY);

        const Ledger L = book(startDay, current, entries);
        const GraphResult r = GraphPrintCompute(L, gNo, gIorE, gClas);
        QCOMPARE(r.n, n);
        QCOMPARE(r.step, step);
        QCOMPARE(r.z, z);
        QCOMPARE(r.divisor, divisor);
        QCOMPARE(amountLabels(r), labels);

        const QVector<GraphOp> s = series(r);
        // One segment per day, each 10 pixels wide, from x 70 to 10 * n + 70; 31 days end at x
        // 380.
        QCOMPARE(s.size(), n);
        for (const GraphOp &op : s) {
            QCOMPARE(op.kind, GraphOp::Line);
            QCOMPARE(op.color, GraphColor::Red);
            QCOMPARE(op.x2 - op.x1, 10);
        }
        QCOMPARE(s.first().x1, 70);
        QCOMPARE(s.first().y1, firstY);
        QCOMPARE(s.last().x2, 10 * n + 70);
        QCOMPARE(s.last().y2, lastY);

        // The zero line, and nothing leaves the canvas.
        QVERIFY(std::any_of(r.ops.begin(), r.ops.end(), [&](const GraphOp &op) {
            return op.kind == GraphOp::Line && op.x1 == 40 && op.x2 == 400 && op.y1 == z && !op.dotted;
        }));
        for (const GraphOp &op : GraphFrameOps(L) + r.ops) {
            // Lines have an end point and labels a size, so both forms are tested on every
            // operation; the canvas is 443 by 331.
            QVERIFY(op.x1 >= 0 && op.x2 < 443 && op.x1 + op.w <= 443);
            QVERIFY(op.y1 >= 0 && op.y2 < 331 && op.y1 + op.h <= 331);
        }
    }

    void runningTotalIsLevelAtTheMonthTotal()
    {
        const Ledger L
            = book(1, QDate(2024, 1, 15),
                   {row(1, kExpense, QStringLiteral("食費"), -3000), row(3, kIncome, QStringLiteral("給与"), 1000)});
        const GraphResult r = GraphPrintCompute(L, 0, kAll, kAll);
        // Day sums stay per day; the bounds see the running totals.
        QCOMPARE(r.daySums.at(0), qint64(-3000));
        QCOMPARE(r.daySums.at(2), qint64(1000));
        QCOMPARE(r.runMin, qint64(-3000));
        // The running total never rises above -2000, yet runMax is 0: the bounds take in zero,
        // which keeps the zero line within the scale.
        QCOMPARE(r.runMax, qint64(0));
        QCOMPARE(r.dayMax, qint64(1000));
        const QVector<GraphOp> s = series(r);
        QCOMPARE(s.at(1).y2, s.last().y2); // -2000 from day index 2 on
        // y grows downward: the total goes from -3000 up to -2000, so its y gets smaller.
        QVERIFY(s.at(1).y2 < s.at(0).y2);
    }

    void barsStandOnTheZeroLine()
    {
        const Ledger L = book(1, QDate(2024, 1, 15), {row(1, kExpense, QStringLiteral("食費"), -3000)});
        for (int gNo : {1, 3, -1}) {
            const GraphResult r = GraphPrintCompute(L, gNo, kAll, kAll);
            const QVector<GraphOp> s = series(r);
            QCOMPARE(s.size(), 31);
            QCOMPARE(s.first().kind, GraphOp::Rect);
            QCOMPARE(s.first().color, GraphColor::Blue);
            QCOMPARE(s.first().x1, 73);
            QCOMPARE(s.first().x2, 79);
            // y1 is the end at the value, y2 the end on the zero line; a day of value zero has
            // both at 30.
            QCOMPARE(s.first().y1, 261);
            QCOMPARE(s.first().y2, 30);
            // Running totals (1, and -1 = nothing chosen) keep the level, daily bars do not.
            QCOMPARE(s.at(5).y1, gNo == 3 ? 30 : 261);
        }
    }

    void frame_data()
    {
        QTest::addColumn<int>("startDay");
        QTest::addColumn<QDate>("current");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("closingX");

        // A label stands at every tenth day, at x 65 + 10 * index; index 30 is still a day of a
        // 31-day month.
        QTest::newRow("31 days, no label at the end") << 1 << QDate(2024, 1, 15)
                                                      << QStringList{QStringLiteral("65:1"), QStringLiteral("165:11"),
                                                                     QStringLiteral("265:21"), QStringLiteral("365:31")}
                                                      << 380;
        // With 30 days the fourth label falls on the closing line and names 25, the first day of
        // the next period.
        QTest::newRow("30 days, start day at the end")
            << 25 << QDate(2024, 10, 10)
            << QStringList{QStringLiteral("65:25"), QStringLiteral("165:5"), QStringLiteral("265:15"),
                           QStringLiteral("365:25")}
            << 370;
        QTest::newRow("29 days") << 1 << QDate(2024, 2, 10)
                                 << QStringList{QStringLiteral("65:1"), QStringLiteral("165:11"),
                                                QStringLiteral("265:21")}
                                 << 360;
        // 31 March plus 10 days is 10 April, so the labels follow the calendar and do not count on
        // from 31.
        QTest::newRow("start day 31 before April") << 31 << QDate(2024, 3, 31)
                                                   << QStringList{QStringLiteral("65:31"), QStringLiteral("165:10"),
                                                                  QStringLiteral("265:20"), QStringLiteral("365:30")}
                                                   << 380;
    }
    void frame()
    {
        QFETCH(int, startDay);
        QFETCH(QDate, current);
        QFETCH(QStringList, labels);
        QFETCH(int, closingX);

        const QVector<GraphOp> ops = GraphFrameOps(book(startDay, current, {}));
        // Clear has to come first, or it would wipe out what was drawn before it.
        QCOMPARE(ops.first().kind, GraphOp::Clear);
        QCOMPARE(ops.at(1).text, QStringLiteral("【金額】"));
        QCOMPARE(ops.at(2).text, QStringLiteral("【日付】"));
        QCOMPARE(dayLabels(ops), labels);

        const int n = (closingX - 70) / 10;
        int dotted = 0;
        for (const GraphOp &op : ops) {
            if (op.kind != GraphOp::Line || !op.dotted)
                continue;
            QCOMPARE(op.x1, 10 * dotted + 70);
            // Every tenth dotted line from the first is black, in step with the day labels; the
            // others take the button face colour.
            QCOMPARE(op.color, dotted % 10 == 0 ? GraphColor::Black : GraphColor::ButtonFace);
            ++dotted;
        }
        QCOMPARE(dotted, n);
        const GraphOp &last = ops.last();
        // The solid left and closing edges are the last two operations, in that order.
        const GraphOp &first = ops.at(ops.size() - 2);
        QVERIFY(!last.dotted && !first.dotted);
        QCOMPARE(first.x1, 70);
        QCOMPARE(last.x1, closingX);
        QCOMPARE(last.y1, 10);
        QCOMPARE(last.y2, 300);
    }

    void amountLabelIsRightAligned()
    {
        // Padded on the left to 10 characters; a ten-digit amount fills the width exactly.
        QCOMPARE(GraphAmountLabel(50), QStringLiteral("        50"));
        QCOMPARE(GraphAmountLabel(-3250), QStringLiteral("     -3250"));
        QCOMPARE(GraphAmountLabel(1008335000), QStringLiteral("1008335000"));
    }

    void floorDivision()
    {
        // Rounds towards minus infinity: -3000 / 13 is about -230.8 and gives -231, where C++
        // division gives -230.
        QCOMPARE(FloorDiv(-3000, 13), qint64(-231));
        QCOMPARE(FloorDiv(3000, 13), qint64(230));
        QCOMPARE(FloorDiv(-2600, 13), qint64(-200));
    }

    void hugeSumsDoNotWrap()
    {
        // A hand-made month far beyond the input limits.
        QVector<Entry> rows;
        // The highest 32-bit amount on each day; the total of 66571993057 needs 64 bits.
        for (int d = 1; d <= 31; ++d)
            rows.append(row(d, kIncome, QStringLiteral("給与"), 2147483647));
        const GraphResult r = GraphPrintCompute(book(1, QDate(2024, 1, 15), rows), 0, kAll, kAll);
        QCOMPARE(r.runMax, qint64(2147483647) * 31);
        QCOMPARE(r.divisor, qint64(10));
        // A wrapped sum could throw points off the graph, so both ends of each segment are held to
        // y 0 to 300.
        for (const GraphOp &op : series(r)) {
            QVERIFY(op.y1 >= 0 && op.y1 <= 300);
            QVERIFY(op.y2 >= 0 && op.y2 <= 300);
        }
    }
};

QTEST_APPLESS_MAIN(TestGraph)
#include "test_graph.moc"
