// Menu shortcuts against the text fields' own X11 key bindings, and the
// keypad keeping its keys, on a real X display.
#include "core/daylist.h"
#include "core/entryinput.h"
#include "tests/support/child.h"
#include "tests/support/listlines.h"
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

using namespace pinora;

namespace {

// The main window, the plan window and the class editor all name their list lstPrint, so one
// helper serves the three.
QAbstractItemView *list(QWidget *w)
{
    return testsupport::Child<QAbstractItemView>(w, "lstPrint");
}

// The lists are used with one row selected at most, so the first index is the selection; -1 means
// none.
int selectedRow(QAbstractItemView *v)
{
    const QModelIndexList rows = v->selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Every test needs its window active before it sends keys, since a field in an inactive window
// does not get the focus that ctrl() waits for. False means it did not happen in time.
bool activate(QWidget *w)
{
    w->show();
    w->raise();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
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

    void mainWindowShortcutsFromEveryField()
    {
        TestBook b(25);
        // TestBook wires the ledger to its recording view, but here the window is the view. The
        // ledger has none while the window is being built and gets it before Start. The book is
        // declared first, so the ledger outlives the window.
        b.L.view = nullptr;
        frmMain w(b.L);
        b.L.view = &w;
        w.Start(QString(), QDate(2024, 2, 10));
        // Put in after Start, so that nothing done at start-up can replace them. DayListPrint then
        // brings the list up to date, with A in row 0 and B in row 1.
        b.L.EntryTable = {row(10, KindExpense(), QStringLiteral("食費"), -100, QStringLiteral("A")),
                          row(10, KindExpense(), QStringLiteral("食費"), -200, QStringLiteral("B"))};
        DayListPrint(b.L, 10);
        // Later checks compare with this count rather than with 0, so they see only messages
        // caused by the keys.
        const int asked = b.prompt.shown.size(); // the start-up's own questions
        QVERIFY(activate(&w));
        auto *money = w.findChild<QLineEdit *>(QStringLiteral("txtMoney"));
        auto *remark = w.findChild<QLineEdit *>(QStringLiteral("cmbRemarksEdit"));
        auto *day = w.findChild<QLineEdit *>(QStringLiteral("txtDVotes"));
        auto *month = w.findChild<QLineEdit *>(QStringLiteral("txtMVotes"));
        money->setText(QStringLiteral("56"));
        remark->setText(QStringLiteral("昼食"));
        const QString dayLine = day->text();

        // Ctrl+U moves B to the top, Ctrl+D back down, wherever the focus is;
        // what was typed stays.
        for (QLineEdit *field : {money, remark, day, month}) {
            const QByteArray what = field->objectName().toLatin1();
            // Each round starts with B selected in row 1. Ctrl+U brings it to row 0 and the
            // selection goes with it, so Ctrl+D acts on B again and restores A, B for the next
            // field.
            testsupport::SetCurrentRow(list(&w), 1);
            ctrl(field, Qt::Key_U);
            QVERIFY2(b.L.EntryTable.at(0).Remarks == QLatin1String("B"), what);
            QCOMPARE(selectedRow(list(&w)), 0);
            ctrl(field, Qt::Key_D);
            QVERIFY2(b.L.EntryTable.at(0).Remarks == QLatin1String("A"), what);
            QCOMPARE(selectedRow(list(&w)), 1);
        }
        // On X11 Qt's line edit has its own use for these keys: Ctrl+U deletes the line and Ctrl+D
        // the next character. Unchanged text shows that the menu got them and the field did not
        // act as well.
        QCOMPARE(money->text(), QStringLiteral("56"));
        QCOMPARE(remark->text(), QStringLiteral("昼食"));
        QCOMPARE(day->text(), dayLine);

        // Del is the text's: it deletes a character, not the entry.
        money->setFocus();
        // Setting the cursor also drops any selection. With "56" selected Del would remove both
        // digits; with the cursor at 0 it takes the 5 and leaves "6".
        money->setCursorPosition(0);
        QTest::keyClick(money, Qt::Key_Delete);
        QCOMPARE(money->text(), QStringLiteral("6"));
        QCOMPARE(b.prompt.shown.size(), asked);
        QCOMPARE(b.L.EntryTable.size(), 2);

        // Ctrl+A in a read-only totals line opens the month listing.
        ctrl(month, Qt::Key_A);
        // The listing window is a child that exists only once the shortcut has worked, so each try
        // looks it up anew and tests the pointer before asking whether it is visible.
        QTRY_VERIFY(w.findChild<frmPrint *>() && w.findChild<frmPrint *>()->isVisible());
        // Ctrl+A is select-all in a text field; an empty selection shows the field did not take
        // it.
        QCOMPARE(month->selectedText(), QString());
    }

    void keypadKeepsItsKeys()
    {
        TestBook b(25);
        b.L.view = nullptr;
        frmMain w(b.L);
        b.L.view = &w;
        w.Start(QString(), QDate(2024, 2, 10));
        b.L.EntryTable = {row(10, KindExpense(), QStringLiteral("食費"), -100, QStringLiteral("A")),
                          row(10, KindExpense(), QStringLiteral("食費"), -200, QStringLiteral("B"))};
        DayListPrint(b.L, 10);
        // Cleared after the set-up, so that a set flag at the end can only come from the keys sent
        // below.
        b.L.Modified = false;
        const int asked = b.prompt.shown.size();
        QVERIFY(activate(&w));
        // Gives stray keys something to act on: were a Del or Ctrl+U to reach the main window, B
        // would be asked about or moved, and the checks at the end would notice.
        testsupport::SetCurrentRow(list(&w), 1);
        w.findChild<QPushButton *>(QStringLiteral("comNums"))->click();
        auto *pad = w.findChild<frmNums *>();
        QVERIFY(pad);
        QVERIFY(activate(pad));
        // Keys go to the widget that has the focus inside the keypad, or to the keypad itself when
        // none has.
        QWidget *target = pad->focusWidget() ? pad->focusWidget() : pad;
        QTest::keyClicks(target, QStringLiteral("5.x-"));
        // Keys that could add an entry, delete one or close a window if they got through.
        for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Delete, Qt::Key_Escape})
            QTest::keyClick(target, k);
        // Ctrl with letters the main window could take as shortcuts, among them U, D and A, which
        // the test above shows to be its own.
        for (Qt::Key k : {Qt::Key_U, Qt::Key_D, Qt::Key_S, Qt::Key_P, Qt::Key_A, Qt::Key_O, Qt::Key_G})
            QTest::keyClick(target, k, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_Backspace);
        QTest::keyClicks(target, QStringLiteral("7"));
        QApplication::processEvents();
        auto *money = w.findChild<QLineEdit *>(QStringLiteral("txtMoney"));
        // The result of the whole sequence from the 5 to the 7, Backspace included, so a key added
        // or taken out above can change the expected text.
        QCOMPARE(money->text(), QStringLiteral("507"));
        QCOMPARE(b.prompt.shown.size(), asked);                      // no delete question, no save message
        QCOMPARE(b.L.EntryTable.size(), 2);                          // nothing added
        QCOMPARE(b.L.EntryTable.at(1).Remarks, QStringLiteral("B")); // nothing moved
        QVERIFY(!b.L.Modified);
        QVERIFY(pad->isVisible());
        // Catches any window a key may have opened: apart from the main window and the keypad no
        // top-level widget may be visible. The message names the class of the one that is.
        for (QWidget *tl : QApplication::topLevelWidgets())
            QVERIFY2(!tl->isVisible() || tl == &w || tl == pad, tl->metaObject()->className());
    }

