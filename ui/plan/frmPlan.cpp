// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/plan/frmPlan.h"

#include "ui/digitedit.h"
#include "ui/remarkbox.h"
#include "ui/rowmove.h"

#include "core/budget.h"
#include "core/daylist.h"
#include "core/entryedit.h"
#include "core/entryinput.h"
#include "core/entryline.h"
#include "core/files/codepage.h"
#include "core/period.h"
#include "core/plan.h"
#include "core/planrecord.h"
#include "core/prompter.h"
#include "core/rownotice.h"
#include "core/undo.h"
#include "ui/linelist.h"
#include "ui/shortcuts.h"
#include "ui/uicommon.h"
#include "ui/undomenu.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>

#include <iterator>
#include <limits>
#include <utility>

using pinora::Entry;

namespace {
constexpr int kAmountDigits = 8;
constexpr int kRestDayDigits = 2;
} // namespace

// ------------------------------------------------------------------ frmPlan

frmPlan::frmPlan(pinora::Ledger &L, QWidget *parent) : QMainWindow(parent), L(L)
{
    setObjectName(QStringLiteral("frmPlan"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("予定表"));
    buildControls();
    buildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    ui::KeepMenuShortcuts(this);
    ui::NameForReaders(this, {{"cmbIorE", "支出/収入"},
                              {"cmbClas", "分類"},
                              {"txtMoney", "金額"},
                              {"cmbRemarksEdit", "備考"},
                              {"cmbRemarksList", "備考"},
                              {"lstPrint", "予定表"},
                              {"txtPlan", "予定金"},
                              {"txtPlanV", "予定計"},
                              {"txtPlanDay", "１日分"},
                              {"txtRestDay", "残り日数"}});

    m_focusConnection
        = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { followFocus(now); });
    // The history is the month's: an undo or redo in any window is shown
    // here too.  Other windows' commands are not: the list shows the rows as
    // of its last rebuild, and its commands check their lines first.
    connect(pinora::RowNoticeOf(L), &pinora::RowNotice::Changed, this,
            [this](const pinora::RowChange &, pinora::RowOrigin origin) {
                if (origin != pinora::RowOrigin::Command)
                    PlanListPrint();
            });

    // Load: the first kind and class, the remaining days (which computes
    // the totals), the plan list, and the main window's remark box emptied.
    selectKind(0);
    txtRestDay->setProgramText(QString::number(pinora::RestDays(L)));
    PlanListPrint();
    if (L.view)
        L.view->RemarkBoxClear();
}

