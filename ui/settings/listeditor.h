// SPDX-License-Identifier: GPL-3.0-or-later
// What the class editor and the remarks editor have in common: a text box
// with an add button, a list box, Cancel and OK, and the edit menu (move up,
// move down, delete) on the menu bar and as the list's pop-up menu.
#pragma once

#include "core/ledger.h"

#include <QDialog>

class QAction;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;

class ListEditorDialog : public QDialog {
    Q_OBJECT
public:
    ListEditorDialog(pinora::Ledger &L, const QString &caption, QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    // Called once the derived dialog has placed its controls.
    void finishLayout();

    // The selected row of lstPrint, -1 when none.
    int selectedRow() const;

    // The list the dialog works on, seen as rows.
    virtual int itemCount() const = 0;
    virtual void swapItems(int a, int b) = 0;
    virtual void removeItem(int row) = 0;
    virtual void comAdd_Click() = 0;

    pinora::Ledger &L;
    QWidget *content;
    QMenuBar *menuBar;
    QMenu *mnuEdit;
    QAction *mnuEditUp;
    QAction *mnuEditDown;
    QAction *mnuEditDel;
    QLineEdit *txtInput;
    QPushButton *comAdd;
    QListWidget *lstPrint;
    QPushButton *comCancel;
    QPushButton *comOK;

private:
    void mnuEditDel_Click();
    void moveSelected(int step);
    void comOK_Click();
    void comCancel_Click();

    // The lists as the dialog found them.
    const QVector<pinora::ClassItem> m_expenseAtOpen;
    const QVector<pinora::ClassItem> m_incomeAtOpen;
};
