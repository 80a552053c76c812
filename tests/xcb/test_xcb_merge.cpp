// SPDX-License-Identifier: GPL-3.0-or-later
// Two computers' entries brought together with the keys alone, on a real X
// display and the real message boxes: the question about a sync tool's
// copy found at the start, the window 「別の版の取り込み」, the save; then a
// save that finds the file changed elsewhere.
#include "core/files/monthformat.h"
#include "core/settings.h"
#include "tests/support/activate.h"
#include "tests/support/child.h"
#include "tests/support/mainwindow.h"
#include "tests/support/scripted.h"
#include "ui/main/qtprompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QtTest>

#include <functional>

using namespace pinora;

namespace {

// A list of scripted steps, run by a timer, answers real modal boxes that would otherwise block
// the test. The one test function queues what to do in each expected window, starts the script,
// and only then starts the main window, whose start-up asks the first question. Later it queues
// two more steps before a save that meets a changed file. Steps note their failures in a shared
// list, which the test checks once the windows are gone, along with the entries in memory and the
// bytes on disk.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Steps run while a modal window holds the event loop: each waits until
// its window is the active one, then acts.  A step that fails records why.
class Steps : public QObject {
public:
    struct Step {
        // Called at each poll; null means the window is not up yet, and the step goes on waiting.
        std::function<QWidget *()> window;
        std::function<void(QWidget *)> act;
    };
    QList<Step> steps;
    // Used in place of QVERIFY inside a step: that macro would return from the step early, leaving
    // the modal window open with nobody to close it.
    QStringList failures;

    // Call once: a second call would connect the timer twice. Steps appended later are picked up
    // by the same timer.
    void Run()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(20);
    }
    // True as soon as the last step is taken off the list, which is just before it acts.
    bool Done() const { return steps.isEmpty(); }

private:
    void poll()
    {
        // The keys a step sends can run the event loop and so bring the timer back here. While
        // m_busy is set no later step runs, so a step must not itself wait for a window that a
        // later step is to close.
        if (steps.isEmpty() || m_busy)
            return;
        QWidget *w = steps.first().window();
        if (!w || !w->isVisible())
            return;
        // No window manager gives a new box the focus.
        if (QApplication::activeWindow() != w) {
            w->activateWindow();
            return;
        }
        m_busy = true;
        // Taken off the list before acting, as a copy, so the running function stays alive and the
        // step cannot run twice.
        const Step step = steps.takeFirst();
        step.act(w);
        m_busy = false;
    }
    QTimer m_timer;
    bool m_busy = false;
};

QWidget *activeBox(const QString &containing)
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    // A box with other text is printed at each poll, so a run stuck on an unexpected question
    // shows what it asked.
    if (box && !box->text().contains(containing))
        qWarning("%s", qPrintable(box->text()));
    return box && box->text().contains(containing) ? box : nullptr;
}

QWidget *activeMerge()
{
    QWidget *w = QApplication::activeModalWidget();
    return w && w->objectName() == QLatin1String("frmMerge") ? w : nullptr;
}

QVector<bool> checks(QTreeWidget *list)
{
    QVector<bool> c;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        c.append(list->topLevelItem(i)->checkState(0) == Qt::Checked);
    return c;
}

void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // The focus is looked up anew for each key, so keys follow the focus as Tab moves it.
    QTest::keyClick(QApplication::focusWidget(), k, mods);
}

} // namespace

class TestXcbMerge : public QObject {
    Q_OBJECT
private slots:
    // When this fails, Qt Test runs none of the test functions.
    void initTestCase() { QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "run on_xvfb.sh"); }
    void copyAtStartThenChangedAtSave();
};

