// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/print/reportprint.h"

#include "core/csvexport.h"
#include "core/entryline.h"
#include "core/files/filereplace.h"
#include "core/files/operationini.h"
#include "core/listing.h"
#include "core/monthset.h"
#include "core/period.h"
#include "core/settings.h"
#include "core/summary.h"
#include "ui/reports/graphpaint.h"
#include "ui/uicommon.h"

#include <QAbstractItemView>
#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QStandardPaths>

#include <cstdio>

namespace printing {

namespace {

// The margin on all four sides. An A4 page laid out with it leaves 180 x 267 mm, and that inner
// area is what the device then reports as its width and height, so the point (0, 0) in Pager is
// the margin's corner, not the paper's.
constexpr double MarginMm = 15.0;
const QChar IdeographicSpace(0x3000);

QPageLayout a4Portrait()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter);
}

// The windows' fonts are sized in pixels; on paper in points.
QFont listFont()
{
    QFont f = ui::MinchoFont(9);
    f.setPointSizeF(9);
    return f;
}

QFont titleFont()
{
    QFont f = ui::GothicFont(11);
    f.setPointSizeF(11);
    return f;
}

// Pieces of line no wider than width, a piece after the first indented to
// the column after the line's last " | " (the remark) when that leaves room.
QStringList wrapped(const QString &line, const QFontMetricsF &fm, double width)
{
    // A line that fits comes back as it is. That includes an empty line, for which the loop below
    // would yield no piece at all and so lose the blank line.
    if (fm.horizontalAdvance(line) <= width)
        return {line};
    const qsizetype bar = line.lastIndexOf(QStringLiteral(" | "));
    // The indent is made of spaces, rounded down to whole ones: a prefix 305 units wide with a
    // space of 10 gives 30 spaces. A prefix of half the width or more gives none, as too little
    // would be left for the text.
    QString indent;
    if (bar >= 0 && fm.horizontalAdvance(line.left(bar + 3)) < width / 2)
        indent = QString(int(fm.horizontalAdvance(line.left(bar + 3)) / fm.horizontalAdvance(QLatin1Char(' '))),
                         QLatin1Char(' '));
    QStringList out;
    QString rest = line;
    bool first = true;
    // Each round takes the longest run of characters that fits. With a width of 100 and characters
    // of 30, a piece without indent takes three of them (90), since a fourth would make 120.
    while (!rest.isEmpty()) {
        const QString lead = first ? QString() : indent;
        qsizetype n = 0;
        double used = fm.horizontalAdvance(lead);
        while (n < rest.size()) {
            // A surrogate pair is measured and moved as one step, so that a character outside the
            // basic plane is not cut in half between two pieces.
            const qsizetype step = rest.at(n).isHighSurrogate() && n + 1 < rest.size() ? 2 : 1;
            const double w = fm.horizontalAdvance(rest.mid(n, step));
            // The first character of a piece is taken even when it is too wide. Without n > 0 such
            // a piece would be empty, rest would not shrink and the loop would not end.
            if (n > 0 && used + w > width)
                break;
            used += w;
            n += step;
        }
        out.append(lead + rest.left(n));
        rest = rest.mid(n);
        first = false;
    }
    return out;
}

// The pages as they are laid out: counted first (no painter), then drawn
// with the page count known.
class Pager {
public:
    // painter is null in the counting pass. The font metrics are made for the device itself, so
    // both passes measure the same widths and break the pages at the same places.
    Pager(QPagedPaintDevice *device, QPainter *painter, int pages)
        : m_device(device), m_p(painter), m_pages(pages), m_list(listFont(), device), m_title(titleFont(), device)
    {
        const double dpi = device->logicalDpiY();
        m_width = device->width();
        m_lineH = m_list.lineSpacing();
        // Two list lines are kept free at the foot even when no page number is printed there. The
        // layout so does not depend on the page count, which is not known until the layout has
        // been done once.
        m_footerH = 2 * m_lineH;
        m_bottom = device->height() - m_footerH;
        // 5 mm in device units, at 25.4 mm to the inch: about 236 units at 1200 dpi.
        m_gap = 5.0 / 25.4 * dpi;
    }

    // newPage() draws the foot of the page it leaves, so the last page's foot is drawn here. The
    // page number reached is also the count, as m_page begins at 1; a report without parts counts
    // as one page. Neither m_page nor m_y is set back, so each run takes a new Pager.
    int Run(const Report &r)
    {
        for (const ReportPart &part : r.parts)
            runPart(part);
        footer();
        return m_page;
    }

private:
    bool fits(double h) const { return m_y + h <= m_bottom; }

