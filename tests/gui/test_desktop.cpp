// SPDX-License-Identifier: GPL-3.0-or-later
// What a Linux desktop adds to the windows: input methods, screen readers,
// window managers that stretch windows.
#include "core/files/monthformat.h"
#include "core/yearsummary.h"
#include "tests/support/child.h"
#include "tests/support/mainwindow.h"
#include "tests/support/scripted.h"
#include "ui/digitedit.h"
#include "ui/help/frmAbout.h"
#include "ui/help/frmHelp.h"
#include "ui/main/frmDate.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmNums.h"
#include "ui/main/frmStart.h"
#include "ui/plan/frmPlan.h"
#include "ui/programicon.h"
#include "ui/remarkbox.h"
#include "ui/reports/frmGraph.h"
#include "ui/reports/frmPrint.h"
#include "ui/reports/frmVotes.h"
#include "ui/reports/frmYear.h"
#include "ui/settings/frmClas.h"
#include "ui/settings/frmRemarks.h"
#include "ui/uicommon.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest/QtTest>

#include <functional>
#include <memory>

using namespace pinora;

namespace {

// The main window started and shown.
struct MainWindow {
    // Declared before w, which is built on it: the book has to exist first and, as members go in
    // reverse order, is destroyed last.
    TestBook b{25};
    testsupport::MainWindow w{b, QDate(2024, 2, 10)};
    MainWindow() { w->show(); }
};

// Sends w one input method event, with the two texts standing for two stages: a preedit alone is
// text still being composed, an empty preedit with a commit text is finished input. The event goes
// straight to the widget, so it arrives even where input methods are switched off.
void commit(QWidget *w, const QString &preedit, const QString &commitText)
{
    QInputMethodEvent e(preedit, {});
    e.setCommitString(commitText);
    QApplication::sendEvent(w, &e);
}

// Typed characters as the keyboard delivers them, full-width ones included.
void typeChars(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        // Qt's key codes for ASCII letters are those of the upper case: 'a' gives 0x41, Key_A. A
        // full-width "９" (U+FF19) has no such code and goes out as Key_unknown, so only the
        // event's text tells which character it is.
        const int key = c.unicode() < 0x80 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

QString accessible(QWidget *w, QAccessible::Text t)
{
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(t) : QStringLiteral("<none>");
}

} // namespace

// Each slot builds its own book and windows, so entries and messages don't carry over from one to
// the next. The clipboard, the palette and the window icon belong to the whole application: a slot
// sets the clipboard itself before pasting, and those that darken the palette put the old one
// back.
class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void programIconOnEveryWindow();
    // Qt Test calls the slot ending in _data first and then runs the slot of the same name once
    // for each row.
    void digitBoxesTakeNoInputMethodText_data();
    void digitBoxesTakeNoInputMethodText();
    void pastedNumbersComeInWhole_data();
    void pastedNumbersComeInWhole();
    void longPasteIntoTheRemarkBoxIsTold();
    void textBoxesKeepTheInputMethod();
    void namesForScreenReaders();
    void everyControlInsideItsFixedWindow();
    void graphKeepsItsColoursUnderADarkTheme();
    void yearTotalsAndAboutLinksReadableUnderADarkTheme();
    void yearWindowShowsEveryColumnAndItsGraphFillsTheTab();
    void editorDeleteOffWhileTheMenuIsOpenOverTheTextBox();
    void aboutAddressOpensOncePerDoubleClick();
};

