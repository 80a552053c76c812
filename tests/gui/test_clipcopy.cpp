// SPDX-License-Identifier: GPL-3.0-or-later
// Every list copy: the text as before, and the same lines as an HTML table.
#include "core/daylist.h"
#include "core/htmltable.h"
#include "core/listing.h"
#include "core/plan.h"
#include "core/summary.h"
#include "tests/support/child.h"
#include "tests/support/listlines.h"
#include "tests/support/mainwindow.h"
#include "tests/support/scripted.h"
#include "tests/support/text.h"
#include "ui/main/frmMain.h"
#include "ui/plan/frmPlan.h"
#include "ui/reports/frmPrint.h"
#include "ui/reports/frmVotes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QtTest/QtTest>

using namespace pinora;

namespace {

// Triggers the copy action of four windows and compares what lands on the clipboard with texts and
// tables computed straight from the same ledger. copy() fills a Copied from the clipboard, and
// hasHtml is kept apart from html so that a missing table is told from an empty one. The ledger
// has to be filled before the windows and the expected values are made. The last steps change it
// behind the summary window, whose copy must lose its table until the window is reloaded.
struct Copied {
    QString text;
    bool hasHtml = false;
    QString html;
};

Copied copy(QWidget *w)
{
    // Replaces what an earlier copy left, so an action that copies nothing yields "before" without
    // HTML instead of the previous window's result.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    auto *a = testsupport::Child<QAction>(w, "mnuClipCopy");
    if (!a)
        return {};
    a->trigger();
    // The mime data belongs to the clipboard and the next copy replaces it, so its contents are
    // returned by value.
    const QMimeData *d = QGuiApplication::clipboard()->mimeData();
    return {d->text(), d->hasHtml(), d->html()};
}

} // namespace

class TestClipCopy : public QObject {
    Q_OBJECT
private slots:
    void everyListWindow()
    {
        TestBook b(25);
        // iClas lists 食費, the class of the expense rows below, and eClas 給与, that of the income
        // row; don't swap them by their names.
        b.writeFile("Pinora.ini", sjis("[Opt]\r\nRRead=False\r\nmStart=25\r\n[iClas]\r\nNum=1\r\n1=食費\r\n"
                                       "[eClas]\r\nNum=1\r\n1=給与\r\n"));
        testsupport::MainWindow main(b, QDate(2024, 2, 10));
        // A plan row (day 0), a row of the listed day and an income. The two remarks carry the
        // characters HTML must escape: < becomes &lt; and & becomes &amp;.
        b.L.EntryTable = {row(0, KindExpense(), QStringLiteral("食費"), -40000, QStringLiteral("a<b")),
                          row(10, KindExpense(), QStringLiteral("食費"), -1234, QStringLiteral("R&D \"x\" <y>")),
                          row(25, KindIncome(), QStringLiteral("給与"), 250000)};
        DayListPrint(b.L, 10);

        frmPlan plan(b.L);
        frmVotes votes(b.L);
        frmPrint listing(b.L);
        // Read from the window, so that the expected plan lines and table rest on the same day
        // count as the window's copy.
        const QString restDays = testsupport::Child<QLineEdit>(&plan, "txtRestDay")->text();
        QVector<int> map;
        const DayView day = DayListCompute(b.L, 10, &map);
        const PlanVotes pv = PlanVotesCompute(b.L, restDays);
        const struct {
            const char *name;
            QWidget *window;
            QString text;
            ClipTable table;
            QString cell; // one cell the table must hold
        } cases[] = {
            {"day list", main.get(), testsupport::CrLf(day.lines + QStringList{day.dayLine, day.monthLine}),
             DayListTable(b.L, 10), QStringLiteral(">R&amp;D &quot;x&quot; &lt;y&gt;</td>")},
            {"plan", &plan,
             testsupport::CrLf(PlanListCompute(b.L).lines + QStringList{pv.planLine, pv.projectedLine, pv.perDayLine}),
             PlanListTable(b.L, restDays), QStringLiteral(">a&lt;b</td>")},
            {"summary", &votes, testsupport::CrLf(VotesListCompute(b.L).lines), VotesListTable(b.L),
             QStringLiteral(">-1234</td>")},
            {"listing", &listing, testsupport::CrLf(MonthListCompute(b.L)), MonthListTable(b.L),
             QStringLiteral(">-1234</td>")},
        };
        // The case name goes with each check, since one slot covers all the windows.
        for (const auto &c : cases) {
            const Copied got = copy(c.window);
            QVERIFY2(got.text == c.text, c.name);
            QVERIFY2(got.hasHtml, c.name);
            QVERIFY2(got.html == c.table.Html(), c.name);
            QVERIFY2(got.html.contains(c.cell), c.name);
        }

        // The summary is not rebuilt when the ledger changes elsewhere: its
        // copy keeps the text it shows and leaves the table out.
        const QString shown = copy(&votes).text;
        b.L.EntryTable.append(row(11, KindExpense(), QStringLiteral("食費"), -1));
        const Copied stale = copy(&votes);
        QCOMPARE(stale.text, shown);
        QVERIFY(!stale.hasHtml);
        // Reloading brings the shown text and the ledger together again, and with that the table
        // returns.
        testsupport::Child<QAction>(&votes, "mnuReLoad")->trigger();
        QVERIFY(copy(&votes).hasHtml);
    }
};

// A full QApplication is needed here, for the widgets as well as for the clipboard.
QTEST_MAIN(TestClipCopy)
#include "test_clipcopy.moc"