    void newPage()
    {
        // The foot goes first, while the page it belongs to is still the current one. The counting
        // pass leaves the device alone and only moves the counters.
        footer();
        if (m_p)
            m_device->newPage();
        ++m_page;
        m_y = 0;
    }

    void footer()
    {
        if (!m_p || m_pages < 2)
            return;
        const QString text = QString::number(m_page) + QStringLiteral(" / ") + QString::number(m_pages);
        m_p->setFont(listFont());
        m_p->setPen(Qt::black);
        const double w = m_list.horizontalAdvance(text);
        // drawText() takes the baseline. Taking off half a line and the descent puts the bottom of
        // the text half a line above the page's lower edge, within the space kept free by
        // m_footerH.
        m_p->drawText(QPointF((m_width - w) / 2, m_device->height() - m_lineH / 2 - m_list.descent()), text);
    }

    // Draws with the top of the line at m_y; the ascent turns that into the baseline. It does not
    // move m_y, so that a table can set several cells side by side; the caller moves on
    // afterwards.
    void text(double x, const QString &s, const QFont &font, const QFontMetricsF &fm)
    {
        if (m_p) {
            m_p->setFont(font);
            m_p->setPen(Qt::black);
            m_p->drawText(QPointF(x, m_y + fm.ascent()), s);
        }
    }

    void rule()
    {
        // A pen of width 0 is one device pixel wide at any scale. The step down stands outside the
        // condition, as the counting pass must advance just as the drawing pass does.
        if (m_p) {
            m_p->setPen(QPen(Qt::black, 0));
            m_p->drawLine(QPointF(0, m_y + 1), QPointF(m_width, m_y + 1));
        }
        m_y += m_lineH / 3;
    }

    // The height head() uses, its rule included. The two must be changed together, or runPart()
    // decides on a wrong height whether a part still fits on the page.
    double headH(const ReportPart &part) const
    {
        return m_title.lineSpacing() + m_lineH / 2 + part.headings.size() * m_lineH + m_lineH / 3;
    }

    // The part's title (and, on a page it goes on to, a word that it goes
    // on) and its headings.
    void head(const ReportPart &part, bool goesOn)
    {
        text(0, goesOn ? part.title + QStringLiteral("（続き）") : part.title, titleFont(), m_title);
        m_y += m_title.lineSpacing() + m_lineH / 2;
        for (const QString &h : part.headings) {
            text(0, h, listFont(), m_list);
            m_y += m_lineH;
        }
        rule();
    }

    void line(const ReportPart &part, const QString &s)
    {
        // The page is turned before the line is drawn, and the head is repeated first, so that no
        // line stands on a page without its headings. Notes pass through here as well.
        if (!fits(m_lineH)) {
            newPage();
            head(part, true);
        }
        text(0, s, listFont(), m_list);
        m_y += m_lineH;
    }

    void runPart(const ReportPart &part)
    {
        // A part begins on the page of the one before when its head and a
        // first piece of it fit there.
        double first = 3 * m_lineH;
        if (!part.graph.isEmpty() && part.lines.isEmpty() && part.cells.isEmpty())
            first = graphHeight(part);
        // m_y is 0 only at the top of a page with nothing on it yet. The first part so gets
        // neither a gap above it nor an empty page before it.
        if (m_y > 0) {
            if (fits(m_gap + headH(part) + first))
                m_y += m_gap;
            else
                newPage();
        }
        head(part, false);
        for (const QString &l : part.lines) {
            for (const QString &piece : wrapped(l, m_list, m_width))
                line(part, piece);
        }
        if (!part.cells.isEmpty())
            table(part);
        if (!part.graph.isEmpty())
            graph(part);
        for (const QString &l : part.notes) {
            for (const QString &piece : wrapped(l, m_list, m_width))
                line(part, piece);
        }
    }