void TestDesktop::programIconOnEveryWindow()
{
    // Set for the application as the program sets it, the icon is every
    // window's, in all its sizes, drawn (not empty) at each.
    QGuiApplication::setWindowIcon(ui::ProgramIcon());
    TestBook b(25);
    testsupport::MainWindow w(b);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QList<QSize> sizes = w->windowIcon().availableSizes();
    QCOMPARE(sizes.size(), 6);
    // Probes one pixel a third across and halfway down, so a size of 48 by 48 is tested at (16,
    // 24). A change to the drawing must keep that spot opaque at every size.
    for (const QSize &size : sizes) {
        const QImage image = w->windowIcon().pixmap(size).toImage();
        QCOMPARE(image.size(), size);
        QVERIFY(image.pixelColor(size.width() / 3, size.height() / 2).alpha() > 0);
    }
    // Equal cache keys mean that the window shows the application's icon itself, not one of its
    // own that looks the same.
    QCOMPARE(w->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

// The delete action has to follow the keyboard focus: off while the text box has it, on once the
// list has it. An open menu doesn't count as leaving the text box.
void TestDesktop::editorDeleteOffWhileTheMenuIsOpenOverTheTextBox()
{
    TestBook b(25);
    b.L.ExpenseClasses = {{QStringLiteral("食費"), {}}, {QStringLiteral("交通費"), {}}};
    frmClas dlg(b.L);
    dlg.show();
    dlg.activateWindow();
    // Focus is given only in the active window; without this wait the hasFocus checks below could
    // time out.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    auto *input = testsupport::Child<QLineEdit>(&dlg, "txtInput");
    auto *menu = testsupport::Child<QMenu>(&dlg, "mnuEdit");
    auto *del = testsupport::Child<QAction>(&dlg, "mnuEditDel");
    auto *bar = dlg.findChild<QMenuBar *>();
    input->setFocus();
    QTRY_VERIFY(input->hasFocus());
    QVERIFY(!del->isEnabled());
    // Opened from the menu bar: the text box still holds the focus.
    bar->setActiveAction(menu->menuAction());
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(!del->isEnabled());
    menu->close();
    // Focus and menu changes may arrive through the event loop, so they are polled. The enabled
    // state is read only after the focus is known to be back.
    QTRY_VERIFY(input->hasFocus());
    QVERIFY(!del->isEnabled());
    // The other half of the rule, which also shows that the action isn't simply off all the time.
    testsupport::Child<QWidget>(&dlg, "lstPrint")->setFocus();
    QTRY_VERIFY(del->isEnabled());
}

// Clicks both address fields in two ways and counts what was handed over for opening. The record
// is kept in the book's prompt, so it can be read after the dialog is gone.
void TestDesktop::aboutAddressOpensOncePerDoubleClick()
{
    TestBook b(25);
    {
        frmAbout dlg(b.L);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        for (const char *name : {"txtUrl", "txtMail"}) {
            auto *e = testsupport::Child<QLineEdit>(&dlg, name);
            // A double click as the window system delivers it: press,
            // release, press with the double click, release.
            const QPoint c = e->rect().center();
            QTest::mousePress(e, Qt::LeftButton, {}, c);
            QTest::mouseRelease(e, Qt::LeftButton, {}, c);
            QTest::mousePress(e, Qt::LeftButton, {}, c);
            // Sent by hand after a plain second press, so the field sees both a press and a double
            // click for the same push of the button. An address opened on each of them would be
            // counted twice.
            QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(c), QPointF(e->mapToGlobal(c)), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(e, &dbl);
            QTest::mouseRelease(e, Qt::LeftButton, {}, c);
            // Lets the double click interval run out; otherwise the next click could be taken as a
            // continuation of the double click.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            QTest::mouseClick(e, Qt::LeftButton, {}, c);
        }
    }
    const QStringList &opened = b.prompt.opened;
    // The entries come in the order of the loop: 0 and 1 from txtUrl, 2 and 3 from txtMail.
    QCOMPARE(opened.size(), 4); // one for the double click and one for the click, each
    QCOMPARE(opened.at(0), opened.at(1));
    QVERIFY(opened.at(2).startsWith(QLatin1String("mailto:")));
}

// The four digit boxes: the main and plan windows' amounts, the remaining
// days, and the main amount box as the keypad's target.
void TestDesktop::digitBoxesTakeNoInputMethodText_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // Three boxes with five rows each, and the keypad row after the loop: sixteen runs.
    for (const char *w : {"frmMain/txtMoney", "frmPlan/txtMoney", "frmPlan/txtRestDay"}) {
        // Gives the window's name in wb[0] and the box's object name in wb[1].
        const QStringList wb = QString::fromLatin1(w).split(QLatin1Char('/'));
        const auto add = [&](const char *how, const char *in, const char *out) {
            QTest::addRow("%s %s %s", w, how, in)
                << wb[0] << wb[1] << QString::fromLatin1(how) << QString::fromUtf8(in) << QString::fromUtf8(out);
        };
        add("commit", "５６", "56");
        // A mixed commit: the half-width 5 stays, the full-width ６ becomes 6, and the letter is
        // dropped without taking the digits with it.
        add("commit", "5６a", "56");
        // Text still being composed must leave the box as it was, at 0.
        add("preedit", "５６", "0");
        add("paste", "７８", "78");
        add("typed", "９1", "91");
    }
    // Here the window column names where the keys go. The box that is checked is still txtMoney of
    // the main window.
    QTest::addRow("keypad target typed") << "frmNums"
                                         << "txtMoney"
                                         << "keypad"
                                         << "5"
                                         << "5";
}

// Puts the row's input into one digit box in the way the row names, then compares the text. Each
// run starts from a selected "0", so accepted digits replace it and refused input leaves it.
void TestDesktop::digitBoxesTakeNoInputMethodText()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    MainWindow m;
    std::unique_ptr<frmPlan> plan;
    // The main window is the host unless the row asks for frmPlan, so the keypad row finds its
    // target box in the main window too.
    QWidget *host = m.w.get();
    if (window == QLatin1String("frmPlan")) {
        plan = std::make_unique<frmPlan>(m.b.L);
        plan->show();
        host = plan.get();
    }
    // The lookup is by type as well as by name, so a box that is no longer a DigitEdit fails here.
    auto *e = host->findChild<DigitEdit *>(box);
    QVERIFY(e);
    if (box == QLatin1String("txtRestDay"))
        e->setProgramText(QStringLiteral("0"));
    else
        e->setText(QStringLiteral("0"));

    // No input method: the query says so, and asks for Latin digits.
    QVERIFY(!e->testAttribute(Qt::WA_InputMethodEnabled));
    QCOMPARE(e->inputMethodQuery(Qt::ImEnabled).toBool(), false);
    // The hints are a set of flags, so each is tested with & and others may be set beside them.
    const int hints = e->inputMethodQuery(Qt::ImHints).toInt();
    QVERIFY(hints & Qt::ImhDigitsOnly);
    QVERIFY(hints & Qt::ImhPreferLatin);

    e->setFocus();
    // With "0" selected, "56" gives 56. Left unselected, the old digit would stay in the result.
    e->selectAll();
    if (how == QLatin1String("commit")) {
        commit(e, QString(), input);
    } else if (how == QLatin1String("preedit")) {
        commit(e, input, QString());
    } else if (how == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(input);
        e->paste();
    } else if (how == QLatin1String("typed")) {
        typeChars(e, input);
    } else {
        // The button opens the keypad as a child of the main window. The key goes to the keypad,
        // and the digit has to turn up in the main window's amount box.
        testsupport::Child<QPushButton>(m.w.get(), "comNums")->click();
        auto *pad = m.w->findChild<frmNums *>();
        QVERIFY(pad);
        QTest::keyClicks(pad, input);
    }
    QCOMPARE(e->text(), expected);
}