void frmPlan::buildControls()
{
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("frmPlanContent"));
    content->setFont(ui::MinchoFont(9));

    auto label
        = [content](const char *name, const QString &text, int l, int t, int w, int h, double pt, Qt::Alignment align) {
              auto *lb = new QLabel(text, content);
              lb->setObjectName(QLatin1String(name));
              lb->setFont(ui::MinchoFont(pt));
              lb->setAlignment(align);
              ui::Place(lb, l, t, w, h);
              return lb;
          };
    // The column headings start one pixel higher and get the height of the
    // first one, so that the boxes below do not cut off the foot of their
    // text; the boxes lie over their empty lower part.
    label("Label6", QStringLiteral("支出/収入"), 0, 0, 765, 225, 8.25, Qt::AlignHCenter | Qt::AlignTop);
    label("Label7", QStringLiteral("分類"), 930, 0, 1065, 225, 8.25, Qt::AlignHCenter | Qt::AlignTop);
    label("Label8", QStringLiteral("金額"), 2400, 0, 1065, 225, 8.25, Qt::AlignHCenter | Qt::AlignTop);
    label("Label9", QStringLiteral("備考"), 4440, 0, 1065, 225, 8.25, Qt::AlignHCenter | Qt::AlignTop);

    cmbIorE = new QComboBox(content);
    cmbIorE->setObjectName(QStringLiteral("cmbIorE"));
    cmbIorE->addItems({pinora::KindExpense(), pinora::KindIncome()});
    ui::Place(cmbIorE, 0, 165, 765, 300);
    connect(cmbIorE, &QComboBox::activated, this, [this](int) { cmbIorE_Click(); });

    cmbClas = new QComboBox(content);
    cmbClas->setObjectName(QStringLiteral("cmbClas"));
    ui::Place(cmbClas, 780, 165, 1455, 300);
    connect(cmbClas, &QComboBox::activated, this, [this](int) { cmbClas_Click(); });

    txtMoney = new DigitEdit(content, true);
    txtMoney->setObjectName(QStringLiteral("txtMoney"));
    txtMoney->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtMoney->setTypedLimit(kAmountDigits);
    txtMoney->setProgramText(QStringLiteral("0"));
    ui::Place(txtMoney, 2250, 165, 1335, 300);

    cmbRemarks = new RemarkBox(L, content);
    cmbRemarks->setObjectName(QStringLiteral("cmbRemarks"));
    cmbRemarks->place(3585, 165, 2685);

    comAdd = new QPushButton(QStringLiteral("追加"), content);
    comAdd->setObjectName(QStringLiteral("comAdd"));
    comAdd->setDefault(true);
    ui::Place(comAdd, 6330, 180, 615, 285);
    connect(comAdd, &QPushButton::clicked, this, &frmPlan::comAdd_Click);
    // The default button: Enter anywhere in the window adds.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto *sc = new QShortcut(QKeySequence(key), this);
        sc->setContext(Qt::WindowShortcut);
        connect(sc, &QShortcut::activated, this, &frmPlan::comAdd_Click);
    }

    lstPrint = ui::NewLineList(content);
    lstPrint->setContextMenuPolicy(Qt::PreventContextMenu);
    lstPrint->viewport()->installEventFilter(this);
    ui::Place(lstPrint, 0, 495, 6915, 3660);
    connect(lstPrint, &QListView::doubleClicked, this, &frmPlan::lstPrint_DblClick);

    auto total = [content](const char *name, const QString &text, int t, int w) {
        auto *e = new QLineEdit(text, content);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        ui::Place(e, 0, t, w, 315);
        return e;
    };
    txtPlan = total("txtPlan", QStringLiteral("予定金｜"), 4140, 6915);
    txtPlanV = total("txtPlanV", QStringLiteral("予定計｜"), 4440, 6915);
    txtPlanDay = total("txtPlanDay", QStringLiteral("１日分｜"), 4740, 5235);

    label("Label1", QStringLiteral("残り"), 5370, 4860, 645, 195, 9, Qt::AlignRight | Qt::AlignTop);
    txtRestDay = new DigitEdit(content, true);
    txtRestDay->setObjectName(QStringLiteral("txtRestDay"));
    txtRestDay->setNoSign();
    txtRestDay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtRestDay->setTypedLimit(kRestDayDigits);
    txtRestDay->setProgramText(QStringLiteral("0"));
    txtRestDay->installEventFilter(this);
    ui::Place(txtRestDay, 6030, 4800, 645, 270);
    connect(txtRestDay, &QLineEdit::textChanged, this, &frmPlan::txtRestDay_Change);
    for (DigitEdit *box : {txtMoney, txtRestDay})
        connect(box, &DigitEdit::pasteRefused, this,
                [this](const QString &why) { L.prompt->Ask(why, pinora::Buttons::Ok, pinora::Icon::Exclamation); });
    label("Label4", QStringLiteral("日"), 6690, 4890, 195, 195, 9, Qt::AlignLeft | Qt::AlignTop);

    // Tab goes round every control in the order they stand.
    QWidget *const order[]
        = {cmbIorE, cmbClas, txtMoney, cmbRemarks, comAdd, lstPrint, txtPlan, txtPlanV, txtPlanDay, txtRestDay};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    ui::SetClientSize(content, 6975, 5100);
    setCentralWidget(content);
}

