// SPDX-License-Identifier: GPL-3.0-or-later
// The class and remarks editors, the help window and the version box.
#include "tests/support/child.h"
#include "tests/support/listlines.h"
#include "tests/support/scripted.h"

#include "core/appinfo.h"
#include "core/files/operationini.h"
#include "core/settings.h"
#include "ui/help/frmAbout.h"
#include "ui/help/frmHelp.h"
#include "ui/settings/frmClas.h"
#include "ui/settings/frmRemarks.h"
#include "ui/uicommon.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>

using pinora::Answer;
using pinora::Buttons;
using pinora::Icon;
using testsupport::Child;
using testsupport::ListLines;

namespace {

// Counts the requests to reset the input row. The tests tell the ways out of a dialog apart by it:
// 1 after OK, 0 after Cancel or the close box.
struct ResetCountingView : RecordingView {
    int resets = 0;
    void ResetInputRow() override { ++resets; }
};

// A book with three expense classes (the first two with remarks), two income
// classes and a settings file that holds other names.
struct Book : TestBook {
    ResetCountingView counting;
    Book()
    {
        // Set before any dialog is built on the ledger, so that the dialog's calls reach the
        // counter.
        L.view = &counting;
        L.ExpenseClasses = {{QStringLiteral("食費"), {QStringLiteral("昼食"), QStringLiteral("夕食")}},
                            {QStringLiteral("交通費"), {QStringLiteral("電車")}},
                            {QStringLiteral("日用品"), {}}};
        L.IncomeClasses = {{QStringLiteral("給与"), {QStringLiteral("本給")}}, {QStringLiteral("賞与"), {}}};
        // The names differ from those in memory on purpose, so a test can see whether a list came
        // from the file. Mind the sections: iClas holds the expense classes and eClas the income
        // classes. The text is in the code page of the settings file, with CR LF line ends.
        writeFile(QStringLiteral("Pinora.ini"),
                  sjis("[Opt]\r\nRRead=False\r\nmStart=1\r\n[iClas]\r\nNum=2\r\n1=家賃\r\n2=食費\r\n"
                       "[eClas]\r\nNum=1\r\n1=給与\r\n"));
    }
    QString ini(const char *section, const char *key) const
    {
        // The fallback "?" makes a missing key differ from one with an empty value.
        return pinora::IniRead(L.IniPath(), QLatin1String(section), QLatin1String(key), QStringLiteral("?"));
    }
};

QStringList names(const QVector<pinora::ClassItem> &list)
{
    QStringList n;
    for (const pinora::ClassItem &c : list)
        n << c.Name;
    return n;
}

void select(QListWidget *l, int row)
{
    l->setCurrentRow(row);
    // A failure here returns from the helper only; the calling test is marked as failed but goes
    // on.
    QVERIFY(l->item(row)->isSelected());
}

void clickRow(QListWidget *l, int row)
{
    // The click goes to the viewport, the widget that receives a list's mouse events, and its
    // position is in viewport coordinates.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
}

} // namespace

// Each test builds a Book, opens one dialog or window on its ledger and works it through child
// widgets found by object name. Results are read in up to four places: the ledger's lists, the
// list widget, the settings file and the recorded prompts. Where a question is expected, its
// answer has to be put into b.prompt.answers before the action that asks it. OK, Cancel and the
// close box differ in what they do to memory and file, and each has a test of its own.
class TestSettingsHelp : public QObject {
    Q_OBJECT
private slots:
    void classAddConverts_data();
    void classAddConverts();
    void classAddRefusesUnstorable();
    void classNameCutIsTold_data();
    void classNameCutIsTold();
    void classAddGoesToChosenKind();
    void classMoveCarriesRemarks();
    void classDelete();
    void classDeleteLastLeavesUsableEmptyList();
    void delEditsTextWhileTyping();
    void classOkWritesSettings();
    void classCancelReloads();
    void classCancelKeepsOptionAndStartDay();
    void classCloseBoxKeepsEdits();
    void remarksEditing();
    void remarksOkAndCancel();
    void remarksWithoutClasses();
    void helpShowsTopics();
    void helpLayoutFollowsSize();
    void helpTitlesAreWhole();
    void helpMissingFile();
    void aboutTexts();
    void aboutOpensAddresses();
};

void TestSettingsHelp::classAddConverts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::newRow("katakana") << QStringLiteral("ｼｮｸﾋ") << QStringLiteral("ショクヒ");
    QTest::newRow("letters") << QStringLiteral("abc") << QStringLiteral("ａｂｃ");
    // A half-width kana and its sound mark are two characters that join into one, so the seven
    // typed characters become five.
    QTest::newRow("marks and space") << QStringLiteral("ｶﾞｽ ﾊﾟﾝ") << QStringLiteral("ガス　パン");
    QTest::newRow("full width kept") << QStringLiteral("交際費") << QStringLiteral("交際費");
    // An empty box is not refused: a class with an empty name is added.
    QTest::newRow("empty") << QString() << QString();
    // Ten letters go in; the first seven remain, in full width.
    QTest::newRow("cut at 7") << QStringLiteral("abcdefghij") << QStringLiteral("ａｂｃｄｅｆｇ");
}

