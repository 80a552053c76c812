// SPDX-License-Identifier: GPL-3.0-or-later
// 実績に記入 over the kinds of plan rows, and the word when a budget is
// passed over sequences of entries.
#include "core/budget.h"
#include "core/entryinput.h"
#include "core/planrecord.h"
#include "core/rowedit.h"
#include "core/statement.h"
#include "core/undo.h"
#include "tests/support/scripted.h"

#include <QtTest/QtTest>

#include <functional>

using namespace pinora;

namespace {

// Plan rows and entries are matched by class here, so the tests share one spelling of each class
// name.
const QString Food = QStringLiteral("食費");
const QString Pay = QStringLiteral("給与");

// Day 0 is what makes a row a plan row. Expenses are held as negative amounts, so a budget of
// 40,000 yen is plan(-40000).
Entry plan(qint32 money, const QString &remarks = QString())
{
    return row(0, KindExpense(), Food, money, remarks);
}

// The month as it is opened: no history, nothing modified.
void open(TestBook &b, const QVector<Entry> &rows)
{
    // The date fixes the day an entry gets in planRecord: 10. Clearing the history matters as much
    // as setting the rows, because the tests read CanUndo as "something was changed since
    // opening".
    b.L.CurrentDate = QDate(2024, 2, 10);
    b.L.EntryTable = rows;
    b.L.Modified = false;
    UndoHistoryClear(b.L);
}

using Step = std::function<void(Ledger &)>;

// Makes a step to be run later, against the ledger of the test. The amount is given positive, as a
// user types it, unlike the signed amounts of the rows. The lambda copies its arguments, since the
// step outlives this call: it is stored in the data table first.
Step add(qint32 money, const QString &remarks = QString(), const QString &kind = KindExpense(),
         const QString &clas = Food)
{
    return [=](Ledger &L) { AddEntry(L, 12, kind, clas, QString::number(money), remarks); };
}

// Takes back the step before it, so that a sequence can go over a budget, below it and over it
// again.
Step undo()
{
    return [](Ledger &L) { Undo(L); };
}

} // namespace

// These types travel through QTest columns as QVariant, which needs them declared, at global scope
// and ahead of their first use in addColumn or QFETCH.
Q_DECLARE_METATYPE(pinora::Entry)
Q_DECLARE_METATYPE(QVector<pinora::Entry>)
Q_DECLARE_METATYPE(QVector<Step>)

