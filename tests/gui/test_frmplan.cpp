// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/entryedit.h"
#include "core/entryline.h"
#include "core/plan.h"
#include "tests/support/child.h"
#include "tests/support/scripted.h"
#include "ui/plan/frmPlan.h"
#include "ui/remarkbox.h"
#include "ui/uicommon.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>

#include "tests/support/listlines.h"
#include <QMenu>
#include <QtTest/QtTest>

using namespace pinora;

namespace {
const QString kFood = QStringLiteral("食費");
const QString kFare = QStringLiteral("交通費");
const QString kPay = QStringLiteral("給与");

// The three total boxes use the column layout of a list line: the label stands in the kind column,
// while class and remark stay empty.
QString total(const QString &label, const QString &amount)
{
    return EntryLine(label, QString(), amount, QString());
}

// A book on 20 September 2002 with the month starting on the 1st: 11 days remain.
struct PlanBook : TestBook {
    // The lunch remark is entered before the dinner one so that load() can tell a sorted remark
    // list from one in the order given. Income has a single class, so clearing that list leaves
    // the kind with no class at all.
    PlanBook()
    {
        L.CurrentDate = QDate(2002, 9, 20);
        L.ExpenseClasses = {{kFood, {QStringLiteral("昼食"), QStringLiteral("夕食")}}, {kFare, {}}};
        L.IncomeClasses = {{kPay, {}}};
    }
};

// The window with handles on its controls.
struct Plan {
    // The window is held by value and owns every control the pointers below refer to. It works on
    // the book's ledger by reference, so a test declares its PlanBook first and its Plan second;
    // destruction then runs in the opposite order.
    frmPlan w;
    QComboBox *kind, *clas;
    QLineEdit *money, *restDay, *plan, *planV, *planDay;
    RemarkBox *remarks;
    QListView *list;
    QAction *del, *up, *down, *ref;
    QMenu *edit;

    explicit Plan(Ledger &L) : w(L)
    {
        kind = testsupport::Child<QComboBox>(&w, "cmbIorE");
        clas = testsupport::Child<QComboBox>(&w, "cmbClas");
        money = testsupport::Child<QLineEdit>(&w, "txtMoney");
        restDay = testsupport::Child<QLineEdit>(&w, "txtRestDay");
        plan = testsupport::Child<QLineEdit>(&w, "txtPlan");
        planV = testsupport::Child<QLineEdit>(&w, "txtPlanV");
        planDay = testsupport::Child<QLineEdit>(&w, "txtPlanDay");
        remarks = testsupport::Child<RemarkBox>(&w, "cmbRemarks");
        list = testsupport::Child<QListView>(&w, "lstPrint");
        del = testsupport::Child<QAction>(&w, "mnuEditDel");
        up = testsupport::Child<QAction>(&w, "mnuEditUp");
        down = testsupport::Child<QAction>(&w, "mnuEditDown");
        ref = testsupport::Child<QAction>(&w, "mnuEditEdit");
        edit = testsupport::Child<QMenu>(&w, "mnuEdit");
    }
    // Needed by tests that use focus, real key presses or the popup menu. The others call the
    // window's methods directly and leave it hidden.
    bool show()
    {
        w.show();
        QApplication::setActiveWindow(&w);
        return QTest::qWaitForWindowActive(&w);
    }
    // Kind index, class index, amount and remark, then "追加".
    void add(int k, int c, const QString &amount, const QString &remark = QString())
    {
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the signal is sent by hand. The kind has to come first: the class box is filled
        // from it, and the class index counts within that new list.
        kind->setCurrentIndex(k);
        emit kind->activated(k);
        clas->setCurrentIndex(c);
        emit clas->activated(c);
        money->setText(amount);
        // Setting the text from code passes by the check made on typed keys, so this is also the
        // way to bring a forbidden character as far as the add button.
        remarks->setText(remark);
        w.comAdd_Click();
    }
    void select(int row) { testsupport::SetCurrentRow(list, row); }
    QStringList lines() const { return testsupport::ListLines(list); }
    // A negative total is told by its text colour alone, so the palette is compared with the
    // colour the windows share.
    bool red(QLineEdit *e) const { return e->palette().color(QPalette::Text) == ui::NegativeRed(); }
};

// Types text key by key, also characters outside Latin-1.
void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        // A line edit inserts the text carried by the event, so a character beyond ASCII needs no
        // key code of its own. ASCII ones get their real key.
        const int key = c.unicode() < 128 ? int(QTest::asciiToKey(char(c.unicode()))) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        // sendEvent() delivers at once, so the box's text and any message can be checked as soon
        // as the loop ends.
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

} // namespace