void TestDesktop::pastedNumbersComeInWhole_data()
{
    // The box's text before (all of it selected, as the focus leaves it, or
    // the cursor at its end), the clipboard, how it is pasted, and what the
    // box holds afterwards; refused: the box stays and a message says why.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("told");
    // Turns plain literals into one row. Texts that may hold full-width characters are read as
    // UTF-8, the names of boxes and ways of pasting as Latin-1.
    const auto add = [](const char *name, const char *box, const char *before, bool selected, const char *clip,
                        const char *how, const char *after, bool told) {
        QTest::newRow(name) << QString::fromLatin1(box) << QString::fromUtf8(before) << selected
                            << QString::fromUtf8(clip) << QString::fromLatin1(how) << QString::fromUtf8(after) << told;
    };
    // The separators go and the digits stay: 12,345,678 is eight digits, within the nine of the
    // main box.
    add("separators", "main", "0", true, "12,345,678", "Ctrl+V", "12345678", false);
    add("a minus and separators", "main", "0", true, "-1,234,567", "Ctrl+V", "-1234567", false);
    // The limit counts digits only. With its minus and separators this text is twelve characters
    // long, but it has nine digits and fits.
    add("nine digits and a minus", "main", "0", true, "-123,456,789", "paste", "-123456789", false);
    add("ten digits", "main", "0", true, "1111111111", "Ctrl+V", "0", true);
    add("ten digits with separators", "main", "5", true, "1,111,111,111", "Shift+Insert", "5", true);
    // Rounding comes before the limit: 999999999.5 becomes 1000000000, ten digits, and is refused
    // with the message.
    add("rounded into ten digits", "main", "0", true, "999999999.5", "paste", "0", true);
    add("full width", "main", "0", true, "１２，３４５", "Ctrl+V", "12345", false);
    add("spaces and a line end", "main", "0", true, " 5,000\r\n", "paste", "5000", false);
    // The cursor is at the end and nothing is selected, so the limit applies to the joined text: 1
    // and eight digits make nine. The next row starts from 12, would reach ten, and must keep 12.
    add("added to what is there", "main", "1", false, "12,345,678", "Ctrl+V", "112345678", false);
    add("added, one digit too many", "main", "12", false, "12,345,678", "Ctrl+V", "12", true);
    add("plan: separators", "plan", "0", true, "12,345,678", "Ctrl+V", "12345678", false);
    add("plan: a minus", "plan", "0", true, "-12,345,678", "paste", "-12345678", false);
    // The plan box stops at eight digits, so a number the main box would take is refused here.
    add("plan: nine digits", "plan", "0", true, "123,456,789", "Ctrl+V", "0", true);
    // Text that is no number is refused without a message; the message is only for numbers that
    // are too long.
    add("plan: not a number", "plan", "0", true, "12x", "paste", "0", false);
    add("days: full width", "days", "0", true, "１２", "Ctrl+V", "12", false);
    add("days: three digits", "days", "0", true, "123", "Ctrl+V", "0", true);
    // A sign is refused in the days box in the same silent way, although -1 has just one digit.
    add("days: no sign", "days", "0", true, "-1", "paste", "0", false);
}

