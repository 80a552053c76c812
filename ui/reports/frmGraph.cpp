// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/reports/frmGraph.h"

#include "core/period.h"
#include "ui/print/reportprint.h"
#include "ui/reports/graphpaint.h"
#include "ui/reports/reportwindow.h"
#include "ui/uicommon.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

namespace {

QComboBox *combo(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    // The text is thus one of the items, or empty when there are none; GraphPrint is handed these
    // texts.
    c->setEditable(false);
    c->setFont(ui::MinchoFont(9));
    ui::Place(c, left, top, width, height);
    reports::BelowLabelRow(c);
    return c;
}

} // namespace

// The boxes are filled before their signals are connected, so nothing is drawn while the window is
// half built. The fillClasses call at the end draws the first graph.
frmGraph::frmGraph(pinora::Ledger &L, QWidget *parent) : QMainWindow(parent), L(L)
{
    setObjectName(QStringLiteral("frmGraph"));
    setWindowTitle(QStringLiteral("グラフ"));
    reports::SetupViewingWindow(this);

    auto *content = new QWidget(this);
    reports::ColumnLabel(content, "Label6", QStringLiteral("支出/収入"), 0, 0, 765);
    reports::ColumnLabel(content, "Label7", QStringLiteral("分類"), 930, 0, 1065);
    reports::ColumnLabel(content, "Label1", QStringLiteral("グラフの種類"), 2610, 0, 1065);
    cmbIorE = combo(content, "cmbIorE", 0, 150, 765, 300);
    cmbClas = combo(content, "cmbClas", 780, 150, 1455, 300);
    cmbGraph = combo(content, "cmbGraph", 2280, 150, 2685, 300);
    // fillClasses goes by the index of these items, so their order must match its cases.
    cmbIorE->addItems({QStringLiteral("全て"), QStringLiteral("支出"), QStringLiteral("収入")});
    // The index goes to GraphPrintCompute as the graph number: 0 and 1 are the totals as lines and
    // bars, 2 and 3 the balance as lines and bars.
    cmbGraph->addItems({QStringLiteral("総金額グラフ（折線）"), QStringLiteral("総金額グラフ（棒）"),
                        QStringLiteral("収支グラフ（折線）"), QStringLiteral("収支グラフ（棒）")});

    // 445 x 333 with its single border; the drawing area inside it.
    picGraph = new QLabel(content);
    picGraph->setObjectName(QStringLiteral("picGraph"));
    picGraph->setFrameStyle(QFrame::Box | QFrame::Plain);
    picGraph->setLineWidth(1);
    picGraph->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picGraph->setAutoFillBackground(true);
    QPalette pal = picGraph->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    picGraph->setPalette(pal);
    ui::Place(picGraph, 0, 480, 6675, 4995);
    // One pixel of border on each side leaves 443 x 331 of the 445 x 333. The label must have been
    // placed before, as its size is read here.
    m_canvas = QImage(picGraph->width() - 2, picGraph->height() - 2, QImage::Format_RGB32);
    m_canvas.fill(Qt::white);
    // Drawn a second time at the screen's pixel density, so that lines and
    // digits stay sharp on a scaled screen; the clipboard keeps the pixels.
    const qreal dpr = qMax<qreal>(1.0, picGraph->devicePixelRatioF());
    // At a density of 1.5 the 443 x 331 canvas becomes 665 x 497 here, the halves rounded up.
    m_screenCanvas = QImage(qRound(m_canvas.width() * dpr), qRound(m_canvas.height() * dpr), QImage::Format_RGB32);
    // The ratio goes along into the pixmap, so the label shows the denser picture at the size of
    // the plain one instead of enlarged.
    m_screenCanvas.setDevicePixelRatio(dpr);
    m_screenCanvas.fill(Qt::white);

    connect(reports::MenuBarItem(this, "mnuExit", QStringLiteral("閉じる(&E)")), &QAction::triggered, this,
            &QWidget::close);
    connect(reports::MenuBarItem(this, "mnuClipCopy", QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ(&C)")), &QAction::triggered,
            this, [this] {
                QClipboard *cb = QGuiApplication::clipboard();
                cb->clear();
                cb->setImage(m_canvas);
            });
    // Both functions read the window when they are called, not now: m_key and the final title are
    // set further down.
    printing::AddPrintItems(
        this, L,
        [this] {
            printing::ReportPart part;
            part.title = windowTitle();
            part.headings = {cmbIorE->currentText() + QStringLiteral("・") + cmbClas->currentText()
                             + QStringLiteral("　") + cmbGraph->currentText()};
            // The print gets the drawing steps with the canvas size they were made for, not the
            // pixels.
            part.graph = m_ops;
            part.canvas = m_canvas.size();
            return printing::Report{part.title, {part}};
        },
        [this] { return QStringLiteral("グラフ-") + m_key; });

    reports::FinishViewingWindow(this, content);
    ui::SetClientSize(content, 6675, 5505);
    adjustSize();
    ui::NameForReaders(
        this, {{"cmbIorE", "支出/収入"}, {"cmbClas", "分類"}, {"cmbGraph", "グラフの種類"}, {"picGraph", "グラフ"}});

    connect(cmbIorE, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { fillClasses(); });
    connect(cmbClas, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { GraphPrintMain(); });
    connect(cmbGraph, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { GraphPrintMain(); });

    setWindowTitle(pinora::GraphCaption(L));
    m_key = pinora::OpenPeriod(L).key;
    {
        // Without the blockers a change of index here would draw a graph that fillClasses draws
        // again right after.
        const QSignalBlocker b1(cmbIorE), b2(cmbGraph);
        cmbIorE->setCurrentIndex(0);
        cmbGraph->setCurrentIndex(0);
    }
    fillClasses();
}

// Refills the classes for the chosen kind and redraws. The signals of the box are blocked while it
// is emptied and filled, or each change of its index would draw a graph; the single drawing
// follows once the block has ended.
void frmGraph::fillClasses()
{
    {
        const QSignalBlocker block(cmbClas);
        cmbClas->clear();
        switch (cmbIorE->currentIndex()) {
        // With all kinds chosen, the second box offers the kinds in place of single classes.
        case 0: cmbClas->addItems({QStringLiteral("全て"), QStringLiteral("支出"), QStringLiteral("収入")}); break;
        case 1:
            for (const pinora::ClassItem &c : L.ExpenseClasses)
                cmbClas->addItem(c.Name);
            break;
        case 2:
            for (const pinora::ClassItem &c : L.IncomeClasses)
                cmbClas->addItem(c.Name);
            break;
        default: break;
        }
        // An empty class list leaves nothing selected: the frame and an
        // empty series are drawn.
        if (cmbClas->count() > 0)
            cmbClas->setCurrentIndex(0);
    }
    GraphPrintMain();
}

void frmGraph::GraphPrintMain()
{
    // paint adds to m_ops, so without this a print would also carry the graphs of earlier choices.
    m_ops.clear();
    paint(pinora::GraphFrameOps(L));
    GraphPrint(cmbGraph->currentIndex(), cmbIorE->currentText(), cmbClas->currentText());
    showCanvas();
}

// Adds the series to what is already on the canvas and in m_ops, and clears neither;
// GraphPrintMain therefore paints the frame first.
void frmGraph::GraphPrint(int gNo, const QString &gIorE, const QString &gClas)
{
    paint(pinora::GraphPrintCompute(L, gNo, gIorE, gClas).ops);
    showCanvas();
}

void frmGraph::paint(const QVector<pinora::GraphOp> &ops)
{
    // Recording and drawing go together here, so that the print, the clipboard picture and the
    // screen all come from the same steps.
    m_ops += ops;
    for (QImage *target : {&m_canvas, &m_screenCanvas})
        paint(ops, *target);
}

void frmGraph::paint(const QVector<pinora::GraphOp> &ops, QImage &target)
{
    // The plain canvas size is passed for both images, since the steps are laid out for it and not
    // for the denser pixels.
    reports::PaintGraph(ops, target, m_canvas.size());
}

void frmGraph::showCanvas()
{
    // The label holds a pixmap of its own, so what is painted on the canvas does not show until
    // this is called.
    picGraph->setPixmap(QPixmap::fromImage(m_screenCanvas));
}