    void planWindowShortcutsFromEveryField()
    {
        TestBook b(25);
        b.L.CurrentDate = QDate(2024, 2, 10);
        // Here the entries are of day 0 and are in the ledger before the window is built, so the
        // list has A and B from the start without a call to DayListPrint.
        b.L.EntryTable = {row(0, KindExpense(), QStringLiteral("食費"), -100, QStringLiteral("A")),
                          row(0, KindExpense(), QStringLiteral("食費"), -200, QStringLiteral("B"))};
        frmPlan w(b.L);
        QVERIFY(activate(&w));
        auto *money = w.findChild<QLineEdit *>(QStringLiteral("txtMoney"));
        auto *remark = w.findChild<QLineEdit *>(QStringLiteral("cmbRemarksEdit"));
        auto *rest = w.findChild<QLineEdit *>(QStringLiteral("txtRestDay"));
        auto *total = w.findChild<QLineEdit *>(QStringLiteral("txtPlan"));
        money->setText(QStringLiteral("56"));
        remark->setText(QStringLiteral("家賃"));
        const QString restText = rest->text();
        // The same round trip as in the main window: B goes up and comes back, leaving A, B for
        // the next field.
        for (QLineEdit *field : {money, remark, rest, total}) {
            const QByteArray what = field->objectName().toLatin1();
            testsupport::SetCurrentRow(list(&w), 1);
            ctrl(field, Qt::Key_U);
            QVERIFY2(b.L.EntryTable.at(0).Remarks == QLatin1String("B"), what);
            ctrl(field, Qt::Key_D);
            QVERIFY2(b.L.EntryTable.at(0).Remarks == QLatin1String("A"), what);
        }
        QCOMPARE(money->text(), QStringLiteral("56"));
        QCOMPARE(remark->text(), QStringLiteral("家賃"));
        QCOMPARE(rest->text(), restText);
    }

