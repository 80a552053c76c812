// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/reports/frmYear.h"

#include "core/period.h"
#include "ui/print/reportprint.h"
#include "ui/reports/graphpaint.h"
#include "ui/reports/reportwindow.h"
#include "ui/uicommon.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace reports {

// The year's lines as the table shows them: the classes, a gap, 支出計,
// 収入計 and 収支, a gap, 繰越金.
class YearModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetSummary(const pinora::YearSummary &s)
    {
        beginResetModel();
        m_summary = s;
        m_lines = s.classes;
        m_lines.append(pinora::YearLine{});
        m_gaps = {int(m_lines.size()) - 1};
        m_lines.append(s.expense);
        m_lines.append(s.income);
        m_lines.append(s.balance);
        m_lines.append(pinora::YearLine{});
        m_gaps.append(int(m_lines.size()) - 1);
        m_lines.append(s.carry);
        m_totalsFrom = int(s.classes.size()) + 1;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_lines.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_headings.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_lines.size())
            return QVariant();
        const bool gap = m_gaps.contains(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return gap ? QString() : pinora::YearCellText(m_summary, m_lines.at(index.row()), index.column());
        case Qt::TextAlignmentRole:
            return index.column() < 2 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::ToolTipRole:
            if (!gap && m_lines.at(index.row()).unlisted && index.column() == 1)
                return QStringLiteral("分類項目設定にない分類です");
            return QVariant();
        case Qt::BackgroundRole:
            if (!gap && index.row() >= m_totalsFrom)
                return QColor(240, 240, 240);
            return QVariant();
        default: return QVariant();
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headings.size())
            return m_headings.at(section);
        return QAbstractTableModel::headerData(section, o, role);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    const QStringList m_headings = pinora::YearHeadings();
    pinora::YearSummary m_summary;
    QVector<pinora::YearLine> m_lines;
    QVector<int> m_gaps;
    int m_totalsFrom = 0;
};

// Draws a cell as text on its background: the style's full item drawing
// (icons, check boxes, focus frames) is not needed for figures, and the
// table is drawn at once when the window opens.
class YearCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QVariant back = index.data(Qt::BackgroundRole);
        if (selected)
            p->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
        else if (back.isValid())
            p->fillRect(option.rect, back.value<QColor>());
        p->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const int margin = option.widget ? option.widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1 : 3;
        p->drawText(option.rect.adjusted(margin, 0, -margin, 0),
                    index.data(Qt::TextAlignmentRole).toInt() | Qt::TextSingleLine,
                    index.data(Qt::DisplayRole).toString());
    }
};

} // namespace reports

namespace {
// The canvas of the month graph: 445 x 333 with its single border.
constexpr int CanvasWidth = 443;
constexpr int CanvasHeight = 331;
} // namespace

