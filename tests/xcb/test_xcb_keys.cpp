// SPDX-License-Identifier: GPL-3.0-or-later
// Menu shortcuts against the text fields' own X11 key bindings, and the
// keypad keeping its keys, on a real X display.
#include "core/daylist.h"
#include "core/entryinput.h"
#include "tests/support/activate.h"
#include "tests/support/child.h"
#include "tests/support/listlines.h"
#include "tests/support/mainwindow.h"
#include "tests/support/scripted.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmNums.h"
#include "ui/plan/frmPlan.h"
#include "ui/reports/frmPrint.h"
#include "ui/settings/frmClas.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest/QtTest>

#include <memory>

using namespace pinora;

namespace {

// The main window, the plan window and the class editor all name their list lstPrint, so one
// helper serves the three.
QAbstractItemView *list(QWidget *w)
{
    return testsupport::Child<QAbstractItemView>(w, "lstPrint");
}

// Two expense rows of one day, A then B.
QVector<Entry> rowsAB(int day)
{
    return {row(day, KindExpense(), QStringLiteral("食費"), -100, QStringLiteral("A")),
            row(day, KindExpense(), QStringLiteral("食費"), -200, QStringLiteral("B"))};
}

// The main window started on 10 February 2024 with rows A and B on the
// day list of the 10th.
std::unique_ptr<testsupport::MainWindow> startedWithRowsAB(TestBook &b)
{
    auto w = std::make_unique<testsupport::MainWindow>(b, QDate(2024, 2, 10));
    b.L.EntryTable = rowsAB(10);
    DayListPrint(b.L, 10);
    return w;
}

// Ctrl+key with the focus in field, the way the X server delivers it.
void ctrl(QWidget *field, Qt::Key key)
{
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    // The press is offered to the focused field first, which may claim it as its own editing key,
    // and only otherwise to the menu shortcuts. This contest is what the tests are about.
    QTest::keyClick(field, key, Qt::ControlModifier);
}

} // namespace

class TestXcbKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "run on_xvfb.sh"); }

    // Ctrl+U moves the selected row B to the top and Ctrl+D back down, with
    // the focus in any field of the main or the plan window; the moved row
    // stays selected, nothing is asked and what the fields hold stays.
    void shortcutsFromEveryField_data()
    {
        QTest::addColumn<bool>("plan");
        QTest::addColumn<QString>("field");
        for (const char *field : {"txtMoney", "cmbRemarksEdit", "txtDVotes", "txtMVotes"})
            QTest::addRow("main window, %s", field) << false << QString::fromLatin1(field);
        for (const char *field : {"txtMoney", "cmbRemarksEdit", "txtRestDay", "txtPlan"})
            QTest::addRow("plan window, %s", field) << true << QString::fromLatin1(field);
    }
    void shortcutsFromEveryField()
    {
        QFETCH(bool, plan);
        QFETCH(QString, field);
        TestBook b(25);
        std::unique_ptr<testsupport::MainWindow> main;
        std::unique_ptr<frmPlan> planWindow;
        QWidget *w = nullptr;
        if (plan) {
            b.L.CurrentDate = QDate(2024, 2, 10);
            b.L.EntryTable = rowsAB(0);
            planWindow = std::make_unique<frmPlan>(b.L);
            w = planWindow.get();
        } else {
            main = startedWithRowsAB(b);
            w = main->get();
        }
        const int asked = b.prompt.shown.size(); // the start-up's own questions
        QVERIFY(testsupport::Activate(w));
        testsupport::Child<QLineEdit>(w, "txtMoney")->setText(QStringLiteral("56"));
        testsupport::Child<QLineEdit>(w, "cmbRemarksEdit")->setText(QStringLiteral("昼食"));
        const QStringList names = plan ? QStringList{"txtMoney", "cmbRemarksEdit", "txtRestDay", "txtPlan"}
                                       : QStringList{"txtMoney", "cmbRemarksEdit", "txtDVotes", "txtMVotes"};
        const auto texts = [&] {
            QStringList out;
            for (const QString &name : names)
                out.append(testsupport::Child<QLineEdit>(w, qPrintable(name))->text());
            return out;
        };
        const QStringList before = texts();
        auto *in = testsupport::Child<QLineEdit>(w, qPrintable(field));

        testsupport::SetCurrentRow(list(w), 1);
        ctrl(in, Qt::Key_U);
        QCOMPARE(b.L.EntryTable.at(0).Remarks, QStringLiteral("B"));
        QCOMPARE(testsupport::SelectedRow(list(w)), 0);
        ctrl(in, Qt::Key_D);
        QCOMPARE(b.L.EntryTable.at(0).Remarks, QStringLiteral("A"));
        QCOMPARE(testsupport::SelectedRow(list(w)), 1);
        QCOMPARE(texts(), before);
        QCOMPARE(b.prompt.shown.size(), asked);
    }

    // The text fields keep the keys that are the text's.
    void mainWindowTextKeys()
    {
        TestBook b(25);
        const auto w = startedWithRowsAB(b);
        const int asked = b.prompt.shown.size();
        QVERIFY(testsupport::Activate(w->get()));
        auto *money = testsupport::Child<QLineEdit>(w->get(), "txtMoney");
        auto *month = testsupport::Child<QLineEdit>(w->get(), "txtMVotes");
        money->setText(QStringLiteral("56"));

        // Del is the text's: it deletes a character, not the entry.
        money->setFocus();
        money->setCursorPosition(0);
        QTest::keyClick(money, Qt::Key_Delete);
        QCOMPARE(money->text(), QStringLiteral("6"));
        QCOMPARE(b.prompt.shown.size(), asked);
        QCOMPARE(b.L.EntryTable.size(), 2);

        // Ctrl+A in a read-only totals line opens the month listing.
        ctrl(month, Qt::Key_A);
        QTRY_VERIFY((*w)->findChild<frmPrint *>() && (*w)->findChild<frmPrint *>()->isVisible());
        QCOMPARE(month->selectedText(), QString());
    }

    void keypadKeepsItsKeys()
    {
        TestBook b(25);
        const auto main = startedWithRowsAB(b);
        frmMain &w = **main;
        b.L.Modified = false;
        const int asked = b.prompt.shown.size();
        QVERIFY(testsupport::Activate(&w));
        testsupport::SetCurrentRow(list(&w), 1);
        testsupport::Child<QPushButton>(&w, "comNums")->click();
        auto *pad = w.findChild<frmNums *>();
        QVERIFY(pad);
        QVERIFY(testsupport::Activate(pad));
        QWidget *target = pad->focusWidget() ? pad->focusWidget() : pad;
        QTest::keyClicks(target, QStringLiteral("5.x-"));
        for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Delete, Qt::Key_Escape})
            QTest::keyClick(target, k);
        for (Qt::Key k : {Qt::Key_U, Qt::Key_D, Qt::Key_S, Qt::Key_P, Qt::Key_A, Qt::Key_O, Qt::Key_G})
            QTest::keyClick(target, k, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_Backspace);
        QTest::keyClicks(target, QStringLiteral("7"));
        QApplication::processEvents();
        auto *money = testsupport::Child<QLineEdit>(&w, "txtMoney");
        QCOMPARE(money->text(), QStringLiteral("507"));
        QCOMPARE(b.prompt.shown.size(), asked);                      // no delete question, no save message
        QCOMPARE(b.L.EntryTable.size(), 2);                          // nothing added
        QCOMPARE(b.L.EntryTable.at(1).Remarks, QStringLiteral("B")); // nothing moved
        QVERIFY(!b.L.Modified);
        QVERIFY(pad->isVisible());
        for (QWidget *tl : QApplication::topLevelWidgets())
            QVERIFY2(!tl->isVisible() || tl == &w || tl == pad, tl->metaObject()->className());
    }

    void planWindowReachesBothItemsOfAltE()
    {
        TestBook b(25);
        b.L.CurrentDate = QDate(2024, 2, 10);
        frmPlan w(b.L);
        QVERIFY(testsupport::Activate(&w));
        auto *bar = w.findChild<QMenuBar *>();
        auto *close = testsupport::Child<QAction>(&w, "mnuExit");
        auto *edit = testsupport::Child<QMenu>(&w, "mnuEdit");
        auto *money = testsupport::Child<QLineEdit>(&w, "txtMoney");
        money->setFocus();
        QTRY_VERIFY(money->hasFocus());

        // Alt+E moves between 閉じる and 編集; neither acts by itself.
        QTest::keyClick(money, Qt::Key_E, Qt::AltModifier);
        QVERIFY(w.isVisible());
        QCOMPARE(bar->activeAction(), close);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
        QCOMPARE(bar->activeAction(), edit->menuAction());
        QVERIFY(!edit->isVisible());
        // Enter opens the menu; Esc closes it, a second Esc leaves the menu
        // bar and the text box has the keys again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(edit->isVisible());
        QTest::keyClick(edit, Qt::Key_Escape);
        QTRY_VERIFY(!edit->isVisible());
        if (!money->hasFocus())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(money->hasFocus());
        QVERIFY(w.isVisible());

        // Alt+E, E: round to 閉じる; Enter closes the window.
        QTest::keyClick(money, Qt::Key_E, Qt::AltModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E);
        QCOMPARE(bar->activeAction(), edit->menuAction());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E);
        QCOMPARE(bar->activeAction(), close);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!w.isVisible());
    }

    void classEditorShortcutsFromTheTextBox()
    {
        TestBook b(25);
        b.L.ExpenseClasses = {{QStringLiteral("食費"), {}}, {QStringLiteral("交通費"), {}}};
        frmClas dlg(b.L);
        QVERIFY(testsupport::Activate(&dlg));
        auto *input = testsupport::Child<QLineEdit>(&dlg, "txtInput");
        input->setText(QStringLiteral("ab"));
        testsupport::SetCurrentRow(list(&dlg), 1);
        ctrl(input, Qt::Key_U);
        QCOMPARE(b.L.ExpenseClasses.at(0).Name, QStringLiteral("交通費"));
        ctrl(input, Qt::Key_D);
        QCOMPARE(b.L.ExpenseClasses.at(0).Name, QStringLiteral("食費"));
        QCOMPARE(input->text(), QStringLiteral("ab"));
    }
};

QTEST_MAIN(TestXcbKeys)
#include "test_xcb_keys.moc"