    void table(const ReportPart &part)
    {
        const QVector<QStringList> &cells = part.cells;
        // The heading row decides the number of columns. A shorter row is allowed: its missing
        // cells are not measured here and are printed empty, so that an empty row makes a blank
        // line.
        const int columns = int(cells.first().size());
        const double pad = 2 * m_list.horizontalAdvance(QLatin1Char(' '));
        QVector<double> widths(columns, 0.0);
        for (const QStringList &row : cells) {
            for (int c = 0; c < columns && c < row.size(); ++c)
                widths[c] = qMax(widths[c], m_list.horizontalAdvance(row.at(c)) + pad);
        }
        // Groups of columns side by side, the key columns in front of each:
        // as few as fit the page, and as even as they then can be.
        double keyWidth = 0;
        for (int c = 0; c < part.keyColumns && c < columns; ++c)
            keyWidth += widths.at(c);
        // Fills the groups from the left and begins a new one when the last holds most columns or
        // the next column would pass the page's width. With a page of 100, keys of 20 and five
        // columns of 25, the first group takes three (95) and the second two. A column too wide
        // for the page still gets a group of its own.
        const auto groupsOf = [&](int most) {
            QVector<QVector<int>> groups;
            double used = 0;
            for (int c = part.keyColumns; c < columns; ++c) {
                if (groups.isEmpty() || groups.last().size() >= most
                    || (used + widths.at(c) > m_width && !groups.last().isEmpty())) {
                    groups.append(QVector<int>());
                    used = keyWidth;
                }
                groups.last().append(c);
                used += widths.at(c);
            }
            return groups;
        };
        QVector<QVector<int>> groups = groupsOf(columns);
        if (groups.size() > 1) {
            // The value columns divided by the groups, rounded up. Twelve columns that first fell
            // into 10 and 2 give (12 + 2 - 1) / 2 = 6, and so 6 and 6. The result is taken only
            // when it needs no further group, which columns of unequal width could cause.
            const int even = (columns - part.keyColumns + int(groups.size()) - 1) / int(groups.size());
            const QVector<QVector<int>> evened = groupsOf(even);
            if (evened.size() == groups.size())
                groups = evened;
        }
        const auto row = [&](const QStringList &r, const QVector<int> &group) {
            QVector<int> shown;
            for (int c = 0; c < part.keyColumns && c < columns; ++c)
                shown.append(c);
            shown += group;
            double x = 0;
            for (int c : shown) {
                const QString s = r.value(c);
                const double w = m_list.horizontalAdvance(s);
                // A number ends half the padding before its column does: at x 300, with a column
                // of 80, padding of 10 and a text of 40, it starts at 335 and ends at 375. Other
                // cells start at x.
                text(c >= part.numbersFrom ? x + widths.at(c) - pad / 2 - w : x, s, listFont(), m_list);
                x += widths.at(c);
            }
            m_y += m_lineH;
        };
        for (int g = 0; g < groups.size(); ++g) {
            if (g > 0)
                m_y += m_lineH;
            // Room for the column headings, the rule and one row, together two and a third lines,
            // so that headings are not left alone at the foot of a page.
            if (!fits(3 * m_lineH)) {
                newPage();
                head(part, true);
            }
            row(cells.first(), groups.at(g));
            rule();
            // Row 0 is the headings, already printed above. After a page break both the part's
            // head and this group's column headings come again, since the columns differ from
            // group to group.
            for (int r = 1; r < cells.size(); ++r) {
                if (!fits(m_lineH)) {
                    newPage();
                    head(part, true);
                    row(cells.first(), groups.at(g));
                    rule();
                }
                row(cells.at(r), groups.at(g));
            }
        }
    }

    double graphScale(const ReportPart &part) const
    {
        // Stretches the canvas to the full printed width. A canvas of 443 x 331 on a page 8504
        // units wide is scaled by about 19.2 and becomes some 6354 units high. A canvas without
        // width gets 1.0 instead of a division by zero.
        return part.canvas.width() > 0 ? m_width / part.canvas.width() : 1.0;
    }
    double graphHeight(const ReportPart &part) const { return part.canvas.height() * graphScale(part) + 2; }

    void graph(const ReportPart &part)
    {
        m_y += m_lineH / 2;
        if (!fits(graphHeight(part))) {
            newPage();
            head(part, true);
        }
        if (m_p) {
            const double s = graphScale(part);
            // The shift, the scale and the clip hold only until restore(), else the text after the
            // graph would be scaled too. The shift comes before the scale because m_y is in device
            // units, not in canvas pixels.
            m_p->save();
            m_p->translate(0, m_y);
            m_p->scale(s, s);
            m_p->setClipRect(QRect(QPoint(0, 0), part.canvas));
            reports::PaintGraph(part.graph, *m_p, part.canvas);
            // The right and bottom lines of the frame lie on the canvas's edge, just outside the
            // clip rectangle, so the clip is lifted before the frame is drawn.
            m_p->setClipping(false);
            m_p->setPen(QPen(Qt::black, 0));
            m_p->setBrush(Qt::NoBrush);
            m_p->drawRect(QRectF(QPointF(0, 0), QSizeF(part.canvas)));
            m_p->restore();
        }
        m_y += graphHeight(part);
    }

