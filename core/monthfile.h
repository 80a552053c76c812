// The month file data/yyyymm.dat: its format, and loading and saving the
// open month.
#pragma once

#include "core/ledger.h"

#include <QByteArray>
#include <QVector>

namespace pinora {

// The bytes of a month file holding rows (count line, rows grouped by Day 0..31).
QByteArray MonthFileBytes(const QVector<Entry> &rows);

// Result of reading a month file's bytes.
struct MonthFileData {
    QVector<Entry> rows;     // the rows that could be read
    bool damaged = false;    // anything not in the format
    QString problem;         // what was wrong, in Japanese, for the message
};
MonthFileData MonthFileParse(const QByteArray &bytes);

// Reads the month file at path; a file that cannot be opened, is too large
// or is no regular file counts as damaged with nothing read.
MonthFileData MonthFileRead(const QString &path);

// Largest month file the program reads: its bytes, and the count of its
// first line.  What a load holds is the file, its texts decoded (two bytes a
// character) and about 100 bytes a row besides the rows' own texts; within
// both bounds that stays below 1 GB, while a month of a million rows, twice
// over, still opens.  A larger file is reported as too large, unread.
constexpr qint64 MaxMonthFileSize = 128LL * 1024 * 1024;
constexpr qint32 MaxMonthRows = 2000000;

// Writes EntryTable to the month file of CurrentDate's period, atomically.
// Before the day's first replacement of the file (L.Today()) it is copied
// to backup/ beside data/ (backup.h).  A failed save, a damaged file the
// user does not want replaced, something in the file's place that is not a
// regular file, or a file changed on disk since it was read (L.MonthFileSeen)
// leaves the file as it was, keeps Modified and returns false.
bool MonthFileSave(Ledger &L);

// Reads the month of CurrentDate's period (or sets up a new month), fills
// the day box and the day list, clears Modified.
void MonthFileLoad(Ledger &L);

// Registers the remarks of the previous month's file; clears the remark box.
void PrevRemarksRead(Ledger &L);

} // namespace pinora
