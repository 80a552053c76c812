// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery journal: every change of the open month's rows since it was
// opened or saved is appended to data/.yyyymm.dat.pinora-journal and put on
// the disk before the window shows it, so that a crash, a killed session or
// a power cut loses nothing typed.  A save, or leaving the month with its
// changes dropped, removes the journal; the next opening of a month that
// still has one offers to replay it.
//
// The file is the program's own: one line per record, each ending in a
// check of its bytes, so that a line cut short by the end of the program is
// known and left out.  The first line names what the changes were based on
// (the month file's identity, or a new month and its starting rows); each
// further line is one change, its rows in the month file's own form.
#pragma once

#include "core/files/filereplace.h"
#include "core/ledger.h"
#include "core/rowedit.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace pinora {

// data/.yyyymm.dat.pinora-journal beside the month file at monthPath.
QString JournalPathFor(const QString &monthPath);

// What a journal file holds.
struct JournalData {
    bool header = false; // the first line is whole
    FileIdentity base;   // the month file the changes were made on (exists false: a new month)
    enum class Start : quint8 { File, Order, NewMonth };
    Start start = Start::File;
    QVector<int> order;         // Order: table row i was the file's row order[i]
    QVector<Entry> startRows;   // NewMonth: the rows the month started with
    QVector<RowChange> changes; // the whole changes, in order
    QVector<QByteArray> changeLines;
    bool cut = false; // something after the last whole change (or a damaged first line)
};
JournalData JournalParse(const QByteArray &bytes);

// The bytes of one change line and of a first line.  Swap steps carry the
// rows they exchange when they can be known: tableAfter is the table after
// the change (its rows for a change of one step).
QByteArray JournalChangeLine(const RowChange &change, const QVector<Entry> &tableAfter);
QByteArray JournalHeaderLine(const FileIdentity &base, JournalData::Start start, const QVector<int> &order,
                             const QVector<Entry> &startRows);

// Applies the changes to rows, each whole or not at all: a change whose
// rows are not where it found them (a row to delete or move that is not
// there) is left out.  Returns the numbers (from 1) of the changes left out.
QVector<int> JournalReplayOnto(QVector<Entry> &rows, const QVector<RowChange> &changes,
                               QVector<int> *applied = nullptr);

// What opening a month found of its journal and what the user chose.
struct JournalOffer {
    bool found = false;
    bool replay = false;   // the user chose to replay
    bool newMonth = false; // replaying sets up the month itself (no file now): no not-found message, no carry-over
    JournalData data;
    FileIdentity now; // the month file as the question saw it
};

// Opening a month: the journal of the month being left is removed (its
// changes were saved or dropped), then, when the month of CurrentDate has
// a journal, the question is asked.  No moves the journal to backup/.
JournalOffer JournalAsk(Ledger &L);

// After the month is read (or set up new): replays what the user chose,
// rebuilds the day list and sets Modified; from here on the month's
// changes are journaled.
void JournalReplay(Ledger &L, JournalOffer &offer);

// After a save replaced the month file, and when the month's changes are
// dropped (leaving with いいえ, a reload, the end): the journal goes.
void JournalSaved(Ledger &L);
void JournalLeave(Ledger &L);

// Starts journaling the ledger's changes (done by JournalAsk as well).
void JournalAttach(Ledger &L);

} // namespace pinora