class TestFrmPlan : public QObject {
    Q_OBJECT
private slots:
    void load();
    // Qt Test pairs this slot with the one of the same name without _data and runs that once for
    // each row added here.
    void addRows_data();
    void addRows();
    void addListsRemainderAndTotals();
    void addWithoutClassRefuses();
    void remarksThatCannotBeStored();
    void reference();
    void referenceOfVanishedClass();
    void moveUpDown();
    void moveAtEndsAndWithoutSelection();
    void deleteRow();
    void reloadAndRestDays();
    void clipboard();
    void delShortcutFollowsFocus();
    void digitBoxes();
    void rightButtonMenu();
    void staleListIsRebuilt_data();
    void staleListIsRebuilt();
};

void TestFrmPlan::load()
{
    PlanBook b;
    // The plan sets aside 50000 for food and 20000 is already spent on the 3rd, so the line shows
    // the 30000 still to come.
    b.L.EntryTable = {row(0, KindExpense(), kFood, -50000), {3, KindExpense(), kFood, -20000, QString()}};
    // Filled beforehand so that the emptying checked at the end can be seen.
    b.view.remarkBox = {QStringLiteral("残り物")};
    Plan p(b.L);
    QCOMPARE(p.w.windowTitle(), QStringLiteral("予定表 -2002年09月分-"));
    QCOMPARE(p.kind->currentText(), KindExpense());
    QCOMPARE(p.clas->count(), 2);
    QCOMPARE(p.clas->currentText(), kFood);
    QCOMPARE(p.remarks->list()->count(), 2);
    QCOMPARE(p.remarks->list()->item(0)->text(), QStringLiteral("夕食")); // sorted
    QCOMPARE(p.money->text(), QStringLiteral("0"));
    QCOMPARE(p.restDay->text(), QStringLiteral("11"));
    QCOMPARE(p.lines(), QStringList{EntryLine(KindExpense(), kFood, "-30000", QString())});
    // The map gives, for each line of the list, the row's index in EntryTable. Later tests put day
    // rows in between, where the two numbers differ.
    QCOMPARE(b.L.PlanListMap, QVector<int>{0});
    // This total adds up the lines shown, that is, what is left of the plans.
    QCOMPARE(p.plan->text(), total("予定金", "-30000"));
    // What is left of the plans plus every dated entry: -30000 and -20000 give -50000.
    QCOMPARE(p.planV->text(), total("予定計", "-50000"));
    QCOMPARE(p.planDay->text(), total("１日分", "-4546")); // -50000 / 11 rounded down
    QVERIFY(p.red(p.planV));
    QVERIFY(p.red(p.planDay));
    QVERIFY(b.view.remarkBox.isEmpty()); // the main window's remark box is emptied
    QVERIFY(!b.L.Modified);
}

void TestFrmPlan::addRows_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("added");
    QTest::addColumn<qint32>("money");
    // The sign stored follows the kind, whatever sign was typed: an expense is made negative and
    // an income positive.
    QTest::newRow("expense becomes negative") << 0 << "1500" << true << -1500;
    QTest::newRow("expense keeps its minus") << 0 << "-1500" << true << -1500;
    QTest::newRow("income positive") << 1 << "1500" << true << 1500;
    QTest::newRow("income drops a minus") << 1 << "-1500" << true << 1500;
    QTest::newRow("eight digits") << 0 << "99999999" << true << -99999999;
    // An amount that comes to nothing is passed over without a message, and the ledger is not
    // marked as modified.
    QTest::newRow("zero adds nothing") << 0 << "0" << false << 0;
    QTest::newRow("00 adds nothing") << 0 << "00" << false << 0;
    QTest::newRow("empty adds nothing") << 1 << "" << false << 0;
    QTest::newRow("a lone minus adds nothing") << 0 << "-" << false << 0;
}

