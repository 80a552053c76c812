// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/reports/frmPrint.h"

#include "core/listing.h"
#include "core/period.h"
#include "ui/linelist.h"
#include "ui/print/reportprint.h"
#include "ui/reports/reportwindow.h"
#include "ui/uicommon.h"

#include <QAction>
#include <QListView>

frmPrint::frmPrint(pinora::Ledger &L, QWidget *parent) : QMainWindow(parent), L(L)
{
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("今月分収支一覧"));
    reports::SetupViewingWindow(this);

    // The labels stand over the columns of lines that begin with the day.
    auto *content = new QWidget(this);
    reports::ColumnLabel(content, "Label6", QStringLiteral("支出/収入"), 120, 0, 765);
    reports::ColumnLabel(content, "Label7", QStringLiteral("分類"), 1230, 0, 1065);
    reports::ColumnLabel(content, "Label8", QStringLiteral("金額"), 2700, 0, 1065);
    reports::ColumnLabel(content, "Label9", QStringLiteral("備考"), 4740, 0, 1065);
    lstPrint = reports::ReportLineList(content, 0, 150, 7500, 5280);

    connect(reports::MenuBarItem(this, "mnuExit", QStringLiteral("閉じる(&E)")), &QAction::triggered, this,
            &QWidget::close);
    connect(reports::MenuBarItem(this, "mnuReLoad", QStringLiteral("再読み込み(&R)")), &QAction::triggered, this,
            &frmPrint::MonthListPrint);
    connect(reports::MenuBarItem(this, "mnuClipCopy", QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ(&C)")), &QAction::triggered,
            this, [this] { ui::CopyToClipboard(ui::ListText(lstPrint), pinora::MonthListTable(this->L)); });
    printing::AddPrintItems(
        this, L, [this] { return printing::ListReport(windowTitle(), printing::ListingHeadings(), lstPrint); },
        [this] { return QStringLiteral("今月分収支一覧-") + m_key; });

    reports::FinishViewingWindow(this, content);
    ui::NameForReaders(this, {{"lstPrint", "今月分収支一覧"}});
    MonthListPrint();
}

void frmPrint::MonthListPrint()
{
    setWindowTitle(pinora::ListingCaption(L));
    m_key = pinora::OpenPeriod(L).key;
    // The lines are made as they come into sight, from the rows as they are
    // now: the listing keeps showing them until it is reloaded.
    ui::LinesOf(lstPrint)->SetRows(L.EntryTable, pinora::MonthListRows(L), &pinora::ListingLine);
}
