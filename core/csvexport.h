// Every month of the data folder as one CSV text (RFC 4180, UTF-8 without
// a byte-order mark, CR LF): month,date,kind,class,amount,remark.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pinora {

struct CsvExportResult {
    QByteArray csv;
    QStringList problems; // one line per month file that could not be read whole
    bool ok() const { return problems.isEmpty(); }
};

// One field, quoted when it holds a comma, a quote, CR or LF (quotes doubled).
QString CsvField(const QString &text);

// The month files data/yyyymm.dat of dataDir in month order; per month the
// plan rows first (empty date), then the entries by the calendar date their
// day stands for in that accounting period (table order within a date).
// Readable rows of a damaged file are exported and the file is named in
// problems.
CsvExportResult CsvExport(const QString &dataDir, int startDay);

// The whole command: reads the start day from the settings in dataRoot and
// writes the CSV to outFile (whole or nothing) or, when it is empty, to
// standard output.  Problems go to standard error.  Returns the exit status.
int CsvExportCommand(const QString &dataRoot, const QString &outFile);

} // namespace pinora
