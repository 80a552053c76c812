// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's change, change of day and undo, and undo across the
// main and plan windows: which day or list shows the change, and what is
// selected there.
#include "core/files/monthformat.h"
#include "core/undo.h"
#include "tests/support/child.h"
#include "tests/support/listlines.h"
#include "tests/support/scripted.h"
#include "ui/main/frmDay.h"
#include "ui/main/frmMain.h"
#include "ui/plan/frmPlan.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QtTest>

using namespace pinora;

namespace {

struct Main {
    TestBook b{25};
    frmMain *w = nullptr;

    Main()
    {
        b.L.ExpenseClasses = {{QStringLiteral("食費"), {}}, {QStringLiteral("交通費"), {}}};
        b.writeFile("Pinora.ini", sjis("[Opt]\r\nRRead=False\r\nmStart=25\r\n[iClas]\r\nNum=2\r\n1=食費\r\n2=交通費\r\n"
                                       "[eClas]\r\nNum=1\r\n1=給与\r\n"));
        // The month opened: two entries on the 10th, one on the 12th, a plan row.
        b.writeFile("data/202401.dat", MonthFileBytes({row(0, KindExpense(), "食費", -30000, "P"), spend(10, -100, "A"),
                                                       spend(10, -200, "B"), spend(12, -300, "C")}));
        b.L.view = nullptr;
        w = new frmMain(b.L);
        b.L.view = w;
        w->Start(QString(), QDate(2024, 2, 10));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    ~Main()
    {
        b.L.view = nullptr;
        delete w;
    }
    template <class T> T *get(const char *name) { return testsupport::Child<T>(w, name); }
    QListView *list() { return get<QListView>("lstPrint"); }
    QStringList lines() { return testsupport::ListLines(list()); }
    int selected() { return testsupport::CurrentRow(list()); }
    void select(int r) { testsupport::SetCurrentRow(list(), r); }
    void run(const char *action) { get<QAction>(action)->trigger(); }
    QString day() { return get<QComboBox>("cmbDay")->currentText(); }
};

// Answers the day picker once it is shown: checks what it offers, then
// chooses label (empty: cancels).
void answerDayPicker(const QStringList &labels, const QString &current, const QString &label, bool *seen)
{
    QTimer::singleShot(0, [=] {
        auto *dlg = qobject_cast<frmDay *>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        *seen = true;
        QCOMPARE(dlg->windowTitle(), QStringLiteral("日付の変更"));
        auto *box = testsupport::Child<QComboBox>(dlg, "cmbDay");
        QCOMPARE(testsupport::ListLines(box), labels);
        QCOMPARE(box->currentText(), current);
        QCOMPARE(dlg->minimumSize(), dlg->maximumSize());
        if (label.isEmpty()) {
            testsupport::Child<QPushButton>(dlg, "comCancel")->click();
            return;
        }
        box->setCurrentIndex(box->findText(label));
        testsupport::Child<QPushButton>(dlg, "comOK")->click();
    });
}

} // namespace

class TestFrmMainUndo : public QObject {
    Q_OBJECT
private slots:
    void changeInPlace();
    void dayChangeThroughThePicker();
    void planChangesShownInThePlanWindow();
    void dayListFollowsTheRows();
    void dayChangesUndoneFromThePlanWindow();
    void itemsGreyWithNothingToUndo();
};

void TestFrmMainUndo::changeInPlace()
{
    Main m;
    m.run("mnuEditChange"); // nothing selected: nothing happens
    QVERIFY(!m.b.L.Modified);
    m.select(1);
    m.run("mnuEditEdit");
    auto *money = m.get<QLineEdit>("txtMoney");
    QCOMPARE(money->text(), QStringLiteral("-200"));
    money->setText(QStringLiteral("250"));
    m.get<QLineEdit>("cmbRemarksEdit")->setText(QStringLiteral("夕食"));
    m.run("mnuEditChange");
    QCOMPARE(m.b.L.EntryTable.at(2), spend(10, -250, "夕食"));
    QCOMPARE(m.lines().size(), 2);
    QVERIFY(m.lines().at(1).contains(QStringLiteral("-250")));
    QCOMPARE(m.selected(), 1);
    QCOMPARE(money->text(), QStringLiteral("0")); // the input row reset as after an add
    QVERIFY(m.get<QLineEdit>("txtDVotes")->text().contains(QStringLiteral("-350")));
    QVERIFY(m.b.L.Modified);
    m.run("mnuEditUndo");
    QCOMPARE(m.b.L.EntryTable.at(2), spend(10, -200, "B"));
    QCOMPARE(m.selected(), 1);
    QVERIFY(!m.b.L.Modified);
}

void TestFrmMainUndo::dayChangeThroughThePicker()
{
    Main m;
    const QStringList labels = testsupport::ListLines(m.get<QComboBox>("cmbDay"));
    QCOMPARE(labels.first(), QStringLiteral("25"));
    m.select(0);
    bool seen = false;
    answerDayPicker(labels, "10", QString(), &seen); // ｷｬﾝｾﾙ
    m.run("mnuEditDate");
    QVERIFY(seen);
    QVERIFY(!m.b.L.Modified);

    seen = false;
    answerDayPicker(labels, "10", "12", &seen);
    m.run("mnuEditDate");
    QVERIFY(seen);
    // The 12th shows, the entry last of its entries and selected.
    QCOMPARE(m.day(), QStringLiteral("12"));
    QCOMPARE(m.b.L.CurrentDate, QDate(2024, 2, 12));
    QCOMPARE(m.lines().size(), 2);
    QVERIFY(m.lines().at(1).endsWith(QStringLiteral("| A")));
    QCOMPARE(m.selected(), 1);
    QCOMPARE(m.b.L.EntryTable.last(), spend(12, -100, "A"));

    // Undo: the 10th again with the entry in its old place, selected.
    m.run("mnuEditUndo");
    QCOMPARE(m.day(), QStringLiteral("10"));
    QCOMPARE(m.selected(), 0);
    QVERIFY(m.lines().at(0).endsWith(QStringLiteral("| A")));
    m.run("mnuEditRedo");
    QCOMPARE(m.day(), QStringLiteral("12"));
    QCOMPARE(m.selected(), 1);
}

void TestFrmMainUndo::planChangesShownInThePlanWindow()
{
    Main m;
    m.run("mnuViewPlan");
    auto *plan = m.w->findChild<frmPlan *>();
    QVERIFY(plan);
    auto *planList = testsupport::Child<QListView>(plan, "lstPrint");
    testsupport::SetCurrentRow(planList, 0);
    m.b.prompt.answers = {Answer::Yes};
    plan->mnuEditDel_Click();
    QVERIFY(m.b.L.EntryTable.size() == 3 && m.b.L.EntryTable.at(0).Day == 10);
    // The main window's rows moved up a place: its commands still find them.
    m.select(1);
    m.run("mnuEditUp");
    QCOMPARE(m.b.L.EntryTable.at(0).Remarks, QStringLiteral("B"));
    m.run("mnuEditUndo");
    QCOMPARE(m.b.L.EntryTable.at(0).Remarks, QStringLiteral("A"));
    plan->close();
    QTRY_VERIFY(!m.w->findChild<frmPlan *>());

    // Undone from the main window: the plan window opens with the row selected.
    m.select(1);
    m.run("mnuEditUndo");
    plan = m.w->findChild<frmPlan *>();
    QVERIFY(plan && plan->isVisible());
    planList = testsupport::Child<QListView>(plan, "lstPrint");
    QCOMPARE(testsupport::ListCount(planList), 1);
    QCOMPARE(testsupport::CurrentRow(planList), 0);
    QCOMPARE(m.b.L.EntryTable.at(0).Remarks, QStringLiteral("P"));
    // The day list was built again: its rows moved one place in the table.
    m.select(1);
    m.run("mnuEditUp");
    QCOMPARE(m.b.L.EntryTable.at(1).Remarks, QStringLiteral("B"));
}

// The day list follows every change of the rows: a move moves its line
// in place, still selected; a plan row added in the plan window leaves the
// day's lines and selection as they are; rows set in another window are
// shown as they are now.
void TestFrmMainUndo::dayListFollowsTheRows()
{
    Main m;
    const QStringList before = m.lines();
    m.select(1);
    m.run("mnuEditUp");
    QCOMPARE(m.lines(), (QStringList{before.at(1), before.at(0)}));
    QCOMPARE(m.selected(), 0);
    m.run("mnuEditDown");
    QCOMPARE(m.lines(), before);
    QCOMPARE(m.selected(), 1);

    m.run("mnuViewPlan");
    auto *plan = m.w->findChild<frmPlan *>();
    QVERIFY(plan);
    testsupport::Child<QLineEdit>(plan, "txtMoney")->setText(QStringLiteral("500"));
    plan->comAdd_Click();
    QCOMPARE(m.b.L.EntryTable.size(), 5);
    QCOMPARE(m.lines(), before);
    QCOMPARE(m.selected(), 1);

    // A plan row deleted ahead of the day's rows: the day's map follows.
    auto *planList = testsupport::Child<QListView>(plan, "lstPrint");
    testsupport::SetCurrentRow(planList, 0);
    m.b.prompt.answers = {Answer::Yes};
    plan->mnuEditDel_Click();
    QCOMPARE(m.b.L.DayListMap, (QVector<int>{0, 1}));
    QCOMPARE(m.lines(), before);
    m.select(0);
    m.b.prompt.answers = {Answer::Yes};
    m.run("mnuEditDel");
    QCOMPARE(m.lines(), QStringList{before.at(1)});
    QCOMPARE(m.b.L.EntryTable.at(0).Remarks, QStringLiteral("B"));

    // Undone in the main window: the open plan window shows the plan row
    // back; the main window's own adds are not shown there.
    m.run("mnuEditUndo");
    m.run("mnuEditUndo");
    QCOMPARE(testsupport::ListCount(planList), 2);
    QCOMPARE(m.lines(), before);
    auto *projected = testsupport::Child<QLineEdit>(plan, "txtPlanV");
    const QString shownThere = projected->text();
    m.get<QLineEdit>("txtMoney")->setText(QStringLiteral("700"));
    m.get<QPushButton>("comAdd")->click();
    QCOMPARE(m.lines().size(), 3);
    QCOMPARE(projected->text(), shownThere);
    plan->mnuReLoad_Click();
    QVERIFY(projected->text() != shownThere);
}

void TestFrmMainUndo::dayChangesUndoneFromThePlanWindow()
{
    Main m;
    m.select(0);
    m.b.prompt.answers = {Answer::Yes};
    m.run("mnuEditDel");
    m.get<QComboBox>("cmbDay")->setCurrentIndex(m.get<QComboBox>("cmbDay")->findText("12"));
    m.run("mnuViewPlan");
    auto *plan = m.w->findChild<frmPlan *>();
    plan->mnuEditUndo_Click();
    // The main window shows the 10th with the entry back and selected.
    QCOMPARE(m.day(), QStringLiteral("10"));
    QCOMPARE(m.lines().size(), 2);
    QCOMPARE(m.selected(), 0);
    plan->mnuEditRedo_Click();
    QCOMPARE(m.lines().size(), 1);
    QCOMPARE(m.selected(), -1);
}

void TestFrmMainUndo::itemsGreyWithNothingToUndo()
{
    Main m;
    auto *menu = m.get<QMenu>("mnuEdit");
    auto *undo = m.get<QAction>("mnuEditUndo");
    auto *redo = m.get<QAction>("mnuEditRedo");
    emit menu->aboutToShow();
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());
    emit menu->aboutToHide();
    QVERIFY(undo->isEnabled() && redo->isEnabled()); // the keys stay
    m.run("mnuEditUndo");                            // nothing to undo: nothing happens
    QVERIFY(!m.b.L.Modified);
    m.select(0);
    m.run("mnuEditDown");
    emit menu->aboutToShow();
    QVERIFY(undo->isEnabled() && !redo->isEnabled());
    emit menu->aboutToHide();
}

QTEST_MAIN(TestFrmMainUndo)
#include "test_frmmain_undo.moc"