void TestSettingsHelp::classAddConverts()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    Book b;
    frmClas dlg(b.L);
    auto *txt = Child<QLineEdit>(&dlg, "txtInput");
    auto *lst = Child<QListWidget>(&dlg, "lstPrint");
    QCOMPARE(ListLines(lst), names(b.L.ExpenseClasses));
    // Typed twice: the same name is added again.
    for (int i = 0; i < 2; ++i) {
        txt->setFocus();
        txt->clear();
        // An insert from code is cut without a message, as the empty prompt list at the end shows.
        // The message belongs to the commits and pastes tried in classNameCutIsTold.
        txt->insert(typed); // as typed or pasted
        Child<QPushButton>(&dlg, "comAdd")->click();
        // An accepted name empties the box, whereas a refused one stays in it, as
        // classAddRefusesUnstorable checks.
        QVERIFY(txt->text().isEmpty());
    }
    // The three classes of the Book and two equal new ones: duplicates are not filtered out.
    QCOMPARE(b.L.ExpenseClasses.size(), 5);
    QCOMPARE(b.L.ExpenseClasses.at(3).Name, name);
    QCOMPARE(b.L.ExpenseClasses.at(4).Name, name);
    QVERIFY(b.L.ExpenseClasses.at(4).RemarkList.isEmpty());
    QCOMPARE(ListLines(lst), names(b.L.ExpenseClasses));
    QVERIFY(b.prompt.shown.isEmpty());
}

// Names the files cannot carry are refused with a message; the text stays.
void TestSettingsHelp::classAddRefusesUnstorable()
{
    Book b;
    frmClas dlg(b.L);
    auto *txt = Child<QLineEdit>(&dlg, "txtInput");
    // Code page 932 has neither the emoji nor the Hangul. The tab is refused although the code
    // page can express it.
    const QStringList bad = {QStringLiteral("\U0001F600"), QStringLiteral("a\tb"), QStringLiteral("한글")};
    for (const QString &t : bad) {
        txt->setText(t);
        Child<QPushButton>(&dlg, "comAdd")->click();
        QCOMPARE(txt->text(), t);
    }
    QCOMPARE(b.L.ExpenseClasses.size(), 3);
    QCOMPARE(b.prompt.shown.size(), bad.size());
    for (const ShownMessage &m : b.prompt.shown) {
        // A plain message with Ok, not a question, so no answer has to be scripted.
        QCOMPARE(m.buttons, Buttons::Ok);
        QVERIFY(!m.text.isEmpty());
    }
    // A double quotation mark becomes its full-width form, which is fine.
    txt->setText(QStringLiteral("\"x\""));
    Child<QPushButton>(&dlg, "comAdd")->click();
    QCOMPARE(b.L.ExpenseClasses.last().Name, QStringLiteral("＂ｘ＂"));
}

void TestSettingsHelp::classNameCutIsTold_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("way"); // "im": an input method's commit, "paste": Ctrl+V
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("left"); // empty: nothing to tell
    // Eight characters for seven places: one is left over and has to be named in the message.
    QTest::newRow("composed, too long") << ""
                                        << "im"
                                        << "自動車税金保険料"
                                        << "自動車税金保険"
                                        << "料";
    // Five characters are in the box already, so of the five committed ones two fit and three are
    // reported.
    QTest::newRow("composed after typing") << "自動車税金"
                                           << "im"
                                           << "保険料です"
                                           << "自動車税金保険"
                                           << "料です";
    // 3 + 4 = 7 fills the box exactly, which must not bring up the message.
    QTest::newRow("composed, fits exactly") << "自動車"
                                            << "im"
                                            << "税金保険"
                                            << "自動車税金保険"
                                            << "";
    QTest::newRow("pasted, too long") << ""
                                      << "paste"
                                      << "自動車税金保険料"
                                      << "自動車税金保険"
                                      << "料";
    QTest::newRow("pasted, fits") << ""
                                  << "paste"
                                  << "食費"
                                  << "食費"
                                  << "";
}

