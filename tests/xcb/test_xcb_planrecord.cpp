// SPDX-License-Identifier: GPL-3.0-or-later
// 実績に記入 with Ctrl+J on a real X display: from every control of the plan
// window (the text fields' own X11 key bindings must not take the key), over
// plan rows of every kind, one after another without leaving the window.
#include "core/entryline.h"
#include "core/undo.h"
#include "tests/support/activate.h"
#include "tests/support/child.h"
#include "tests/support/listlines.h"
#include "tests/support/mainwindow.h"
#include "tests/support/scripted.h"
#include "ui/main/frmMain.h"
#include "ui/plan/frmPlan.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QtTest>

using namespace pinora;

namespace {

const QString Food = QStringLiteral("食費");
const QString Pay = QStringLiteral("給与");

QAbstractItemView *list(QWidget *w)
{
    return testsupport::Child<QAbstractItemView>(w, "lstPrint");
}

// The plan rows of the month, each with what recording it does.
struct PlanCase {
    const char *name;
    Entry plan;
    Entry entry;     // the entry added on the main window's day; Day 0: none
    QString message; // what is said
};

const QVector<PlanCase> &planCases()
{
    static const QVector<PlanCase> cases = {
        {"nothing paid",
         row(0, KindExpense(), "住居", -80000, "家賃"),
         row(12, KindExpense(), "住居", -80000, "家賃"),
         {}},
        {"part paid", row(0, KindExpense(), Food, -40000), spend(12, -39000), {}},
        {"fully paid", row(0, KindExpense(), "通信費", -5000), Entry(),
         QStringLiteral("「通信費」の予定は残りが 0 円のため、実績に記入しません。")},
        {"income plan", row(0, KindIncome(), Pay, 250000), row(12, KindIncome(), Pay, 250000), {}},
        // Past the 食費 budget above it.
        {"with a remark", row(0, KindExpense(), Food, -3000, "米"), spend(12, -3000, "米"),
         QStringLiteral("食費の予定 40,000円を 3,000円超えました。")},
    };
    return cases;
}

} // namespace

