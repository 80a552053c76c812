// SPDX-License-Identifier: GPL-3.0-or-later
// The summary, listing and graph windows on a small month.
#include "core/entryline.h"
#include "core/graph.h"
#include "core/listing.h"
#include "core/summary.h"
#include "tests/support/child.h"
#include "tests/support/scripted.h"
#include "tests/support/text.h"
#include "ui/reports/frmGraph.h"
#include "ui/reports/frmPrint.h"
#include "ui/reports/frmVotes.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QListView>
#include <QListWidget>

#include "tests/support/listlines.h"
#include <QtTest/QtTest>

using namespace pinora;

namespace {

// Start day 25, working date 10 January 2024: the period named December 2023.
void fillMonth(TestBook &b)
{
    b.L.CurrentDate = QDate(2024, 1, 10);
    b.L.ExpenseClasses = {{QStringLiteral("食費"), {}}, {QStringLiteral("娯楽費"), {}}};
    b.L.IncomeClasses = {{QStringLiteral("給与"), {}}};
    // Day 0 marks a plan row. The listing leaves it out, which is why listingWindow expects four
    // lines from these five rows.
    b.L.EntryTable = {row(0, QStringLiteral("支出"), QStringLiteral("食費"), -40000),
                      row(25, QStringLiteral("支出"), QStringLiteral("食費"), -3000, QStringLiteral("夕食")),
                      row(25, QStringLiteral("収入"), QStringLiteral("給与"), 250000),
                      row(3, QStringLiteral("支出"), QStringLiteral("娯楽費"), -2500, QStringLiteral("映画")),
                      row(28, QStringLiteral("支出"), QStringLiteral("食費"), -1200)};
    // Cleared last, so that a later check of Modified speaks of what the window did and not of
    // this filling.
    b.L.Modified = false;
}

// The row texts as an assistive tool reads them through the accessible table.
QStringList accessibleRows(QAbstractItemView *list)
{
    QStringList out;
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(list);
    QAccessibleTableInterface *t = a ? a->tableInterface() : nullptr;
    // A marker text instead of an empty list, so that the comparison in the test prints the reason
    // when it fails.
    if (!t)
        return {QStringLiteral("<no accessible table>")};
    for (int r = 0; r < t->rowCount(); ++r) {
        QAccessibleInterface *cell = t->cellAt(r, 0);
        out.append(cell ? cell->text(QAccessible::Name) : QStringLiteral("<no cell>"));
    }
    return out;
}

// A failed QVERIFY2 returns from this helper only: the test is marked as failed, but its function
// runs on. The macro's bare return is also why the helper has to be void.
void trigger(QWidget *w, const char *name)
{
    auto *a = testsupport::Child<QAction>(w, name);
    QVERIFY2(a, name);
    a->trigger();
}

// Counts exact matches only; a pixel blended with its neighbour's colour is not counted. The tests
// therefore ask for a lower bound where a colour must appear and for exactly 0 where it must not.
int countColour(const QImage &img, const QColor &c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == c)
                ++n;
    return n;
}

} // namespace

