// SPDX-License-Identifier: GPL-3.0-or-later
// Tab and Shift+Tab typed on a real X display (through the X server's test
// extension, as a keyboard would): each goes round every control of the
// main window and of the plan window in the order they stand, round after
// round, and passing through the remark box never fills in a remark.
#include "tests/support/activate.h"
#include "tests/support/scripted.h"
#include "tests/support/xkeys.h"
#include "ui/main/frmMain.h"
#include "ui/plan/frmPlan.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QtTest/QtTest>

using namespace pinora;

namespace {

QString focused()
{
    const QWidget *f = QApplication::focusWidget();
    return f ? f->objectName() : QStringLiteral("(none)");
}

// From the control named first, key (Tab or shift+Tab) twice round the
// window: the focus meets the controls of order one by one, in order.
void goRound(QWidget *window, const QStringList &order, const QString &key)
{
    QVERIFY(testsupport::Activate(window));
    auto *start = window->findChild<QWidget *>(order.first());
    QVERIFY(start);
    start->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(focused(), order.first());
    auto *remark = window->findChild<QLineEdit *>(QStringLiteral("cmbRemarksEdit"));
    QVERIFY(remark);
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i <= order.size(); ++i) {
            const QString next = order.at(i % order.size());
            QVERIFY(testsupport::XKey(key));
            QTRY_COMPARE(focused(), next);
            QVERIFY2(remark->text().isEmpty(),
                     qPrintable(key + QLatin1String(" to ") + next + QLatin1String(": ") + remark->text()));
        }
    }
}

QStringList reversed(const QStringList &order)
{
    QStringList r(order.rbegin(), order.rend());
    r.move(r.size() - 1, 0); // starts on the same control
    return r;
}

const QStringList kMainOrder = {"cmbDay",         "comNums", "cmbIorE",  "cmbClas",   "txtMoney",
                                "cmbRemarksEdit", "comAdd",  "lstPrint", "txtDVotes", "txtMVotes"};
const QStringList kPlanOrder = {"cmbIorE",  "cmbClas", "txtMoney", "cmbRemarksEdit", "comAdd",
                                "lstPrint", "txtPlan", "txtPlanV", "txtPlanDay",     "txtRestDay"};

} // namespace

class TestXcbTab : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PINORA_REQUIRE_XDOTOOL(); }

    void windows_data()
    {
        QTest::addColumn<bool>("plan");
        QTest::addColumn<QString>("key");
        QTest::newRow("main window, Tab") << false << "Tab";
        QTest::newRow("main window, Shift+Tab") << false << "shift+Tab";
        QTest::newRow("plan window, Tab") << true << "Tab";
        QTest::newRow("plan window, Shift+Tab") << true << "shift+Tab";
    }
    void windows()
    {
        QFETCH(bool, plan);
        QFETCH(QString, key);
        TestBook b(25);
        // The first class has remarks, so the remark box has items to offer.
        b.L.ExpenseClasses = {{QStringLiteral("食費"), {QStringLiteral("コーヒー"), QStringLiteral("昼食")}}};
        b.L.view = nullptr;
        frmMain w(b.L);
        b.L.view = &w;
        w.Start(QString(), QDate(2024, 2, 10));
        b.L.ExpenseClasses = {{QStringLiteral("食費"), {QStringLiteral("コーヒー"), QStringLiteral("昼食")}}};
        b.L.EntryTable = {row(10, KindExpense(), QStringLiteral("食費"), -300, QStringLiteral("昼食")),
                          row(0, KindExpense(), QStringLiteral("食費"), -3000, QStringLiteral("コーヒー"))};
        w.ResetInputRow();
        QVERIFY(testsupport::Activate(&w));
        QWidget *window = &w;
        if (plan) {
            w.findChild<QAction *>(QStringLiteral("mnuViewPlan"))->trigger();
            window = w.findChild<frmPlan *>();
            QVERIFY(window);
        }
        const QStringList order = plan ? kPlanOrder : kMainOrder;
        goRound(window, key == QLatin1String("Tab") ? order : reversed(order), key);
        QVERIFY(b.L.EntryTable.size() == 2); // nothing was added on the way
        b.L.view = nullptr;
    }
};

QTEST_MAIN(TestXcbTab)
#include "test_xcb_tab.moc"