    QPagedPaintDevice *m_device;
    QPainter *m_p;
    int m_pages;
    QFontMetricsF m_list;
    QFontMetricsF m_title;
    double m_width = 0, m_lineH = 0, m_footerH = 0, m_bottom = 0, m_gap = 0;
    // The top of the next thing to be printed, in device units from the upper margin. Each step
    // that takes up height adds to it, with or without a painter.
    double m_y = 0;
    int m_page = 1;
};

QString askInDialog(QWidget *parent, const QString &suggested)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("PDFに保存"), suggested,
                                        QStringLiteral("PDF ファイル (*.pdf)"));
}

// The one asker for the whole program, made at the first call. It is returned by reference so that
// SetPdfNameAsker() can put another in its place.
PdfNameAsker &nameAsker()
{
    static PdfNameAsker asker = askInDialog;
    return asker;
}

void writeErr(const QString &text)
{
    const QByteArray b = (text + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
}

} // namespace

// The padding is done with full-width spaces, so 区分 gets one and 分類 five. The 8 half-width spaces
// and the two full-width characters of 金額 (4 cells) make up the 12 cells of the amount.
QString ListHeadings()
{
    // As wide as the columns of an entry line: the kind and the class in
    // full-width cells, the amount right-aligned in 12 half-width ones.
    return QStringLiteral("区分").leftJustified(3, IdeographicSpace) + QStringLiteral(" | ")
           + QStringLiteral("分類").leftJustified(7, IdeographicSpace) + QStringLiteral(" | ")
           + QString(8, QLatin1Char(' ')) + QStringLiteral("金額 | 備考");
}

QString ListingHeadings()
{
    return QStringLiteral("日付") + ListHeadings();
}

ReportPart SummaryPart(const pinora::Ledger &L)
{
    const pinora::VotesList v = pinora::VotesListCompute(L);
    ReportPart part;
    part.title = v.caption;
    part.headings = {ListHeadings()};
    part.lines = v.lines;
    return part;
}

ReportPart ListingPart(const pinora::Ledger &L)
{
    const pinora::MonthListing listing = pinora::MonthListCompute(L);
    ReportPart part;
    part.title = listing.caption;
    part.headings = {ListingHeadings()};
    for (qsizetype k = 0; k < listing.size(); ++k)
        part.lines.append(listing.line(k).toString());
    return part;
}

ReportPart GraphPart(const pinora::Ledger &L)
{
    const QString all = QStringLiteral("全て");
    ReportPart part;
    part.title = pinora::GraphCaption(L);
    part.headings = {all + QStringLiteral("・") + all + QStringLiteral("　総金額グラフ（折線）")};
    // The frame's operations come first, so that the graph's own are painted over them.
    // Pager::graph() scales and clips by the canvas size given below.
    part.graph = pinora::GraphFrameOps(L) + pinora::GraphPrintCompute(L, 0, all, all).ops;
    part.canvas = QSize(443, 331);
    return part;
}

QVector<ReportPart> YearParts(const pinora::YearSummary &s)
{
    ReportPart table;
    table.title = s.caption;
    const QStringList headings = pinora::YearHeadings();
    // The headings must be the first row: Pager::table() takes the number of columns from it and
    // repeats it on each new page.
    table.cells.append(headings);
    const QVector<pinora::YearLine> lines = s.Lines();
    for (int i = 0; i < lines.size(); ++i) {
        // A gap before the totals and before the carry-over, as the window has.
        if (i == s.classes.size() || i == lines.size() - 1)
            table.cells.append(QStringList());
        QStringList row;
        for (int c = 0; c < headings.size(); ++c)
            row.append(pinora::YearCellText(s, lines.at(i), c));
        table.cells.append(row);
    }
    // Columns 0 and 1 stand again in front of each group of columns; from column 2 on the cells
    // are right-aligned.
    table.keyColumns = 2;
    table.numbersFrom = 2;
    for (const QString &p : s.problems)
        table.notes.append(QStringLiteral("読みこめなかった所のあるファイル: ") + p);
    ReportPart graph;
    graph.title = s.caption;
    graph.headings = {QStringLiteral("グラフ")};
    graph.graph = pinora::YearGraphOps(s);
    graph.canvas = QSize(443, 331);
    return {table, graph};
}

