// SPDX-License-Identifier: GPL-3.0-or-later
// The change, undo and redo keys on a real X display, with the focus in
// the text boxes (whose X11 bindings know Ctrl+Z and Ctrl+E) and in the list.
#include "core/daylist.h"
#include "core/undo.h"
#include "tests/support/activate.h"
#include "tests/support/child.h"
#include "tests/support/listlines.h"
#include "tests/support/scripted.h"
#include "ui/main/frmMain.h"
#include "ui/plan/frmPlan.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QtTest/QtTest>

using namespace pinora;

namespace {

QAbstractItemView *list(QWidget *w)
{
    return testsupport::Child<QAbstractItemView>(w, "lstPrint");
}

void key(QWidget *field, Qt::Key k, Qt::KeyboardModifiers mods = Qt::ControlModifier)
{
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(field, k, mods);
}

// The focus in an amount box, which then selects its whole text.
void focusAmount(QLineEdit *money)
{
    if (money->hasFocus())
        money->selectAll();
    money->setFocus();
    QTRY_VERIFY(money->hasFocus());
    QTRY_COMPARE(money->selectedText(), money->text());
}

const Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

} // namespace

class TestXcbUndo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "run on_xvfb.sh"); }

    void mainWindowChangeUndoRedoFromTheAmountBoxAndTheList()
    {
        TestBook b(25);
        b.L.view = nullptr;
        frmMain w(b.L);
        b.L.view = &w;
        w.Start(QString(), QDate(2024, 2, 10));
        b.L.EntryTable = {spend(10, -100, QStringLiteral("A")), spend(10, -200, QStringLiteral("B"))};
        DayListPrint(b.L, 10);
        const int asked = b.prompt.shown.size(); // the start-up's own messages
        QVERIFY(testsupport::Activate(&w));
        auto *money = w.findChild<QLineEdit *>(QStringLiteral("txtMoney"));
        auto *remark = w.findChild<QLineEdit *>(QStringLiteral("cmbRemarksEdit"));
        QAbstractItemView *lst = list(&w);

        // The fix of an amount in three actions: a double click on the entry
        // (参照, which leaves the amount selected in its box), the new
        // amount, Ctrl+E.
        const QPoint at = testsupport::RowRect(lst, 0).center();
        QTest::mouseClick(lst->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(lst->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(money->text(), QStringLiteral("-100"));
        QTRY_VERIFY(money->hasFocus());
        QTRY_COMPARE(money->selectedText(), QStringLiteral("-100"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("250"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(b.L.EntryTable.at(0), spend(10, -250, QStringLiteral("A")));
        QCOMPARE(testsupport::SelectedRow(lst), 0);
        QCOMPARE(money->text(), QStringLiteral("0"));
        QVERIFY(b.L.Modified);

        // Ctrl+Z in the amount box with nothing typed takes the change back,
        // Ctrl+Shift+Z does it again; the entry stays selected.
        key(money, Qt::Key_Z);
        QCOMPARE(b.L.EntryTable.at(0).Money, -100);
        QCOMPARE(testsupport::SelectedRow(lst), 0);
        key(money, Qt::Key_Z, CtrlShift);
        QCOMPARE(b.L.EntryTable.at(0).Money, -250);

        // Typed text is undone first, then the book.
        focusAmount(money);
        QTest::keyClicks(money, QStringLiteral("7"));
        QCOMPARE(money->text(), QStringLiteral("7"));
        key(money, Qt::Key_Z);
        QCOMPARE(money->text(), QStringLiteral("0"));
        QCOMPARE(b.L.EntryTable.at(0).Money, -250);
        key(money, Qt::Key_Z, CtrlShift); // the typing again
        QCOMPARE(money->text(), QStringLiteral("7"));
        QCOMPARE(b.L.EntryTable.at(0).Money, -250);
        key(money, Qt::Key_Z);
        key(money, Qt::Key_Z);
        QCOMPARE(b.L.EntryTable.at(0).Money, -100);
        QVERIFY(!b.L.Modified);
        remark->setFocus();
        QTest::keyClicks(remark, QStringLiteral("x"));
        key(remark, Qt::Key_Z);
        QCOMPARE(remark->text(), QString());
        QCOMPARE(b.L.EntryTable.at(0).Money, -100);

        // From the list: a wrong Del is undone with Ctrl+Z; Ctrl+Shift+Z and
        // Ctrl+Y delete again.
        testsupport::SetCurrentRow(lst, 1);
        b.prompt.answers = {Answer::Yes};
        key(lst, Qt::Key_Delete, Qt::NoModifier);
        QCOMPARE(b.L.EntryTable.size(), 1);
        key(lst, Qt::Key_Z);
        QCOMPARE(b.L.EntryTable.size(), 2);
        QCOMPARE(testsupport::SelectedRow(lst), 1);
        QCOMPARE(b.L.EntryTable.at(1).Remarks, QStringLiteral("B"));
        key(lst, Qt::Key_Z, CtrlShift);
        QCOMPARE(b.L.EntryTable.size(), 1);
        key(lst, Qt::Key_Z);
        QCOMPARE(b.L.EntryTable.size(), 2);
        key(lst, Qt::Key_Y);
        QCOMPARE(b.L.EntryTable.size(), 1);
        key(lst, Qt::Key_Z);

        // Ctrl+E from the list, Ctrl+Y from the amount box and the remark box.
        testsupport::SetCurrentRow(lst, 1);
        w.findChild<QAction *>(QStringLiteral("mnuEditEdit"))->trigger();
        remark->setText(QStringLiteral("C"));
        key(lst, Qt::Key_E);
        QCOMPARE(b.L.EntryTable.at(1), spend(10, -200, QStringLiteral("C")));
        QCOMPARE(testsupport::SelectedRow(lst), 1);
        key(lst, Qt::Key_Z);
        QCOMPARE(b.L.EntryTable.at(1).Remarks, QStringLiteral("B"));
        for (QLineEdit *field : {money, remark}) {
            key(field, Qt::Key_Y);
            QVERIFY2(b.L.EntryTable.at(1).Remarks == QLatin1String("C"), qPrintable(field->objectName()));
            key(field, Qt::Key_Z);
            QVERIFY2(b.L.EntryTable.at(1).Remarks == QLatin1String("B"), qPrintable(field->objectName()));
        }
        QCOMPARE(b.prompt.shown.size(), asked + 1); // the one delete question
    }

    void planWindowChangeUndoRedoFromTheAmountBoxAndTheList()
    {
        TestBook b(25);
        b.L.CurrentDate = QDate(2024, 2, 10);
        b.L.EntryTable = {row(0, KindExpense(), QStringLiteral("食費"), -100, QStringLiteral("A")),
                          row(0, KindExpense(), QStringLiteral("食費"), -200, QStringLiteral("B"))};
        frmPlan w(b.L);
        QVERIFY(testsupport::Activate(&w));
        auto *money = w.findChild<QLineEdit *>(QStringLiteral("txtMoney"));
        QAbstractItemView *lst = list(&w);

        const QPoint at = testsupport::RowRect(lst, 1).center();
        QTest::mouseClick(lst->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(lst->viewport(), Qt::LeftButton, {}, at);
        QTRY_COMPARE(money->selectedText(), QStringLiteral("-200"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("300"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(b.L.EntryTable.at(1).Money, -300);
        QCOMPARE(testsupport::SelectedRow(lst), 1);
        key(money, Qt::Key_Z);
        QCOMPARE(b.L.EntryTable.at(1).Money, -200);
        QCOMPARE(testsupport::SelectedRow(lst), 1);
        key(lst, Qt::Key_Z, CtrlShift);
        QCOMPARE(b.L.EntryTable.at(1).Money, -300);
        QCOMPARE(testsupport::ListLines(lst).at(1).contains(QStringLiteral("-300")), true);

        // A move from the list, taken back from the list.
        testsupport::SetCurrentRow(lst, 1);
        key(lst, Qt::Key_U);
        QCOMPARE(b.L.EntryTable.at(0).Remarks, QStringLiteral("B"));
        key(lst, Qt::Key_Z);
        QCOMPARE(b.L.EntryTable.at(0).Remarks, QStringLiteral("A"));
        QCOMPARE(testsupport::SelectedRow(lst), 1);
        key(money, Qt::Key_Y);
        QCOMPARE(b.L.EntryTable.at(0).Remarks, QStringLiteral("B"));
        QCOMPARE(testsupport::SelectedRow(lst), 0);
    }
};

QTEST_MAIN(TestXcbUndo)
#include "test_xcb_undo.moc"