class TestBudget : public QObject {
    Q_OBJECT
private slots:
    // The selected plan row becomes an entry of the day with what is still
    // outstanding of it, or nothing happens and the user is told why.
    void planRecord_data()
    {
        // Qt Test runs planRecord once for each row below. QFETCH finds a column by its name and
        // type, so both must agree with the test function.
        QTest::addColumn<QVector<Entry>>("rows");
        QTest::addColumn<int>("planIndex");
        QTest::addColumn<bool>("added");
        QTest::addColumn<Entry>("entry");     // the entry added
        QTest::addColumn<QString>("message"); // the message shown, if any

        const Entry rent = plan(-40000);
        QTest::newRow("nothing paid") << QVector<Entry>{rent} << 0 << true << spend(10, -40000) << QString();
        // A plan without a remark counts every expense of its class, whatever the remark: 40,000 -
        // 15,000 - 1,000 leaves 24,000. The plan stands at index 1 here, so the index given is
        // really used.
        QTest::newRow("part paid") << QVector<Entry>{spend(3, -15000, "外食"), rent, spend(5, -1000)} << 1 << true
                                   << spend(10, -24000) << QString();
        QTest::newRow("fully paid") << QVector<Entry>{rent, spend(3, -40000)} << 0 << false << Entry()
                                    << QStringLiteral("「食費」の予定は残りが 0 円のため、実績に記入しません。");
        // Overspending by 5,000 is reported as 0 left, never as a negative rest.
        QTest::newRow("overspent") << QVector<Entry>{rent, spend(3, -45000)} << 0 << false << Entry()
                                   << QStringLiteral("「食費」の予定は残りが 0 円のため、実績に記入しません。");
        // The same sum with the signs of income: 250,000 planned, 100,000 received, 150,000 still
        // to come.
        QTest::newRow("income plan") << QVector<Entry>{row(0, KindIncome(), Pay, 250000),
                                                       row(1, KindIncome(), Pay, 100000)}
                                     << 0 << true << row(10, KindIncome(), Pay, 150000) << QString();
        // A plan with a remark counts only entries with the same remark: 3,000 - 1,000 leaves
        // 2,000, and the 500 for パン is left out. The new entry takes the remark over.
        QTest::newRow("plan with a remark")
            << QVector<Entry>{plan(-3000, "米"), spend(2, -1000, "米"), spend(2, -500, "パン")} << 0 << true
            << spend(10, -2000, "米") << QString();
        QTest::newRow("paid plan with a remark")
            << QVector<Entry>{plan(-3000, "米"), spend(2, -3000, "米")} << 0 << false << Entry()
            << QStringLiteral("「食費（米）」の予定は残りが 0 円のため、実績に記入しません。");
        // The 5,000 is fully outstanding, but with the 999,999,000 of another class the month's
        // expenses would come to 1,000,004,000, so the entry is refused with the limit's own
        // message.
        QTest::newRow("past the month's limit")
            << QVector<Entry>{plan(-5000), row(1, KindExpense(), "住居", -999999000)} << 0 << false << Entry()
            << LimitMessage();
        // A row with a day is no plan row; it is passed over without a word.
        QTest::newRow("a day entry") << QVector<Entry>{spend(3, -100)} << 0 << false << Entry() << QString();
    }
    void planRecord()
    {
        QFETCH(QVector<Entry>, rows);
        QFETCH(int, planIndex);
        QFETCH(bool, added);
        QFETCH(Entry, entry);
        QFETCH(QString, message);
        TestBook b;
        open(b, rows);
        // The day passed in is 10, from the date set by open, which is why the expected entries
        // are on day 10.
        const PlanRecordOutcome out = PlanRowRecord(b.L, planIndex, b.L.CurrentDate.day());
        QCOMPARE(out.result == AddResult::Added, added);
        // The whole list is compared, so a successful record must show no message at all.
        QCOMPARE(b.prompt.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!added) {
            // A refusal leaves no trace: same rows, not modified, nothing to undo.
            QCOMPARE(b.L.EntryTable, rows);
            QVERIFY(!b.L.Modified);
            QVERIFY(!CanUndo(b.L));
            return;
        }
        // The entry goes to the end and the plan row stays, so indexes of the earlier rows remain
        // valid.
        QCOMPARE(out.index, int(rows.size()));
        QCOMPARE(b.L.EntryTable.mid(0, rows.size()), rows);
        QCOMPARE(b.L.EntryTable.value(out.index), entry);
        QVERIFY(b.L.Modified);
        // One change, taken back whole.
        Undo(b.L);
        // The history was empty on opening, so an empty history after a single undo shows that
        // recording made exactly one change.
        QCOMPARE(b.L.EntryTable, rows);
        QVERIFY(!CanUndo(b.L));
        QVERIFY(!b.L.Modified);
    }