class TestXcbPlanRecord : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "run on_xvfb.sh"); }

    void ctrlJFromEveryControl_data()
    {
        QTest::addColumn<QString>("field");
        for (const char *field : {"cmbIorE", "cmbClas", "txtMoney", "cmbRemarksEdit", "comAdd", "lstPrint", "txtPlan",
                                  "txtPlanV", "txtPlanDay", "txtRestDay"})
            QTest::newRow(field) << QString::fromLatin1(field);
    }
    void ctrlJFromEveryControl()
    {
        QFETCH(QString, field);
        TestBook b(1);
        testsupport::MainWindow main(b, QDate(2024, 2, 10));
        // The main window shows the 12th: the entries go there.
        auto *day = testsupport::Child<QComboBox>(main.get(), "cmbDay");
        day->setCurrentIndex(day->findText(QStringLiteral("12")));
        QCOMPARE(b.L.CurrentDate, QDate(2024, 2, 12));
        QVector<Entry> rows = {spend(3, -1000), row(5, KindExpense(), "通信費", -5000)};
        for (const PlanCase &c : planCases())
            rows.append(c.plan);
        b.L.EntryTable = rows;
        b.L.Modified = false;
        UndoHistoryClear(b.L);

        QVERIFY(testsupport::Activate(main.get()));
        testsupport::Child<QAction>(main.get(), "mnuViewPlan")->trigger();
        auto *plan = main->findChild<frmPlan *>();
        QVERIFY(plan);
        QVERIFY(testsupport::Activate(plan));
        auto *money = testsupport::Child<QLineEdit>(plan, "txtMoney");
        auto *remarks = testsupport::Child<QLineEdit>(plan, "cmbRemarksEdit");
        money->setText(QStringLiteral("56"));
        remarks->setText(QStringLiteral("昼食"));
        const int asked = b.prompt.shown.size();
        auto *target = testsupport::Child<QWidget>(plan, qPrintable(field));

        int added = 0;
        for (int line = 0; line < planCases().size(); ++line) {
            const PlanCase &c = planCases().at(line);
            testsupport::SetCurrentRow(list(plan), line);
            target->setFocus();
            QTRY_VERIFY(target->hasFocus());
            const int shown = b.prompt.shown.size();
            QTest::keyClick(target, Qt::Key_J, Qt::ControlModifier);
            QApplication::processEvents();
            QVERIFY2(plan->isActiveWindow(), c.name);
            QCOMPARE(testsupport::SelectedRow(list(plan)), line);
            if (c.entry.Day == 0) {
                QCOMPARE(b.prompt.texts().mid(shown), QStringList{c.message});
                QCOMPARE(b.L.EntryTable.size(), rows.size() + added);
                continue;
            }
            ++added;
            QCOMPARE(b.L.EntryTable.size(), rows.size() + added);
            QCOMPARE(b.L.EntryTable.last(), c.entry);
            QCOMPARE(b.prompt.texts().mid(shown), c.message.isEmpty() ? QStringList() : QStringList{c.message});
            // The main window shows the day with the new entry selected; the
            // plan line shows nothing outstanding.
            const int r = testsupport::SelectedRow(list(main.get()));
            QVERIFY2(r >= 0 && r < b.L.DayListMap.size(), c.name);
            QCOMPARE(b.L.DayListMap.at(r), int(b.L.EntryTable.size()) - 1);
            QCOMPARE(testsupport::ListLines(list(plan)).at(line),
                     EntryLine(c.plan.IorE, c.plan.Clas, QStringLiteral("0"), c.plan.Remarks));
        }
        QVERIFY(b.L.Modified);
        QCOMPARE(b.prompt.shown.size(), asked + 2); // the fully paid row's word and the budget's
        // What the fields held stays.
        QCOMPARE(money->text(), QStringLiteral("56"));
        QCOMPARE(remarks->text(), QStringLiteral("昼食"));
        QCOMPARE(testsupport::Child<QLineEdit>(plan, "txtPlan")->text(),
                 EntryLine(QStringLiteral("予定金"), QString(), QStringLiteral("0"), QString()));

        // Each was a change of its own, taken back one at a time.
        for (int i = 0; i < added; ++i)
            QVERIFY(CanUndo(b.L) && (Undo(b.L), true));
        QVERIFY(!CanUndo(b.L));
        QCOMPARE(b.L.EntryTable, rows);
    }

    // The main window's 追加 and 項目の変更 tell of a budget passed, once,
    // after the entry is in the list.
    void budgetWordInTheMainWindow()
    {
        TestBook b(1);
        testsupport::MainWindow main(b, QDate(2024, 2, 10));
        b.L.EntryTable = {row(0, KindExpense(), Food, -40000), spend(10, -39000)};
        UndoHistoryClear(b.L);
        QVERIFY(testsupport::Activate(main.get()));
        auto *money = testsupport::Child<QLineEdit>(main.get(), "txtMoney");
        auto *add = testsupport::Child<QPushButton>(main.get(), "comAdd");
        const int asked = b.prompt.shown.size();
        money->setText(QStringLiteral("1000"));
        add->click();
        QCOMPARE(b.prompt.shown.size(), asked); // exactly at the budget
        money->setText(QStringLiteral("1200"));
        add->click();
        QCOMPARE(b.prompt.texts().mid(asked), QStringList{QStringLiteral("食費の予定 40,000円を 1,200円超えました。")});
        QCOMPARE(b.prompt.shown.last().icon, Icon::Information);
        QCOMPARE(b.L.EntryTable.size(), 4); // added all the same
        money->setText(QStringLiteral("500"));
        add->click();
        QCOMPARE(b.prompt.shown.size(), asked + 1);

        // Another budget, passed by a change in place.
        b.L.EntryTable = {row(0, KindExpense(), Food, -70000), spend(10, -69000)};
        UndoHistoryClear(b.L);
        main->ShowRows(10, 1);
        testsupport::Child<QAction>(main.get(), "mnuEditEdit")->trigger(); // 項目の参照
        money->setText(QStringLiteral("71000"));
        testsupport::Child<QAction>(main.get(), "mnuEditChange")->trigger();
        QCOMPARE(b.L.EntryTable.at(1).Money, -71000);
        QCOMPARE(b.prompt.texts().mid(asked + 1),
                 QStringList{QStringLiteral("食費の予定 70,000円を 1,000円超えました。")});
    }
};

QTEST_MAIN(TestXcbPlanRecord)
#include "test_xcb_planrecord.moc"
