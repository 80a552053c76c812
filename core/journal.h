// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery journal: every change of the open month's rows since it was
// opened or saved is appended to data/.yyyymm.dat.HOST.pinora-journal (HOST:
// this computer, hostname.h) and put on the disk before the window shows
// it, so that a crash, a killed session or a power cut loses nothing typed.
// A save, or leaving the month with its changes dropped, removes the
// journal; the next opening of a month that still has one offers to replay
// it.  Its lines are core/files/journalformat.h.
//
// A save first notes in the journal what it is about to write: a journal
// whose month file is what its last save wrote holds nothing unsaved, and
// is never replayed.  Another computer's journal (a data folder kept in
// step by a sync tool) is only told of: never replayed, moved or removed.
#pragma once

#include "core/files/journalformat.h"
#include "core/ledger.h"
#include "core/rowedit.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace pinora {

// This computer's journal of the month file at monthPath, and the name
// journals had before they named their computer (still this computer's).
QString JournalPathFor(const QString &monthPath);
QString JournalOldPathFor(const QString &monthPath);

// Applies the changes to rows, each whole or not at all: a change whose
// rows are not where it found them (a row to delete or move that is not
// there) is left out, and so is one that would take the month past what
// its file may hold (rows, bytes) as the month file's reader reads it.
struct JournalReplayed {
    QVector<int> applied;   // indexes of the changes done
    QVector<int> left;      // numbers (from 1) of those whose rows were not there
    QVector<int> overLimit; // numbers (from 1) of those past the limits
};
JournalReplayed JournalReplayOnto(QVector<Entry> &rows, const QVector<RowChange> &changes);

// What opening a month found of its journal and what the user chose.
struct JournalOffer {
    bool found = false;
    bool replay = false;   // the user chose to replay
    bool newMonth = false; // replaying sets up the month itself (no file now): no not-found message, no carry-over
    JournalData data;
    FileIdentity now;  // the month file as the question saw it
    QString foundPath; // the journal read (this computer's, or one of the old name)
};

// Opening a month: the journal of the month being left is removed (its
// changes were saved or dropped); the journals of other computers of the
// month of CurrentDate are told of; then, when this computer has one that
// holds changes not in the month file, the question is asked.  No moves
// the journal to backup/.
JournalOffer JournalAsk(Ledger &L);

// After the month is read (or set up new): replays what the user chose,
// rebuilds the day list and sets Modified; from here on the month's
// changes are journaled.
void JournalReplay(Ledger &L, JournalOffer &offer);

// Just before a save replaces the month file with monthBytes: the journal
// notes what the file will then be, on the disk before the file is
// replaced.  After the save, and when the month's changes are dropped
// (leaving with いいえ, a reload, the end): the journal goes.
void JournalSaving(Ledger &L, const QByteArray &monthBytes);
void JournalSaved(Ledger &L);
void JournalLeave(Ledger &L);

// Starts journaling the ledger's changes (done by JournalAsk as well).
void JournalAttach(Ledger &L);

// This computer's journals of months other than the open one that hold
// changes not in their month files, oldest month first.
struct JournalOfMonth {
    QString key; // yyyymm
    int changes = 0;
};
QVector<JournalOfMonth> JournalsOfOtherMonths(const Ledger &L);

} // namespace pinora