// Pastes the row's clipboard text into one of three boxes and checks the box, the number of
// messages and, for the main box, the entry made from it.
void TestDesktop::pastedNumbersComeInWhole()
{
    QFETCH(QString, box);
    QFETCH(QString, before);
    QFETCH(bool, selected);
    QFETCH(QString, clip);
    QFETCH(QString, how);
    QFETCH(QString, after);
    QFETCH(bool, told);
    MainWindow m;
    std::unique_ptr<frmPlan> plan;
    QWidget *host = m.w.get();
    // "plan" and "days" are both boxes of the plan window, so only "main" does without it.
    if (box != QLatin1String("main")) {
        plan = std::make_unique<frmPlan>(m.b.L);
        plan->show();
        host = plan.get();
    }
    // The main and the plan window both call their amount box txtMoney; the host chosen above
    // decides which one is meant.
    auto *e = host->findChild<DigitEdit *>(box == QLatin1String("days") ? "txtRestDay" : "txtMoney");
    QVERIFY(e);
    host->activateWindow();
    e->setFocus();
    e->setProgramText(before);
    // Decides whether the paste replaces the text or is added at its end, and so what the digit
    // limit is measured against.
    if (selected)
        e->selectAll();
    else
        e->end(false);
    // Counted from here, so messages shown while the windows opened don't matter.
    const int shown = m.b.prompt.shown.size();
    QGuiApplication::clipboard()->setText(clip);
    // The direct call and the two key shortcuts may reach the box by different paths, and the
    // rules have to hold on each.
    if (how == QLatin1String("paste"))
        e->paste();
    else if (how == QLatin1String("Ctrl+V"))
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    else
        QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(e->text(), after);
    QCOMPARE(m.b.prompt.shown.size(), shown + (told ? 1 : 0));
    if (told) {
        // The limit quoted in the message: nine digits in the main box, eight in the plan box, two
        // for the days. A single arg() fills both places of %1.
        const int digits = box == QLatin1String("main") ? 9 : box == QLatin1String("plan") ? 8 : 2;
        QCOMPARE(m.b.prompt.texts().last(),
                 QStringLiteral("貼り付けようとした数は%1桁を超えるため、貼り付けませんでした。\r\n"
                                "この欄には%1桁までの数を入力できます。")
                     .arg(digits));
        QCOMPARE(m.b.prompt.shown.last().icon, Icon::Exclamation);
    }
    // The amount the box gives is the one pasted.
    if (box == QLatin1String("main") && !told && after != QLatin1String("0")) {
        // Rows that were refused or end at 0 are left out. The book starts without entries, so the
        // button must make exactly one.
        m.w->findChild<QPushButton *>(QStringLiteral("comAdd"))->click();
        QCOMPARE(m.b.L.EntryTable.size(), 1);
        // Compares sizes only: the sign is taken off both sides, so "-1234567" is checked as
        // 1234567 whatever sign the entry was stored with.
        QCOMPARE(QString::number(qAbs(m.b.L.EntryTable.at(0).Money)), after.mid(after.startsWith('-') ? 1 : 0));
    }
}

// Checks the remark box at its limit of 32767 characters: a paste that is too long is cut and told
// once, while one that just fits and a key typed into the full box stay silent.
void TestDesktop::longPasteIntoTheRemarkBoxIsTold()
{
    MainWindow m;
    auto *edit = m.w->findChild<QLineEdit *>(QStringLiteral("cmbRemarksEdit"));
    QVERIFY(edit);
    edit->setFocus();
    edit->setText(QStringLiteral("昼食"));
    edit->end(false);
    const int shown = m.b.prompt.shown.size();
    // Far over the limit. After the two characters already there, 32765 of these come in and the
    // rest is cut.
    const QString megabyte(1024 * 1024, QLatin1Char('a'));
    QGuiApplication::clipboard()->setText(megabyte);
    edit->paste();
    QCOMPARE(edit->text().size(), 32767);
    QVERIFY(edit->text().startsWith(QStringLiteral("昼食aaa")));
    QCOMPARE(m.b.prompt.shown.size(), shown + 1);
    QCOMPARE(m.b.prompt.texts().last(), QStringLiteral("備考は32767文字までです。入りきらない部分は切り捨てました。"));
    // What fits comes in without a word; typing at the limit adds nothing.
    edit->setText(QStringLiteral("夕食"));
    edit->end(false);
    // Exactly what is left: 2 and 32765 make 32767, so nothing is cut and there is nothing to
    // tell.
    QGuiApplication::clipboard()->setText(QString(32765, QLatin1Char('b')));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text().size(), 32767);
    // The box is full, so the letter is dropped; the text still ends in b from the paste.
    QTest::keyClick(edit, Qt::Key_C);
    QCOMPARE(edit->text().size(), 32767);
    QVERIFY(edit->text().endsWith(QLatin1Char('b')));
    QCOMPARE(m.b.prompt.shown.size(), shown + 1);
}