// Copies the text of column 0 of each row from the list's model, so the rows scrolled out of sight
// are included and the report does not change when the list does later. The view must have a
// model.
Report ListReport(const QString &title, const QString &headings, const QAbstractItemView *list)
{
    ReportPart part;
    part.title = title;
    part.headings = {headings};
    const QAbstractItemModel *m = list->model();
    for (int r = 0; r < m->rowCount(); ++r)
        part.lines.append(m->index(r, 0).data(Qt::DisplayRole).toString());
    return Report{title, {part}};
}

Report MonthReport(const pinora::Ledger &L)
{
    Report r;
    r.title = pinora::AppTitle() + QLatin1Char(' ') + pinora::OpenPeriod(L).text + QStringLiteral("分");
    r.parts = {SummaryPart(L), ListingPart(L), GraphPart(L)};
    return r;
}

// Lays the report out twice: once without a painter to learn the page count, then drawing, with
// the count for the "1 / 3" at the foot. Both runs read the device's size, so its page layout must
// be set before the call. Returns 0 when no painter can be started on the device.
int PaintReport(QPagedPaintDevice *device, const Report &r)
{
    const int pages = Pager(device, nullptr, 0).Run(r);
    QPainter p(device);
    if (!p.isActive())
        return 0;
    p.setRenderHint(QPainter::Antialiasing, false);
    Pager(device, &p, pages).Run(r);
    return pages;
}

QByteArray PdfBytes(const Report &r)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in a block of its own, so that it is finished and gone before the
        // buffer's bytes are taken. The layout is set before PaintReport(), which measures the
        // page.
        QPdfWriter pdf(&buffer);
        pdf.setPageLayout(a4Portrait());
        pdf.setTitle(r.title);
        pdf.setCreator(pinora::AppTitle() + QLatin1Char(' ') + pinora::VersionText());
        PaintReport(&pdf, r);
    }
    return buffer.data();
}

void PrintPreview(QWidget *parent, const Report &r)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(a4Portrait());
    printer.setDocName(r.title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("dlgPrintPreview"));
    dialog.setWindowTitle(r.title + QStringLiteral("（印刷プレビュー）"));
    // The dialog asks for painting again whenever its pages have to be made anew, as after a
    // change of paper or orientation, and the report is then laid out for the new page. r is held
    // by reference, which works because exec() returns only once the dialog is closed.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&r](QPrinter *to) { PaintReport(to, r); });
    QSize size(760, 900);
    // At most nine tenths of the free screen: with 1366 x 728 available the height falls from 900
    // to 655, while the width stays 760.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 0.9);
    dialog.resize(size);
    dialog.exec();
}

// Returns false both when the user cancels and when writing fails; only a failure brings up a
// message.
bool SavePdf(QWidget *parent, pinora::Ledger &L, const Report &r, const QString &baseName)
{
    // Shared by all windows while the program runs. It is checked at each call, as the folder may
    // have gone since; then the documents folder is offered, and failing that the home folder.
    static QString folder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = QDir::homePath();
    }
    QString path = nameAsker()(parent, folder + QLatin1Char('/') + baseName + QStringLiteral(".pdf"));
    if (path.isEmpty())
        return false;
    // A name typed without the ending gets it: "may" becomes "may.pdf", while "MAY.PDF" stays as
    // it is.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QString error;
    if (!pinora::ReplaceFile(path, PdfBytes(r), &error)) {
        L.prompt->Ask(QStringLiteral("PDFファイルを保存できませんでした。\r\n") + QDir::toNativeSeparators(path)
                          + QStringLiteral("\r\n") + error,
                      pinora::Buttons::Ok, pinora::Icon::Exclamation);
        return false;
    }
    // Remembered only after a successful save, so a folder that could not be written to is not
    // offered the next time because of that attempt.
    folder = QFileInfo(path).absolutePath();
    return true;
}

