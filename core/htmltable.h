// SPDX-License-Identifier: GPL-3.0-or-later
// Spreadsheet-ready copies of the lists: beside the text of a list, the same
// lines as an HTML table, one row per line and one cell per column, the
// amounts as plain signed numbers, so that a paste into a spreadsheet gives
// cells it can add up instead of padded text with thousands separators.
#pragma once

#include "core/ledger.h"

#include <QString>
#include <QVector>

namespace pinora {

class ClipTable {
public:
    // Starts a row; line is the list's text of that row.
    void AddRow(const QString &line);
    // Appends a cell to the last row.
    void AddText(const QString &text);
    void AddNumber(qint64 value);
    // An amount column without an amount (a per-day line with no days).
    void AddEmpty() { AddText(QString()); }

    int RowCount() const { return int(m_rows.size()); }
    // The lines of every row, each followed by CR LF: what the list's copy
    // puts on the clipboard as text.
    QString Text() const;
    // A whole HTML document in UTF-8 (declared, for LibreOffice) with one
    // table; text HTML-escaped, numbers in decimal without separators.
    QString Html() const;

private:
    struct Cell {
        QString text;
        bool number = false;
    };
    struct Row {
        QString line;
        QVector<Cell> cells;
    };
    QVector<Row> m_rows;
};

// The main window's day d: kind, class, amount, remark of each entry, then
// the 日集計 and 月集計 rows.
ClipTable DayListTable(const Ledger &L, int d);

// The plan window: each plan row with its remaining amount, then 予定金,
// 予定計 and １日分 (restDaysText: the remaining-days box).
ClipTable PlanListTable(const Ledger &L, const QString &restDaysText);

// The summary: every line, separators as empty rows.
ClipTable VotesListTable(const Ledger &L);

// The listing: day, kind, class, amount, remark of each entry.
ClipTable MonthListTable(const Ledger &L);

// The table's HTML when its lines are exactly text, else empty.  A viewing
// window is not rebuilt when the ledger changes elsewhere, so its list may
// show other lines than the ledger gives now: its copy then stays text
// alone rather than put two different lists on the clipboard.
QString HtmlMatching(const QString &text, const ClipTable &table);

} // namespace pinora
