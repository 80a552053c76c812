// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ledger.h"
#include "core/prompter.h"
#include "ui/referencedrow.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;
class DigitEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QMenuBar;
class QMouseEvent;
class QPushButton;
class RemarkBox;
class frmNums;
class frmPlan;
class frmVotes;
class frmPrint;
class frmGraph;
class frmHelp;
class frmYear;
class frmFind;

// The main window: the day list with its totals, the input row, the menu bar.
class frmMain : public QMainWindow, public pinora::MainView {
    Q_OBJECT
public:
    explicit frmMain(pinora::Ledger &L, QWidget *parent = nullptr);
    ~frmMain() override;

    // Start-up after the single-instance check: settings, today's month (or
    // the month named by path), remarks of the previous month, input row.
    // today is asked for the date once the settings (and a first-run dialog)
    // are done.
    void Start(const QString &path, const std::function<QDate()> &today);
    // The same on a fixed date.
    void Start(const QString &path, const QDate &today);

    // The controls the shared procedures fill.
    void SetDayBox(const QStringList &labels, int selected) override;
    void ShowDay(const pinora::DayView &view) override;
    bool MakesDayLines() const override { return true; }
    void RemarkBoxAdd(const QString &remark) override;
    void RemarkBoxAddMany(const QStringList &remarks) override;
    void RemarkBoxClear() override;
    void ResetInputRow() override;
    void ShowRows(int day, int index) override;

    // Opens a month file as a drop or the command line does; a statement
    // (*.csv, *.txt) is taken in as ImportStatement does.
    void OpenDropped(const QList<QUrl> &urls);
    // 明細の取り込み: the statement at path (empty: chosen in a file dialog)
    // in the import window, its checked rows added as one change.
    void ImportStatement(const QString &path);

    // Brings the window to the accounting month key (yyyymm) at date with
    // entry e selected, found at position row of the month's rows when it
    // is still there, else the first equal row of that day.  Another month
    // is opened as moving between months does (after the save question);
    // false when that was cancelled or the month is not the one asked for.
    bool ShowEntry(const QString &key, const QDate &date, int row, const pinora::Entry &e);

    // Opens (or brings forward) a window of the view and help menus.
    template <class W> W *ShowModeless(QPointer<W> &slot);

protected:
    void closeEvent(QCloseEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void buildControls();
    void followRowsSetAnew();
    void followRowsChanged(const pinora::RowChange &change);
    void buildDayChoice(QWidget *content);
    void buildInputRow(QWidget *content);
    void buildDayList(QWidget *content);
    void buildKeysAndTabOrder();
    void buildMenus();
    void buildFileMenu(QMenuBar *bar);
    void buildViewMenu(QMenuBar *bar);
    void buildEditMenu(QMenuBar *bar);
    void buildHelpMenu(QMenuBar *bar);
    // 検索: the search window, its chosen hits shown here (ShowEntry).
    void mnuViewFind_Click();
    QAction *addItem(QMenu *menu, const char *name, const QString &caption, const QKeySequence &key = {});

    // Input row
    void cmbIorE_Click(int index);
    void cmbClas_Click(int index);
    void cmbDay_Change(int index);
    void txtMoney_Change();
    void comAdd_Click();
    void comNums_Click();
    void followFocus(QWidget *old, QWidget *now);
    bool lstPrint_MouseUp(const QMouseEvent *m);
    void lstPrint_DblClick();

    // Edit menu
    void mnuEditEdit_Click();
    void mnuEditUp_Click();
    void mnuEditDown_Click();
    void moveSelected(int step);
    void mnuEditDel_Click();
    void mnuClipCopy_Click();

    // Change in place, change of day, undo and redo
    bool classUnchosen();
    void mnuEditChange_Click();
    void mnuEditDate_Click();
    void mnuEditUndo_Click();
    void mnuEditRedo_Click();
    void showDay(int day);
    void focusAmount();

    pinora::Ledger &L;
    QComboBox *cmbDay = nullptr;
    QPushButton *comNums = nullptr;
    QComboBox *cmbIorE = nullptr;
    QComboBox *cmbClas = nullptr;
    DigitEdit *txtMoney = nullptr;
    RemarkBox *cmbRemarks = nullptr;
    QPushButton *comAdd = nullptr;
    QListView *lstPrint = nullptr;
    QLineEdit *txtDVotes = nullptr;
    QLineEdit *txtMVotes = nullptr;

    QMenu *mnuEdit = nullptr;
    QAction *mnuEditDel = nullptr;
    QAction *mnuEditRRead = nullptr;
    QAction *mnuEditUndo = nullptr;
    QAction *mnuEditRedo = nullptr;

    // The rows behind the day list's lines as they were when it was built.
    QVector<pinora::Entry> m_dayRows;
    bool m_starting = false;   // in Start, before the input row is set
    ReferencedRow m_reference; // the row 項目の参照 took into the input row
    QString m_importFolder;    // where the last statement came from
    QPointer<frmNums> m_nums;
    QPointer<frmPlan> m_plan;
    QPointer<frmVotes> m_votes;
    QPointer<frmPrint> m_print;
    QPointer<frmGraph> m_graph;
    QPointer<frmHelp> m_help;
    QPointer<frmYear> m_year;
    QPointer<frmFind> m_find;
};
