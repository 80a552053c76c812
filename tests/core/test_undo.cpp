// SPDX-License-Identifier: GPL-3.0-or-later
// The undo history over the row commands, the change in place and the
// change of day, and the previous month's plan offered for a new month.
#include "core/carryover.h"
#include "core/entryedit.h"
#include "core/entryinput.h"
#include "core/files/monthformat.h"
#include "core/monthfile.h"
#include "core/rowedit.h"
#include "core/undo.h"
#include "tests/support/scripted.h"

#include <QtTest/QtTest>

#include <functional>

using namespace pinora;

namespace {

Entry plan(qint32 money, const QString &remarks = QString())
{
    return row(0, KindExpense(), QStringLiteral("食費"), money, remarks);
}

// Start day 1, February 2024: day entries on the 10th and 11th, plan rows
// between them.
void fill(TestBook &b)
{
    b.L.CurrentDate = QDate(2024, 2, 10);
    b.L.EntryTable
        = {spend(10, -100, "A"), plan(-5000, "P"), spend(11, -200, "B"), spend(10, -300, "C"), plan(-7000, "Q")};
    b.L.Modified = false;
}

PlanInput planIn(const QString &amount, const QString &remarks = QString())
{
    PlanInput in;
    in.IorE = KindExpense();
    in.Clas = QStringLiteral("食費");
    in.amountText = amount;
    in.Remarks = remarks;
    return in;
}

// A row command as the windows run it, with the row selected before it and
// after it (table indexes, -1 none) and the day each is shown on (0: the
// plan list).
struct Command {
    const char *name;
    std::function<void(Ledger &)> run;
    int dayBefore, selectedBefore;
    int dayAfter, selectedAfter;
};

const QList<Command> &commands()
{
    static const QList<Command> list = {
        {"add", [](Ledger &L) { AddEntry(L, 11, KindExpense(), "食費", "50", "D"); }, 11, -1, 11, -1},
        {"delete", [](Ledger &L) { EntryDelete(L, {3}, 0, true); }, 10, 3, 10, -1}, // answered Yes
        {"move up", [](Ledger &L) { EntrySwap(L, 3, 0); }, 10, 3, 10, 0},
        {"move down", [](Ledger &L) { EntrySwap(L, 0, 3); }, 10, 0, 10, 3},
        {"change", [](Ledger &L) { EntryChange(L, 2, KindIncome(), "給与", "900", "E"); }, 11, 2, 11, 2},
        {"day change", [](Ledger &L) { EntryDayChange(L, 0, 11); }, 10, 0, 11, 4},
        {"plan add", [](Ledger &L) { PlanRowAdd(L, planIn("800", "R")); }, 0, -1, 0, -1},
        {"plan delete",
         [](Ledger &L) {
             EntryDelete(L, {1, 4}, 1, false);
         },
         0, 4, 0, -1},
        {"plan move", [](Ledger &L) { EntrySwap(L, 4, 1); }, 0, 4, 0, 1},
        {"plan change", [](Ledger &L) { PlanRowChange(L, 1, planIn("6000", "P")); }, 0, 1, 0, 1},
    };
    return list;
}

} // namespace

class TestUndo : public QObject {
    Q_OBJECT
private slots:
    void commandUndoRedo_data();
    void commandUndoRedo();
    void stepByStepBackToTheOpenedMonth();
    void savedPoint();
    void loadEndsTheHistory();
    void undoAndRedoAreTold();
    void changeRulesAsAdd_data();
    void changeRulesAsAdd();
    void changeKeepsDayPlaceAndRegistersRemark();
    void planChangeRules();
    void dayChange();
    void planCarry_data();
    void planCarry();
    void carryOverChoicesUndone();
};

void TestUndo::commandUndoRedo_data()
{
    QTest::addColumn<int>("command");
    for (int i = 0; i < commands().size(); ++i)
        QTest::newRow(commands().at(i).name) << i;
}