// Follows one remark through the input method, from composing to commit, and watches what Return
// does at each stage. The text box of the class window is only asked whether input methods are on.
void TestDesktop::textBoxesKeepTheInputMethod()
{
    MainWindow m;
    m.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m.w.get()));
    auto *remark = testsupport::Child<QLineEdit>(m.w.get(), "cmbRemarksEdit");
    QVERIFY(remark->inputMethodQuery(Qt::ImEnabled).toBool());
    remark->setFocus();
    // Leaves the box composing: ひる is preedit only and not yet part of its text.
    commit(remark, QStringLiteral("ひる"), QString());
    // Return while composing commits the preedit, it adds nothing.
    testsupport::Child<QLineEdit>(m.w.get(), "txtMoney")->setText(QStringLiteral("300"));
    // Rows are counted before the first Return, so both checks below measure against the same
    // start.
    const int rows = m.b.L.EntryTable.size();
    QTest::keyClick(remark, Qt::Key_Return);
    QCOMPARE(m.b.L.EntryTable.size(), rows);
    // Ends the composition: the committed text takes the place of the preedit, so the box holds 昼食
    // without a trace of ひる.
    commit(remark, QString(), QStringLiteral("昼食"));
    QCOMPARE(remark->text(), QStringLiteral("昼食"));
    QTest::keyClick(remark, Qt::Key_Return); // now Enter is 追加 again
    QCOMPARE(m.b.L.EntryTable.size(), rows + 1);
    QCOMPARE(m.b.L.EntryTable.last().Remarks, QStringLiteral("昼食"));

    frmClas clas(m.b.L);
    QVERIFY(testsupport::Child<QLineEdit>(&clas, "txtInput")->inputMethodQuery(Qt::ImEnabled).toBool());
}

// Asks each control for the text a screen reader would get. Text boxes and lists carry their label
// as the name; combo boxes carry it as the description, as their name has to go on telling the
// current choice.
void TestDesktop::namesForScreenReaders()
{
    MainWindow m;
    TestBook &b = m.b;
    frmPlan plan(b.L);
    frmGraph graph(b.L);
    frmVotes votes(b.L);
    frmPrint print(b.L);
    frmClas clas(b.L);
    frmRemarks remarks(b.L);
    frmHelp help(b.L);
    frmStart start;
    // Each row sets either name or description. The null one isn't checked, and a description also
    // asks for the combo box rules below.
    const struct {
        QWidget *window;
        const char *child;
        const char *name;        // text boxes, lists, totals lines
        const char *description; // combo boxes
    } cases[] = {
        {m.w.get(), "txtMoney", "金額", nullptr},
        {m.w.get(), "cmbRemarksEdit", "備考", nullptr},
        {m.w.get(), "txtDVotes", "日集計", nullptr},
        {m.w.get(), "txtMVotes", "月集計", nullptr},
        {m.w.get(), "lstPrint", "日の収支一覧", nullptr},
        {m.w.get(), "cmbDay", nullptr, "日"},
        {m.w.get(), "cmbIorE", nullptr, "支出/収入"},
        {m.w.get(), "cmbClas", nullptr, "分類"},
        {&plan, "txtMoney", "金額", nullptr},
        {&plan, "cmbRemarksEdit", "備考", nullptr},
        {&plan, "lstPrint", "予定表", nullptr},
        {&plan, "txtPlan", "予定金", nullptr},
        {&plan, "txtPlanV", "予定計", nullptr},
        {&plan, "txtPlanDay", "１日分", nullptr},
        {&plan, "txtRestDay", "残り日数", nullptr},
        {&plan, "cmbIorE", nullptr, "支出/収入"},
        {&plan, "cmbClas", nullptr, "分類"},
        {&graph, "cmbIorE", nullptr, "支出/収入"},
        {&graph, "cmbClas", nullptr, "分類"},
        {&graph, "cmbGraph", nullptr, "グラフの種類"},
        {&votes, "lstPrint", "集計", nullptr},
        {&print, "lstPrint", "今月分収支一覧", nullptr},
        {&clas, "txtInput", "分類名", nullptr},
        {&clas, "lstPrint", "分類項目", nullptr},
        {&clas, "cmbIorE", nullptr, "支出/収入"},
        {&remarks, "txtInput", "備考", nullptr},
        {&remarks, "lstPrint", "備考項目", nullptr},
        {&remarks, "cmbClas", nullptr, "分類"},
        {&help, "lstSelect", "ヘルプの項目", nullptr},
        {&help, "txtPrint", "ヘルプ", nullptr},
        {&start, "cmbDay", nullptr, "月開始日"},
    };
    for (const auto &c : cases) {
        // Window and control together, since names such as lstPrint and cmbClas occur in several
        // windows.
        const QString what = c.window->objectName() + QLatin1Char('/') + QLatin1String(c.child);
        QWidget *w = testsupport::Child<QWidget>(c.window, c.child);
        QVERIFY2(w, qPrintable(what));
        if (c.name)
            QVERIFY2(accessible(w, QAccessible::Name) == QString::fromUtf8(c.name), qPrintable(what));
        if (c.description) {
            // The name stays the choice shown.
            auto *box = qobject_cast<QComboBox *>(w);
            QVERIFY2(box, qPrintable(what));
            QVERIFY2(accessible(w, QAccessible::Description) == QString::fromUtf8(c.description), qPrintable(what));
            QVERIFY2(accessible(w, QAccessible::Name) == box->currentText(), qPrintable(what));
        }
    }
}