    // What is said after each step of a month (one text per step; empty:
    // nothing).
    void budgetPassed_data()
    {
        // Each step has one expected text in the same position; the two lists must be equally
        // long.
        QTest::addColumn<QVector<Entry>>("opened");
        QTest::addColumn<QVector<Step>>("steps");
        QTest::addColumn<QStringList>("said");

        const QString over1200 = QStringLiteral("食費の予定 40,000円を 1,200円超えました。");
        const QVector<Entry> budget{plan(-40000)};
        QTest::newRow("under") << budget << QVector<Step>{add(10000), add(20000)} << QStringList{"", ""};
        // Reaching the budget is not passing it: 30,000 + 10,000 equals 40,000 and nothing is
        // said.
        QTest::newRow("exactly at") << budget << QVector<Step>{add(30000), add(10000)} << QStringList{"", ""};
        QTest::newRow("over") << budget << QVector<Step>{add(30000), add(11200, "外食")} << QStringList{"", over1200};
        QTest::newRow("over in one entry")
            << budget << QVector<Step>{add(1234567)} << QStringList{"食費の予定 40,000円を 1,194,567円超えました。"};
        // Only the step that crosses the budget is told of, not further spending above it.
        QTest::newRow("over again") << budget << QVector<Step>{add(41200), add(500), add(3000)}
                                    << QStringList{over1200, "", ""};
        // Undo brings the month back below the budget, yet the second crossing stays silent: a
        // budget is named once per opening.
        QTest::newRow("taken back and over again")
            << budget << QVector<Step>{add(41200), undo(), add(41200)} << QStringList{over1200, "", ""};
        QTest::newRow("already over when opened")
            << QVector<Entry>{plan(-40000), spend(3, -41000)} << QVector<Step>{add(100)} << QStringList{""};
        // A budget already over on opening counts as known. Spending falls to 1,000 and then rises
        // to 46,000, and still nothing is said.
        QTest::newRow("over when opened, below, over")
            << QVector<Entry>{plan(-40000), spend(3, -41000)}
            << QVector<Step>{[](Ledger &L) {
                                 RowChange c = RowReplaceChange(1, spend(3, -1000));
                                 RowsChange(L, c);
                             },
                             add(45000)}
            << QStringList{"", ""};
        // Receiving more than planned is no overrun, so plans of income are left out.
        QTest::newRow("income plan") << QVector<Entry>{row(0, KindIncome(), Pay, 100000)}
                                     << QVector<Step>{add(150000, "", KindIncome(), Pay)} << QStringList{""};
        // A plan row with a remark is not treated as a budget: 5,000 against 3,000 says nothing.
        QTest::newRow("plan with a remark")
            << QVector<Entry>{plan(-3000, "米")} << QVector<Step>{add(5000, "米")} << QStringList{""};
        QTest::newRow("another class, an income of the class")
            << budget << QVector<Step>{add(50000, "", KindExpense(), "娯楽費"), add(50000, "", KindIncome(), Food)}
            << QStringList{"", ""};
        QTest::newRow("a change in place")
            << QVector<Entry>{plan(-40000), spend(3, -1000)}
            << QVector<Step>{[](Ledger &L) { EntryChange(L, 1, KindExpense(), Food, "41200", QString()); }}
            << QStringList{over1200};
        QTest::newRow("two budgets in one change")
            << QVector<Entry>{plan(-40000), row(0, KindExpense(), "日用品", -5000)} << QVector<Step>{[](Ledger &L) {
                   // Both changes are made from the same unchanged ledger, so each would append at
                   // the same position. The second step is therefore moved one past the first
                   // before the two are applied as one change.
                   RowChange c = RowAppendChange(L, spend(4, -41200));
                   c.steps.append(RowAppendChange(L, row(4, KindExpense(), "日用品", -6000)).steps.first());
                   c.steps.last().at = c.steps.first().at + 1;
                   RowsChange(L, c);
               }}
            << QStringList{over1200 + "\r\n日用品の予定 5,000円を 1,000円超えました。"};
        QTest::newRow("no change since the last look")
            << budget << QVector<Step>{add(41200), [](Ledger &) {}} << QStringList{over1200, ""};
    }
    void budgetPassed()
    {
        QFETCH(QVector<Entry>, opened);
        QFETCH(QVector<Step>, steps);
        QFETCH(QStringList, said);
        TestBook b;
        open(b, opened);
        QStringList got;
        for (const Step &step : steps) {
            // Taken before the step runs, so a message shown by the step itself would also land in
            // the text and fail the comparison.
            const int before = b.prompt.shown.size();
            const QVector<Entry> rows = b.L.EntryTable;
            step(b.L);
            BudgetPassedTell(b.L);
            QString text;
            // Texts are joined without a separator, so the line break expected between two budgets
            // has to come from the message.
            for (int i = before; i < b.prompt.shown.size(); ++i) {
                QCOMPARE(b.prompt.shown.at(i).icon, Icon::Information);
                text += b.prompt.shown.at(i).text;
            }
            got.append(text);
        }
        QCOMPARE(got, said);
    }

    // The rows an import takes in come as one change: the budget it passes
    // is named once, with the amount over after all of them.
    void budgetPassedByAnImport()
    {
        TestBook b;
        open(b, {plan(-40000), spend(3, -30000)});
        QVector<ImportRow> rows;
        // The three rows bring spending from 30,000 to 34,000, 38,000 and 42,000. Telling comes
        // after the whole import, hence 2,000 over.
        for (int i = 0; i < 3; ++i) {
            ImportRow r;
            r.line = i + 2;
            r.date = QDate(2024, 2, 4 + i);
            r.text = QStringLiteral("スーパー%1").arg(i);
            r.money = -4000;
            r.kind = KindExpense();
            r.clas = Food;
            r.checked = true;
            rows.append(r);
        }
        ImportMemory memory;
        QCOMPARE(StatementImport(b.L, rows, &memory).added, 3);
        QCOMPARE(BudgetPassedLines(b.L), QStringList{QStringLiteral("食費の予定 40,000円を 2,000円超えました。")});
    }

    // A month opened again is told of anew.
    void budgetPassedPerOpening()
    {
        TestBook b;
        open(b, {plan(-40000)});
        add(41200)(b.L);
        QCOMPARE(BudgetPassedLines(b.L).size(), 1);
        // The same ledger is opened again with the same rows. Without this call the second
        // crossing would be silent, as in the "taken back and over again" case.
        open(b, {plan(-40000)});
        add(41200)(b.L);
        QCOMPARE(BudgetPassedLines(b.L).size(), 1);
    }
};

// No GUI is needed: the messages go to the scripted prompt, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestBudget)
#include "test_budget.moc"