// Each command, then undo: the rows and the selection as before it; redo:
// as after it.  Modified follows: the rows as opened are not modified.
void TestUndo::commandUndoRedo()
{
    QFETCH(int, command);
    const Command &c = commands().at(command);
    TestBook b(1);
    fill(b);
    b.prompt.answers = {Answer::Yes};
    const QVector<Entry> before = b.L.EntryTable;
    c.run(b.L);
    const QVector<Entry> after = b.L.EntryTable;
    QVERIFY2(after != before, "the command changed nothing");
    QVERIFY(b.L.Modified);
    QVERIFY(CanUndo(b.L) && !CanRedo(b.L));

    const RowsShown undone = Undo(b.L);
    QCOMPARE(b.L.EntryTable, before);
    QCOMPARE(undone.day, c.dayBefore);
    QCOMPARE(undone.index, c.selectedBefore);
    QVERIFY(!b.L.Modified);
    QVERIFY(!CanUndo(b.L) && CanRedo(b.L));

    const RowsShown redone = Redo(b.L);
    QCOMPARE(b.L.EntryTable, after);
    QCOMPARE(redone.day, c.dayAfter);
    QCOMPARE(redone.index, c.selectedAfter);
    QVERIFY(b.L.Modified);
    QCOMPARE(Redo(b.L).day, -1); // nothing more to redo
    QCOMPARE(b.L.EntryTable, after);
}

void TestUndo::stepByStepBackToTheOpenedMonth()
{
    TestBook b(1);
    fill(b);
    b.prompt.answers = {Answer::Yes, Answer::Yes};
    QList<QVector<Entry>> states{b.L.EntryTable};
    for (const Command &c : commands()) {
        c.run(b.L);
        if (b.L.EntryTable != states.last()) // the indexes of some no longer fit
            states.append(b.L.EntryTable);
    }
    QVERIFY(states.size() > 6);
    for (int i = states.size() - 2; i >= 0; --i) {
        QVERIFY(Undo(b.L).day >= 0);
        QCOMPARE(b.L.EntryTable, states.at(i));
    }
    QCOMPARE(Undo(b.L).day, -1);
    QVERIFY(!b.L.Modified);
    for (int i = 1; i < states.size(); ++i) {
        Redo(b.L);
        QCOMPARE(b.L.EntryTable, states.at(i));
    }
    // A new command after an undo drops what was taken back.
    Undo(b.L);
    EntrySwap(b.L, 0, 2);
    QVERIFY(!CanRedo(b.L));
    Undo(b.L);
    QCOMPARE(b.L.EntryTable, states.at(states.size() - 2));
}

void TestUndo::savedPoint()
{
    TestBook b(1);
    fill(b);
    EntrySwap(b.L, 0, 3);
    AddEntry(b.L, 10, KindExpense(), "食費", "5", "");
    QVERIFY(MonthFileSave(b.L));
    QVERIFY(!b.L.Modified);
    QVERIFY(CanUndo(b.L)); // a save keeps the history
    Undo(b.L);
    QVERIFY(b.L.Modified);
    Undo(b.L);
    QVERIFY(b.L.Modified);
    Redo(b.L);
    Redo(b.L);
    QVERIFY(!b.L.Modified); // as saved again
    // The saved rows among those taken back, then another command: no undo
    // or redo gets back to them.
    Undo(b.L);
    EntrySwap(b.L, 1, 2);
    QVERIFY(b.L.Modified);
    Undo(b.L);
    QVERIFY(b.L.Modified);
    Undo(b.L);
    Undo(b.L);
    QVERIFY(b.L.Modified); // the rows as opened, but the file holds the save
}

void TestUndo::loadEndsTheHistory()
{
    TestBook b(1);
    fill(b);
    QVERIFY(MonthFileSave(b.L));
    EntrySwap(b.L, 0, 3);
    QVERIFY(CanUndo(b.L));
    b.prompt.answers = {Answer::Yes};
    MonthFileLoad(b.L); // the reload
    QVERIFY(!CanUndo(b.L) && !CanRedo(b.L));
    QCOMPARE(Undo(b.L).day, -1);
    QVERIFY(!b.L.Modified);
    // Another month: the history of this one is gone too.
    EntrySwap(b.L, 0, 3);
    Undo(b.L);
    QVERIFY(CanRedo(b.L));
    b.L.CurrentDate = QDate(2024, 3, 10);
    MonthFileLoad(b.L);
    QVERIFY(!CanUndo(b.L) && !CanRedo(b.L));
}

