// SPDX-License-Identifier: GPL-3.0-or-later
// The year window: the twelve accounting months of a year by class, and the
// year's graph, on two tabs.
#pragma once

#include "core/ledger.h"
#include "core/yearsummary.h"

#include <QImage>
#include <QMainWindow>

class QLabel;
class QTabWidget;
class QTableView;

namespace reports {
class YearModel;
}

class frmYear : public QMainWindow {
    Q_OBJECT
public:
    explicit frmYear(pinora::Ledger &L, QWidget *parent = nullptr);

    // Draws the texts the window's first opening shows for the first time
    // in a run (the classes, the headings, the menus) off screen, so that
    // their glyphs are made while the user waits for nothing.
    static void PrepareGlyphs(const pinora::Ledger &L);

    // Reads the year's months again and shows them.
    void YearPrint(int year);
    int Year() const { return m_summary.year; }
    const pinora::YearSummary &Summary() const { return m_summary; }
    // The graph's drawing area as copied to the clipboard: as large as it
    // is on screen.
    const QImage &Canvas()
    {
        drawGraph();
        return m_canvas;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTableTab();
    QWidget *buildGraphTab();
    void buildMenus();
    void sizeToContents();
    static int rowHeight(); // of a line of the table
    void mnuClipCopy_Click();
    void mnuGraphCopy_Click();
    void drawGraph();               // when the year changed since it was last drawn
    void sizeColumns(bool reserve); // reserve: room for the largest amounts
    int tableWidth() const;         // of every column

    pinora::Ledger &L;
    QTabWidget *tabs = nullptr;
    QTableView *grdYear = nullptr;
    QLabel *lblProblems = nullptr;
    QLabel *picGraph = nullptr;
    reports::YearModel *m_model = nullptr;
    pinora::YearSummary m_summary;
    // The months read, kept while their files stay as they were.
    pinora::MonthCache m_months;
    QImage m_canvas;           // the graph as drawn last, in logical pixels
    bool m_sized = false;      // the columns have their widths
    bool m_graphDrawn = false; // the graph shows m_summary's year
};
