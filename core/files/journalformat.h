// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery journal's format (doc/journal-format.md): the bytes of its
// lines and the reading of any bytes back into what they record.  One line
// per record, each ending in a check of its bytes, so that a line cut short
// by the end of the program is known and left out.  The first line names
// what the changes were based on (the month file's identity, or a new
// month and its starting rows) and the computer they were made on; each
// change line is one change, its rows in the month file's own form; a save
// line names the month file a save was about to write.  The reader reports
// what it could not read and never asks anything.
#pragma once

#include "core/entry.h"
#include "core/files/fileidentity.h"
#include "core/rowchange.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace pinora {

// A save that was about to replace the month file (the save line): the
// size and SHA-256 of the bytes it wrote, the table's order then (table row
// i is the file's row order[i]; empty: the file's own order) and how many
// changes came before it.
struct JournalSave {
    int changesBefore = 0;
    qint64 size = 0;
    QByteArray sha256; // 32 bytes
    QVector<int> order;
};

// What a journal file holds.
struct JournalData {
    bool header = false; // the first line is whole
    FileIdentity base;   // the month file the changes were made on (exists false: a new month)
    enum class Start : quint8 { File, Order, NewMonth };
    Start start = Start::File;
    QVector<int> order;         // Order: table row i was the file's row order[i]
    QVector<Entry> startRows;   // NewMonth: the rows the month started with
    QString host;               // the computer it was written on (empty: written before journals named one)
    QVector<RowChange> changes; // the whole changes, in order
    QVector<QByteArray> changeLines;
    QVector<JournalSave> saves; // in order
    bool cut = false;           // something after the last whole record (or a damaged first line)
};
JournalData JournalParse(const QByteArray &bytes);

// The bytes of a first line.
QByteArray JournalHeaderLine(const FileIdentity &base, JournalData::Start start, const QVector<int> &order,
                             const QVector<Entry> &startRows, const QString &host);
// The bytes of one change line.  Swap steps carry the rows they exchange
// when they can be known: tableAfter is the table after the change (its
// rows for a change of one step).
QByteArray JournalChangeLine(const RowChange &change, const QVector<Entry> &tableAfter);
// The bytes of a save line for a save writing monthBytes of rows.
QByteArray JournalSaveLine(const QByteArray &monthBytes, const QVector<Entry> &rows);

// A line of body: the body, a space, its check, a line feed.
QByteArray JournalSealed(const QByteArray &body);

// The file order of the table's rows: the month file writes them grouped
// by day, each day in table order.  Empty when the table is in that order.
QVector<int> JournalFileOrder(const QVector<Entry> &rows);

// True when bytes are what the save wrote.
bool JournalSaveWrote(const JournalSave &save, const QByteArray &bytes);

} // namespace pinora
