// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/frmClas.h"

#include "core/files/codepage.h"
#include "core/fullwidth.h"
#include "core/prompter.h"
#include "ui/uicommon.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// Longest class name the day list has a column for.
constexpr int ClassNameMaxLength = 7;

// Edits the class list of the kind chosen in cmbIorE, expense or income. Each edit changes the
// ledger's list at once and the same row of lstPrint, so row n of the box is class n of the list.
// Moving, deleting, OK and Cancel run in the base dialog, which calls back through itemCount,
// swapItems and removeItem. The kind's signal is connected last, after the first fill.
frmClas::frmClas(pinora::Ledger &L, QWidget *parent) : ListEditorDialog(L, QStringLiteral("分類項目設定"), parent)
{
    cmbIorE = new QComboBox(content);
    cmbIorE->setObjectName(QStringLiteral("cmbIorE"));
    cmbIorE->addItems({pinora::KindExpense(), pinora::KindIncome()});
    txtInput->setMaxLength(ClassNameMaxLength);

    ui::Place(cmbIorE, 0, 0, 765, 300);
    ui::Place(txtInput, 780, 0, 1875, 300);
    ui::Place(comAdd, 2700, 30, 615, 285);
    ui::Place(lstPrint, 0, 330, 3315, 3660);
    ui::Place(comCancel, 90, 4080, 1365, 285);
    ui::Place(comOK, 1950, 4080, 1365, 285);
    setTabOrder(cmbIorE, txtInput);
    setTabOrder(txtInput, comAdd);
    setTabOrder(comAdd, lstPrint);
    setTabOrder(lstPrint, comCancel);
    setTabOrder(comCancel, comOK);
    finishLayout();
    ui::NameForReaders(this, {{"cmbIorE", "支出/収入"}, {"txtInput", "分類名"}, {"lstPrint", "分類項目"}});

    cmbIorE->setCurrentIndex(0);
    fillList();
    connect(cmbIorE, &QComboBox::currentIndexChanged, this, [this] { fillList(); });
}

QVector<pinora::ClassItem> &frmClas::classes()
{
    // Looked up again on each call, so a change of kind takes effect at once. The box must hold
    // the names ClassesFor is asked with, which is why it is filled from KindExpense and
    // KindIncome.
    return L.ClassesFor(cmbIorE->currentText());
}

const QVector<pinora::ClassItem> &frmClas::classes() const
{
    return L.ClassesFor(cmbIorE->currentText());
}

void frmClas::fillList()
{
    lstPrint->clear();
    for (const pinora::ClassItem &c : classes())
        lstPrint->addItem(c.Name);
}

int frmClas::itemCount() const
{
    return classes().size();
}

void frmClas::swapItems(int a, int b)
{
    // The whole class moves, its remark list with it.
    classes().swapItemsAt(a, b);
}

void frmClas::removeItem(int row)
{
    classes().removeAt(row);
}

void frmClas::comAdd_Click()
{
    // Converted before the check, so that the text tested is the text that gets stored.
    const QString name = pinora::ToFullWidth(txtInput->text());
    const QString problem = pinora::StorableProblem(name);
    if (!problem.isEmpty()) {
        L.prompt->Ask(problem, pinora::Buttons::Ok, pinora::Icon::Exclamation);
        txtInput->setFocus();
        return;
    }
    // Row and class are both appended at the end, which keeps their positions equal.
    lstPrint->addItem(name);
    classes().append(pinora::ClassItem{name, {}});
    txtInput->clear();
}

bool frmClas::eventFilter(QObject *watched, QEvent *event)
{
    // The box takes what fits of a longer text an input method commits or
    // a paste brings, and says what it left out (typed keys past the last
    // place are simply not taken).
    QString incoming;
    if (watched == txtInput && event->type() == QEvent::InputMethod)
        incoming = static_cast<QInputMethodEvent *>(event)->commitString();
    else if (watched == txtInput && event->type() == QEvent::KeyPress
             && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste))
        incoming = QGuiApplication::clipboard()->text();
    // New text replaces the selection, so selected characters count as free: with 7 places, 5
    // characters and 2 of them selected, room is 4, and a paste of 6 leaves out the last 2. With
    // nothing incoming both sides of the test below are 0 and the event passes on.
    const int room = incoming.isEmpty()
                         ? 0
                         : txtInput->maxLength() - int(txtInput->text().size() - txtInput->selectedText().size());
    if (incoming.size() > room) {
        const QString left = incoming.mid(qMax(0, room));
        // Calling event() directly does not run the event filters again, so this method is not
        // re-entered.
        txtInput->event(event); // the part that fits goes in
        // The left-out text is filled in last, so a %1 inside it is not taken for a place marker.
        L.prompt->Ask(QStringLiteral("分類名は%1文字までです。入りきらない「%2」は入力されませんでした。")
                          .arg(txtInput->maxLength())
                          .arg(left),
                      pinora::Buttons::Ok, pinora::Icon::Exclamation);
        // The box has already had the event; passing it on would insert the text twice.
        return true;
    }
    return ListEditorDialog::eventFilter(watched, event);
}
