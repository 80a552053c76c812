// SPDX-License-Identifier: GPL-3.0-or-later
// The window 「別の版の取り込み」 as built from an offer: the rows of each
// side with their dates, the checks as offered and as left, the counts, and
// every control inside the window.
#include "core/rowmerge.h"
#include "tests/support/child.h"
#include "tests/support/rows.h"
#include "ui/merge/frmMerge.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QtTest>

using namespace pinora;

namespace {

// Names the encoding of the Japanese literals, so cell texts and labels compare as decoded
// characters.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The month named January 2024 with start day 25: 25 January to 24 February.
MergeOffer offerOf(const QVector<Entry> &here, const QVector<Entry> &other)
{
    Ledger L;
    // With start day 25, days 25 to 31 of a row fall in January and days 1 to 24 in February. 1
    // February is therefore a date inside the month named January.
    L.MonthStartDay = 25;
    L.CurrentDate = QDate(2024, 2, 1);
    L.EntryTable = here;
    // The other version's rows are handed in as an argument, and the test writes no file at this
    // path.
    return MergeOfferFor(L, QStringLiteral("/data/202401.sync-conflict-20240130-101500-ABCDEFG.dat"), other);
}

QStringList cells(const QTreeWidgetItem *item)
{
    // Five columns in the order date, kind, class, amount, remark.
    QStringList c;
    for (int i = 0; i < 5; ++i)
        c << item->text(i);
    return c;
}

void allInside(QWidget *w)
{
    // A child's geometry is in its parent's coordinates, so only direct children can be held
    // against this rectangle. Call it after the window is shown: before that no child counts as
    // visible and nothing would be compared.
    const QRect inside = w->rect();
    for (QWidget *c : w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (c->isVisible())
            QVERIFY2(inside.contains(c->geometry()), qPrintable(c->objectName()));
}

} // namespace

class TestFrmMerge : public QObject {
    Q_OBJECT
private slots:
    void rowsChecksAndCounts();
    void nothingToAdd();
};

void TestFrmMerge::rowsChecksAndCounts()
{
    // The two carry-over rows differ in amount alone, 5000 against 4200, which is enough to list
    // one on each side.
    const Entry carry = row(25, KindIncome(), s("繰越金"), 5000, s("2023年12月繰越金"));
    const Entry carryThere = row(25, KindIncome(), s("繰越金"), 4200, s("2023年12月繰越金"));
    const Entry plan = row(0, KindExpense(), s("食費"), -40000, QString());
    const Entry feb = spend(3, -1234567, s("2月の分")), same = spend(26, -100);
    const MergeOffer offer = offerOf({carry, same}, {same, carryThere, plan, feb});
    frmMerge w(offer);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), s("別の版の取り込み"));
    auto *other = testsupport::Child<QTreeWidget>(&w, "lstOther");
    auto *here = testsupport::Child<QTreeWidget>(&w, "lstHere");
    // Four rows came in; the one equal to a row of this month is left out, though it stands at
    // another place in each table.
    QCOMPARE(other->topLevelItemCount(), 3);
    // The day of the period's second calendar month is dated there.
    QCOMPARE(cells(other->topLevelItem(0)), (QStringList{"2024/01/25", "収入", "繰越金", "4,200", "2023年12月繰越金"}));
    // Day 0 marks a plan row: it has no date to show, and its empty remark still fills a cell.
    QCOMPARE(cells(other->topLevelItem(1)), (QStringList{"予定", "支出", "食費", "-40,000", ""}));
    QCOMPARE(cells(other->topLevelItem(2)), (QStringList{"2024/02/03", "支出", "食費", "-1,234,567", "2月の分"}));
    QCOMPARE(here->topLevelItemCount(), 1);
    QCOMPARE(cells(here->topLevelItem(0)).at(3), QStringLiteral("5,000"));
    // The rows of this month are there for comparison and carry no check box.
    QCOMPARE(here->topLevelItem(0)->flags() & Qt::ItemIsUserCheckable, Qt::ItemFlags());
    // The second carry-over comes unchecked, and says why.
    QCOMPARE(w.Checked(), (QVector<bool>{false, true, true}));
    QVERIFY(testsupport::Child<QLabel>(&w, "lblNote")->text().contains(s("繰越金")));
    // Reads the label anew at each call, since its text follows the checks.
    const auto count = [&] { return testsupport::Child<QLabel>(&w, "lblCount")->text(); };
    // One row is on both sides, two of the three listed rows are checked, and the 5,000 carry-over
    // exists here alone.
    QCOMPARE(count(), s("同じ行：1件　加える行：2件／3件　この月にだけある行：1件"));
    testsupport::Child<QPushButton>(&w, "comAll")->click();
    QCOMPARE(w.Checked(), (QVector<bool>{true, true, true}));
    QVERIFY(count().contains(s("加える行：3件／3件")));
    testsupport::Child<QPushButton>(&w, "comNone")->click();
    QCOMPARE(w.Checked(), (QVector<bool>{false, false, false}));
    w.SetChecked({false, true, false});
    QCOMPARE(w.Checked(), (QVector<bool>{false, true, false}));
    QVERIFY(testsupport::Child<QPushButton>(&w, "comImport")->isDefault());
    allInside(&w);
}

void TestFrmMerge::nothingToAdd()
{
    // The other side is a subset of this one: the row of the 27th is missing there, which gives
    // nothing to take in.
    const MergeOffer offer = offerOf({spend(26, -100), spend(27, -5)}, {spend(26, -100)});
    frmMerge w(offer);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(testsupport::Child<QTreeWidget>(&w, "lstOther")->topLevelItemCount(), 0);
    QVERIFY(!testsupport::Child<QPushButton>(&w, "comAll")->isEnabled());
    QVERIFY(!testsupport::Child<QPushButton>(&w, "comNone")->isEnabled());
    QCOMPARE(testsupport::Child<QLabel>(&w, "lblNote")->text(), s("この月にない行はありません。"));
    QVERIFY(w.Checked().isEmpty());
    allInside(&w);
}

// The .moc file is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(TestFrmMerge)
#include "test_frmmerge.moc"