void AddPrintItems(QMainWindow *w, pinora::Ledger &L, std::function<Report()> report, std::function<QString()> baseName)
{
    // One menu of the two, so that the bar of the narrowest window holds
    // every item.
    QMenu *menu = w->menuBar()->addMenu(QStringLiteral("印刷(&P)"));
    menu->setObjectName(QStringLiteral("mnuPrintMenu"));
    menu->menuAction()->setObjectName(QStringLiteral("mnuPrintMenuItem"));
    QAction *preview = menu->addAction(QStringLiteral("印刷(&P)..."));
    preview->setObjectName(QStringLiteral("mnuPrint"));
    // report() is called when the item is chosen, not when the menu is made, so it reflects the
    // ledger at that moment. The connections end with the window w; L is held by reference and
    // must outlive it.
    QObject::connect(preview, &QAction::triggered, w, [w, report] { PrintPreview(w, report()); });
    QAction *pdf = menu->addAction(QStringLiteral("PDFに保存(&D)..."));
    pdf->setObjectName(QStringLiteral("mnuPdf"));
    QObject::connect(pdf, &QAction::triggered, w, [w, &L, report, baseName] { SavePdf(w, L, report(), baseName()); });
}

void SetPdfNameAsker(PdfNameAsker asker)
{
    nameAsker() = asker ? std::move(asker) : PdfNameAsker(askInDialog);
}

int PdfCommand(const QString &dataRoot, const QString &key, const QString &outFile)
{
    // Works on a ledger of its own and shows no window. Messages go to the error output, which
    // keeps them out of a PDF sent to standard output.
    pinora::Ledger L;
    L.ProgramDir = dataRoot;
    const QString unreadable = pinora::SettingsFileUnreadable(L.IniPath());
    if (!unreadable.isEmpty()) {
        writeErr(QStringLiteral("pinora: 設定ファイルを読みこめません（") + unreadable + QStringLiteral("）: ")
                 + QDir::toNativeSeparators(L.IniPath()));
        return pinora::CsvNoStartDay;
    }
    // The start day has to be known before the month is looked at: it decides which dates belong
    // to the period, and without one from 1 to 31 nothing is printed.
    pinora::SettingsFromIni(L, pinora::IniFile(L.IniPath()));
    if (L.MonthStartDay < 1 || L.MonthStartDay > 31) {
        writeErr(QStringLiteral("pinora: 月開始日が設定されていません（先にピノラを起動して設定してください）: ")
                 + QDir::toNativeSeparators(L.IniPath()));
        return pinora::CsvNoStartDay;
    }
    // No month is open yet: the month is read from its file.
    const pinora::MonthRows month = pinora::MonthRowsOf(L, key);
    if (!month.present) {
        writeErr(QStringLiteral("pinora: その月のファイルがありません: ") + QDir::toNativeSeparators(L.MonthPath(key)));
        return pinora::CsvMonthDamaged;
    }
    // A damaged month is reported but still printed with the rows that could be read; the exit
    // status tells of the damage at the end.
    if (month.damaged)
        writeErr(QStringLiteral("pinora: ") + QDir::toNativeSeparators(L.MonthPath(key)) + QStringLiteral(": ")
                 + month.problem);
    // A day of the period the file is named by.
    for (const QDate &d : pinora::MonthDayDates(key.left(4).toInt(), key.mid(4, 2).toInt(), L.MonthStartDay)) {
        if (d.isValid() && pinora::PeriodOf(d, L.MonthStartDay).key == key) {
            L.CurrentDate = d;
            break;
        }
    }
    L.EntryTable = month.rows;
    const QByteArray pdf = PdfBytes(MonthReport(L));
    if (outFile == QLatin1String("-")) {
        // The flush is checked too: output is buffered, so a full disk may show only when the
        // buffer is written out.
        if (std::fwrite(pdf.constData(), 1, size_t(pdf.size()), stdout) != size_t(pdf.size())
            || std::fflush(stdout) != 0) {
            writeErr(QStringLiteral("pinora: 標準出力に書きこめませんでした"));
            return pinora::CsvCannotWrite;
        }
    } else {
        QString error;
        if (!pinora::ReplaceFile(outFile, pdf, &error)) {
            writeErr(QStringLiteral("pinora: ") + QDir::toNativeSeparators(outFile) + QStringLiteral(": ") + error);
            return pinora::CsvCannotWrite;
        }
    }
    // Reached only when the PDF has been written, so a failed write takes precedence over the
    // damage in the exit status.
    return month.damaged ? pinora::CsvMonthDamaged : pinora::CsvExported;
}

} // namespace printing
