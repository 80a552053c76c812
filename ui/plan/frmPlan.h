// SPDX-License-Identifier: GPL-3.0-or-later
// The plan window: the plan rows of the open month with what is still
// outstanding of each, the three totals and the remaining days.
#pragma once

#include "core/entryinput.h"
#include "core/ledger.h"
#include "ui/referencedrow.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QVector>

class QAction;
class QComboBox;
class QLabel;
class QListView;
class QMenu;
class QMouseEvent;
class QPushButton;
class DigitEdit;
class RemarkBox;

class frmPlan : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPlan(pinora::Ledger &L, QWidget *parent = nullptr);
    ~frmPlan() override;

    // Rebuilds the caption, the plan lines, the plan list map and the totals
    // from the ledger: at load, after the window's own commands, and after
    // an undo or redo in any window.
    void PlanListPrint();
    // Recomputes the three totals lines (the per-day line from the
    // remaining-days box).
    void PlanVotesPrint();

    // The selected line of the plan list, -1 when none.
    int SelectedLine() const;

    // The commands of the window, as the menu items run them.
    void comAdd_Click();
    void mnuEditEdit_Click();
    void mnuEditUp_Click();
    void mnuEditDown_Click();
    void mnuEditDel_Click();
    void mnuReLoad_Click();
    void mnuClipCopy_Click();
    void mnuEditChange_Click();
    void mnuEditRecord_Click();
    void mnuEditUndo_Click();
    void mnuEditRedo_Click();

    // Selects the line of the plan row at table index (none when it is not
    // in the list).
    void SelectPlanRow(int index);

    // The text of the message shown when the list no longer matches the ledger.
    static QString StaleMessage();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void buildControls();
    void buildMenus();
    void cmbIorE_Click(); // refills the classes
    void cmbClas_Click(); // refills the remarks
    void selectKind(int index);
    void followFocus(QWidget *now);
    void txtRestDay_Change(const QString &text);
    bool lstPrint_MouseUp(const QMouseEvent *m);
    void lstPrint_DblClick();
    void moveSelected(int step);
    // True when line r (and the ledger row behind it) is still what the
    // list shows; otherwise tells the user, rebuilds the list and returns false.
    bool lineCurrent(int r);
    bool lineMatches(int r) const;
    pinora::PlanInput planInput() const;
    void focusField(pinora::PlanInputField field);
    void resetInputs();
    void showRows(int day, int index);

    pinora::Ledger &L;

    QComboBox *cmbIorE = nullptr;
    QComboBox *cmbClas = nullptr;
    DigitEdit *txtMoney = nullptr;
    RemarkBox *cmbRemarks = nullptr;
    QPushButton *comAdd = nullptr;
    QListView *lstPrint = nullptr;
    QLineEdit *txtPlan = nullptr;
    QLineEdit *txtPlanV = nullptr;
    QLineEdit *txtPlanDay = nullptr;
    DigitEdit *txtRestDay = nullptr;

    QMenu *mnuEdit = nullptr;
    QAction *mnuEditDel = nullptr;
    QAction *mnuEditUndo = nullptr;
    QAction *mnuEditRedo = nullptr;

    // What the list was built from: per line the table index and the row,
    // and the month that was open then.
    QVector<int> m_map;
    QVector<pinora::Entry> m_shown;
    QString m_builtMonth;
    QMetaObject::Connection m_focusConnection;
    ReferencedRow m_reference; // the row 項目の参照 took into the inputs
};