void TestFrmPlan::addRows()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(bool, added);
    QFETCH(qint32, money);
    PlanBook b;
    b.L.EntryTable = {{3, KindExpense(), kFood, -100, QString()}};
    Plan p(b.L);
    p.add(kind, 0, typed, QStringLiteral("家賃"));
    QVERIFY(b.prompt.shown.isEmpty());
    QCOMPARE(b.L.Modified, added);
    if (!added) {
        QCOMPARE(b.L.EntryTable.size(), 1);
        QCOMPARE(testsupport::ListCount(p.list), 0);
        return;
    }
    const QString k = kind == 0 ? KindExpense() : KindIncome();
    const QString c = kind == 0 ? kFood : kPay;
    QCOMPARE(b.L.EntryTable.size(), 2);
    // The new row is appended at the end with day 0, which is what makes it a plan row.
    QCOMPARE(b.L.EntryTable.last(), row(0, k, c, money, QStringLiteral("家賃")));
    // Its remark joins the class's list.
    QVERIFY(b.L.ClassesFor(k).first().RemarkList.contains(QStringLiteral("家賃")));
    // The inputs are reset to the first kind and class.
    QCOMPARE(p.kind->currentIndex(), 0);
    // After an income was added the class box must hold the expense classes again, not merely
    // stand at index 0.
    QCOMPARE(p.clas->currentText(), kFood);
    QCOMPARE(p.money->text(), QStringLiteral("0"));
    QCOMPARE(p.remarks->text(), QString());
    QCOMPARE(testsupport::ListCount(p.list), 1);
    // Adding leaves no line selected, so a delete or move right after it has nothing to act on.
    QCOMPARE(p.w.SelectedLine(), -1);
    QCOMPARE(b.L.PlanListMap, QVector<int>{1});
}

void TestFrmPlan::addListsRemainderAndTotals()
{
    PlanBook b;
    // The day row has a remark and the plan row added below has none. Such a plan counts all
    // spending in its class: -50000 less -20000 leaves -30000.
    b.L.EntryTable
        = {{3, KindExpense(), kFood, -20000, QStringLiteral("昼食")}, {25, KindIncome(), kPay, 300000, QString()}};
    Plan p(b.L);
    QVERIFY(p.show());
    // Set by hand in place of the 11 days counted from the date. The adds must keep it, as the
    // daily amount below is 248500 / 10 = 24850.
    p.restDay->setText(QStringLiteral("10"));
    p.add(0, 0, QStringLiteral("50000")); // 食費, any remark
    p.add(0, 1, QStringLiteral("1500"));  // 交通費, nothing spent yet
    QCOMPARE(p.lines(), (QStringList{EntryLine(KindExpense(), kFood, "-30000", QString()),
                                     EntryLine(KindExpense(), kFare, "-1500", QString())}));
    // EntryLine() is handed bare digits; the separators and the padding on the left come from it.
    QVERIFY(p.lines().last().contains(QStringLiteral("      -1,500 | ")));
    QCOMPARE(b.L.PlanListMap, (QVector<int>{2, 3}));
    QCOMPARE(p.plan->text(), total("予定金", "-31500"));
    // The lines give -31500 and the dated rows 300000 - 20000 = 280000, together 248500.
    QCOMPARE(p.planV->text(), total("予定計", "248500"));
    QCOMPARE(p.planDay->text(), total("１日分", "24850"));
    QVERIFY(!p.red(p.planV));
    QVERIFY(!p.red(p.planDay));
    // The focus goes back to the first input, ready for the next row.
    QCOMPARE(QApplication::focusWidget(), p.kind);

    // Enter is the add button.
    p.money->setFocus();
    QTest::keyClicks(p.money, QStringLiteral("700"));
    QTest::keyClick(p.money, Qt::Key_Return);
    // Two dated rows, the two plans added above and this one make five.
    QCOMPARE(b.L.EntryTable.size(), 5);
    QCOMPARE(b.L.EntryTable.last().Money, -700);
}

void TestFrmPlan::addWithoutClassRefuses()
{
    PlanBook b;
    // Cleared before the window is built, so it never sees an income class.
    b.L.IncomeClasses.clear();
    Plan p(b.L);
    p.add(1, 0, QStringLiteral("1000"));
    // With no class to offer the box stays empty, and the add is refused with a message that names
    // the kind. This differs from a zero amount, which is passed over in silence.
    QCOMPARE(p.clas->count(), 0);
    QVERIFY(b.L.EntryTable.isEmpty());
    QVERIFY(!b.L.Modified);
    QCOMPARE(b.prompt.shown.size(), 1);
    QVERIFY(b.prompt.shown.first().text.startsWith(QStringLiteral("「収入」の分類がありません。")));
    QCOMPARE(b.prompt.shown.first().icon, Icon::Exclamation);
    // The expense side still works.
    p.add(0, 0, QStringLiteral("1000"));
    // The refusal must not leave the window stuck: switching the kind back fills the class box
    // again.
    QCOMPARE(b.L.EntryTable.size(), 1);
}