void TestUndo::undoAndRedoAreTold()
{
    TestBook b(1);
    fill(b);
    QList<RowOrigin> told;
    QList<bool> modified;
    b.L.RowWatchers.append([&](Ledger &, const RowChange &, RowOrigin o) {
        told.append(o);
        modified.append(b.L.Modified);
    });
    EntrySwap(b.L, 0, 3);
    Undo(b.L);
    Redo(b.L);
    QCOMPARE(told, (QList<RowOrigin>{RowOrigin::Command, RowOrigin::Undo, RowOrigin::Redo}));
    QCOMPARE(modified, (QList<bool>{true, false, true})); // already right when told
}

// The change checks the input row as the add does: the same inputs are
// refused or ignored with the same messages.  Only the changed row's own
// amount leaves the totals.
void TestUndo::changeRulesAsAdd_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("clas");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<int>("result");
    QTest::addColumn<qint32>("money");
    const int ignored = int(AddResult::Ignored), refused = int(AddResult::Refused), done = int(AddResult::Added);
    QTest::newRow("empty amount") << "支出"
                                  << "食費"
                                  << ""
                                  << "" << ignored << 0;
    QTest::newRow("zero") << "支出"
                          << "食費"
                          << "0"
                          << "" << ignored << 0;
    QTest::newRow("no number") << "支出"
                               << "食費"
                               << "12a"
                               << "" << ignored << 0;
    QTest::newRow("expense made negative") << "支出"
                                           << "食費"
                                           << "300"
                                           << "" << done << -300;
    QTest::newRow("expense keeps its minus") << "支出"
                                             << "食費"
                                             << "-300"
                                             << "" << done << -300;
    QTest::newRow("income made positive") << "収入"
                                          << "給与"
                                          << "-300"
                                          << "" << done << 300;
    QTest::newRow("remark the file cannot hold") << "支出"
                                                 << "食費"
                                                 << "300"
                                                 << "a\"b" << refused << 0;
    QTest::newRow("kind without classes") << "収入"
                                          << ""
                                          << "300"
                                          << "" << refused << 0;
    QTest::newRow("month's expenses over a billion") << "支出"
                                                     << "食費"
                                                     << "999999001"
                                                     << "" << refused << 0;
    QTest::newRow("exactly a billion") << "支出"
                                       << "食費"
                                       << "999999000"
                                       << "" << done << -999999000;
}

void TestUndo::changeRulesAsAdd()
{
    QFETCH(QString, kind);
    QFETCH(QString, clas);
    QFETCH(QString, amount);
    QFETCH(QString, remark);
    QFETCH(int, result);
    QFETCH(qint32, money);
    auto book = [&](TestBook &b) {
        b.L.CurrentDate = QDate(2024, 2, 10);
        if (clas.isEmpty())
            b.L.IncomeClasses.clear();
        // 1,000 yen of other expenses; the row to change holds 400.
        b.L.EntryTable = {spend(10, -1000), spend(10, -400, "X")};
    };
    TestBook added(1), changed(1);
    book(added);
    book(changed);
    added.L.EntryTable.removeLast(); // the add sees the month without the row
    const AddResult a = AddEntry(added.L, 10, kind, clas, amount, remark);
    const AddResult c = EntryChange(changed.L, 1, kind, clas, amount, remark);
    QCOMPARE(int(c), result);
    QCOMPARE(int(a), result);
    QCOMPARE(changed.prompt.texts(), added.prompt.texts());
    if (!changed.prompt.shown.isEmpty())
        QCOMPARE(changed.prompt.shown.first().icon, added.prompt.shown.first().icon);
    QCOMPARE(changed.L.EntryTable.size(), 2);
    if (c == AddResult::Added) {
        QCOMPARE(changed.L.EntryTable.at(1), row(10, kind, clas, money, remark));
        QCOMPARE(changed.L.EntryTable.at(1), added.L.EntryTable.at(1));
        QVERIFY(changed.L.Modified);
    } else {
        QCOMPARE(changed.L.EntryTable.at(1), spend(10, -400, "X"));
        QVERIFY(!changed.L.Modified);
        QVERIFY(!CanUndo(changed.L));
    }
}

