// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/reports/reportwindow.h"

#include "ui/linelist.h"
#include "ui/uicommon.h"

#include <QAction>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>

namespace reports {

// Gives report windows a common frame and the controls in it. SetupViewingWindow comes before the
// content is built and FinishViewingWindow after the controls are placed, as it freezes the size.
// LabelRowHeight ties labels and lists together: labels end at that height and lists start no
// higher, whatever the font measures on this screen.
void SetupViewingWindow(QMainWindow *w)
{
    w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                      | Qt::MSWindowsFixedSizeDialogHint);
    w->setFont(ui::MinchoFont(9));
}

void FinishViewingWindow(QMainWindow *w, QWidget *content)
{
    // The content's size is fixed first, since the SetFixedSize constraint below makes the window
    // follow its layout's size hint.
    ui::FixClientSize(content);
    w->setCentralWidget(content);
    w->layout()->setSizeConstraint(QLayout::SetFixedSize);
    w->adjustSize();
}

int LabelRowHeight()
{
    return QFontMetrics(ui::MinchoFont(8.25)).height();
}

void BelowLabelRow(QWidget *w)
{
    // Only the top is tested; a control already lower stays put. The size is kept, so the bottom
    // edge moves down too.
    if (w->y() < LabelRowHeight())
        w->move(w->x(), LabelRowHeight());
}

QLabel *ColumnLabel(QWidget *parent, const char *name, const QString &text, int left, int top, int width)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(ui::MinchoFont(8.25));
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setContentsMargins(0, 0, 0, 0);
    l->setMargin(0);
    ui::Place(l, left, top, width, 0);
    // The height runs from the label's own top to the end of the row: with a row of 12 pixels and
    // a top at 2, the label is 10 high.
    l->resize(l->width(), LabelRowHeight() - l->y());
    return l;
}

namespace {
void placeReportList(QAbstractItemView *list, int left, int top, int width, int height)
{
    list->setFont(ui::MinchoFont(9));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui::Place(list, left, top, width, height);
    const int bottom = list->geometry().bottom();
    // QRect::bottom() is y + height - 1, hence the + 1: a list at y 10, 100 high, has bottom 109;
    // under a row of 12 it becomes 98 high and still ends at 109.
    if (list->y() < LabelRowHeight())
        list->setGeometry(list->x(), LabelRowHeight(), list->width(), bottom - LabelRowHeight() + 1);
}
} // namespace

QListWidget *ReportList(QWidget *parent, int left, int top, int width, int height)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("lstPrint"));
    list->setUniformItemSizes(true);
    placeReportList(list, left, top, width, height);
    return list;
}

QListView *ReportLineList(QWidget *parent, int left, int top, int width, int height)
{
    QListView *list = ui::NewLineList(parent);
    placeReportList(list, left, top, width, height);
    return list;
}

QAction *MenuBarItem(QMainWindow *w, const char *name, const QString &text)
{
    QAction *a = w->menuBar()->addAction(text);
    a->setObjectName(QLatin1String(name));
    return a;
}

void FillList(QListWidget *list, const QStringList &lines)
{
    // clear() deletes the old items and drops the selection with them.
    list->clear();
    list->addItems(lines);
}

} // namespace reports
