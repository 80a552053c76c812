// SPDX-License-Identifier: GPL-3.0-or-later
// The reports on paper: the summary, the month listing, the graph and the
// year laid out on A4 pages in the list font, for the print preview and for
// a PDF file whose text stays text (a reader can search and copy it).
#pragma once

#include "core/graph.h"
#include "core/ledger.h"
#include "core/yearsummary.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QAbstractItemView;
class QMainWindow;
class QPagedPaintDevice;
class QWidget;

namespace printing {

// One window's contents on paper: its title, then the lines under their
// column headings, a table or a graph.  A part that runs over a page goes
// on with its title and headings again at the top of the next.
struct ReportPart {
    QString title;
    QStringList headings;
    QStringList lines;
    // A table: cells[0] holds the headings.  Its columns are printed side
    // by side as far as the page is wide, the rest on further rows of pages
    // with the first keyColumns again in front; columns from numbersFrom on
    // are right-aligned.
    QVector<QStringList> cells;
    int keyColumns = 0;
    int numbersFrom = 0;
    // A graph under the lines, in the canvas's pixels.
    QVector<pinora::GraphOp> graph;
    QSize canvas;
    QStringList notes; // lines under everything, such as files that could not be read
};

struct Report {
    QString title; // the document's (the file's) title
    QVector<ReportPart> parts;
};

// The lines over the list columns (kind, class, amount, remark), and the
// same for the listing, whose lines begin with the day.
QString ListHeadings();
QString ListingHeadings();

// The parts of the open month (as the windows build them from the ledger).
ReportPart SummaryPart(const pinora::Ledger &L);
ReportPart ListingPart(const pinora::Ledger &L);
// The month's running total of everything, as the graph window opens with.
ReportPart GraphPart(const pinora::Ledger &L);
// The year's table and graph.
QVector<ReportPart> YearParts(const pinora::YearSummary &s);

// A window's list as it shows it, under its title and headings.
Report ListReport(const QString &title, const QString &headings, const QAbstractItemView *list);

// The month's report: the summary, the listing and the graph.
Report MonthReport(const pinora::Ledger &L);

// Lays the report out on device, A4 portrait unless the device was set
// otherwise; returns the number of pages.  Page numbers stand at the foot
// of each page when there is more than one.
int PaintReport(QPagedPaintDevice *device, const Report &r);

// The report as a PDF file's bytes (A4 portrait, its fonts embedded).
QByteArray PdfBytes(const Report &r);

// The window commands: a print preview of the report (the printer chosen
// there prints it), and a PDF written where the user says (its name asked
// for in a file dialog; baseName is offered).  A file that cannot be
// written is told through L.prompt.
void PrintPreview(QWidget *parent, const Report &r);
bool SavePdf(QWidget *parent, pinora::Ledger &L, const Report &r, const QString &baseName);

// The menu 印刷(&P) of a report window with its two items, 印刷(&P)... and
// PDFに保存(&D)..., over the report that report() makes of what the window
// shows; baseName() is the file name offered (without .pdf).
void AddPrintItems(QMainWindow *w, pinora::Ledger &L, std::function<Report()> report,
                   std::function<QString()> baseName);

// Asks for the name of the PDF file (empty: cancelled); tests put their
// own, none puts the file dialog back.
using PdfNameAsker = std::function<QString(QWidget *parent, const QString &suggested)>;
void SetPdfNameAsker(PdfNameAsker asker);

// pinora --pdf yyyymm FILE: the month's report of the month file in the
// data folder of dataRoot, to FILE ("-": standard output).  Exit statuses
// as --export-csv has them; 1 also for a month that has no file.
int PdfCommand(const QString &dataRoot, const QString &key, const QString &outFile);

} // namespace printing