void TestUndo::changeKeepsDayPlaceAndRegistersRemark()
{
    TestBook b(1);
    fill(b);
    QCOMPARE(EntryChange(b.L, 3, KindExpense(), "食費", "350", "夕食"), AddResult::Added);
    QCOMPARE(b.L.EntryTable.at(3), spend(10, -350, "夕食"));
    QCOMPARE(b.L.EntryTable.at(4), plan(-7000, "Q"));
    QCOMPARE(b.L.ExpenseClasses.at(0).RemarkList, QStringList{"夕食"});
    QCOMPARE(b.view.remarkBox, QStringList{"夕食"});
    // The same values again change nothing; a plan row is no day entry.
    QVERIFY(Undo(b.L).day == 10 && Redo(b.L).index == 3);
    QCOMPARE(EntryChange(b.L, 3, KindExpense(), "食費", "350", "夕食"), AddResult::Added);
    Undo(b.L);
    QCOMPARE(b.L.EntryTable.at(3), spend(10, -300, "C"));
    QCOMPARE(EntryChange(b.L, 1, KindExpense(), "食費", "350", ""), AddResult::Ignored);
    QCOMPARE(EntryChange(b.L, 9, KindExpense(), "食費", "350", ""), AddResult::Ignored);
    QCOMPARE(b.L.EntryTable.at(1), plan(-5000, "P"));
}

void TestUndo::planChangeRules()
{
    struct Case {
        const char *name;
        PlanInput in;
        AddResult result;
        PlanInputField focus;
    };
    PlanInput noClass = planIn("500");
    noClass.classChosen = false;
    const QList<Case> cases = {
        {"zero", planIn("0"), AddResult::Ignored, PlanInputField::None},
        {"no class", noClass, AddResult::Refused, PlanInputField::Class},
        {"bad remark", planIn("500", "\""), AddResult::Refused, PlanInputField::Remarks},
        {"beyond 32 bits", planIn("99999999999"), AddResult::Refused, PlanInputField::Amount},
        {"changed", planIn("500", "R"), AddResult::Added, PlanInputField::None},
    };
    for (const Case &c : cases) {
        TestBook added(1), changed(1);
        fill(added);
        fill(changed);
        const PlanAddOutcome a = PlanRowAdd(added.L, c.in);
        const PlanAddOutcome ch = PlanRowChange(changed.L, 4, c.in);
        QVERIFY2(ch.result == c.result && a.result == c.result, c.name);
        QVERIFY2(ch.focus == c.focus && a.focus == c.focus, c.name);
        QVERIFY2(changed.prompt.texts() == added.prompt.texts(), c.name);
        QVERIFY2(changed.L.EntryTable.at(4) == (c.result == AddResult::Added ? plan(-500, "R") : plan(-7000, "Q")),
                 c.name);
    }
    TestBook b(1);
    fill(b);
    QCOMPARE(PlanRowChange(b.L, 0, planIn("500")).result, AddResult::Ignored); // a day entry
    QVERIFY(!b.L.Modified);
}

void TestUndo::dayChange()
{
    TestBook b(25);
    b.L.CurrentDate = QDate(2024, 2, 10); // period 25 January to 24 February
    b.L.EntryTable = {spend(10, -100, "A"), spend(28, -200, "B"), spend(10, -300, "C")};
    // To the 28th of January: the end of the table, so the end of that day.
    QCOMPARE(EntryDayChange(b.L, 0, 28), 2);
    QCOMPARE(b.L.EntryTable, (QVector<Entry>{spend(28, -200, "B"), spend(10, -300, "C"), spend(28, -100, "A")}));
    QVERIFY(b.L.Modified);
    // Its own day, a day outside the period's labels, a plan row: nothing.
    const QVector<Entry> now = b.L.EntryTable;
    QCOMPARE(EntryDayChange(b.L, 2, 28), -1);
    b.L.EntryTable.append(plan(-5));
    QCOMPARE(EntryDayChange(b.L, 3, 28), -1);
    b.L.EntryTable.removeLast();
    TestBook feb(1);
    feb.L.CurrentDate = QDate(2023, 2, 10);
    feb.L.EntryTable = {spend(10, -1)};
    QCOMPARE(EntryDayChange(feb.L, 0, 30), -1); // February 2023 has no 30th
    QCOMPARE(EntryDayChange(feb.L, 0, 28), 0);
    QCOMPARE(EntryDayChange(b.L, 7, 10), -1);
    QCOMPARE(b.L.EntryTable, now);
}

