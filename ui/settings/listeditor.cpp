// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/listeditor.h"

#include "core/files/operationini.h"
#include "core/prompter.h"
#include "core/settings.h"
#include "ui/rowmove.h"
#include "ui/shortcuts.h"
#include "ui/uicommon.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

// Runs the editing shared by the list dialogs: menu, keys and mouse lead to one set of handlers,
// which change the derived dialog's list through virtual methods and lstPrint beside it. Edits
// reach the ledger at once, so both class lists are copied on opening for Cancel to hand back. OK
// saves the settings. A derived constructor places its controls, then calls finishLayout.
ListEditorDialog::ListEditorDialog(pinora::Ledger &L, const QString &caption, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      L(L), m_expenseAtOpen(L.ExpenseClasses), m_incomeAtOpen(L.IncomeClasses)
{
    setWindowTitle(caption);

    menuBar = new QMenuBar(this);
    mnuEdit = menuBar->addMenu(QStringLiteral("編集(&E)"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEditUp = mnuEdit->addAction(QStringLiteral("項目の上移動(&U)"));
    mnuEditUp->setObjectName(QStringLiteral("mnuEditUp"));
    mnuEditUp->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    mnuEditDown = mnuEdit->addAction(QStringLiteral("項目の下移動(&D)"));
    mnuEditDown->setObjectName(QStringLiteral("mnuEditDown"));
    mnuEditDown->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    mnuEditDel = mnuEdit->addAction(QStringLiteral("項目の削除(&L)"));
    mnuEditDel->setObjectName(QStringLiteral("mnuEditDel"));
    mnuEditDel->setShortcut(QKeySequence(Qt::Key_Delete));

    content = new QWidget(this);
    content->setFont(ui::MinchoFont(9));

    txtInput = new QLineEdit(content);
    txtInput->setObjectName(QStringLiteral("txtInput"));
    comAdd = new QPushButton(QStringLiteral("追加"), content);
    comAdd->setObjectName(QStringLiteral("comAdd"));
    comAdd->setDefault(true);
    lstPrint = new QListWidget(content);
    lstPrint->setObjectName(QStringLiteral("lstPrint"));
    lstPrint->setSelectionMode(QAbstractItemView::SingleSelection);
    comCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), content);
    comCancel->setObjectName(QStringLiteral("comCancel"));
    comOK = new QPushButton(QStringLiteral("OK"), content);
    comOK->setObjectName(QStringLiteral("comOK"));

    // Del must edit the text box while the user types in it.
    txtInput->installEventFilter(this);
    // A list's mouse events arrive at its viewport, not at the list itself.
    lstPrint->viewport()->installEventFilter(this);

    connect(comAdd, &QPushButton::clicked, this, [this] { comAdd_Click(); });
    connect(lstPrint, &QListWidget::itemDoubleClicked, this, [this] { mnuEditDel_Click(); });
    connect(mnuEditDel, &QAction::triggered, this, [this] { mnuEditDel_Click(); });
    // Set afresh at each opening from the field that has the focus, so the entry is right even if
    // no focus event updated it.
    connect(mnuEdit, &QMenu::aboutToShow, this, [this] { mnuEditDel->setEnabled(focusWidget() != txtInput); });
    connect(mnuEditUp, &QAction::triggered, this, [this] { moveSelected(-1); });
    connect(mnuEditDown, &QAction::triggered, this, [this] { moveSelected(+1); });
    connect(comOK, &QPushButton::clicked, this, [this] { comOK_Click(); });
    connect(comCancel, &QPushButton::clicked, this, [this] { comCancel_Click(); });
    // Ctrl+U and Ctrl+D now reach the menu before the focused control can take them. The plain
    // Delete key is exempt from this, so it depends on mnuEditDel being disabled while the text
    // box has the focus.
    ui::KeepMenuShortcuts(this);
}

void ListEditorDialog::finishLayout()
{
    // Needs the controls in their final places, so it cannot be done in this class's constructor,
    // which runs before the derived one places them.
    ui::FixClientSize(content);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(content);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool ListEditorDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtInput) {
        // Opening a menu takes the focus only for as long as the menu is
        // open: the field still holds it, and Del still edits its text.
        if (event->type() == QEvent::FocusIn)
            mnuEditDel->setEnabled(false);
        else if (event->type() == QEvent::FocusOut
                 && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason
                 && static_cast<QFocusEvent *>(event)->reason() != Qt::MenuBarFocusReason)
            mnuEditDel->setEnabled(true);
    } else if (watched == lstPrint->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        // Opened on release, after the list has handled the press. The event still goes on to the
        // list.
        if (me->button() == Qt::RightButton)
            mnuEdit->popup(me->globalPosition().toPoint());
    }
    return QDialog::eventFilter(watched, event);
}

void ListEditorDialog::keyPressEvent(QKeyEvent *event)
{
    // Esc is Cancel; the window's close button closes without either.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Clicking the button runs comCancel_Click, which restores the lists; QDialog's own
        // handling of Esc would only reject().
        comCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

int ListEditorDialog::selectedRow() const
{
    const QList<QListWidgetItem *> sel = lstPrint->selectedItems();
    // The list allows a single selection, so the first selected item is the only one.
    return sel.isEmpty() ? -1 : lstPrint->row(sel.first());
}

void ListEditorDialog::mnuEditDel_Click()
{
    const int r = selectedRow();
    if (r < 0 || r >= itemCount())
        return;
    const QString text = lstPrint->item(r)->text() + QStringLiteral("を削除してよろしいですか？");
    if (L.prompt->Ask(text, pinora::Buttons::YesNo, pinora::Icon::None) != pinora::Answer::Yes)
        return;
    // The record goes first, while r still names the same row in both lists. takeItem then hands
    // over the item, which has to be deleted here.
    removeItem(r);
    delete lstPrint->takeItem(r);
    // Taking an item out can make a neighbour current. Clearing both selection and current row
    // keeps a second Del from asking about a line the user did not choose.
    lstPrint->clearSelection();
    lstPrint->setCurrentRow(-1);
}

void ListEditorDialog::moveSelected(int step)
{
    // MoveRow checks both rows before it calls the lambda, so swapItems gets valid positions; with
    // no selection row is -1 and nothing happens. The lambda returns true because the swap in
    // memory has no failure to report.
    ui::MoveRow(lstPrint, selectedRow(), step, itemCount(), [this](int a, int b) {
        swapItems(a, b);
        return true;
    });
}

void ListEditorDialog::comOK_Click()
{
    pinora::SettingsSave(L);
    // The ledger may have no view attached.
    if (L.view)
        L.view->ResetInputRow();
    accept();
}

void ListEditorDialog::comCancel_Click()
{
    // Both kinds are handed back, since the user may have edited expense and income in one
    // session. This comes before reject(), so whoever waits for the dialog finds the lists
    // restored.
    pinora::ClassListsRestore(L, m_expenseAtOpen, m_incomeAtOpen);
    reject();
}