// A longer name that an input method commits or a paste brings is cut to
// the box's 7 characters, and the box says what it left out.
void TestSettingsHelp::classNameCutIsTold()
{
    QFETCH(QString, before);
    QFETCH(QString, way);
    QFETCH(QString, text);
    QFETCH(QString, after);
    QFETCH(QString, left);
    Book b;
    frmClas dlg(b.L);
    auto *txt = Child<QLineEdit>(&dlg, "txtInput");
    // setText leaves the cursor at the end, so the committed or pasted text joins on after this
    // one.
    txt->setText(before);
    txt->setFocus();
    if (way == "im") {
        // Composed text reaches a widget as an input method event, not as key presses, so the
        // commit is sent to the box directly.
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(txt, &e);
    } else {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(txt, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(txt->text(), after);
    if (left.isEmpty()) {
        QVERIFY(b.prompt.shown.isEmpty());
    } else {
        // The message quotes exactly the part that was cut off, so the user can see what is
        // missing.
        QCOMPARE(
            b.prompt.texts(),
            QStringList{QStringLiteral("分類名は7文字までです。入りきらない「%1」は入力されませんでした。").arg(left)});
        QCOMPARE(b.prompt.shown.first().icon, Icon::Exclamation);
    }
    QCOMPARE(b.L.ExpenseClasses.size(), 3); // nothing added by itself
}

void TestSettingsHelp::classAddGoesToChosenKind()
{
    Book b;
    frmClas dlg(b.L);
    auto *cmb = Child<QComboBox>(&dlg, "cmbIorE");
    auto *lst = Child<QListWidget>(&dlg, "lstPrint");
    QCOMPARE(cmb->currentText(), QStringLiteral("支出"));
    cmb->setCurrentIndex(1);
    // Index 1 is income. Changing the kind refills the list, and the name added below goes to the
    // kind shown.
    QCOMPARE(ListLines(lst), QStringList({QStringLiteral("給与"), QStringLiteral("賞与")}));
    Child<QLineEdit>(&dlg, "txtInput")->setText(QStringLiteral("ﾎﾞｰﾅｽ"));
    Child<QPushButton>(&dlg, "comAdd")->click();
    QCOMPARE(names(b.L.IncomeClasses),
             QStringList({QStringLiteral("給与"), QStringLiteral("賞与"), QStringLiteral("ボーナス")}));
    QCOMPARE(b.L.ExpenseClasses.size(), 3);
    cmb->setCurrentIndex(0);
    // Going to the other kind and back fills the list anew from the ledger, so the added name has
    // to be there and not just in the widget.
    QCOMPARE(ListLines(lst), names(b.L.ExpenseClasses));
    cmb->setCurrentIndex(1);
    QCOMPARE(ListLines(lst), names(b.L.IncomeClasses));
}

void TestSettingsHelp::classMoveCarriesRemarks()
{
    Book b;
    frmClas dlg(b.L);
    auto *lst = Child<QListWidget>(&dlg, "lstPrint");
    auto *up = Child<QAction>(&dlg, "mnuEditUp");
    auto *down = Child<QAction>(&dlg, "mnuEditDown");
    QCOMPARE(up->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
    QCOMPARE(down->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));

    // Nothing selected, first row up, last row down: nothing happens.
    down->trigger();
    up->trigger();
    select(lst, 0);
    up->trigger();
    select(lst, 2);
    down->trigger();
    QCOMPARE(names(b.L.ExpenseClasses),
             QStringList({QStringLiteral("食費"), QStringLiteral("交通費"), QStringLiteral("日用品")}));

    select(lst, 0);
    down->trigger();
    QCOMPARE(names(b.L.ExpenseClasses),
             QStringList({QStringLiteral("交通費"), QStringLiteral("食費"), QStringLiteral("日用品")}));
    // The whole class moves, not its name alone: the two remarks of the first class are now at
    // index 1, and the second class took its own along to index 0.
    QCOMPARE(b.L.ExpenseClasses.at(1).RemarkList, QStringList({QStringLiteral("昼食"), QStringLiteral("夕食")}));
    QCOMPARE(b.L.ExpenseClasses.at(0).RemarkList, QStringList({QStringLiteral("電車")}));
    QCOMPARE(ListLines(lst), names(b.L.ExpenseClasses));
    // The selection follows the moved class. That lets the same action be repeated below: down
    // once more to row 2, then up twice to row 0.
    QCOMPARE(lst->currentRow(), 1);
    down->trigger();
    QCOMPARE(lst->currentRow(), 2);
    up->trigger();
    up->trigger();
    QCOMPARE(lst->currentRow(), 0);
    QCOMPARE(names(b.L.ExpenseClasses),
             QStringList({QStringLiteral("食費"), QStringLiteral("交通費"), QStringLiteral("日用品")}));
    QCOMPARE(b.L.ExpenseClasses.at(0).RemarkList.size(), 2);
    QCOMPARE(ListLines(lst), names(b.L.ExpenseClasses));
}

void TestSettingsHelp::classDelete()
{
    Book b;
    frmClas dlg(b.L);
    dlg.show();
    auto *lst = Child<QListWidget>(&dlg, "lstPrint");
    auto *del = Child<QAction>(&dlg, "mnuEditDel");
    QCOMPARE(del->shortcut(), QKeySequence(Qt::Key_Delete));

    del->trigger(); // nothing selected: no question
    QVERIFY(b.prompt.shown.isEmpty());

    select(lst, 1);
    // The scripted answer is taken by the next question. No has to leave the list as it is, and
    // the row stays selected for the second try.
    b.prompt.answers = {Answer::No};
    del->trigger();
    QCOMPARE(b.prompt.shown.size(), 1);
    // The question names the class, so the user sees what is about to go.
    QCOMPARE(b.prompt.shown.at(0).text, QStringLiteral("交通費を削除してよろしいですか？"));
    QCOMPARE(b.prompt.shown.at(0).buttons, Buttons::YesNo);
    QCOMPARE(b.prompt.shown.at(0).icon, Icon::None);
    QCOMPARE(b.L.ExpenseClasses.size(), 3);

    b.prompt.answers = {Answer::Yes};
    del->trigger();
    QCOMPARE(names(b.L.ExpenseClasses), QStringList({QStringLiteral("食費"), QStringLiteral("日用品")}));
    QCOMPARE(ListLines(lst), names(b.L.ExpenseClasses));
    // Nothing is selected after a deletion, so another Del would not ask about the class that
    // moved up.
    QCOMPARE(lst->selectedItems().size(), 0);

    // A double click deletes too; the class goes with its remarks.
    b.prompt.answers = {Answer::Yes};
    // The position is taken while row 0 still exists, and the plain click before the double click
    // selects that row again.
    const QPoint at = lst->visualItemRect(lst->item(0)).center();
    QTest::mouseClick(lst->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(lst->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(b.prompt.shown.last().text, QStringLiteral("食費を削除してよろしいですか？"));
    QCOMPARE(names(b.L.ExpenseClasses), QStringList({QStringLiteral("日用品")}));
    // The remaining class had no remarks and still has none: those of the deleted classes did not
    // slide over to it.
    QVERIFY(b.L.ExpenseClasses.at(0).RemarkList.isEmpty());
}

// The last class of a kind may go; the dialog keeps working with the empty
// list, and the empty list is what the settings file then holds.
void TestSettingsHelp::classDeleteLastLeavesUsableEmptyList()
{
    Book b;
    frmClas dlg(b.L);
    auto *lst = Child<QListWidget>(&dlg, "lstPrint");
    auto *cmb = Child<QComboBox>(&dlg, "cmbIorE");
    cmb->setCurrentIndex(1);
    for (int i = 0; i < 2; ++i) {
        // Row 0 both times, because the second class moves up when the first one is gone.
        select(lst, 0);
        b.prompt.answers = {Answer::Yes};
        Child<QAction>(&dlg, "mnuEditDel")->trigger();
    }
    QVERIFY(b.L.IncomeClasses.isEmpty());
    QCOMPARE(lst->count(), 0);
    // With an empty list these three must neither ask nor touch anything. Filling the list again
    // by switching the kind has to work too.
    Child<QAction>(&dlg, "mnuEditUp")->trigger();
    Child<QAction>(&dlg, "mnuEditDown")->trigger();
    Child<QAction>(&dlg, "mnuEditDel")->trigger();
    cmb->setCurrentIndex(0);
    cmb->setCurrentIndex(1);
    QCOMPARE(lst->count(), 0);
    Child<QPushButton>(&dlg, "comOK")->click();
    // Income is kept under eClas. The count 0 is written out and replaces the 1 that the file
    // held.
    QCOMPARE(b.ini("eClas", "Num"), QStringLiteral("0"));
    // Read back from the file: the income list stays empty instead of being filled with some
    // default, and the three expense classes come from what OK wrote, not from the two the file
    // had at first.
    pinora::SettingsLoad(b.L);
    QVERIFY(b.L.IncomeClasses.isEmpty());
    QCOMPARE(b.L.ExpenseClasses.size(), 3);
}

void TestSettingsHelp::delEditsTextWhileTyping()
{
    Book b;
    frmClas dlg(b.L);
    dlg.show();
    // Keyboard focus needs an active window; without this wait the focus checks below would depend
    // on timing.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    auto *txt = Child<QLineEdit>(&dlg, "txtInput");
    auto *lst = Child<QListWidget>(&dlg, "lstPrint");
    auto *del = Child<QAction>(&dlg, "mnuEditDel");
    // A class is selected on purpose, so that Del would have something to delete if the action
    // took the key.
    select(lst, 0);
    txt->setFocus();
    QVERIFY(txt->hasFocus());
    // The action's shortcut is Del. While the text box has the focus the action is disabled, which
    // leaves the key to the box.
    QVERIFY(!del->isEnabled());
    QTest::keyClicks(txt, QStringLiteral("abc"));
    txt->setCursorPosition(0);
    QTest::keyClick(txt, Qt::Key_Delete);
    // Still half width: letters are converted when the name is added, not while it is typed.
    QCOMPARE(txt->text(), QStringLiteral("bc"));
    QVERIFY(b.prompt.shown.isEmpty());

    // Elsewhere Del deletes the selected class.
    lst->setFocus();
    QVERIFY(del->isEnabled());
    // Answered with No, so the class is still there to be moved by the shortcuts that follow.
    b.prompt.answers = {Answer::No};
    QTest::keyClick(lst, Qt::Key_Delete);
    QCOMPARE(b.prompt.texts(), QStringList({QStringLiteral("食費を削除してよろしいですか？")}));
    // And the shortcuts move it.
    QTest::keyClick(lst, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(b.L.ExpenseClasses.at(1).Name, QStringLiteral("食費"));
    QTest::keyClick(lst, Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(b.L.ExpenseClasses.at(0).Name, QStringLiteral("食費"));

    // The right button released over the list opens the edit menu there.
    auto *menu = Child<QMenu>(&dlg, "mnuEdit");
    QTest::mouseRelease(lst->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    // Retried for a while, so the menu need not be open at the moment the release returns.
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->actions().size(), 3);
    // An open popup would go on catching input, so it is closed before the test ends.
    menu->close();
}

void TestSettingsHelp::classOkWritesSettings()
{
    Book b;
    frmClas dlg(b.L);
    dlg.show();
    Child<QLineEdit>(&dlg, "txtInput")->setText(QStringLiteral("ｺﾂﾞｶｲ"));
    Child<QPushButton>(&dlg, "comAdd")->click();
    Child<QPushButton>(&dlg, "comOK")->click();
    // OK accepts and hides the dialog, and it asks the main window once to reset its input row.
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!dlg.isVisible());
    QCOMPARE(b.counting.resets, 1);
    // Three classes and the added one. The file started with 2, so the number comes from memory.
    QCOMPARE(b.ini("iClas", "Num"), QStringLiteral("4"));
    QCOMPARE(b.ini("iClas", "1"), QStringLiteral("食費"));
    QCOMPARE(b.ini("iClas", "4"), QStringLiteral("コヅカイ"));
    QCOMPARE(b.ini("eClas", "2"), QStringLiteral("賞与"));
    // Looks at the raw bytes, since reading the value back could not show the encoding or the line
    // end.
    QVERIFY(b.readFile(QStringLiteral("Pinora.ini")).contains(sjis("4=コヅカイ\r\n")));
    // Memory keeps the remark lists.
    QCOMPARE(b.L.ExpenseClasses.at(0).RemarkList.size(), 2);
}

void TestSettingsHelp::classCancelReloads()
{
    // Escape and the Cancel button must end alike, so both run the same steps, each on a fresh
    // Book.
    for (const bool byEscape : {false, true}) {
        Book b;
        frmClas dlg(b.L);
        dlg.show();
        Child<QLineEdit>(&dlg, "txtInput")->setText(QStringLiteral("ｻﾞｯﾋﾟ"));
        Child<QPushButton>(&dlg, "comAdd")->click();
        if (byEscape)
            QTest::keyClick(&dlg, Qt::Key_Escape);
        else
            Child<QPushButton>(&dlg, "comCancel")->click();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        // The lists are those of the settings file, neither the edited ones nor those in memory
        // when the dialog opened.
        QCOMPARE(names(b.L.ExpenseClasses), QStringList({QStringLiteral("家賃"), QStringLiteral("食費")}));
        QCOMPARE(names(b.L.IncomeClasses), QStringList({QStringLiteral("給与")}));
        // The settings file stores names only, so classes read from it come without remarks, even
        // one that had some in memory before.
        for (const pinora::ClassItem &c : b.L.ExpenseClasses + b.L.IncomeClasses)
            QVERIFY(c.RemarkList.isEmpty());
        QCOMPARE(b.counting.resets, 0);
        QCOMPARE(b.ini("iClas", "Num"), QStringLiteral("2"));
        // Reading the classes back must not bring up the dialog that asks for a start day.
        QCOMPARE(b.prompt.startDialogs, 0);
    }
}

// Cancel undoes the class edits only: the option toggled in the main window
// and the start day of the open month stay; without a settings file to read
// back the lists return to what they were, and no start day is asked for.
void TestSettingsHelp::classCancelKeepsOptionAndStartDay()
{
    {
        Book b;
        // This and the start day below differ from the RRead=False and mStart=1 in the file, so a
        // reload of every setting would show up in both.
        b.L.RemarksAutoRead = true;
        b.L.MonthStartDay = 25;
        frmClas dlg(b.L);
        dlg.show();
        Child<QPushButton>(&dlg, "comCancel")->click();
        QCOMPARE(names(b.L.ExpenseClasses), QStringList({QStringLiteral("家賃"), QStringLiteral("食費")}));
        QVERIFY(b.L.RemarksAutoRead);
        QCOMPARE(b.L.MonthStartDay, 25);
    }
    {
        Book b;
        // Without the file there is nothing to read back, so the dialog can restore only what it
        // remembered itself.
        QVERIFY(QFile::remove(b.L.IniPath()));
        frmClas dlg(b.L);
        dlg.show();
        Child<QLineEdit>(&dlg, "txtInput")->setText(QStringLiteral("ｻﾞｯﾋﾟ"));
        Child<QPushButton>(&dlg, "comAdd")->click();
        // A move on top of the addition, so that the order has to be restored as well as the
        // number of classes.
        Child<QListWidget>(&dlg, "lstPrint")->setCurrentRow(0);
        Child<QAction>(&dlg, "mnuEditDown")->trigger();
        Child<QPushButton>(&dlg, "comCancel")->click();
        QCOMPARE(b.prompt.startDialogs, 0);
        QCOMPARE(b.L.MonthStartDay, 1);
        QCOMPARE(names(b.L.ExpenseClasses),
                 QStringList({QStringLiteral("食費"), QStringLiteral("交通費"), QStringLiteral("日用品")}));
        // Unlike a reload from the file, this way back brings the remarks with it.
        QCOMPARE(b.L.ExpenseClasses.at(0).RemarkList.size(), 2);
        // Cancel must not create a settings file either.
        QVERIFY(!b.exists(QStringLiteral("Pinora.ini")));
    }
}

void TestSettingsHelp::classCloseBoxKeepsEdits()
{
    Book b;
    const QByteArray before = b.readFile(QStringLiteral("Pinora.ini"));
    frmClas dlg(b.L);
    dlg.show();
    Child<QLineEdit>(&dlg, "txtInput")->setText(QStringLiteral("ｻﾞｯﾋﾟ"));
    Child<QPushButton>(&dlg, "comAdd")->click();
    // The third way out: the edits stay in memory, but nothing is written and the input row is not
    // reset. It is neither OK nor Cancel.
    QVERIFY(dlg.close());
    QCOMPARE(b.L.ExpenseClasses.size(), 4);
    QCOMPARE(b.L.ExpenseClasses.last().Name, QStringLiteral("ザッピ"));
    QCOMPARE(b.L.ExpenseClasses.at(0).RemarkList.size(), 2);
    QCOMPARE(b.readFile(QStringLiteral("Pinora.ini")), before);
    QCOMPARE(b.counting.resets, 0);
}

void TestSettingsHelp::remarksEditing()
{
    Book b;
    frmRemarks dlg(b.L);
    auto *cmbIorE = Child<QComboBox>(&dlg, "cmbIorE");
    auto *cmbClas = Child<QComboBox>(&dlg, "cmbClas");
    auto *txt = Child<QLineEdit>(&dlg, "txtInput");
    auto *lst = Child<QListWidget>(&dlg, "lstPrint");
    auto *add = Child<QPushButton>(&dlg, "comAdd");
    QCOMPARE(cmbClas->count(), 3);
    QCOMPARE(cmbClas->currentText(), QStringLiteral("食費"));
    QCOMPARE(ListLines(lst), QStringList({QStringLiteral("昼食"), QStringLiteral("夕食")}));

    // Not converted; empty and repeated remarks are added as they are.
    for (const QString &t : {QStringLiteral("ｶﾞｽ代 abc"), QString(), QStringLiteral("昼食")}) {
        txt->setText(t);
        add->click();
    }
    // The half-width text stays as typed, unlike a class name, and the empty and the repeated
    // remark each take a line.
    const QStringList food = {QStringLiteral("昼食"), QStringLiteral("夕食"), QStringLiteral("ｶﾞｽ代 abc"), QString(),
                              QStringLiteral("昼食")};
    QCOMPARE(b.L.ExpenseClasses.at(0).RemarkList, food);
    QCOMPARE(ListLines(lst), food);
    txt->setText(QStringLiteral("\"引用\""));
    add->click();
    // A double quotation mark is refused in a remark with a message, while in a class name it is
    // turned into its full-width form.
    QCOMPARE(b.prompt.shown.size(), 1);
    QCOMPARE(b.L.ExpenseClasses.at(0).RemarkList, food);

    // Income class 2 is worked on; expense class 2 is left alone.
    cmbIorE->setCurrentIndex(1);
    QCOMPARE(cmbClas->currentText(), QStringLiteral("給与"));
    cmbClas->setCurrentIndex(1);
    // The second income class has no remarks, so the list must be empty and not show those of the
    // class before.
    QCOMPARE(lst->count(), 0);
    txt->setText(QStringLiteral("冬"));
    add->click();
    // Kind and class together choose the list that is edited. Expense class 2 has the same index,
    // and its single remark shows that the kind was heeded.
    QCOMPARE(b.L.IncomeClasses.at(1).RemarkList, QStringList({QStringLiteral("冬")}));
    QCOMPARE(b.L.ExpenseClasses.at(1).RemarkList, QStringList({QStringLiteral("電車")}));

    // Move and delete on expense class 1.
    cmbIorE->setCurrentIndex(0);
    QCOMPARE(ListLines(lst), food);
    // Row 4 holds the repeated remark. Two moves up, 4 to 3 to 2, bring it in front of the
    // half-width text and the empty remark.
    select(lst, 4);
    Child<QAction>(&dlg, "mnuEditDown")->trigger(); // last row: nothing
    Child<QAction>(&dlg, "mnuEditUp")->trigger();
    Child<QAction>(&dlg, "mnuEditUp")->trigger();
    QCOMPARE(lst->currentRow(), 2);
    const QStringList moved = {QStringLiteral("昼食"), QStringLiteral("夕食"), QStringLiteral("昼食"),
                               QStringLiteral("ｶﾞｽ代 abc"), QString()};
    QCOMPARE(b.L.ExpenseClasses.at(0).RemarkList, moved);
    QCOMPARE(ListLines(lst), moved);
    // Two answers for two questions in turn. After the No the row is still selected, so the second
    // trigger asks about the same remark.
    b.prompt.answers = {Answer::No, Answer::Yes};
    select(lst, 1);
    Child<QAction>(&dlg, "mnuEditDel")->trigger();
    QCOMPARE(b.L.ExpenseClasses.at(0).RemarkList, moved);
    Child<QAction>(&dlg, "mnuEditDel")->trigger();
    QCOMPARE(b.prompt.shown.last().text, QStringLiteral("夕食を削除してよろしいですか？"));
    QCOMPARE(b.prompt.shown.last().buttons, Buttons::YesNo);
    QCOMPARE(b.prompt.shown.last().icon, Icon::None);
    // Only the selected row went. The two equal remarks on either side of it are both still there,
    // now next to each other.
    const QStringList left = {QStringLiteral("昼食"), QStringLiteral("昼食"), QStringLiteral("ｶﾞｽ代 abc"), QString()};
    QCOMPARE(b.L.ExpenseClasses.at(0).RemarkList, left);
    QCOMPARE(ListLines(lst), left);
}

void TestSettingsHelp::remarksOkAndCancel()
{
    {
        Book b;
        frmRemarks dlg(b.L);
        dlg.show();
        Child<QLineEdit>(&dlg, "txtInput")->setText(QStringLiteral("朝食"));
        Child<QPushButton>(&dlg, "comAdd")->click();
        Child<QPushButton>(&dlg, "comOK")->click();
        QVERIFY(!dlg.isVisible());
        // OK in this dialog, too, asks the main window once to reset its input row.
        QCOMPARE(b.counting.resets, 1);
        QCOMPARE(b.L.ExpenseClasses.at(0).RemarkList.last(), QStringLiteral("朝食"));
        // The settings are written; the remarks never are.
        QCOMPARE(b.ini("iClas", "Num"), QStringLiteral("3"));
        // Decoded first, because the remark would not be found as Unicode text in the raw bytes.
        QVERIFY(!pinora::FromCp932(b.readFile(QStringLiteral("Pinora.ini"))).contains(QStringLiteral("朝食")));
    }
    {
        Book b;
        frmRemarks dlg(b.L);
        dlg.show();
        Child<QLineEdit>(&dlg, "txtInput")->setText(QStringLiteral("朝食"));
        Child<QPushButton>(&dlg, "comAdd")->click();
        Child<QPushButton>(&dlg, "comCancel")->click();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(b.counting.resets, 0);
        // Cancel reads the classes from the file, as in the class dialog, so remarks that were
        // there before the dialog opened are gone as well.
        QCOMPARE(names(b.L.ExpenseClasses), QStringList({QStringLiteral("家賃"), QStringLiteral("食費")}));
        for (const pinora::ClassItem &c : b.L.ExpenseClasses + b.L.IncomeClasses)
            QVERIFY(c.RemarkList.isEmpty());
    }
}

void TestSettingsHelp::remarksWithoutClasses()
{
    Book b;
    // Emptied before the dialog is built, so it has to open without a class to work on.
    b.L.ExpenseClasses.clear();
    frmRemarks dlg(b.L);
    dlg.show();
    auto *add = Child<QPushButton>(&dlg, "comAdd");
    QCOMPARE(Child<QComboBox>(&dlg, "cmbClas")->count(), 0);
    QVERIFY(!add->isEnabled());
    // A click on a disabled button does nothing. The two actions after it likewise find nothing to
    // work on and must not ask.
    add->click();
    Child<QAction>(&dlg, "mnuEditUp")->trigger();
    Child<QAction>(&dlg, "mnuEditDel")->trigger();
    QVERIFY(b.prompt.shown.isEmpty());
    Child<QComboBox>(&dlg, "cmbIorE")->setCurrentIndex(1);
    // Whether a remark can be added depends on the chosen kind having a class, so the button
    // changes with each switch.
    QVERIFY(add->isEnabled());
    QCOMPARE(Child<QListWidget>(&dlg, "lstPrint")->count(), 1);
    Child<QComboBox>(&dlg, "cmbIorE")->setCurrentIndex(0);
    QVERIFY(!add->isEnabled());
    QCOMPARE(Child<QListWidget>(&dlg, "lstPrint")->count(), 0);
    Child<QPushButton>(&dlg, "comOK")->click();
    QCOMPARE(b.ini("iClas", "Num"), QStringLiteral("0"));
}

void TestSettingsHelp::helpShowsTopics()
{
    Book b;
    QFile fixture(QStringLiteral(PINORA_FIXTURES "/help/three.dat"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    // Written before the window is built, because the constructor reads Help.dat.
    b.writeFile(QStringLiteral("Help.dat"), fixture.readAll());
    frmHelp w(b.L);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("ヘルプ　【 ピノラ　Ver 0.9.4 】"));
    auto *lst = Child<QListWidget>(&w, "lstSelect");
    auto *txt = Child<QPlainTextEdit>(&w, "txtPrint");
    QCOMPARE(ListLines(lst),
             QStringList({QStringLiteral("はじめに"), QStringLiteral("入力"), QStringLiteral("終わりに")}));
    // The first topic is chosen and shown without a click.
    QCOMPARE(lst->currentRow(), 0);
    QVERIFY(lst->item(0)->isSelected());
    QCOMPARE(txt->toPlainText(), QStringLiteral("ようこそ、ピノラへ。\n家計簿です。"));
    QVERIFY(txt->isReadOnly());
    QCOMPARE(txt->lineWrapMode(), QPlainTextEdit::NoWrap);
    clickRow(lst, 2);
    QCOMPARE(txt->toPlainText(), QStringLiteral("最後の話題"));
    clickRow(lst, 1);
    QCOMPARE(txt->document()->blockCount(), 4);
    // The commas are part of the text: the line must arrive whole and not be split at them.
    QCOMPARE(txt->document()->findBlockByNumber(0).text(), QStringLiteral("日付,分類,金額を選びます。"));
    QVERIFY(b.prompt.shown.isEmpty());

    Child<QAction>(&w, "mnuQuit")->trigger();
    QVERIFY(!w.isVisible());
}

void TestSettingsHelp::helpLayoutFollowsSize()
{
    Book b;
    // No Help.dat here: the list is empty, so no scroll bar widens it and its plain width can be
    // expected exactly.
    frmHelp w(b.L);
    w.show();
    auto *lst = Child<QListWidget>(&w, "lstSelect");
    auto *txt = Child<QPlainTextEdit>(&w, "txtPrint");
    QWidget *client = w.centralWidget();
    // The last size is far below the width of the list. The check for a positive text width at the
    // end of the loop is aimed at it.
    for (const QSize &s : {QSize(900, 600), QSize(500, 300), QSize(10, 10)}) {
        w.resize(s);
        // Lets pending resize events through before the geometry is read.
        QCoreApplication::processEvents();
        QCOMPARE(lst->geometry(), QRect(ui::tw(15), ui::tw(15), ui::tw(1725), client->height()));
        QCOMPARE(txt->x(), ui::tw(1785));
        QCOMPARE(txt->height(), client->height());
        // The text box takes what the list's width and tw(50) leave of the window's inner width.
        QCOMPARE(txt->width(), client->width() - ui::tw(1725) - ui::tw(50));
        QVERIFY(txt->width() > 0);
    }
}

// The delivered manual has more titles than the list is tall: its scroll
// bar takes room beside the titles, never their last characters.
void TestSettingsHelp::helpTitlesAreWhole()
{
    Book b;
    // The real manual, two directories above the fixtures, since the test is about the titles it
    // contains.
    QFile manual(QStringLiteral(PINORA_FIXTURES "/../../Help.dat"));
    QVERIFY(manual.open(QIODevice::ReadOnly));
    b.writeFile(QStringLiteral("Help.dat"), manual.readAll());
    frmHelp w(b.L);
    w.show();
    QCoreApplication::processEvents();
    auto *lst = Child<QListWidget>(&w, "lstSelect");
    auto *txt = Child<QPlainTextEdit>(&w, "txtPrint");
    // A precondition: without a visible scroll bar the width checks below would prove nothing
    // about it.
    QVERIFY(lst->verticalScrollBar()->isVisible());
    // An item's text stands within the margins the style's item delegate
    // keeps on either side.
    const int margin = lst->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lst) + 1;
    for (int r = 0; r < lst->count(); ++r) {
        const int text = lst->fontMetrics().horizontalAdvance(lst->item(r)->text());
        // The viewport's width leaves out the scroll bar, so a title with its margins has to fit
        // beside the bar.
        QVERIFY2(text + 2 * margin <= lst->viewport()->width(), qPrintable(lst->item(r)->text()));
    }
    // QRect::right() is the last column inside the list, hence the + 1. The gap is the same as in
    // the plain layout, 1785 - 15 - 1725 = 45, but each part goes through tw() by itself so that
    // rounding matches.
    QCOMPARE(txt->x(), lst->geometry().right() + 1 + ui::tw(1785) - ui::tw(15) - ui::tw(1725));
    QCOMPARE(txt->width(), w.centralWidget()->width() - lst->width() - ui::tw(50));
}

void TestSettingsHelp::helpMissingFile()
{
    Book b;
    frmHelp w(b.L);
    // The message comes from the constructor, before the window is ever shown, and the window
    // stays usable with an empty list and text.
    QCOMPARE(b.prompt.shown.size(), 1);
    QCOMPARE(b.prompt.shown.at(0).text,
             QStringLiteral("ヘルプファイルが見つかりません。\n\r『Help.dat』を入手してから実行してください。"));
    QCOMPARE(b.prompt.shown.at(0).buttons, Buttons::Ok);
    QCOMPARE(b.prompt.shown.at(0).icon, Icon::None);
    QCOMPARE(Child<QListWidget>(&w, "lstSelect")->count(), 0);
    QVERIFY(Child<QPlainTextEdit>(&w, "txtPrint")->toPlainText().isEmpty());

    // An empty file is no error: an empty window without a message.
    Book e;
    e.writeFile(QStringLiteral("Help.dat"), QByteArray());
    frmHelp empty(e.L);
    // A Book of its own keeps the message recorded above out of this check.
    QVERIFY(e.prompt.shown.isEmpty());
    QCOMPARE(Child<QListWidget>(&empty, "lstSelect")->count(), 0);
}

void TestSettingsHelp::aboutTexts()
{
    Book b;
    frmAbout dlg(b.L);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("ピノラのﾊﾞｰｼﾞｮﾝ情報"));
    auto *title = Child<QLabel>(&dlg, "lblTitle");
    QCOMPARE(title->text(), QStringLiteral("ピノラ"));
    QVERIFY(title->font().bold());
    QCOMPARE(Child<QLabel>(&dlg, "lblVersion")->text(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ 0.9.4"));
    QVERIFY(Child<QLabel>(&dlg, "lblVersion")->font().bold());
    QCOMPARE(Child<QLabel>(&dlg, "Label1")->text(), QStringLiteral("製作者：ほのり"));
    QCOMPARE(Child<QLabel>(&dlg, "Label2")->text(), QStringLiteral("ほのり喫茶　："));
    QCOMPARE(Child<QLabel>(&dlg, "Label3")->text(), QStringLiteral("メールアドレス　："));
    for (const char *name : {"txtUrl", "txtMail"}) {
        auto *e = Child<QLineEdit>(&dlg, name);
        // The two addresses look like links, blue, underlined and without a frame, but are
        // read-only line edits.
        QVERIFY(e->isReadOnly());
        QVERIFY(!e->hasFrame());
        QVERIFY(e->font().underline());
        QCOMPARE(e->palette().color(QPalette::Text), QColor(0, 0, 255));
    }
    // The expected texts come from the same functions as the program's, so a changed address needs
    // no change here.
    QCOMPARE(Child<QLineEdit>(&dlg, "txtUrl")->text(), pinora::AuthorHomePage());
    QCOMPARE(Child<QLineEdit>(&dlg, "txtMail")->text(), pinora::AuthorMail());
    QVERIFY(!Child<QLabel>(&dlg, "picIcon")->pixmap().isNull());
    auto *ok = Child<QPushButton>(&dlg, "cmdOK");
    QVERIFY(ok->isDefault());

    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QVERIFY(!dlg.isVisible());
    // Shown a second time, because Escape has just hidden it; the OK button has to close it as
    // well.
    dlg.show();
    ok->click();
    QVERIFY(!dlg.isVisible());
}

void TestSettingsHelp::aboutOpensAddresses()
{
    Book b;
    frmAbout dlg(b.L);
    dlg.show();
    QTest::mouseClick(Child<QLineEdit>(&dlg, "txtUrl"), Qt::LeftButton);
    QTest::mouseClick(Child<QLineEdit>(&dlg, "txtMail"), Qt::LeftButton);
    // A click on a plain label opens nothing, so the list below has two entries for three clicks.
    QTest::mouseClick(Child<QLabel>(&dlg, "Label1"), Qt::LeftButton);
    // The mail address gets its mailto: prefix only when opened; the box shows it without.
    QCOMPARE(b.prompt.opened,
             QStringList({pinora::AuthorHomePage(), QStringLiteral("mailto:") + pinora::AuthorMail()}));
}

QTEST_MAIN(TestSettingsHelp)
#include "test_settings_help.moc"