frmYear::frmYear(pinora::Ledger &L, QWidget *parent) : QMainWindow(parent), L(L)
{
    setObjectName(QStringLiteral("frmYear"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinMaxButtonsHint);
    setFont(ui::MinchoFont(9));

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabYear"));
    buildTableTab();
    QWidget *graph = buildGraphTab();
    setCentralWidget(tabs);
    // The graph is drawn when it is looked at or copied.
    connect(tabs, &QTabWidget::currentChanged, this, [this, graph] {
        if (tabs->currentWidget() == graph)
            drawGraph();
    });

    m_canvas = QImage(CanvasWidth, CanvasHeight, QImage::Format_RGB32);
    const qreal dpr = qMax<qreal>(1.0, devicePixelRatioF());
    m_screenCanvas = QImage(qRound(CanvasWidth * dpr), qRound(CanvasHeight * dpr), QImage::Format_RGB32);
    m_screenCanvas.setDevicePixelRatio(dpr);

    buildMenus();
    ui::NameForReaders(this, {{"grdYear", "年間集計"}, {"picGraph", "年間のグラフ"}});

    YearPrint(pinora::OpenYear(L));
    sizeToContents(graph->sizeHint());
}

int frmYear::rowHeight()
{
    return QFontMetrics(ui::MinchoFont(9)).height() + 4;
}

// The first tab: the table, and under it the files that could not be read.
void frmYear::buildTableTab()
{
    auto *table = new QWidget(tabs);
    auto *tableLayout = new QVBoxLayout(table);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->setSpacing(2);
    grdYear = new QTableView(table);
    grdYear->setObjectName(QStringLiteral("grdYear"));
    grdYear->setFont(ui::MinchoFont(9));
    grdYear->verticalHeader()->hide();
    grdYear->setWordWrap(false);
    grdYear->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdYear->setSelectionMode(QAbstractItemView::SingleSelection);
    grdYear->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grdYear->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grdYear->horizontalHeader()->setHighlightSections(false);
    grdYear->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdYear->verticalHeader()->setDefaultSectionSize(rowHeight());
    grdYear->setItemDelegate(new reports::YearCellDelegate(grdYear));
    m_model = new reports::YearModel(grdYear);
    grdYear->setModel(m_model);
    tableLayout->addWidget(grdYear, 1);
    lblProblems = new QLabel(table);
    lblProblems->setObjectName(QStringLiteral("lblProblems"));
    lblProblems->setWordWrap(true);
    ui::SetTextRed(lblProblems, true);
    lblProblems->hide();
    tableLayout->addWidget(lblProblems);
    tabs->addTab(table, QStringLiteral("集計表(&1)"));
}

// The second tab: the year's graph.
QWidget *frmYear::buildGraphTab()
{
    auto *graph = new QWidget(tabs);
    auto *graphLayout = new QVBoxLayout(graph);
    picGraph = new QLabel(graph);
    picGraph->setObjectName(QStringLiteral("picGraph"));
    picGraph->setFrameStyle(QFrame::Box | QFrame::Plain);
    picGraph->setLineWidth(1);
    picGraph->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picGraph->setFixedSize(CanvasWidth + 2, CanvasHeight + 2);
    QPalette pal = picGraph->palette();
    pal.setColor(QPalette::Window, Qt::white);
    picGraph->setPalette(pal);
    picGraph->setAutoFillBackground(true);
    graphLayout->addWidget(picGraph, 0, Qt::AlignCenter);
    tabs->addTab(graph, QStringLiteral("グラフ(&2)"));
    return graph;
}

void frmYear::buildMenus()
{
    connect(reports::MenuBarItem(this, "mnuExit", QStringLiteral("閉じる(&E)")), &QAction::triggered, this,
            &QWidget::close);
    // Beside the access keys, PageUp and PageDown move by a year and F5
    // reads the year again.
    const auto item = [this](const char *name, const QString &text, Qt::Key key, int step) {
        QAction *a = reports::MenuBarItem(this, name, text);
        a->setShortcut(QKeySequence(key));
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, step] { YearPrint(m_summary.year + step); });
    };
    item("mnuPrevYear", QStringLiteral("前年(&B)"), Qt::Key_PageUp, -1);
    item("mnuNextYear", QStringLiteral("翌年(&N)"), Qt::Key_PageDown, +1);
    item("mnuReLoad", QStringLiteral("再読み込み(&R)"), Qt::Key_F5, 0);
    connect(reports::MenuBarItem(this, "mnuClipCopy", QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ(&C)")), &QAction::triggered,
            this, &frmYear::mnuClipCopy_Click);
    connect(reports::MenuBarItem(this, "mnuGraphCopy", QStringLiteral("ｸﾞﾗﾌをｺﾋﾟｰ(&G)")), &QAction::triggered, this,
            &frmYear::mnuGraphCopy_Click);
    printing::AddPrintItems(
        this, L,
        [this] {
            return printing::Report{m_summary.caption, printing::YearParts(m_summary)};
        },
        [this] { return QStringLiteral("年間集計-") + QString::number(m_summary.year); });
}