void TestFrmPlan::remarksThatCannotBeStored()
{
    PlanBook b;
    Plan p(b.L);
    QVERIFY(p.show());
    QLineEdit *edit = p.remarks->lineEdit();
    edit->setFocus();
    // The message for the quote comes while typing, and the character after it is still taken.
    typeText(edit, QStringLiteral("昼\"食"));
    QCOMPARE(edit->text(), QStringLiteral("昼食")); // the quote never got in
    QCOMPARE(b.prompt.shown.size(), 1);
    QCOMPARE(b.prompt.shown.first().text, StorableProblem(QStringLiteral("\"")));
    QCOMPARE(b.prompt.shown.first().buttons, Buttons::Ok);

    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb"));
    // Pasted text is refused as a whole: the letters around the tab do not get in either, and a
    // second message is shown.
    edit->paste();
    QCOMPARE(edit->text(), QStringLiteral("昼食"));
    QCOMPARE(b.prompt.shown.size(), 2);

    // Whatever reaches the box otherwise is checked again before it is stored.
    p.add(0, 0, QStringLiteral("100"), QStringLiteral("x\"y"));
    QCOMPARE(b.prompt.shown.size(), 3);
    QVERIFY(b.L.EntryTable.isEmpty());
    QVERIFY(!b.L.Modified);
}

void TestFrmPlan::reference()
{
    PlanBook b;
    b.L.EntryTable = {row(0, KindExpense(), kFood, -1500, QStringLiteral("昼食")), row(0, KindIncome(), kPay, 250000)};
    Plan p(b.L);
    p.select(0);
    p.ref->trigger();
    QCOMPARE(p.kind->currentText(), KindExpense());
    QCOMPARE(p.clas->currentText(), kFood);
    // The stored sign is shown as it is, although the minus key itself is refused in this box (see
    // digitBoxes).
    QCOMPARE(p.money->text(), QStringLiteral("-1500"));
    QCOMPARE(p.remarks->text(), QStringLiteral("昼食"));
    QVERIFY(!b.L.Modified);
    // "追加" then adds an equal second row.
    p.w.comAdd_Click();
    QCOMPARE(b.L.EntryTable.size(), 3);
    QCOMPARE(b.L.EntryTable.last(), b.L.EntryTable.first());

    // A double click does the same.
    p.select(1);
    emit p.list->doubleClicked(p.list->model()->index(1, 0));
    QCOMPARE(p.kind->currentText(), KindIncome());
    QCOMPARE(p.clas->currentText(), kPay);
    QCOMPARE(p.money->text(), QStringLiteral("250000"));

    // An eight-digit expense comes back whole, with its minus.
    b.L.EntryTable = {row(0, KindExpense(), kFood, -99999999)};
    // The table was replaced behind the window, so the list is built again first. Otherwise the
    // command would take it for a stale list and refuse, as staleListIsRebuilt shows.
    p.w.PlanListPrint();
    p.select(0);
    p.w.mnuEditEdit_Click();
    QCOMPARE(p.money->text(), QStringLiteral("-99999999"));
    p.w.comAdd_Click();
    QCOMPARE(b.L.EntryTable.last().Money, -99999999);
}

void TestFrmPlan::referenceOfVanishedClass()
{
    PlanBook b;
    // The row keeps a class name that the ledger's class list does not hold.
    b.L.EntryTable = {row(0, KindExpense(), QStringLiteral("旧分類"), -800)};
    Plan p(b.L);
    p.select(0);
    p.w.mnuEditEdit_Click();
    // No class is chosen rather than the first one. Falling back to index 0 would let the next add
    // file the amount under food unnoticed.
    QCOMPARE(p.clas->currentIndex(), -1);
    QCOMPARE(p.money->text(), QStringLiteral("-800"));
    p.w.comAdd_Click(); // asks for a class instead of taking another one
    QCOMPARE(b.L.EntryTable.size(), 1);
    QCOMPARE(b.prompt.shown.size(), 1);
}

