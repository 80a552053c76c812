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
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <array>

namespace reports {

// The year's lines as the table shows them: the classes, a gap, 支出計,
// 収入計 and 収支, a gap, 繰越金.  Each cell's text and its width in the
// table's font are worked out once for a year, not at every painting.
class YearModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // True on the lines 支出計, 収入計, 収支 and 繰越金.
    static constexpr int TotalsRole = Qt::UserRole + 1;
    // The width of the cell's text in pixels.
    static constexpr int WidthRole = Qt::UserRole + 2;

    void SetSummary(const pinora::YearSummary &s, const QFontMetrics &fm)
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
        const int columns = int(m_headings.size());
        m_texts.clear();
        m_widths.clear();
        m_texts.reserve(m_lines.size() * columns);
        m_widths.reserve(m_lines.size() * columns);
        // Figures are measured a character at a time (no shaping for digits
        // and separators); class names as a whole.
        std::array<int, 128> ascii{};
        for (int r = 0; r < m_lines.size(); ++r) {
            const bool gap = m_gaps.contains(r);
            for (int c = 0; c < columns; ++c) {
                const QString text = gap ? QString() : pinora::YearCellText(m_summary, m_lines.at(r), c);
                int width = 0;
                bool plain = c >= 2;
                for (const QChar ch : text) {
                    if (ch.unicode() >= 128) {
                        plain = false;
                        break;
                    }
                    int &a = ascii[ch.unicode()];
                    if (a == 0)
                        a = fm.horizontalAdvance(ch);
                    width += a;
                }
                if (!plain && !text.isEmpty())
                    width = fm.horizontalAdvance(text);
                m_texts.append(text);
                m_widths.append(width);
            }
        }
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
    const QString &Text(int row, int column) const { return m_texts.at(row * m_headings.size() + column); }
    int Width(int row, int column) const { return m_widths.at(row * m_headings.size() + column); }
    bool Totals(int row) const { return row >= m_totalsFrom && !m_gaps.contains(row); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_lines.size())
            return QVariant();
        switch (role) {
        case Qt::DisplayRole: return Text(index.row(), index.column());
        case Qt::TextAlignmentRole:
            return index.column() < 2 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::ToolTipRole:
            if (!m_gaps.contains(index.row()) && m_lines.at(index.row()).unlisted && index.column() == 1)
                return QStringLiteral("分類項目設定にない分類です");
            return QVariant();
        case TotalsRole: return Totals(index.row());
        case WidthRole: return Width(index.row(), index.column());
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
    QVector<QString> m_texts; // row by row
    QVector<int> m_widths;
};

// The totals lines stand out on a shade of the table's own colours: its
// background a little towards its text, light or dark theme alike.
QColor TotalsBackground(const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    const auto mix = [](int b, int t) { return b + (t - b) * 6 / 100; };
    return QColor(mix(base.red(), text.red()), mix(base.green(), text.green()), mix(base.blue(), text.blue()));
}

// Draws a cell as one line of text on its background, placed by the width
// the model measured: the style's full item drawing (icons, check boxes,
// focus frames) and a text layout per cell are not needed for figures, and
// the whole table is drawn when the window opens.
class YearCellDelegate : public QStyledItemDelegate {
public:
    YearCellDelegate(const YearModel *model, QWidget *table) : QStyledItemDelegate(table), m_model(model)
    {
        const QFontMetrics fm(table->font());
        m_ascent = fm.ascent();
        m_height = fm.height();
        m_margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    }
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            p->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
        else if (m_model->Totals(index.row()))
            p->fillRect(option.rect, TotalsBackground(option.palette));
        const QString &text = m_model->Text(index.row(), index.column());
        if (text.isEmpty())
            return;
        p->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect r = option.rect.adjusted(m_margin, 0, -m_margin, 0);
        const int x = index.column() < 2 ? r.left() : r.right() + 1 - m_model->Width(index.row(), index.column());
        const QPoint at(x, r.top() + (r.height() - m_height) / 2 + m_ascent);
        // Clipped only where the user made the column too narrow for it.
        if (m_model->Width(index.row(), index.column()) <= r.width()) {
            p->drawText(at, text);
        } else {
            p->save();
            p->setClipRect(r);
            p->drawText(at, text);
            p->restore();
        }
    }

private:
    const YearModel *m_model;
    int m_ascent = 0, m_height = 0, m_margin = 3;
};

