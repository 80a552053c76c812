// SPDX-License-Identifier: GPL-3.0-or-later
// The month file's format: the bytes of a count line and the rows grouped
// by day, each row five fields (day, kind, class, amount, remark) in code
// page 932 with CR LF line ends, and the reading of any bytes back into rows
// with what was not in the format.
#pragma once

#include "core/entry.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace pinora {

// The bytes of a month file holding rows (count line, rows grouped by Day 0..31).
QByteArray MonthFileBytes(const QVector<Entry> &rows);

// Result of reading a month file's bytes.
struct MonthFileData {
    QVector<Entry> rows;  // the rows that could be read
    bool damaged = false; // anything not in the format
    bool unread = false;  // damaged, and nothing of it was read: not opened, too large, not a file
    QString problem;      // what was wrong, in Japanese, for the message
};
MonthFileData MonthFileParse(const QByteArray &bytes);

// Reads the month file at path; a file that cannot be opened or read, is
// too large or is no regular file counts as damaged and unread.
MonthFileData MonthFileRead(const QString &path);

// Largest month file the program reads: its bytes, and the count of its
// first line.  What a load holds is the file, its texts decoded (two bytes a
// character) and about 100 bytes a row besides the rows' own texts; within
// both bounds that stays below 1 GB, while a month of a million rows, twice
// over, still opens.  A larger file is reported as too large, unread.
constexpr qint64 MaxMonthFileSize = 128LL * 1024 * 1024;
constexpr qint32 MaxMonthRows = 2000000;

} // namespace pinora
