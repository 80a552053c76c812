// SPDX-License-Identifier: GPL-3.0-or-later
// What the three report windows share: the window frame, column labels,
// menu bar items that act at once.
#pragma once

#include <QString>
#include <QStringList>

class QAction;
class QLabel;
class QListView;
class QListWidget;
class QMainWindow;
class QWidget;

namespace reports {

// A fixed-size window with a title bar and a close button only.
void SetupViewingWindow(QMainWindow *w);

// Lays out the window's content (placed in twips) and fixes its size.
void FinishViewingWindow(QMainWindow *w, QWidget *content);

// Height in pixels of the row of column labels: a whole line of the 8.25 pt
// font, so that no label is cut off.  The controls under the labels start
// there (a pixel or two lower than their place in twips).
int LabelRowHeight();

// A centred column label in 8.25 pt, placed in twips and as high as the
// label row.
QLabel *ColumnLabel(QWidget *parent, const char *name, const QString &text, int left, int top, int width);

// The list of a report window, placed in twips, in the list font; its top
// moves below the label row, its bottom stays.
QListWidget *ReportList(QWidget *parent, int left, int top, int width, int height);
// The same place and font for a list view over a ui::LineListModel.
QListView *ReportLineList(QWidget *parent, int left, int top, int width, int height);

// Moves a control placed right under the label row below it, same size.
void BelowLabelRow(QWidget *w);

// A menu bar item without submenu: it acts when chosen.
QAction *MenuBarItem(QMainWindow *w, const char *name, const QString &text);

void FillList(QListWidget *list, const QStringList &lines);

} // namespace reports