// A new month with the previous month's plan: asked only when that month has
// plan rows; Yes copies them in order after the carry-over row.
void TestUndo::planCarry_data()
{
    QTest::addColumn<bool>("prevFile");
    QTest::addColumn<bool>("prevPlan");
    QTest::addColumn<int>("carryAnswer");
    QTest::addColumn<int>("planAnswer");
    QTest::newRow("plan rows, yes") << true << true << int(Answer::No) << int(Answer::Yes);
    QTest::newRow("plan rows, no") << true << true << int(Answer::No) << int(Answer::No);
    QTest::newRow("plan rows and the carry-over, yes") << true << true << int(Answer::Yes) << int(Answer::Yes);
    QTest::newRow("no plan rows") << true << false << int(Answer::Yes) << -1;
    QTest::newRow("no previous file") << false << false << -1 << -1;
}

void TestUndo::planCarry()
{
    QFETCH(bool, prevFile);
    QFETCH(bool, prevPlan);
    QFETCH(int, carryAnswer);
    QFETCH(int, planAnswer);
    TestBook b(1);
    b.L.ExpenseClasses = {{QStringLiteral("食費"), {}}, {QStringLiteral("住居費"), {}}};
    b.L.CurrentDate = QDate(2024, 3, 5);
    const Entry rent = row(0, KindExpense(), "住居費", -70000, "家賃");
    const Entry pay = row(0, KindIncome(), "給与", 250000);
    QVector<Entry> prev{spend(3, -1000), row(4, KindIncome(), "給与", 3000)};
    if (prevPlan)
        prev = {rent, spend(3, -1000), pay, row(4, KindIncome(), "給与", 3000)};
    if (prevFile)
        b.writeFile("data/202402.dat", MonthFileBytes(prev));
    b.prompt.answers = {Answer::Ok};
    if (carryAnswer >= 0)
        b.prompt.answers.append(Answer(carryAnswer));
    if (planAnswer >= 0)
        b.prompt.answers.append(Answer(planAnswer));
    MonthFileLoad(b.L);

    QStringList asked{"2024年03月分のファイルが見つかりませんでした。新規作成します。"};
    if (carryAnswer >= 0)
        asked.append("先月分の繰越金を自動的に入力しますか？");
    if (planAnswer >= 0)
        asked.append("前月の予定表をこの月にも写しますか？");
    QCOMPARE(b.prompt.texts(), asked);
    if (planAnswer >= 0) {
        const ShownMessage &q = b.prompt.shown.last();
        QCOMPARE(q.buttons, Buttons::YesNo);
        QCOMPARE(q.defaultButton, Answer::No);
    }
    QVector<Entry> expected;
    if (carryAnswer == int(Answer::Yes))
        expected.append(row(1, KindIncome(), "繰越金", 2000, "2024年02月繰越金"));
    if (planAnswer == int(Answer::Yes))
        expected += {rent, pay};
    QCOMPARE(b.L.EntryTable, expected);
    QCOMPARE(b.L.Modified, planAnswer == int(Answer::Yes));
    QCOMPARE(b.L.ExpenseClasses.at(1).RemarkList, planAnswer == int(Answer::Yes) ? QStringList{"家賃"} : QStringList{});
    QVERIFY(!b.exists("data/202403.dat"));
}

// Both choices are changes of their own: undoing the plan copy gives the
// month as it was set up (not modified), undoing the carry-over row the
// empty month (a change from it).
void TestUndo::carryOverChoicesUndone()
{
    TestBook b(1);
    b.L.CurrentDate = QDate(2024, 3, 5);
    b.writeFile("data/202402.dat", MonthFileBytes({plan(-5000, "P"), spend(3, -1000)}));
    b.prompt.answers = {Answer::Ok, Answer::Yes, Answer::Yes};
    MonthFileLoad(b.L);
    const Entry carry = row(1, KindIncome(), "繰越金", -1000, "2024年02月繰越金");
    QCOMPARE(b.L.EntryTable, (QVector<Entry>{carry, plan(-5000, "P")}));
    QVERIFY(b.L.Modified);
    QCOMPARE(Undo(b.L).day, 0);
    QCOMPARE(b.L.EntryTable, QVector<Entry>{carry});
    QVERIFY(!b.L.Modified);
    const RowsShown shown = Undo(b.L);
    QCOMPARE(shown.day, 1);
    QVERIFY(b.L.EntryTable.isEmpty());
    QVERIFY(b.L.Modified);
    Redo(b.L);
    QVERIFY(!b.L.Modified);
    QCOMPARE(b.L.EntryTable, QVector<Entry>{carry});
}

QTEST_MAIN(TestUndo)
#include "test_undo.moc"
