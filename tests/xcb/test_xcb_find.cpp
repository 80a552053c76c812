// SPDX-License-Identifier: GPL-3.0-or-later
// The search with real keys on an X display: Ctrl+F from every field of the
// main window, a word, Enter, then a double click (and Enter) on a hit
// brings the main window to that day with the entry selected, after the
// save question of a changed month.  The search window's keys stay its own.
#include "core/files/monthformat.h"
#include "core/monthset.h"
#include "tests/support/activate.h"
#include "tests/support/child.h"
#include "tests/support/scripted.h"
#include "ui/main/frmMain.h"
#include "ui/reports/frmFind.h"
#include "ui/reports/frmYear.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QtTest/QtTest>

using namespace pinora;

namespace {

QString currentLine(QAbstractItemView *v)
{
    const QModelIndexList rows = v->selectionModel()->selectedIndexes();
    return rows.isEmpty() ? QString() : rows.first().data().toString();
}

} // namespace

class TestXcbFind : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "run on_xvfb.sh"); }

    void findFromEveryFieldAndOpenTheDay()
    {
        TestBook b(25);
        b.writeFile("Pinora.ini", sjis("[Opt]\r\nRRead=False\r\nmStart=25\r\n[iClas]\r\nNum=2\r\n1=食費\r\n2=医療費\r\n"
                                       "[eClas]\r\nNum=1\r\n1=給与\r\n"));
        // January 2024's month (25 January to 24 February): day 10 is 10 February.
        const Entry dentist = row(10, KindExpense(), QStringLiteral("医療費"), -3000, QStringLiteral("歯医者 dental"));
        b.writeFile(
            "data/202401.dat",
            MonthFileBytes({row(10, KindExpense(), QStringLiteral("食費"), -500, QStringLiteral("昼食")), dentist,
                            row(30, KindExpense(), QStringLiteral("医療費"), -800, QStringLiteral("ﾊｲｼｬ"))}));
        b.writeFile("data/202402.dat", MonthFileBytes({}));
        b.L.view = nullptr;
        frmMain w(b.L);
        b.L.view = &w;
        w.Start(QString(), QDate(2024, 3, 10)); // February 2024's month
        b.L.EntryTable.append(row(10, KindExpense(), QStringLiteral("食費"), -100, QStringLiteral("歯ブラシ")));
        b.L.Modified = true;
        QVERIFY(testsupport::Activate(&w));

        // Ctrl+F opens the search with the words box focused, from every
        // field of the main window, whatever the field's own keys are.
        QList<QWidget *> fields;
        for (QWidget *c : w.findChildren<QWidget *>())
            if (c->isVisible() && c->focusPolicy() != Qt::NoFocus && c->window() == &w && !c->isHidden())
                fields.append(c);
        QVERIFY(fields.size() >= 8);
        for (QWidget *field : std::as_const(fields)) {
            const QByteArray what = field->objectName().toLatin1() + " " + field->metaObject()->className();
            QVERIFY2(testsupport::Activate(&w), what);
            field->setFocus();
            QTRY_VERIFY2(field->hasFocus(), what);
            QTest::keyClick(field, Qt::Key_F, Qt::ControlModifier);
            auto *find = w.findChild<frmFind *>();
            QVERIFY2(find && find->isVisible(), what);
            QTRY_VERIFY2(find->isActiveWindow(), what);
            QTRY_VERIFY2(QApplication::focusWidget() && QApplication::focusWidget()->objectName() == "txtWords", what);
            const QPointer<frmFind> closing = find;
            find->close();
            QTRY_VERIFY(!closing);
        }
        QCOMPARE(b.L.EntryTable.size(), 1); // nothing else happened on the way

        // Ctrl+F, a word, Enter: the hits of every month, upper and lower
        // case alike.
        QVERIFY(testsupport::Activate(&w));
        QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, Qt::Key_F, Qt::ControlModifier);
        auto *find = w.findChild<frmFind *>();
        QVERIFY(find);
        QTRY_VERIFY(find->isActiveWindow());
        QWidget *words = QApplication::focusWidget();
        QVERIFY(words && words->objectName() == QLatin1String("txtWords"));
        QTest::keyClicks(words, QStringLiteral("DENTAL"));
        QTest::keyClick(words, Qt::Key_Return);
        QCOMPARE(find->Result().hits.size(), 1);
        QCOMPARE(find->Result().hits.first().date, QDate(2024, 2, 10));
        testsupport::Child<QAction>(find, "mnuClipCopy")->trigger();
        QTRY_VERIFY(QGuiApplication::clipboard()->mimeData()->hasHtml());
        QCOMPARE(QGuiApplication::clipboard()->text(), SearchTable(find->Result()).Text());

        // Keys typed here do not reach the main window: Ctrl+S saves
        // nothing, Ctrl+U is the field's own.
        const int asked = b.prompt.shown.size();
        QTest::keyClick(words, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(words, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(b.prompt.shown.size(), asked);
        QVERIFY(b.L.Modified);
        QVERIFY(!b.exists("data/202402.dat") || b.readFile("data/202402.dat") == MonthFileBytes({}));

        // A double click on the hit: the save question (No), then January's
        // month on day 10 with the entry selected.
        auto *hits = testsupport::Child<QListView>(find, "lstHits");
        QTRY_VERIFY(hits->visualRect(hits->model()->index(0, 0)).height() > 0);
        const QRect r = hits->visualRect(hits->model()->index(0, 0));
        b.prompt.answers = {Answer::No};
        // (the first click of the two, then the second, as the server sends them)
        QTest::mouseClick(hits->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QTest::mouseDClick(hits->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QTRY_COMPARE(OpenMonthKey(b.L), QStringLiteral("202401"));
        QVERIFY(b.prompt.texts().join(QLatin1Char('\n')).contains(QStringLiteral("保存しますか")));
        QCOMPARE(b.L.CurrentDate, QDate(2024, 2, 10));
        QCOMPARE(w.windowTitle(), QStringLiteral("ピノラ-2024年01月分-"));
        QCOMPARE(testsupport::Child<QComboBox>(&w, "cmbDay")->currentText(), QStringLiteral("10"));
        auto *day = testsupport::Child<QListView>(&w, "lstPrint");
        QCOMPARE(day->model()->rowCount(), 2);
        QVERIFY2(currentLine(day).contains(QStringLiteral("歯医者")), qPrintable(currentLine(day)));
        QTRY_VERIFY(w.isActiveWindow());

        // Enter on a hit does the same: the hit of day 30 (30 January).
        QVERIFY(testsupport::Activate(find));
        QTRY_COMPARE(QApplication::activeWindow(), find);
        auto *wordsBox = testsupport::Child<QLineEdit>(find, "txtWords");
        wordsBox->setFocus();
        QTRY_VERIFY(wordsBox->hasFocus());
        wordsBox->setText(QStringLiteral("ハイシャ"));
        QTest::keyClick(wordsBox, Qt::Key_Return);
        QCOMPARE(find->Result().hits.size(), 1);
        QCOMPARE(find->Result().hits.first().date, QDate(2024, 1, 30));
        hits->setFocus();
        QTRY_VERIFY(hits->hasFocus());
        QTest::keyClick(hits, Qt::Key_Return);
        QTRY_COMPARE(b.L.CurrentDate, QDate(2024, 1, 30));
        QCOMPARE(testsupport::Child<QComboBox>(&w, "cmbDay")->currentText(), QStringLiteral("30"));
        QVERIFY2(currentLine(day).contains(QStringLiteral("ﾊｲｼｬ")), qPrintable(currentLine(day)));
        b.L.view = nullptr;
    }

    void yearWindowKeys()
    {
        TestBook b(1);
        b.writeFile("Pinora.ini", sjis("[Opt]\r\nRRead=False\r\nmStart=1\r\n[iClas]\r\nNum=1\r\n1=食費\r\n"
                                       "[eClas]\r\nNum=1\r\n1=給与\r\n"));
        b.writeFile("data/202301.dat",
                    MonthFileBytes({row(3, KindExpense(), QStringLiteral("食費"), -1200, QString())}));
        b.L.view = nullptr;
        frmMain w(b.L);
        b.L.view = &w;
        w.Start(QString(), QDate(2024, 5, 10));
        QVERIFY(testsupport::Activate(&w));
        w.findChild<QAction *>(QStringLiteral("mnuViewYear"))->trigger();
        auto *year = w.findChild<frmYear *>();
        QVERIFY(year);
        QTRY_VERIFY(year->isActiveWindow());
        QCOMPARE(year->windowTitle(), QStringLiteral("年間集計 -2024年-"));
        // Wide enough for all sixteen columns, 平均 the last, on a 1280-pixel
        // screen.
        auto *grid = testsupport::Child<QAbstractItemView>(year, "grdYear");
        const QRect average = grid->visualRect(grid->model()->index(0, 15));
        QVERIFY2(average.right() < grid->viewport()->width(),
                 qPrintable(QStringLiteral("%1 of %2").arg(average.right()).arg(grid->viewport()->width())));
        // Alt+B: the year before; its January holds the expense.
        QTest::keyClick(year, Qt::Key_B, Qt::AltModifier);
        QTRY_COMPARE(year->windowTitle(), QStringLiteral("年間集計 -2023年-"));
        QCOMPARE(year->Summary().expense.months[0], -1200);
        // The copy: the table's text and, beside it, the HTML table of plain
        // numbers.
        QTest::keyClick(year, Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(QGuiApplication::clipboard()->mimeData()->hasHtml());
        const ClipTable copied = YearSummaryTable(year->Summary());
        QCOMPARE(QGuiApplication::clipboard()->text(), copied.Text());
        QVERIFY(QGuiApplication::clipboard()->mimeData()->html().contains(QStringLiteral("sdval=\"-1200\"")));
        QTest::keyClick(year, Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(year->Year(), 2024);
        // PageUp and PageDown too, with the focus in the table.
        auto *table = testsupport::Child<QWidget>(year, "grdYear");
        table->setFocus();
        QTest::keyClick(table, Qt::Key_PageUp);
        QCOMPARE(year->Year(), 2023);
        QTest::keyClick(table, Qt::Key_PageDown);
        QCOMPARE(year->Year(), 2024);
        // The table is one stop of Tab: the next Tab leaves it, the one
        // after that comes back round to it.
        QTest::keyClick(table, Qt::Key_Tab);
        QTRY_VERIFY(!table->hasFocus());
        QWidget *next = QApplication::focusWidget();
        QVERIFY(next && next->window() == year);
        QTest::keyClick(next, Qt::Key_Tab);
        QTRY_VERIFY(table->hasFocus());
        // The main window's shortcuts are not the year window's: Ctrl+S
        // asks nothing, Ctrl+F opens no search.
        b.L.Modified = true;
        const int asked = b.prompt.shown.size();
        QTest::keyClick(year, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(year, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(b.prompt.shown.size(), asked);
        QVERIFY(!w.findChild<frmFind *>() || !w.findChild<frmFind *>()->isVisible());
        b.L.Modified = false;
        b.L.view = nullptr;
    }
};

QTEST_MAIN(TestXcbFind)
#include "test_xcb_find.moc"