    void planWindowReachesBothItemsOfAltE()
    {
        TestBook b(25);
        b.L.CurrentDate = QDate(2024, 2, 10);
        frmPlan w(b.L);
        QVERIFY(activate(&w));
        auto *bar = w.findChild<QMenuBar *>();
        auto *close = w.findChild<QAction *>(QStringLiteral("mnuExit"));
        auto *edit = w.findChild<QMenu *>(QStringLiteral("mnuEdit"));
        auto *money = w.findChild<QLineEdit *>(QStringLiteral("txtMoney"));
        money->setFocus();
        // The focus must really be in the text box first, because the test later checks that it
        // returns there.
        QTRY_VERIFY(money->hasFocus());

        // Alt+E moves between 閉じる and 編集; neither acts by itself.
        QTest::keyClick(money, Qt::Key_E, Qt::AltModifier);
        QVERIFY(w.isVisible());
        QCOMPARE(bar->activeAction(), close);
        // While the menu bar is in use the keys belong to whatever holds the focus now, so they
        // are sent there and no longer to the text box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
        QCOMPARE(bar->activeAction(), edit->menuAction());
        // The menu is only highlighted. Two items share the letter E, so the key moves between
        // them instead of opening one.
        QVERIFY(!edit->isVisible());
        // Enter opens the menu; Esc closes it, a second Esc leaves the menu
        // bar and the text box has the keys again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(edit->isVisible());
        QTest::keyClick(edit, Qt::Key_Escape);
        QTRY_VERIFY(!edit->isVisible());
        // The second Esc is sent only while the focus is still away from the text box; once it is
        // back there is no menu bar left to leave.
        if (!money->hasFocus())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(money->hasFocus());
        QVERIFY(w.isVisible());

        // Alt+E, E: round to 閉じる; Enter closes the window.
        QTest::keyClick(money, Qt::Key_E, Qt::AltModifier);
        // Once the menu bar is active the letter alone is enough. Alt+E stands on 閉じる, the first E
        // goes to 編集, and the second wraps round to 閉じる.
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
        // Replaces the single class TestBook sets up, as moving one up or down takes at least two.
        b.L.ExpenseClasses = {{QStringLiteral("食費"), {}}, {QStringLiteral("交通費"), {}}};
        frmClas dlg(b.L);
        QVERIFY(activate(&dlg));
        auto *input = dlg.findChild<QLineEdit *>(QStringLiteral("txtInput"));
        input->setText(QStringLiteral("ab"));
        testsupport::SetCurrentRow(list(&dlg), 1);
        // The check is on the ledger's own list of classes, not on the lines shown. The selection
        // follows the moved class, so Ctrl+D needs no new selection to bring 交通費 back down.
        ctrl(input, Qt::Key_U);
        QCOMPARE(b.L.ExpenseClasses.at(0).Name, QStringLiteral("交通費"));
        ctrl(input, Qt::Key_D);
        QCOMPARE(b.L.ExpenseClasses.at(0).Name, QStringLiteral("食費"));
        // The typed text survives both keys, so neither was taken as an editing key by the text
        // box.
        QCOMPARE(input->text(), QStringLiteral("ab"));
    }
};

QTEST_MAIN(TestXcbKeys)
#include "test_xcb_keys.moc"