// Each window's controls lie wholly inside its client area, and a fixed
// window cannot be stretched (its minimum and maximum sizes agree).
void TestDesktop::everyControlInsideItsFixedWindow()
{
    MainWindow m;
    TestBook &b = m.b;
    // The keypad has to be opened before it can be found as a child of the main window.
    testsupport::Child<QPushButton>(m.w.get(), "comNums")->click();
    QWidget *pad = m.w->findChild<frmNums *>();
    // Declared after m, so these windows are destroyed before the book they refer to. The order
    // matters too: the size checks at the end take the plan window by index 0, the graph by 1,
    // frmDate by 7 and frmStart by 8.
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.emplace_back(new frmPlan(b.L));
    windows.emplace_back(new frmGraph(b.L));
    windows.emplace_back(new frmVotes(b.L));
    windows.emplace_back(new frmPrint(b.L));
    windows.emplace_back(new frmClas(b.L));
    windows.emplace_back(new frmRemarks(b.L));
    windows.emplace_back(new frmAbout(b.L));
    windows.emplace_back(new frmDate(b.L));
    windows.emplace_back(new frmStart);
    // The main window and its keypad are tested with the others but belong to m, so they stay out
    // of the owning list.
    QList<QWidget *> all = {m.w.get(), pad};
    for (const auto &w : windows)
        all.append(w.get());
    for (QWidget *w : all) {
        w->show();
        // Sizes are read only once the window is on the screen, when its layout has been applied.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QString name = QString::fromLatin1(w->metaObject()->className());
        QVERIFY2(w->minimumSize() == w->maximumSize(), qPrintable(name));
        QVERIFY2(w->size() == w->minimumSize(), qPrintable(name));
        for (QWidget *c : w->findChildren<QWidget *>()) {
            // Leaves out widgets that are windows themselves or sit in another window, and hidden
            // ones, whose place says nothing about what the user sees.
            if (c->isWindow() || c->window() != w || !c->isVisibleTo(w))
                continue;
            // A child's own position is relative to its parent; mapTo gives it relative to the
            // window, so nested controls are measured correctly too.
            const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
            QVERIFY2(w->rect().contains(r), qPrintable(name + QLatin1Char('/') + c->objectName() + QLatin1Char(' ')
                                                       + QString::fromLatin1(c->metaObject()->className())));
        }
    }
    // The sizes the design gives as client areas.
    QCOMPARE(windows.at(7)->size(), QSize(ui::tw(3390), ui::tw(915)));
    QCOMPARE(windows.at(8)->width(), ui::tw(6735));
    // Measured on the central widget, because a QMainWindow's own size also takes in its menu bar.
    QCOMPARE(m.w->centralWidget()->size(), QSize(ui::tw(6915), ui::tw(5340)));
    QCOMPARE(qobject_cast<QMainWindow *>(windows.at(0).get())->centralWidget()->size(),
             QSize(ui::tw(6975), ui::tw(5100)));
    QCOMPARE(qobject_cast<QMainWindow *>(windows.at(1).get())->centralWidget()->size(),
             QSize(ui::tw(6675), ui::tw(5505)));
    auto *padMain = qobject_cast<QMainWindow *>(pad);
    QCOMPARE(padMain->centralWidget()->size(), QSize(ui::tw(2205), ui::tw(1830)));
    QCOMPARE(pad->width(), ui::tw(2205));
}

