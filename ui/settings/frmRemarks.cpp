// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/frmRemarks.h"

#include "core/files/codepage.h"
#include "core/prompter.h"
#include "ui/uicommon.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// Edits the remarks of one class, chosen by kind in cmbIorE and by name in cmbClas. A new kind
// refills the class box, and a new class refills lstPrint; m_class remembers the row. Reads and
// edits of the remarks reach the ledger through target(), which may be null, so callers test it.
// The base dialog supplies moving, deleting, OK and Cancel.
frmRemarks::frmRemarks(pinora::Ledger &L, QWidget *parent) : ListEditorDialog(L, QStringLiteral("備考項目設定"), parent)
{
    cmbIorE = new QComboBox(content);
    cmbIorE->setObjectName(QStringLiteral("cmbIorE"));
    cmbIorE->addItems({pinora::KindExpense(), pinora::KindIncome()});
    cmbClas = new QComboBox(content);
    cmbClas->setObjectName(QStringLiteral("cmbClas"));

    ui::Place(cmbIorE, 0, 0, 765, 300);
    ui::Place(cmbClas, 780, 0, 1455, 300);
    ui::Place(txtInput, 15, 300, 2670, 300);
    ui::Place(comAdd, 2700, 300, 645, 285);
    ui::Place(lstPrint, 0, 615, 3315, 3300);
    ui::Place(comCancel, 90, 4080, 1365, 285);
    ui::Place(comOK, 1950, 4080, 1365, 285);
    setTabOrder(cmbIorE, cmbClas);
    setTabOrder(cmbClas, txtInput);
    setTabOrder(txtInput, comAdd);
    setTabOrder(comAdd, lstPrint);
    setTabOrder(lstPrint, comCancel);
    setTabOrder(comCancel, comOK);
    finishLayout();
    ui::NameForReaders(this,
                       {{"cmbIorE", "支出/収入"}, {"cmbClas", "分類"}, {"txtInput", "備考"}, {"lstPrint", "備考項目"}});

    cmbIorE->setCurrentIndex(0);
    fillClasses();
    connect(cmbIorE, &QComboBox::currentIndexChanged, this, [this] { fillClasses(); });
    connect(cmbClas, &QComboBox::currentIndexChanged, this, [this] { cmbClas_Click(); });
}

pinora::ClassItem *frmRemarks::target()
{
    QVector<pinora::ClassItem> &list = L.ClassesFor(cmbIorE->currentText());
    // The row is checked against the list of the kind chosen now, since m_class may still date
    // from another kind or be -1 for an empty box. The pointer leads into the vector itself: fetch
    // it anew for each action, as a change to the class list can invalidate it.
    return m_class >= 0 && m_class < list.size() ? &list[m_class] : nullptr;
}

const pinora::ClassItem *frmRemarks::target() const
{
    const QVector<pinora::ClassItem> &list = L.ClassesFor(cmbIorE->currentText());
    return m_class >= 0 && m_class < list.size() ? &list[m_class] : nullptr;
}

void frmRemarks::fillClasses()
{
    ui::FillClassBox(cmbClas, L.ClassesFor(cmbIorE->currentText()));
    // Called directly, so that the remarks are refilled whether or not filling the box emitted a
    // signal; on the first call, from the constructor, the signals are not connected yet. Running
    // twice does no harm, as the list is cleared first.
    cmbClas_Click();
}

void frmRemarks::cmbClas_Click()
{
    // Must be set before target() is called, which reads it.
    m_class = cmbClas->currentIndex();
    lstPrint->clear();
    const pinora::ClassItem *c = target();
    if (c)
        lstPrint->addItems(c->RemarkList);
    // Without a class there is nothing to add a remark to.
    txtInput->setEnabled(c != nullptr);
    comAdd->setEnabled(c != nullptr);
}

int frmRemarks::itemCount() const
{
    const pinora::ClassItem *c = target();
    // With no class the count is 0, and the base dialog then refuses to move or delete.
    return c ? c->RemarkList.size() : 0;
}

void frmRemarks::swapItems(int a, int b)
{
    if (pinora::ClassItem *c = target())
        c->RemarkList.swapItemsAt(a, b);
}

void frmRemarks::removeItem(int row)
{
    if (pinora::ClassItem *c = target())
        c->RemarkList.removeAt(row);
}

void frmRemarks::comAdd_Click()
{
    pinora::ClassItem *c = target();
    // The add button is disabled without a class; this covers a call that comes another way.
    if (!c)
        return;
    // Kept as typed, unlike class names, which are converted to full width.
    const QString text = txtInput->text();
    const QString problem = pinora::StorableProblem(text);
    if (!problem.isEmpty()) {
        L.prompt->Ask(problem, pinora::Buttons::Ok, pinora::Icon::Exclamation);
        txtInput->setFocus();
        return;
    }
    // The same text goes to the end of both lists, so rows and remarks stay in step.
    lstPrint->addItem(text);
    c->RemarkList.append(text);
    txtInput->clear();
}