void frmYear::sizeToContents(const QSize &graphNeed)
{
    // Wide enough for every column and tall enough for every line, within
    // the screen; the user may make it smaller or larger.
    const int width = tableWidth() + 2 * grdYear->frameWidth();
    const int height = 2 * grdYear->frameWidth() + grdYear->horizontalHeader()->sizeHint().height()
                       + rowHeight() * m_model->rowCount() + grdYear->horizontalScrollBar()->sizeHint().height();
    QSize want(qMax(width + 12, graphNeed.width() + 12), qMax(height + 40, graphNeed.height() + 40));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        want = want.boundedTo(screen->availableSize() * 0.9);
    resize(want.width(), want.height() + menuBar()->sizeHint().height());
}

void frmYear::YearPrint(int year)
{
    year = qBound(pinora::FirstYear, year, pinora::LastYear);
    m_summary = pinora::YearSummaryCompute(L, year, &m_months);
    setWindowTitle(m_summary.caption);
    m_model->SetSummary(m_summary);
    if (m_summary.problems.isEmpty()) {
        lblProblems->hide();
    } else {
        lblProblems->setText(QStringLiteral("読みこめなかった所のあるファイル（読めた行は数えています）: ")
                             + m_summary.problems.join(QStringLiteral("　")));
        lblProblems->show();
    }
    // Each column as wide as its widest cell, the twelve months alike, and
    // at first as wide as a household's amounts come (a month's -99,999,999,
    // a year's -999,999,999); on a later year wider only, so that the
    // columns do not jump about.
    QVector<int> before;
    for (int c = 0; c < m_model->columnCount(); ++c)
        before.append(grdYear->columnWidth(c));
    grdYear->resizeColumnsToContents();
    const QFontMetrics fm(grdYear->font());
    const int pad = 2 * fm.horizontalAdvance(QLatin1Char('0'));
    int month = fm.horizontalAdvance(QStringLiteral("-99,999,999")) + pad;
    for (int c = 2; c < 14; ++c)
        month = qMax(month, grdYear->columnWidth(c));
    const int yearWidth = fm.horizontalAdvance(QStringLiteral("-999,999,999")) + pad;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        int need = c >= 2 && c < 14 ? month : grdYear->columnWidth(c);
        if (c >= 14)
            need = qMax(need, yearWidth);
        grdYear->setColumnWidth(c, m_sized ? qMax(need, before.at(c)) : need);
    }
    m_sized = true;
    m_graphDrawn = false;
    // A wider table widens the window, within the screen.
    if (isVisible()) {
        const int missing = tableWidth() - grdYear->viewport()->width();
        if (missing > 0) {
            int w = width() + missing;
            if (const QScreen *screen = this->screen())
                w = qMin(w, screen->availableSize().width());
            resize(w, height());
        }
    }
    if (tabs->currentIndex() == 1)
        drawGraph();
}

int frmYear::tableWidth() const
{
    int width = 0;
    for (int c = 0; c < m_model->columnCount(); ++c)
        width += grdYear->columnWidth(c);
    return width;
}

void frmYear::drawGraph()
{
    if (m_graphDrawn)
        return;
    m_graphDrawn = true;
    const QVector<pinora::GraphOp> ops = pinora::YearGraphOps(m_summary);
    reports::PaintGraph(ops, m_canvas, m_canvas.size());
    reports::PaintGraph(ops, m_screenCanvas, m_canvas.size());
    picGraph->setPixmap(QPixmap::fromImage(m_screenCanvas));
}

void frmYear::mnuClipCopy_Click()
{
    const pinora::ClipTable t = pinora::YearSummaryTable(m_summary);
    ui::CopyToClipboard(t.Text(), t);
}

void frmYear::mnuGraphCopy_Click()
{
    QClipboard *cb = QGuiApplication::clipboard();
    cb->clear();
    cb->setImage(Canvas());
}