// Draws the graph while a dark palette is set, then looks at single pixels of the canvas: the
// graph keeps its white ground, black text and light grey lines whatever the theme.
void TestDesktop::graphKeepsItsColoursUnderADarkTheme()
{
    const QPalette before = QApplication::palette();
    QPalette dark;
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase})
        dark.setColor(role, QColor(40, 40, 40));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    TestBook b(1);
    b.L.CurrentDate = QDate(2024, 1, 15);
    // One expense is enough to give the graph an amount to label at its left edge.
    b.L.EntryTable = {row(1, KindExpense(), QStringLiteral("食費"), -3000)};
    frmGraph w(b.L);
    const QImage &img = w.Canvas();
    // The canvas has been fetched by now, so the old palette can return before the first check
    // that might end the slot.
    QApplication::setPalette(before);
    // The amount label at the left: white surface, black digits.
    QCOMPARE(img.pixelColor(1, 31), QColor(Qt::white));
    bool blackDigit = false;
    // Where a digit's strokes fall depends on the font, so one pure black pixel anywhere in the
    // label's area will do.
    for (int x = 0; x < 60; ++x)
        for (int y = 25; y < 35; ++y)
            blackDigit |= img.pixelColor(x, y) == QColor(Qt::black);
    QVERIFY(blackDigit);
    QCOMPARE(img.pixelColor(70, 150), QColor(Qt::black)); // the frame
    // A dotted day line: light grey, not the dark theme's button colour.
    bool grey = false;
    // Walks down column 80. The line is dotted, so white gaps are expected; one light grey pixel
    // proves the line, and no pixel may have the dark theme's grey of 40.
    for (int y = 11; y < 300; ++y) {
        const QColor c = img.pixelColor(80, y);
        grey |= c != Qt::white && c.lightness() >= 192 && c.red() == c.blue();
        QVERIFY(c != QColor(40, 40, 40));
    }
    QVERIFY(grey);
}

namespace {

// Grounds at grey 40 and texts at grey 230 lie 190 apart by contrast(), which leaves room above
// the limits of 120 and 100 used below.
QPalette darkPalette()
{
    QPalette dark;
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase})
        dark.setColor(role, QColor(40, 40, 40));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, QColor(230, 230, 230));
    return dark;
}

// How far apart two colours are in brightness as the eye sees it (0 to 255).
int contrast(const QColor &a, const QColor &b)
{
    // qGray weighs green most and blue least. Pure blue comes out at 39, so on a ground of grey 40
    // its contrast is 1: a strong colour, yet unreadable there.
    return qAbs(qGray(a.rgb()) - qGray(b.rgb()));
}

// The lightest and the darkest pixel of rect in image.
std::pair<QColor, QColor> extremes(const QImage &image, const QRect &rect)
{
    // Each starts at the opposite end, so the first pixel that differs takes its place. The
    // rectangle must hold at least one pixel and lie within the image.
    QColor light(Qt::black), dark(Qt::white);
    // QRect's bottom and right are the last row and column inside it, hence <= in both loops.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qGray(c.rgb()) > qGray(light.rgb()))
                light = c;
            if (qGray(c.rgb()) < qGray(dark.rgb()))
                dark = c;
        }
    return {light, dark};
}

// A month of ten thousands in every class of the year 2024.
void yearOfFiles(TestBook &b)
{
    b.L.ExpenseClasses = {{QStringLiteral("食費"), {}}, {QStringLiteral("交際費"), {}}};
    b.L.IncomeClasses = {{QStringLiteral("給与"), {}}};
    // The month is padded to two digits, giving data/202401.dat to data/202412.dat. Eight-digit
    // amounts make wide columns: the 食費 total of the year is -148,148,136.
    for (int m = 1; m <= 12; ++m)
        b.writeFile(QStringLiteral("data/2024%1.dat").arg(m, 2, 10, QLatin1Char('0')),
                    MonthFileBytes({row(1, KindExpense(), QStringLiteral("食費"), -12345678),
                                    row(2, KindExpense(), QStringLiteral("交際費"), -45000),
                                    row(3, KindIncome(), QStringLiteral("給与"), 23456789)}));
}

} // namespace