// Every test fills its own ledger first and builds the window on it afterwards, because the
// windows take their contents when constructed. The summary and listing then change only through
// mnuReLoad, while the graph redraws when one of its combo boxes changes. Widgets and actions are
// reached by object name, and results are read back from list lines, canvas pixels or the
// clipboard.
class TestReports : public QObject {
    Q_OBJECT
private slots:
    void menusOfTheListWindows()
    {
        TestBook b(25);
        fillMonth(b);
        frmVotes v(b.L);
        frmPrint p(b.L);
        for (QWidget *w : {static_cast<QWidget *>(&v), static_cast<QWidget *>(&p)}) {
            QCOMPARE(testsupport::Child<QAction>(w, "mnuExit")->text(), QStringLiteral("閉じる(&E)"));
            QCOMPARE(testsupport::Child<QAction>(w, "mnuReLoad")->text(), QStringLiteral("再読み込み(&R)"));
            QCOMPARE(testsupport::Child<QAction>(w, "mnuClipCopy")->text(), QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ(&C)"));
            // Equal minimum and maximum sizes mean that the user cannot resize the window.
            QCOMPARE(w->minimumSize(), w->maximumSize());
        }
        frmGraph g(b.L);
        QCOMPARE(testsupport::Child<QAction>(&g, "mnuExit")->text(), QStringLiteral("閉じる(&E)"));
        QCOMPARE(testsupport::Child<QAction>(&g, "mnuClipCopy")->text(), QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ(&C)"));
        QVERIFY(!g.findChild<QAction *>(QStringLiteral("mnuReLoad")));
        QCOMPARE(testsupport::Child<QWidget>(&g, "picGraph")->size(), QSize(445, 333));
        QCOMPARE(g.minimumSize(), g.maximumSize());
    }

    void summaryWindow()
    {
        TestBook b(25);
        fillMonth(b);
        frmVotes w(b.L);
        QCOMPARE(w.windowTitle(), QStringLiteral("集計 -2023年12月分-"));
        auto *list = testsupport::Child<QListWidget>(&w, "lstPrint");
        QVERIFY(list);
        QCOMPARE(testsupport::ListLines(list), VotesListCompute(b.L).lines);
        // One income class, two expense classes and ten further lines make 13, the same number as
        // the line ends counted on the clipboard below.
        QCOMPARE(list->count(), 1 + 2 + 10);
        QCOMPARE(list->item(0)->text(), QStringLiteral("収入　 | 給与　　　　　 |      250,000 | "));

        // Not rebuilt until asked to.
        b.L.EntryTable.append(row(5, QStringLiteral("支出"), QStringLiteral("娯楽費"), -500));
        // 1 February lies before start day 25, so the period becomes the one named January 2024.
        // The title shows it only after the reload.
        b.L.CurrentDate = QDate(2024, 2, 1);
        // The line still holds the old sum of -2500. The appended -500 turns it into -3000 once
        // mnuReLoad has run.
        QCOMPARE(list->item(5)->text(),
                 EntryLine(QStringLiteral("支出"), QStringLiteral("娯楽費"), QStringLiteral("-2500"), QString()));
        trigger(&w, "mnuReLoad");
        QCOMPARE(list->item(5)->text(),
                 EntryLine(QStringLiteral("支出"), QStringLiteral("娯楽費"), QStringLiteral("-3000"), QString()));
        QCOMPARE(w.windowTitle(), QStringLiteral("集計 -2024年01月分-"));

        trigger(&w, "mnuClipCopy");
        const QString text = QGuiApplication::clipboard()->text();
        QCOMPARE(text, testsupport::CrLf(testsupport::ListLines(list)));
        // 13 line ends for 13 lines: the last line is terminated too.
        QCOMPARE(text.count(QStringLiteral("\r\n")), 13);
        QVERIFY(!b.L.Modified);
    }

    void listingWindow()
    {
        TestBook b(25);
        fillMonth(b);
        frmPrint w(b.L);
        QCOMPARE(w.windowTitle(), QStringLiteral("今月分収支一覧 -2023年12月分-"));
        auto *list = testsupport::Child<QListView>(&w, "lstPrint");
        QVERIFY(list);
        // Lines are ordered by day number, so day 3 comes before day 25 although the period starts
        // on the 25th. The two entries of day 25 stand in the order of the ledger, expense before
        // income.
        const QStringList expected = {
            QStringLiteral(" 3日支出　 | 娯楽費　　　　 |       -2,500 | 映画"),
            QStringLiteral("25日支出　 | 食費　　　　　 |       -3,000 | 夕食"),
            QStringLiteral("25日収入　 | 給与　　　　　 |      250,000 | "),
            QStringLiteral("28日支出　 | 食費　　　　　 |       -1,200 | "),
        };
        QCOMPARE(testsupport::ListLines(list), expected);
        QCOMPARE(accessibleRows(list), expected);
        // The model's indexes: the four lines of its one column, nothing past them.
        const QAbstractItemModel *model = list->model();
        QCOMPARE(model->index(3, 0).data().toString(), expected.at(3));
        for (const auto &[r, c] : {std::pair{-1, 0}, {4, 0}, {0, 1}, {0, -1}})
            QVERIFY2(!model->index(r, c).isValid(), qPrintable(QStringLiteral("%1,%2").arg(r).arg(c)));
        // The model is flat: an index asked for below a valid parent has to be invalid, or a view
        // could take a line for a branch.
        QVERIFY(!model->index(0, 0, model->index(0, 0)).isValid());

        // The lines are made when shown, yet the listing keeps what it showed
        // until it is reloaded, also when the ledger shrinks meanwhile.
        const QVector<Entry> kept = b.L.EntryTable;
        b.L.EntryTable.clear();
        w.show();
        // Once exposed, the view has asked for its lines while the ledger is empty, so they can
        // come only from what the listing itself keeps.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(testsupport::ListLines(list), expected);
        b.L.EntryTable = kept;

        b.L.EntryTable.append(row(1, QStringLiteral("支出"), QStringLiteral("食費"), -800));
        trigger(&w, "mnuReLoad");
        // The four dated rows and the new one; the plan row is still left out.
        QCOMPARE(testsupport::ListCount(list), 5);
        // Appended last, yet listed first, since day 1 is the lowest day.
        QVERIFY(testsupport::ListLines(list).at(0).startsWith(QStringLiteral(" 1日支出")));

        trigger(&w, "mnuClipCopy");
        QCOMPARE(QGuiApplication::clipboard()->text(), testsupport::CrLf(testsupport::ListLines(list)));

        // Only plan rows: an empty list and an empty text.
        b.L.EntryTable = {row(0, QStringLiteral("支出"), QStringLiteral("食費"), -1000)};
        trigger(&w, "mnuReLoad");
        QCOMPARE(testsupport::ListCount(list), 0);
        trigger(&w, "mnuClipCopy");
        // The copy before this one left lines on the clipboard, so an empty text shows that
        // copying an empty list replaces them.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    }

    void graphWindowSelections()
    {
        TestBook b(25);
        fillMonth(b);
        frmGraph w(b.L);
        QCOMPARE(w.windowTitle(), QStringLiteral("グラフ -2023年12月分-"));
        auto *iore = testsupport::Child<QComboBox>(&w, "cmbIorE");
        auto *clas = testsupport::Child<QComboBox>(&w, "cmbClas");
        auto *kind = testsupport::Child<QComboBox>(&w, "cmbGraph");
        QVERIFY(iore && clas && kind);
        QCOMPARE(iore->count(), 3);
        QCOMPARE(kind->itemText(3), QStringLiteral("収支グラフ（棒）"));
        QCOMPARE(clas->currentText(), QStringLiteral("全て"));
        QCOMPARE(kind->currentIndex(), 0);

        // Running total of everything: red line, no bars.
        QVERIFY(countColour(w.Canvas(), QColor(255, 0, 0)) > 100);
        QCOMPARE(countColour(w.Canvas(), QColor(0, 0, 255)), 0);

        kind->setCurrentIndex(3);
        QVERIFY(countColour(w.Canvas(), QColor(0, 0, 255)) > 20);
        QCOMPARE(countColour(w.Canvas(), QColor(255, 0, 0)), 0);

        // Choosing expenses refills the class box with the two expense classes and no entry for
        // all, and selects the first. Choosing income below leaves just the one income class.
        iore->setCurrentIndex(1);
        QCOMPARE(clas->count(), 2);
        QCOMPARE(clas->itemText(1), QStringLiteral("娯楽費"));
        QCOMPARE(clas->currentIndex(), 0);
        iore->setCurrentIndex(2);
        QCOMPARE(clas->count(), 1);
        QCOMPARE(clas->currentText(), QStringLiteral("給与"));

        // Clipboard: the drawing area as a picture.
        trigger(&w, "mnuClipCopy");
        const QImage img = QGuiApplication::clipboard()->image();
        // Two pixels of tolerance around the 445 by 333 of picGraph.
        QVERIFY(qAbs(img.width() - 445) <= 2 && qAbs(img.height() - 333) <= 2);
        // Fewer white pixels than pixels in all means the picture is not blank. The bars are still
        // chosen here, so blue must show as well.
        QVERIFY(countColour(img, QColor(255, 255, 255)) < img.width() * img.height());
        QVERIFY(countColour(img, QColor(0, 0, 255)) > 20);
        QVERIFY(!b.L.Modified);
    }

    void graphLineOfOneExpense()
    {
        // The worked example: 3000 yen spent on the first day, red at y 261.
        TestBook b(1);
        b.L.CurrentDate = QDate(2024, 1, 15);
        b.L.EntryTable = {row(1, QStringLiteral("支出"), QStringLiteral("食費"), -3000)};
        frmGraph w(b.L);
        const QImage &img = w.Canvas();
        const QColor red(255, 0, 0);
        // All four points lie between the frame's sides at x 70 and x 380. Nothing follows the
        // first day's expense, so the total stays level, and the line may fall on either of two
        // pixel rows.
        for (int x : {100, 200, 300, 370})
            QVERIFY2(img.pixelColor(x, 261) == red || img.pixelColor(x, 260) == red, qPrintable(QString::number(x)));
        // Well above the line, the inside of the frame has to stay free of red.
        QVERIFY(img.pixelColor(200, 150) != red);
        // Amount labels on the white of the canvas, the frame in black.
        QCOMPARE(img.pixelColor(1, 31), QColor(Qt::white));
        QCOMPARE(img.pixelColor(70, 150), QColor(Qt::black));
        QCOMPARE(img.pixelColor(380, 150), QColor(Qt::black));
    }

    void graphWithEmptyClassList()
    {
        TestBook b(31);
        b.L.CurrentDate = QDate(2024, 4, 10); // 31 March to 30 April
        b.L.IncomeClasses.clear();
        b.L.EntryTable = {row(1, QStringLiteral("支出"), QStringLiteral("食費"), -3000)};
        frmGraph w(b.L);
        auto *iore = testsupport::Child<QComboBox>(&w, "cmbIorE");
        auto *clas = testsupport::Child<QComboBox>(&w, "cmbClas");
        auto *kind = testsupport::Child<QComboBox>(&w, "cmbGraph");
        // Index 2 is income, whose class list was emptied above, so the class box has nothing to
        // offer and the graph has to do without a class.
        iore->setCurrentIndex(2);
        QCOMPARE(clas->count(), 0);
        // The frame is there, the series lies on the zero line.
        QCOMPARE(w.Canvas().pixelColor(70, 150), QColor(Qt::black));
        QVERIFY(countColour(w.Canvas(), QColor(255, 0, 0)) > 100);
        // In graphLineOfOneExpense, y 261 is where 3000 yen spent puts the line. Red there would
        // mean that the expense had slipped into the income series.
        for (int x = 75; x < 380; x += 10)
            QVERIFY(w.Canvas().pixelColor(x, 261) != QColor(255, 0, 0));
        kind->setCurrentIndex(2);
        // Drawn once more by a direct call and then copied, both without a class chosen; the test
        // asks only that a picture results.
        w.GraphPrintMain();
        trigger(&w, "mnuClipCopy");
        QVERIFY(!QGuiApplication::clipboard()->image().isNull());
    }
};

QTEST_MAIN(TestReports)
#include "test_reports.moc"