void TestXcbMerge::copyAtStartThenChangedAtSave()
{
    TestBook b(1);
    QtPrompter boxes;
    b.L.prompt = &boxes;
    // The entry here is in both files, so the merge window should not list it; theirs and the plan
    // row, with day 0, are in the copy only.
    const Entry here = spend(2, -100, s("前から")), theirs = spend(6, -600, s("ノート"));
    const Entry plan = row(0, KindIncome(), s("給与"), 200000, QString());
    SettingsSave(b.L);
    b.writeFile("data/202401.dat", MonthFileBytes({here}));
    const QString copy = s("202401 (conflicted copy 2024-01-11 101500).dat");
    b.writeFile("data/" + copy, MonthFileBytes({here, theirs, plan}));

    Steps script;
    // Enter answers はい.
    script.steps.append({[] { return activeBox(s("同期ソフトが残した別の版が1個あります")); },
                         [&](QWidget *w) {
                             auto *box = static_cast<QMessageBox *>(w);
                             if (box->defaultButton() != box->button(QMessageBox::Yes))
                                 script.failures << "はい is not the default";
                             QTest::keyClick(box, Qt::Key_Return);
                         }});
    // The plan row (first, as the file holds it) unchecked with Space; Tab
    // round every control in the order they stand; Alt+I.
    script.steps.append(
        {activeMerge, [&](QWidget *w) {
             auto *other = w->findChild<QTreeWidget *>(QStringLiteral("lstOther"));
             auto *mine = w->findChild<QTreeWidget *>(QStringLiteral("lstHere"));
             if (checks(other) != QVector<bool>{true, true} || mine->topLevelItemCount() != 0)
                 script.failures << "not the rows of the copy";
             if (QApplication::focusWidget() != other)
                 script.failures << "the focus is not in the copy's rows";
             key(Qt::Key_Space);
             if (checks(other) != QVector<bool>{false, true})
                 script.failures << "Space did not uncheck the first row";
             key(Qt::Key_Down);
             // Two presses uncheck and recheck the second row, so it is still imported.
             key(Qt::Key_Space);
             key(Qt::Key_Space);
             QStringList order;
             // Five Tabs reach the other controls and the sixth comes back to lstOther; lstHere
             // takes its turn though it is empty.
             for (int i = 0; i < 6; ++i) {
                 key(Qt::Key_Tab);
                 order << QApplication::focusWidget()->objectName();
             }
             if (order != QStringList{"comAll", "comNone", "lstHere", "comImport", "comCancel", "lstOther"})
                 script.failures << "Tab order: " + order.join(' ');
             key(Qt::Key_I, Qt::AltModifier);
         }});
    // This has to come before Start, which meets the modal windows: the timer must already be
    // running to answer them.
    script.Run();
    testsupport::MainWindow w(b);
    w->Start(QString(), QDate(2024, 1, 20));
    QVERIFY2(script.failures.isEmpty(), qPrintable(script.failures.join("; ")));
    // Without this, a start that asked nothing would pass with an empty failure list.
    QVERIFY(script.Done());
    // The unchecked plan row stayed out.
    QCOMPARE(b.L.EntryTable, (QVector<Entry>{here, theirs}));
    QVERIFY(b.L.Modified);
    QVERIFY(!b.exists("data/" + copy));
    QVERIFY(b.exists("backup/" + copy));

    // Ctrl+S: saved, nothing asked (the month file is as it was read).
    QVERIFY(testsupport::Activate(w.get()));
    // The script has no steps left, so a box opened here would get no answer.
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!b.L.Modified);
    QCOMPARE(b.readFile("data/202401.dat"), MonthFileBytes({here, theirs}));

    // The other computer saves meanwhile; this one types an entry and
    // saves: 取り込む is the default, and so is 取り込み in the window.
    const Entry later = spend(7, -700, s("ノート2")), typed = spend(20, -1234);
    QTest::qWait(10); // a later time for the file
    // Disk and memory now differ by one entry each way: later is only in the file, and typed will
    // be only in memory.
    b.writeFile("data/202401.dat", MonthFileBytes({here, theirs, later}));
    auto *money = testsupport::Child<QLineEdit>(w.get(), "txtMoney");
    money->setFocus();
    QTRY_VERIFY(money->hasFocus());
    // The typed digits replace whatever the box holds.
    money->selectAll();
    QTest::keyClicks(money, QStringLiteral("1234"));
    QTest::keyClick(money, Qt::Key_Return);
    QCOMPARE(b.L.EntryTable.size(), 3);
    QCOMPARE(b.L.EntryTable.last(), typed);
    script.steps.append({[] { return activeBox(s("ほかで変更されています")); },
                         [&](QWidget *w) {
                             auto *box = static_cast<QMessageBox *>(w);
                             QStringList captions;
                             for (QAbstractButton *button : box->buttons())
                                 captions << button->text();
                             // Sorted so that the comparison does not depend on the order in which
                             // the box returns its buttons.
                             captions.sort();
                             if (captions != (QStringList{"キャンセル", "上書き(&O)", "取り込む(&M)"}))
                                 script.failures << "captions: " + captions.join(' ');
                             if (box->defaultButton()->text() != s("取り込む(&M)"))
                                 script.failures << "取り込む is not the default";
                             QTest::keyClick(box, Qt::Key_Return);
                         }});
    script.steps.append({activeMerge, [&](QWidget *w) {
                             auto *other = w->findChild<QTreeWidget *>(QStringLiteral("lstOther"));
                             auto *mine = w->findChild<QTreeWidget *>(QStringLiteral("lstHere"));
                             // One row on each side: the later entry from the file, and the typed
                             // one, whose 1234 became an expense of -1,234.
                             if (other->topLevelItemCount() != 1 || other->topLevelItem(0)->text(4) != s("ノート2")
                                 || mine->topLevelItemCount() != 1
                                 || mine->topLevelItem(0)->text(0) != QStringLiteral("2024/01/20")
                                 || mine->topLevelItem(0)->text(3) != QStringLiteral("-1,234"))
                                 script.failures << "not the rows of the file on disk";
                             key(Qt::Key_Return);
                         }});
    QTest::keyClick(money, Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(script.Done(), 10000);
    QVERIFY2(script.failures.isEmpty(), qPrintable(script.failures.join("; ")));
    QVERIFY(!b.L.Modified);
    // The imported entry goes after the ones in memory, not by date: day 7 follows day 20.
    QCOMPARE(b.readFile("data/202401.dat"), MonthFileBytes({here, theirs, typed, later}));
}

QTEST_MAIN(TestXcbMerge)
#include "test_xcb_merge.moc"