// Measures readability from the pixels drawn, not from the palette: the lightest and the darkest
// pixel of a cell or label have to lie far enough apart.
void TestDesktop::yearTotalsAndAboutLinksReadableUnderADarkTheme()
{
    const QPalette before = QApplication::palette();
    QApplication::setPalette(darkPalette());
    TestBook b(1);
    yearOfFiles(b);
    b.L.CurrentDate = QDate(2024, 5, 10);
    {
        // The block destroys the window before the palette is put back, so it lives wholly under
        // the dark look.
        frmYear w(b.L);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *table = testsupport::Child<QTableView>(&w, "grdYear");
        // Taken of the viewport, because visualRect gives its cells in viewport coordinates; a
        // picture of the whole table would be shifted by the headers.
        const QImage shot = table->viewport()->grab().toImage();
        // Every line, the totals lines (支出計 is the fifth) among them:
        // light figures on a dark ground.
        for (int line : {0, 4, 5, 6, 8}) {
            // Column 2 is January, after the kind and the class, and holds a figure since every
            // month has a file.
            const QRect cell = table->visualRect(table->model()->index(line, 2));
            // One pixel in from each side keeps the grid lines out of the measurement.
            const auto [light, dark] = extremes(shot, cell.adjusted(1, 1, -1, -1));
            // Contrast alone would also accept dark figures on a light ground, so the darkest
            // pixel is limited as well.
            QVERIFY2(qGray(dark.rgb()) < 80, qPrintable(QString::number(line)));
            QVERIFY2(contrast(light, dark) > 120, qPrintable(QString::number(line)));
        }
        // Ties the line numbers above to the totals: if lines are added or moved, this fails and
        // the list has to be adapted.
        QCOMPARE(table->model()->index(4, 1).data().toString(), QStringLiteral("支出計"));
    }
    {
        frmAbout about(b.L);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        for (const char *name : {"txtUrl", "txtMail", "lblTitle"}) {
            auto *w = testsupport::Child<QWidget>(&about, name);
            // The grab covers the widget from its own corner, so rect() matches the picture.
            const auto [light, dark] = extremes(w->grab().toImage(), w->rect());
            QVERIFY2(contrast(light, dark) > 100, qPrintable(QLatin1String(name) + QLatin1Char(' ') + light.name()
                                                             + QLatin1Char(' ') + dark.name()));
        }
    }
    QApplication::setPalette(before);
    // The light look keeps the dialog's own colours.
    frmAbout about(b.L);
    // Built after the palette was put back. The link blue that would vanish on a dark ground is
    // expected unchanged here.
    QCOMPARE(testsupport::Child<QWidget>(&about, "txtUrl")->palette().color(QPalette::Text), QColor(0, 0, 255));
    QCOMPARE(testsupport::Child<QWidget>(&about, "lblTitle")->palette().color(QPalette::WindowText), QColor(Qt::black));
}

void TestDesktop::yearWindowShowsEveryColumnAndItsGraphFillsTheTab()
{
    TestBook b(1);
    yearOfFiles(b);
    // The window is expected to open on the year of this date, 2024, the one that has files.
    b.L.CurrentDate = QDate(2024, 5, 10);
    frmYear w(b.L);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *table = testsupport::Child<QTableView>(&w, "grdYear");
    // The sixteen columns, 平均 the last, all in sight at once, or (on a
    // screen too narrow for them, as the offscreen one is) the window as
    // wide as the screen.
    QCOMPARE(table->model()->columnCount(), 16);
    // The right edge of 平均 in viewport coordinates; if it is no more than the viewport's width, no
    // column is cut off.
    const int last = table->columnViewportPosition(15) + table->columnWidth(15);
    const int screen = w.screen()->availableGeometry().width();
    QVERIFY(w.frameGeometry().width() <= screen);
    // The second condition is for narrow screens: the window may fall short of the screen's width
    // by up to 20 pixels.
    QVERIFY2(last <= table->viewport()->width() || w.width() >= screen - 20,
             qPrintable(QStringLiteral("%1 > %2").arg(last).arg(table->viewport()->width())));
    // The table is one stop of the Tab key.
    QVERIFY(!table->tabKeyNavigation());
    // The year before widens nothing that was in sight already.
    const int width = w.width();
    // Page Up goes back one year. 2023 has no files, and moving to it must leave the window's
    // width alone.
    QTest::keyClick(&w, Qt::Key_PageUp);
    QCOMPARE(w.Year(), 2023);
    QCOMPARE(w.width(), width);

    // The graph fills its tab, larger as the window grows, its amounts
    // written with thousands separators.
    QTest::keyClick(&w, Qt::Key_PageDown);
    auto *tabs = testsupport::Child<QTabWidget>(&w, "tabYear");
    tabs->setCurrentIndex(1);
    auto *graph = testsupport::Child<QWidget>(&w, "picGraph");
    QTRY_VERIFY(graph->isVisible());
    // Kept as a value: the canvas is compared with this size after it has grown.
    const QSize drawn = w.Canvas().size();
    QVERIFY2(drawn.width() >= tabs->currentWidget()->width() - 40,
             qPrintable(QStringLiteral("%1 in %2").arg(drawn.width()).arg(tabs->currentWidget()->width())));
    // The growth has to reach the canvas pixel for pixel, 100 wider and 80 higher. It is polled
    // because the new layout may come later through the event loop.
    w.resize(w.width() + 100, w.height() + 80);
    QTRY_COMPARE(w.Canvas().size(), drawn + QSize(100, 80));
    const YearSummary s = w.Summary();
    bool separated = false;
    // Computes the drawing again for the canvas's size and looks for a label of ten million or
    // more: "10,000,000" contains the text, "1,000,000" doesn't.
    for (const GraphOp &op : YearGraphOps(s, w.Canvas().width(), w.Canvas().height()))
        separated |= op.kind == GraphOp::Label && op.text.contains(QStringLiteral("0,000,000"));
    QVERIFY(separated);
}

// These are widget tests, so the main function has to set up a full QApplication.
QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
