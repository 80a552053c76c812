// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/reports/frmVotes.h"

#include "core/period.h"
#include "core/summary.h"
#include "ui/print/reportprint.h"
#include "ui/reports/reportwindow.h"
#include "ui/uicommon.h"

#include <QAction>
#include <QListWidget>

// Shows the open month's summary as a list that is a snapshot of the ledger. The constructor
// builds the widgets and menu items, then fills the list; the reload item runs the same fill
// again. Copying and printing take their text from the list as it stands.
frmVotes::frmVotes(pinora::Ledger &L, QWidget *parent) : QMainWindow(parent), L(L)
{
    setObjectName(QStringLiteral("frmVotes"));
    setWindowTitle(QStringLiteral("集計"));
    reports::SetupViewingWindow(this);

    auto *content = new QWidget(this);
    reports::ColumnLabel(content, "Label6", QStringLiteral("支出/収入"), 0, 0, 765);
    reports::ColumnLabel(content, "Label7", QStringLiteral("分類"), 930, 0, 1065);
    reports::ColumnLabel(content, "Label8", QStringLiteral("金額"), 2400, 0, 1065);
    reports::ColumnLabel(content, "Label9", QStringLiteral("備考"), 4440, 0, 1065);
    lstPrint = reports::ReportList(content, 0, 150, 6915, 5100);

    connect(reports::MenuBarItem(this, "mnuExit", QStringLiteral("閉じる(&E)")), &QAction::triggered, this,
            &QWidget::close);
    connect(reports::MenuBarItem(this, "mnuReLoad", QStringLiteral("再読み込み(&R)")), &QAction::triggered, this,
            &frmVotes::VotesListPrint);
    connect(reports::MenuBarItem(this, "mnuClipCopy", QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ(&C)")), &QAction::triggered,
            this, [this] { ui::CopyToClipboard(ui::ListText(lstPrint), pinora::VotesListTable(this->L)); });
    // Both callbacks read the title, list and key when they run, so they follow the latest reload.
    printing::AddPrintItems(
        this, L, [this] { return printing::ListReport(windowTitle(), printing::ListHeadings(), lstPrint); },
        [this] { return QStringLiteral("集計-") + m_key; });

    reports::FinishViewingWindow(this, content);
    ui::NameForReaders(this, {{"lstPrint", "集計"}});
    // Comes last because it writes into lstPrint, and it replaces the plain title set above.
    VotesListPrint();
}

void frmVotes::VotesListPrint()
{
    const pinora::VotesList v = pinora::VotesListCompute(L);
    setWindowTitle(v.caption);
    reports::FillList(lstPrint, v.lines);
    // Kept with the lines, so the name given for printing stays that of the listed month until the
    // next reload.
    m_key = pinora::OpenPeriod(L).key;
}