void TestFrmPlan::moveUpDown()
{
    PlanBook b;
    const Entry A = row(0, KindExpense(), kFood, -1000, "A");
    const Entry X{5, KindExpense(), kFare, -10, "X"};
    const Entry B = row(0, KindExpense(), kFood, -2000, "B");
    const Entry C = row(0, KindIncome(), kPay, 3000, "C");
    b.L.EntryTable = {A, X, B, C};
    Plan p(b.L);
    QVERIFY(p.show());
    const QStringList before = p.lines();

    p.select(1);
    p.up->trigger();
    // A move swaps the two plan rows in the table, here indexes 0 and 2, and does not shift what
    // lies between them. That is why the map stays {0, 2, 3} below.
    QCOMPARE(b.L.EntryTable, (QVector<Entry>{B, X, A, C})); // X keeps its place
    QCOMPARE(p.lines(), (QStringList{before[1], before[0], before[2]}));
    QCOMPARE(p.w.SelectedLine(), 0);
    QVERIFY(b.L.Modified);
    QCOMPARE(b.L.PlanListMap, (QVector<int>{0, 2, 3}));

    // Ctrl+D twice from the list moves it to the end; the line stays selected.
    p.list->setFocus();
    // The selection has to travel with the row, or the second key press would move a different
    // one. B goes from index 0 to 2 and then to 3.
    QTest::keyClick(p.list, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(p.list, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(b.L.EntryTable, (QVector<Entry>{A, X, C, B}));
    QCOMPARE(p.w.SelectedLine(), 2);
    QTest::keyClick(p.list, Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(b.L.EntryTable, (QVector<Entry>{A, X, B, C}));
    QCOMPARE(p.w.SelectedLine(), 1);

    // The order lives in the table: a reload shows it the same.
    const QStringList moved = p.lines();
    // The reload builds the list from the table alone, so an order kept only in the list would be
    // lost here.
    p.w.mnuReLoad_Click();
    QCOMPARE(p.lines(), moved);
}

void TestFrmPlan::moveAtEndsAndWithoutSelection()
{
    PlanBook b;
    b.L.EntryTable = {row(0, KindExpense(), kFood, -1), row(0, KindExpense(), kFood, -2)};
    const QVector<Entry> table = b.L.EntryTable;
    Plan p(b.L);
    // Up on the first line and down on the last have no neighbour to swap with and must not wrap
    // round.
    p.select(0);
    p.w.mnuEditUp_Click();
    p.select(1);
    p.w.mnuEditDown_Click();
    // In Qt this clears the selection but not the current index, so the commands below must go by
    // what is selected.
    p.list->clearSelection();
    p.w.mnuEditUp_Click();
    p.w.mnuEditDown_Click();
    p.w.mnuEditEdit_Click();
    // A Yes lies ready, so a delete that asked after all would go through and show up in the
    // table.
    b.prompt.answers = {Answer::Yes};
    p.w.mnuEditDel_Click();
    QCOMPARE(b.L.EntryTable, table);
    QVERIFY(!b.L.Modified);
    QVERIFY(b.prompt.shown.isEmpty());
    QCOMPARE(p.money->text(), QStringLiteral("0"));
}

void TestFrmPlan::deleteRow()
{
    PlanBook b;
    const Entry day{3, KindExpense(), kFood, -500, QString()};
    b.L.EntryTable = {row(0, KindExpense(), kFood, -1000), day, row(0, KindIncome(), kPay, 2000, "本給")};
    Plan p(b.L);
    QVERIFY(p.show());

    // No: nothing changes.
    p.select(1);
    b.prompt.answers = {Answer::No};
    p.del->trigger();
    QCOMPARE(b.L.EntryTable.size(), 3);
    QVERIFY(!b.L.Modified);
    // The question describes the row behind the selected line, table index 2, not the dated row at
    // index 1.
    QCOMPARE(b.prompt.shown.last().text, EntryDeleteQuestion(row(0, KindIncome(), kPay, 2000, "本給"), false));

    // Yes by the Del key on the list.
    p.list->setFocus();
    b.prompt.answers = {Answer::Yes};
    // The key reaches the delete command because the list has the focus; delShortcutFollowsFocus
    // covers the boxes where it does not.
    QTest::keyClick(p.list, Qt::Key_Delete);
    QCOMPARE(b.prompt.shown.size(), 2);
    QVERIFY(b.prompt.shown.last().text.startsWith(QStringLiteral("予定の収入")));
    QCOMPARE(b.L.EntryTable, (QVector<Entry>{row(0, KindExpense(), kFood, -1000), day}));
    QVERIFY(b.L.Modified);
    // The spending on the 3rd is still in the table, so the remaining plan shows -1000 + 500 =
    // -500.
    QCOMPARE(p.lines(), QStringList{EntryLine(KindExpense(), kFood, "-500", QString())});
    QCOMPARE(b.L.PlanListMap, QVector<int>{0});
    // The line below does not inherit the selection, so a second Del cannot remove another row by
    // accident.
    QCOMPARE(p.w.SelectedLine(), -1);
    QCOMPARE(p.plan->text(), total("予定金", "-500"));
}

void TestFrmPlan::reloadAndRestDays()
{
    PlanBook b;
    b.L.EntryTable = {row(0, KindExpense(), kFood, -1000)};
    Plan p(b.L);
    QVERIFY(p.show());

    // Typing a number recomputes at once; emptying or 0 leaves the totals.
    p.restDay->setFocus();
    p.restDay->selectAll();
    // The box is now empty. There is no number to divide by, so the amount for 11 days stays:
    // -1000 / 11 rounded down is -91.
    QTest::keyClick(p.restDay, Qt::Key_Backspace);
    QCOMPARE(p.planDay->text(), total("１日分", "-91"));
    QTest::keyClicks(p.restDay, QStringLiteral("0"));
    QCOMPARE(p.planDay->text(), total("１日分", "-91"));
    QTest::keyClick(p.restDay, Qt::Key_Backspace);
    QTest::keyClicks(p.restDay, QStringLiteral("5"));
    // The 0 was removed first, so the box holds 5 and -1000 / 5 gives -200.
    QCOMPARE(p.planDay->text(), total("１日分", "-200"));

    // Changes made elsewhere show after a reload, which also puts the
    // remaining days back, counted from the main window's day.
    b.L.EntryTable.append({21, KindExpense(), kFood, -400, QString()});
    b.L.EntryTable.append({21, KindIncome(), kPay, 100, QString()});
    b.L.CurrentDate = QDate(2002, 9, 27);
    // Changing the ledger directly does not redraw the window; the old totals stand until the
    // reload.
    QCOMPARE(p.plan->text(), total("予定金", "-1000"));
    testsupport::Child<QAction>(&p.w, "mnuReLoad")->trigger();
    // The 5 typed above is replaced: from the 27th to the 30th, both counted, are 4 days.
    QCOMPARE(p.restDay->text(), QStringLiteral("4"));
    QCOMPARE(p.lines(), QStringList{EntryLine(KindExpense(), kFood, "-600", QString())});
    QCOMPARE(p.plan->text(), total("予定金", "-600"));
    // The -600 left of the plan plus the new dated rows, -400 + 100, makes -900. Over 4 days that
    // is -225.
    QCOMPARE(p.planV->text(), total("予定計", "-900"));
    QCOMPARE(p.planDay->text(), total("１日分", "-225"));

    // A rebuild while the box holds no number leaves the per-day amount blank.
    p.restDay->setText(QString());
    p.w.PlanListPrint();
    // This differs from emptying the box by key, where the last amount stays: a rebuild has new
    // totals, and an old daily amount would not belong to them.
    QCOMPARE(p.planDay->text(), total("１日分", QString()));
    QVERIFY(!p.red(p.planDay));
}

void TestFrmPlan::clipboard()
{
    PlanBook b;
    Plan p(b.L);
    // With an empty list the copy holds just the three totals, with no blank line in front.
    testsupport::Child<QAction>(&p.w, "mnuClipCopy")->trigger();
    const QString crlf = QStringLiteral("\r\n");
    QCOMPARE(QGuiApplication::clipboard()->text(),
             p.plan->text() + crlf + p.planV->text() + crlf + p.planDay->text() + crlf);

    b.L.EntryTable = {row(0, KindExpense(), kFood, -1000), row(0, KindIncome(), kPay, 2000)};
    p.w.mnuReLoad_Click();
    p.w.mnuClipCopy_Click();
    const QString text = QGuiApplication::clipboard()->text();
    QCOMPARE(text,
             p.lines().join(crlf) + crlf + p.plan->text() + crlf + p.planV->text() + crlf + p.planDay->text() + crlf);
    // Two list lines and three totals, each ended by a line break, the last one too.
    QCOMPARE(text.count(crlf), 5);
    // As many line feeds as CR LF pairs, so no line ends in a bare line feed.
    QCOMPARE(text.count(QLatin1Char('\n')), 5);
}

void TestFrmPlan::delShortcutFollowsFocus()
{
    PlanBook b;
    b.L.EntryTable = {row(0, KindExpense(), kFood, -1000), row(0, KindExpense(), kFood, -2000)};
    Plan p(b.L);
    QVERIFY(p.show());
    p.select(0);
    // Taken before any box is entered. The remark box starts at 300 units, opens to 2340 and
    // closes to 350, so the starting height is not seen again.
    const int startHeight = p.remarks->height();

    // In the amount box Del edits the text.
    p.money->setFocus();
    // While the command is enabled its shortcut takes the Del key before the box gets it, so it is
    // switched off here.
    QVERIFY(!p.del->isEnabled());
    p.money->setCursorPosition(0);
    // This answer is not used up in the amount box. It is still waiting when Del is pressed in the
    // remaining-days box and confirms the deletion there.
    b.prompt.answers = {Answer::Yes};
    QTest::keyClick(p.money, Qt::Key_Delete);
    QCOMPARE(p.money->text(), QString());
    QCOMPARE(b.L.EntryTable.size(), 2);
    QVERIFY(b.prompt.shown.isEmpty());

    // The remark box: Del disabled, the box opens over the list.
    p.remarks->lineEdit()->setFocus();
    QVERIFY(!p.del->isEnabled());
    QCOMPARE(p.remarks->height(), ui::tw(2340));
    QVERIFY(p.remarks->list()->isVisible());
    QVERIFY(startHeight == ui::tw(300));

    // In the remaining-days box Del is the delete command.
    p.restDay->setFocus();
    QVERIFY(p.del->isEnabled());
    QCOMPARE(p.remarks->height(), ui::tw(350));
    p.restDay->setCursorPosition(0);
    QTest::keyClick(p.restDay, Qt::Key_Delete);
    // The key went to the command and not to the text: the 11 is whole and one row is gone.
    QCOMPARE(p.restDay->text(), QStringLiteral("11"));
    QCOMPARE(b.prompt.shown.size(), 1);
    QCOMPARE(b.L.EntryTable.size(), 1);
}

void TestFrmPlan::digitBoxes()
{
    PlanBook b;
    Plan p(b.L);
    QVERIFY(p.show());
    p.money->setFocus();
    // The selection may be made only after the focus event, so the check waits for it.
    QTRY_COMPARE(p.money->selectedText(), QStringLiteral("0")); // all of it, ready to be typed over
    p.money->clear();
    // The letter, minus, space and point are dropped one by one, and the digits around them stay.
    typeText(p.money, QStringLiteral("1a2-3 .4５")); // a full-width digit is a digit
    QCOMPARE(p.money->text(), QStringLiteral("12345"));
    QTest::keyClick(p.money, Qt::Key_Backspace);
    QTest::keyClick(p.money, Qt::Key_Backspace);
    QCOMPARE(p.money->text(), QStringLiteral("123"));
    QTest::keyClicks(p.money, QStringLiteral("4567890"));
    // Five of the seven keys still fit after 123; the 9 and the 0 are dropped.
    QCOMPARE(p.money->text(), QStringLiteral("12345678")); // at most 8
    QCOMPARE(p.money->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // Pasted text must be a number as well.
    p.money->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("12x"));
    // Unlike typed keys, a paste is taken or refused as a whole: the 12 does not get in without
    // the x.
    p.money->paste();
    QCOMPARE(p.money->text(), QString());

    p.restDay->setFocus();
    p.restDay->clear();
    QTest::keyClicks(p.restDay, QStringLiteral("1x23"));
    // The x is refused as no digit, and the 3 because two digits fill the box.
    QCOMPARE(p.restDay->text(), QStringLiteral("12"));
}

void TestFrmPlan::rightButtonMenu()
{
    PlanBook b;
    b.L.EntryTable = {row(0, KindExpense(), kFood, -1000), row(0, KindExpense(), kFood, -2000)};
    Plan p(b.L);
    QVERIFY(p.show());
    QWidget *vp = p.list->viewport();
    const QPoint onSecond = testsupport::RowRect(p.list, 1).center();

    // Nothing selected: no menu, and the right button selects nothing.
    QTest::mouseClick(vp, Qt::RightButton, Qt::NoModifier, onSecond);
    QVERIFY(!p.edit->isVisible());
    QCOMPARE(p.w.SelectedLine(), -1);

    p.select(0);
    QTest::mouseClick(vp, Qt::RightButton, Qt::NoModifier, onSecond);
    // The menu may open only once events are processed, so the test waits for it.
    QTRY_VERIFY(p.edit->isVisible());
    QCOMPARE(p.w.SelectedLine(), 0);
    p.edit->close();
}

// Each row pairs a change made to the ledger behind the open window with the first command given
// afterwards.
void TestFrmPlan::staleListIsRebuilt_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("command");
    QTest::newRow("row deleted elsewhere, delete") << "removeFirst"
                                                   << "delete";
    QTest::newRow("row deleted elsewhere, up") << "removeFirst"
                                               << "up";
    QTest::newRow("row deleted elsewhere, reference") << "removeFirst"
                                                      << "reference";
    QTest::newRow("table emptied, delete") << "clear"
                                           << "delete";
    QTest::newRow("table emptied, down") << "clear"
                                         << "down";
    QTest::newRow("row changed in place, delete") << "changeSecond"
                                                  << "delete";
    QTest::newRow("same rows in another month, delete") << "otherMonth"
                                                        << "delete";
    QTest::newRow("same rows in another month, down") << "otherMonth"
                                                      << "down";
    QTest::newRow("same rows in another month, add") << "otherMonth"
                                                     << "add";
}

void TestFrmPlan::staleListIsRebuilt()
{
    QFETCH(QString, change);
    QFETCH(QString, command);
    PlanBook b;
    const Entry rent = row(0, KindExpense(), kFood, -80000, QStringLiteral("家賃"));
    const Entry pay = row(0, KindIncome(), kPay, 250000);
    const Entry gas = row(0, KindExpense(), kFare, -3000);
    b.L.EntryTable = {rent, pay, gas};
    Plan p(b.L);
    p.select(1); // the salary line

    if (change == "removeFirst")
        b.L.EntryTable.removeFirst(); // line 1 now maps to the 3rd position: gas
    else if (change == "clear")
        b.L.EntryTable.clear();
    else if (change == "changeSecond")
        b.L.EntryTable[1].Money = 1;
    else if (change == "otherMonth")
        b.L.CurrentDate = QDate(2002, 10, 5); // a month with the very same plan
    // Copied after the change and before the command, so that any difference later is the
    // command's doing.
    const QVector<Entry> table = b.L.EntryTable;
    if (command == "add")
        p.money->setText(QStringLiteral("500"));
    // Neither the refused add nor the refused reference may touch the amount box.
    const QString money = p.money->text();

    // Ok answers the message. The Yes is there so that a delete question wrongly asked next would
    // be confirmed and caught by the checks below.
    b.prompt.answers = {Answer::Ok, Answer::Yes};
    if (command == "delete")
        p.w.mnuEditDel_Click();
    else if (command == "up")
        p.w.mnuEditUp_Click();
    else if (command == "down")
        p.w.mnuEditDown_Click();
    else if (command == "add")
        p.w.comAdd_Click();
    else
        p.w.mnuEditEdit_Click();

    QCOMPARE(b.prompt.shown.size(), 1);
    QCOMPARE(b.prompt.shown.first().text, frmPlan::StaleMessage());
    QCOMPARE(b.prompt.shown.first().icon, Icon::Exclamation);
    QCOMPARE(b.L.EntryTable, table); // nothing acted on
    QVERIFY(!b.L.Modified);
    QCOMPARE(p.money->text(), money);
    // The list now shows the ledger as it is.
    const PlanList now = PlanListCompute(b.L);
    QCOMPARE(p.lines(), now.lines);
    QCOMPARE(b.L.PlanListMap, now.map);
    QCOMPARE(p.w.windowTitle(), PlanCaption(b.L));
    QCOMPARE(p.w.SelectedLine(), -1);
    // The remaining days and the allowance are those of the open month, as
    // the reload command gives them.
    QCOMPARE(p.restDay->text(), QString::number(RestDays(b.L)));
    const QStringList totals = {p.plan->text(), p.planV->text(), p.planDay->text()};
    // A reload straight after the rebuild must change none of the totals; if it did, the rebuild
    // would have left some of them from the old state.
    p.w.mnuReLoad_Click();
    QCOMPARE(QStringList({p.plan->text(), p.planV->text(), p.planDay->text()}), totals);
    if (command == "add") {
        // What was typed is still there: the next 追加 appends it to the month shown.
        p.w.comAdd_Click();
        // The first 追加 refused and rebuilt the list, so the second one finds it current and goes
        // through.
        QCOMPARE(b.L.EntryTable.size(), table.size() + 1);
        QCOMPARE(b.L.EntryTable.last().Money, -500);
        QCOMPARE(p.lines(), PlanListCompute(b.L).lines);
        return;
    }

    // The next attempt acts on what the line shows.
    if (!b.L.EntryTable.isEmpty()) {
        // The emptied table has no line to try. Elsewhere the line is looked up through the new
        // map, and both the question and the deletion must concern that row.
        p.select(0);
        b.prompt.answers = {Answer::Yes};
        const Entry first = b.L.EntryTable.at(now.map.at(0));
        p.w.mnuEditDel_Click();
        QCOMPARE(b.prompt.shown.last().text, EntryDeleteQuestion(first, false));
        QCOMPARE(b.L.EntryTable.size(), table.size() - 1);
        QVERIFY(b.L.Modified);
    }
}

// The test class is declared in this source file, so its moc output has to be included here for
// the slots to be found.
QTEST_MAIN(TestFrmPlan)
#include "test_frmplan.moc"
