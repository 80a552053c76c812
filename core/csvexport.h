// SPDX-License-Identifier: GPL-3.0-or-later
// Every month of the data folder as one CSV text (RFC 4180, UTF-8 without
// a byte-order mark, CR LF): month,date,kind,class,amount,remark,row, the
// last one entry, plan or carryover.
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

// The exit statuses of the command (2 is the command line's, for an
// argument that is not understood).
enum CsvExportStatus {
    CsvExported = 0,     // every month
    CsvMonthDamaged = 1, // the readable rows of a damaged month, the others whole
    CsvNoStartDay = 3,   // no start day set yet: nothing written
    CsvCannotWrite = 4,  // the output could not be written
};

// The whole command: reads the start day from the settings in dataRoot and
// writes the CSV to outFile (whole or nothing) or, when it is empty, to
// standard output.  Problems go to standard error.  Returns the exit status.
int CsvExportCommand(const QString &dataRoot, const QString &outFile);

} // namespace pinora