void frmPlan::buildMenus()
{
    // 閉じる(&E) and 編集(&E) share their access key.
    setMenuBar(ui::NewMenuBarSharingAccessKeys(this));
    QMenuBar *bar = menuBar();

    QAction *mnuExit = bar->addAction(QStringLiteral("閉じる(&E)"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);

    mnuEdit = bar->addMenu(QStringLiteral("編集(&E)"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEdit->menuAction()->setObjectName(QStringLiteral("mnuEditMenu"));
    auto item = [this](const char *name, const QString &text, const QKeySequence &key, void (frmPlan::*slot)()) {
        QAction *a = mnuEdit->addAction(text);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    mnuEditUndo = item("mnuEditUndo", QStringLiteral("元に戻す(&Z)"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                       &frmPlan::mnuEditUndo_Click);
    mnuEditRedo = item("mnuEditRedo", QStringLiteral("やり直し(&Y)"), QKeySequence(), &frmPlan::mnuEditRedo_Click);
    mnuEditRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    mnuEdit->addSeparator()->setObjectName(QStringLiteral("mnuEditber0"));
    ui::GreyUndoWhileShown(mnuEdit, mnuEditUndo, mnuEditRedo, L);
    item("mnuEditEdit", QStringLiteral("項目の参照(&T)"), QKeySequence(), &frmPlan::mnuEditEdit_Click);
    item("mnuEditChange", QStringLiteral("項目の変更(&M)"), QKeySequence(Qt::CTRL | Qt::Key_E),
         &frmPlan::mnuEditChange_Click);
    item("mnuEditRecord", QStringLiteral("実績に記入(&J)"), QKeySequence(Qt::CTRL | Qt::Key_J),
         &frmPlan::mnuEditRecord_Click);
    item("mnuEditUp", QStringLiteral("項目の上移動(&U)"), QKeySequence(Qt::CTRL | Qt::Key_U),
         &frmPlan::mnuEditUp_Click);
    item("mnuEditDown", QStringLiteral("項目の下移動(&D)"), QKeySequence(Qt::CTRL | Qt::Key_D),
         &frmPlan::mnuEditDown_Click);
    mnuEditDel = item("mnuEditDel", QStringLiteral("項目の削除(&L)"), QKeySequence(Qt::Key_Delete),
                      &frmPlan::mnuEditDel_Click);

    QAction *mnuReLoad = bar->addAction(QStringLiteral("再読み込み(&R)"));
    mnuReLoad->setObjectName(QStringLiteral("mnuReLoad"));
    connect(mnuReLoad, &QAction::triggered, this, &frmPlan::mnuReLoad_Click);

    QAction *mnuClipCopy = bar->addAction(QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ(&C)"));
    mnuClipCopy->setObjectName(QStringLiteral("mnuClipCopy"));
    connect(mnuClipCopy, &QAction::triggered, this, &frmPlan::mnuClipCopy_Click);
}

// ------------------------------------------------------------ input boxes

void frmPlan::selectKind(int index)
{
    {
        const QSignalBlocker block(cmbIorE);
        cmbIorE->setCurrentIndex(index);
    }
    // QComboBox emits activated for a choice by the user, not for setCurrentIndex, so the handler
    // has to be called here to bring classes and remarks in line with the new kind.
    cmbIorE_Click();
}

// The order matters: the class box is refilled for the chosen kind first, since cmbClas_Click
// reads the class from it.
void frmPlan::cmbIorE_Click()
{
    ui::FillClassBox(cmbClas, L.ClassesFor(cmbIorE->currentText()));
    cmbClas_Click();
}

// The old remarks go first, so that with no class chosen (index -1), or a name the ledger does not
// list under this kind, none of another class's remarks stay on offer.
void frmPlan::cmbClas_Click()
{
    cmbRemarks->clearAll();
    if (cmbClas->currentIndex() < 0)
        return;
    const QString name = cmbClas->currentText();
    for (const pinora::ClassItem &c : L.ClassesFor(cmbIorE->currentText())) {
        if (c.Name == name) {
            cmbRemarks->setItems(c.RemarkList);
            return;
        }
    }
}

void frmPlan::followFocus(QWidget *now)
{
    // A null now, as when another application becomes active, counts as outside the amount box.
    const bool inMoney = now && now == txtMoney;
    const bool inRemarks = cmbRemarks->owns(now);
    // Del edits the text while one of the two input boxes has the focus.
    mnuEditDel->setEnabled(!inMoney && !inRemarks);
    cmbRemarks->followFocus(now);
}

// An empty text, one that is no number, or 0 leaves the totals as they were. Replacing 15 by 7
// through an empty box therefore keeps the amounts for 15 until the 7 is typed.
void frmPlan::txtRestDay_Change(const QString &text)
{
    bool ok = false;
    const qlonglong days = text.toLongLong(&ok);
    if (ok && days != 0)
        PlanVotesPrint();
}

bool frmPlan::eventFilter(QObject *o, QEvent *e)
{
    if (o == txtRestDay && e->type() == QEvent::ShortcutOverride) {
        // Del stays the delete command while the remaining-days box has the
        // focus: leave the key to the shortcut instead of the text.
        auto *k = static_cast<QKeyEvent *>(e);
        // Returning true without accepting the event keeps the line edit from claiming the key,
        // and Qt goes on to the shortcut. Del together with a modifier still reaches the text box.
        if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::NoModifier)
            return true;
    }
    if (o == lstPrint->viewport()) {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
            // The right button does not move the selection.
            if (static_cast<QMouseEvent *>(e)->button() == Qt::RightButton)
                return true;
        } else if (e->type() == QEvent::MouseButtonRelease) {
            if (lstPrint_MouseUp(static_cast<QMouseEvent *>(e)))
                return true;
        }
    }
    return QMainWindow::eventFilter(o, e);
}

// The right button opens the edit menu over a selected line.  True when
// the release was the right button's.
bool frmPlan::lstPrint_MouseUp(const QMouseEvent *m)
{
    if (m->button() != Qt::RightButton)
        return false;
    // The menu works on the selected line, not on the one under the pointer. With nothing selected
    // no menu opens, but the release is still used up.
    if (SelectedLine() >= 0)
        mnuEdit->popup(m->globalPosition().toPoint());
    return true;
}

void frmPlan::lstPrint_DblClick()
{
    mnuEditEdit_Click();
}

// ----------------------------------------------------------- the plan list

void frmPlan::PlanListPrint()
{
    setWindowTitle(pinora::PlanCaption(L));
    const pinora::PlanList list = pinora::PlanListCompute(L);
    ui::LinesOf(lstPrint)->SetLines(list.lines);
    ui::SetCurrentRow(lstPrint, -1);
    lstPrint->clearSelection();
    m_map = list.map;
    m_shown.clear();
    for (int i : m_map)
        m_shown.append(L.EntryTable.at(i));
    m_builtMonth = pinora::OpenPeriod(L).key;
    L.PlanListMap = m_map;
    PlanVotesPrint();
}

// Works from the remaining days as they stand in the box, typed or computed, and leaves the list
// alone. It can therefore run on each change of that box.
void frmPlan::PlanVotesPrint()
{
    const pinora::PlanVotes v = pinora::PlanVotesCompute(L, txtRestDay->text());
    txtPlan->setText(v.planLine);
    txtPlanV->setText(v.projectedLine);
    ui::SetTextRed(txtPlanV, v.projectedNegative);
    if (v.perDayValid) {
        txtPlanDay->setText(v.perDayLine);
        ui::SetTextRed(txtPlanDay, v.perDayNegative);
    } else {
        // No number of days to divide by: the amount is left blank.
        txtPlanDay->setText(pinora::EntryLine(QStringLiteral("１日分"), QString(), QString(), QString()));
        // Takes away the red that an earlier negative amount may have left.
        ui::SetTextRed(txtPlanDay, false);
    }
    // setText leaves the cursor at the end, which would scroll a long line so that its heading is
    // out of sight.
    for (QLineEdit *e : {txtPlan, txtPlanV, txtPlanDay})
        e->setCursorPosition(0);
}

// Gives -1 when no row is selected; callers test for that before using the row.
int frmPlan::SelectedLine() const
{
    const QModelIndexList rows = lstPrint->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QString frmPlan::StaleMessage()
{
    return QStringLiteral(
        "予定表の表示が現在の内容と合っていません。\r\n表示を読み込み直しますので、操作をやり直してください。");
}

// The range tests come first because the table may have shrunk since the list was built. The entry
// must then have Day 0 and equal the copy taken at that time. If row 1 maps to index 7 and an
// earlier entry has been removed, index 7 holds a different entry or none, and the row no longer
// matches.
bool frmPlan::lineMatches(int r) const
{
    if (r < 0 || r >= m_map.size() || r >= m_shown.size() || r >= ui::LinesOf(lstPrint)->Count())
        return false;
    const int i = m_map.at(r);
    if (i < 0 || i >= L.EntryTable.size())
        return false;
    const Entry &e = L.EntryTable.at(i);
    return e.Day == 0 && e == m_shown.at(r);
}

bool frmPlan::lineCurrent(int r)
{
    // The list is only rebuilt here, so the ledger may have been changed
    // elsewhere (rows deleted in the main window, another month opened).
    if (m_builtMonth == pinora::OpenPeriod(L).key && lineMatches(r))
        return true;
    L.prompt->Ask(StaleMessage(), pinora::Buttons::Ok, pinora::Icon::Exclamation);
    mnuReLoad_Click();
    return false;
}

// -------------------------------------------------------------- commands

void frmPlan::comAdd_Click()
{
    // Another month opened since the list was built: the row would go to a
    // month the window does not show.  What was typed stays for the next try.
    if (m_builtMonth != pinora::OpenPeriod(L).key) {
        L.prompt->Ask(StaleMessage(), pinora::Buttons::Ok, pinora::Icon::Exclamation);
        mnuReLoad_Click();
        return;
    }
    const pinora::PlanAddOutcome added = pinora::PlanRowAdd(L, planInput());
    focusField(added.focus);
    if (added.result != pinora::AddResult::Added)
        return;
    resetInputs();
    PlanListPrint();
    cmbIorE->setFocus();
}

pinora::PlanInput frmPlan::planInput() const
{
    pinora::PlanInput in;
    in.IorE = cmbIorE->currentText();
    in.Clas = cmbClas->currentText();
    in.classChosen = cmbClas->currentIndex() >= 0;
    in.classesOffered = cmbClas->count() > 0;
    in.amountText = txtMoney->text();
    in.Remarks = cmbRemarks->text();
    return in;
}

// The box a refused row sends the user back to.
void frmPlan::focusField(pinora::PlanInputField field)
{
    switch (field) {
    case pinora::PlanInputField::Class: cmbClas->setFocus(); break;
    case pinora::PlanInputField::Remarks: cmbRemarks->setFocus(); break;
    case pinora::PlanInputField::Amount: txtMoney->setFocus(); break;
    case pinora::PlanInputField::None: break;
    }
}

void frmPlan::resetInputs()
{
    m_reference.clear();
    selectKind(0);
    txtMoney->setProgramText(QStringLiteral("0"));
    cmbRemarks->setText(QString());
}

void frmPlan::mnuEditEdit_Click()
{
    const int r = SelectedLine();
    if (r < 0 || !lineCurrent(r))
        return;
    const Entry e = L.EntryTable.at(m_map.at(r));
    // Any kind but 支出 is looked up among the income classes.
    selectKind(e.IorE == pinora::KindExpense() ? 0 : 1);
    {
        // A class no longer in the list leaves the class box empty, so that
        // "追加" asks for a class instead of taking another one.
        const QSignalBlocker block(cmbClas);
        cmbClas->setCurrentIndex(cmbClas->findText(e.Clas, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    cmbClas_Click();
    txtMoney->setProgramText(QString::number(e.Money));
    cmbRemarks->setText(e.Remarks);
    m_reference.take(L, m_map.at(r));
    // The amount is typed anew at once (a fix: reference, amount, Ctrl+E).
    txtMoney->setFocus(Qt::OtherFocusReason);
    txtMoney->selectAll();
}

void frmPlan::mnuEditUp_Click()
{
    moveSelected(-1);
}

void frmPlan::mnuEditDown_Click()
{
    moveSelected(+1);
}

// Exchanges the rows behind the selected line and its neighbour, when both
// are still what the list shows, and moves the line with them.
void frmPlan::moveSelected(int step)
{
    ui::MoveRow(lstPrint, SelectedLine(), step, ui::LinesOf(lstPrint)->Count(), [this](int a, int b) {
        // A stale first row ends the test at once, so the user sees one message, not two.
        if (!lineCurrent(a) || !lineCurrent(b))
            return false;
        // The entries trade places in the table while m_map stays as it is. If rows 0 and 1 map to
        // 4 and 9, they still do afterwards, but with each other's contents; hence m_shown is
        // exchanged too, or the next lineCurrent would find both rows stale.
        pinora::EntrySwap(L, m_map.at(a), m_map.at(b));
        std::swap(m_shown[a], m_shown[b]);
        return true;
    });
}

void frmPlan::mnuEditDel_Click()
{
    const int r = SelectedLine();
    if (r < 0 || !lineCurrent(r))
        return;
    // EntryDelete finds the entry through the ledger's map and row r, so that map is first set to
    // the one this list was built with.
    L.PlanListMap = m_map;
    if (!pinora::EntryDelete(L, L.PlanListMap, r, false))
        return;
    ui::LinesOf(lstPrint)->RemoveLine(r);
    // The old indexes cannot be relied on after a deletion, so map, copies and totals are made
    // anew.
    PlanListPrint();
}

// Puts the computed number of remaining days back over one typed by the user. It is set before
// PlanListPrint, whose totals read that box.
void frmPlan::mnuReLoad_Click()
{
    txtRestDay->setProgramText(QString::number(pinora::RestDays(L)));
    PlanListPrint();
}

// Offers the copy in two forms: the list as text followed by the three total lines, and a table
// computed from the ledger with the days now in the box.
void frmPlan::mnuClipCopy_Click()
{
    ui::CopyToClipboard(ui::ListText(lstPrint, {txtPlan->text(), txtPlanV->text(), txtPlanDay->text()}),
                        pinora::PlanListTable(L, txtRestDay->text()));
}

// Qt would drop the connection by itself only in ~QObject, after ~QWidget has deleted the
// children; until then followFocus could be called on a window whose own members are already gone.
frmPlan::~frmPlan()
{
    // Destroying the children moves the focus: nothing may reach this window then.
    QObject::disconnect(m_focusConnection);
}

// ------------------------------------------------- change, undo and redo

// The selected plan row takes the inputs (checked as "追加" checks them),
// keeps its place and stays selected; the inputs are reset as after an add.
// A row the inputs were not filled from by 項目の参照 is only taken in.
void frmPlan::mnuEditChange_Click()
{
    const int r = SelectedLine();
    if (r < 0 || !lineCurrent(r))
        return;
    const int index = m_map.at(r);
    if (!m_reference.holds(L, index)) {
        mnuEditEdit_Click();
        return;
    }
    const pinora::PlanAddOutcome changed = pinora::PlanRowChange(L, index, planInput());
    focusField(changed.focus);
    if (changed.result != pinora::AddResult::Added)
        return;
    resetInputs();
    PlanListPrint();
    SelectPlanRow(index);
}

// 実績に記入: the selected plan row becomes an entry of the main window's
// day with what is still outstanding of it.  The main window shows that day
// with the entry selected; the plan row stays selected here, so that the
// next one can be chosen and recorded at once (recording it again only says
// that nothing is outstanding).
void frmPlan::mnuEditRecord_Click()
{
    const int r = SelectedLine();
    if (r < 0 || !lineCurrent(r))
        return;
    const int index = m_map.at(r);
    const int day = L.CurrentDate.day();
    const pinora::PlanRecordOutcome out = pinora::PlanRowRecord(L, index, day);
    if (out.result != pinora::AddResult::Added)
        return;
    if (L.view)
        L.view->ShowRows(day, out.index);
    PlanListPrint();
    SelectPlanRow(index);
    pinora::BudgetPassedTell(L);
}

void frmPlan::mnuEditUndo_Click()
{
    const pinora::RowsShown shown = pinora::Undo(L);
    showRows(shown.day, shown.index);
}

void frmPlan::mnuEditRedo_Click()
{
    const pinora::RowsShown shown = pinora::Redo(L);
    showRows(shown.day, shown.index);
}

// The history is the month's: a change of a day entry is shown by the main
// window, a plan row's here.  Both lists follow the rows by themselves.
void frmPlan::showRows(int day, int index)
{
    if (day < 0)
        return;
    if (L.view)
        L.view->ShowRows(day, index);
    if (day == 0)
        SelectPlanRow(index);
}

void frmPlan::SelectPlanRow(int index)
{
    ui::SetCurrentRow(lstPrint, index < 0 ? -1 : int(m_map.indexOf(index)));
}