// The column headings, measured in their own font.  Qt's header measures
// every heading in bold (for sections drawn highlighted, which these never
// are), and that loads a second font, with its glyphs, only to be measured.
class YearHeader : public QHeaderView {
public:
    explicit YearHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.section = logicalIndex;
        opt.text = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
        opt.fontMetrics = fontMetrics();
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), this);
    }
};

} // namespace reports

namespace {
// The canvas of the month graph: 445 x 333 with its single border.
constexpr int CanvasWidth = 443;
constexpr int CanvasHeight = 331;
// The smallest the year's graph is drawn.
const QSize GraphMinimum(300, 200);
} // namespace

frmYear::frmYear(pinora::Ledger &L, QWidget *parent) : QMainWindow(parent), L(L)
{
    setObjectName(QStringLiteral("frmYear"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinMaxButtonsHint);
    setFont(ui::MinchoFont(9));

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabYear"));
    // No frame around the tabs' pages: the table and the graph have their
    // own, and a style's frame of the whole window is drawn through a
    // picture of its size the first time.
    tabs->setDocumentMode(true);
    buildTableTab();
    QWidget *graph = buildGraphTab();
    setCentralWidget(tabs);
    // The graph is drawn when it is looked at or copied.
    connect(tabs, &QTabWidget::currentChanged, this, [this, graph] {
        if (tabs->currentWidget() == graph)
            drawGraph();
    });

    buildMenus();
    ui::NameForReaders(this, {{"grdYear", "年間集計"}, {"picGraph", "年間のグラフ"}});

    YearPrint(pinora::OpenYear(L));
    sizeToContents();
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
    // One stop of the Tab key: the arrow keys move within the table.
    grdYear->setTabKeyNavigation(false);
    grdYear->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdYear->setSelectionMode(QAbstractItemView::SingleSelection);
    grdYear->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grdYear->setHorizontalHeader(new reports::YearHeader(grdYear));
    grdYear->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grdYear->horizontalHeader()->setHighlightSections(false);
    grdYear->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdYear->verticalHeader()->setDefaultSectionSize(rowHeight());
    m_model = new reports::YearModel(grdYear);
    grdYear->setModel(m_model);
    grdYear->setItemDelegate(new reports::YearCellDelegate(m_model, grdYear));
    grdYear->viewport()->installEventFilter(this);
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
    // The graph fills its tab: drawn for the size it has when it is looked
    // at, and again when that size changes.
    picGraph = new QLabel(graph);
    picGraph->setObjectName(QStringLiteral("picGraph"));
    picGraph->setFrameStyle(QFrame::Box | QFrame::Plain);
    picGraph->setLineWidth(1);
    picGraph->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picGraph->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    picGraph->setMinimumSize(GraphMinimum);
    QPalette pal = picGraph->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    picGraph->setPalette(pal);
    picGraph->setAutoFillBackground(true);
    picGraph->installEventFilter(this);
    graphLayout->addWidget(picGraph, 1);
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

void frmYear::sizeToContents()
{
    // Wide enough for every column and tall enough for every line, within
    // the screen (the columns fitted to their figures where the room kept
    // for the largest amounts does not fit); the user may make it smaller
    // or larger.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1280, 1024);
    // The window frame of a window manager, and the table's own frame and
    // the vertical scroll bar.
    const int frame = 16;
    const int around = 2 * grdYear->frameWidth() + grdYear->verticalScrollBar()->sizeHint().width() + 4;
    if (tableWidth() + around + frame > screen.width()) {
        m_sized = false;
        sizeColumns(false);
        m_sized = true;
    }
    const int width = qMin(tableWidth() + around, screen.width() - frame);
    const int height = 2 * grdYear->frameWidth() + grdYear->horizontalHeader()->sizeHint().height()
                       + rowHeight() * m_model->rowCount() + grdYear->horizontalScrollBar()->sizeHint().height()
                       + tabs->tabBar()->sizeHint().height() + 8;
    const int menu = menuBar()->sizeHint().height();
    resize(qMax(width, GraphMinimum.width() + 24),
           qBound(GraphMinimum.height() + 40, height, screen.height() * 9 / 10 - menu) + menu);
}

bool frmYear::eventFilter(QObject *watched, QEvent *event)
{
    // The window coming to the front or going behind another changes only
    // the colours of the selected line, where the palette's active and
    // inactive table colours are the same: that line is drawn again, not
    // the whole table.
    if (watched == grdYear->viewport()
        && (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)) {
        const QPalette &p = grdYear->viewport()->palette();
        bool same = true;
        for (auto role : {QPalette::Base, QPalette::Text, QPalette::Window, QPalette::WindowText})
            same = same && p.color(QPalette::Active, role) == p.color(QPalette::Inactive, role);
        if (same) {
            for (const QModelIndex &i : grdYear->selectionModel()->selectedIndexes())
                grdYear->viewport()->update(grdYear->visualRect(i));
            return true;
        }
    }
    if (watched == picGraph && event->type() == QEvent::Resize && tabs->currentIndex() == 1) {
        m_graphDrawn = false;
        drawGraph();
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmYear::YearPrint(int year)
{
    year = qBound(pinora::FirstYear, year, pinora::LastYear);
    m_summary = pinora::YearSummaryCompute(L, year, &m_months);
    setWindowTitle(m_summary.caption);
    m_model->SetSummary(m_summary, QFontMetrics(grdYear->font()));
    if (m_summary.problems.isEmpty()) {
        lblProblems->hide();
    } else {
        lblProblems->setText(QStringLiteral("読みこめなかった所のあるファイル（読めた行は数えています）: ")
                             + m_summary.problems.join(QStringLiteral("　")));
        lblProblems->show();
    }
    sizeColumns(!m_sized);
    m_sized = true;
    m_graphDrawn = false;
    // A wider table widens the window, within the screen.
    if (isVisible()) {
        const int missing = tableWidth() - grdYear->viewport()->width();
        if (missing > 0) {
            int w = width() + missing;
            if (const QScreen *screen = this->screen())
                w = qMin(w, screen->availableGeometry().width() - 16);
            resize(qMax(w, width()), height());
        }
    }
    if (tabs->currentIndex() == 1)
        drawGraph();
}

void frmYear::sizeColumns(bool reserve)
{
    // Each column as wide as its widest cell (measured by its text, which
    // is all the delegate draws), the twelve months alike; with reserve as
    // wide as a household's amounts come (a month's -99,999,999, a year's
    // -999,999,999), and on a later year wider only, so that the columns
    // do not jump about.
    const QFontMetrics fm(grdYear->font());
    const int margin = 2 * (grdYear->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grdYear) + 1) + 2;
    const int pad = 2 * fm.horizontalAdvance(QLatin1Char('0'));
    const int columns = m_model->columnCount();
    QVector<int> need(columns, 0);
    QHeaderView *header = grdYear->horizontalHeader();
    for (int c = 0; c < columns; ++c)
        need[c] = header->sectionSizeHint(c);
    for (int r = 0; r < m_model->rowCount(); ++r) {
        for (int c = 0; c < columns; ++c) {
            const int w = m_model->Width(r, c);
            if (w > 0)
                need[c] = qMax(need[c], w + margin + (c >= 2 ? pad : 0));
        }
    }
    int month = reserve ? fm.horizontalAdvance(QStringLiteral("-99,999,999")) + pad : 0;
    for (int c = 2; c < 14 && c < columns; ++c)
        month = qMax(month, need.at(c));
    const int yearWidth = reserve ? fm.horizontalAdvance(QStringLiteral("-999,999,999")) + pad : 0;
    for (int c = 0; c < columns; ++c) {
        int w = c >= 2 && c < 14 ? month : need.at(c);
        if (c >= 14)
            w = qMax(w, yearWidth);
        grdYear->setColumnWidth(c, m_sized ? qMax(w, grdYear->columnWidth(c)) : w);
    }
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
    // The size the graph has on screen; before it was ever shown, the size
    // of the month graph's canvas.
    QSize size = picGraph->contentsRect().size();
    if (!picGraph->isVisible() || size.width() < GraphMinimum.width() || size.height() < GraphMinimum.height())
        size = m_canvas.isNull() ? QSize(CanvasWidth, CanvasHeight) : m_canvas.size();
    if (m_graphDrawn && size == m_canvas.size())
        return;
    m_graphDrawn = true;
    const QVector<pinora::GraphOp> ops = pinora::YearGraphOps(m_summary, size.width(), size.height());
    m_canvas = QImage(size, QImage::Format_RGB32);
    reports::PaintGraph(ops, m_canvas, size);
    const qreal dpr = qMax<qreal>(1.0, devicePixelRatioF());
    if (dpr > 1.0) {
        QImage screen(qRound(size.width() * dpr), qRound(size.height() * dpr), QImage::Format_RGB32);
        screen.setDevicePixelRatio(dpr);
        reports::PaintGraph(ops, screen, size);
        picGraph->setPixmap(QPixmap::fromImage(screen));
    } else {
        picGraph->setPixmap(QPixmap::fromImage(m_canvas));
    }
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
