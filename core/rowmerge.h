// SPDX-License-Identifier: GPL-3.0-or-later
// Taking in another version of the open month (a copy a sync tool kept
// beside the month file, or the file as another computer saved it): the
// rows are compared whole, day, kind, class, amount and remark, and an
// equal row counts as often as it occurs.  What the other version has
// beyond the month is offered, checked; what only the month has is shown
// and stays.  Nothing of the month is ever removed by it.
#pragma once

#include "core/ledger.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <array>

namespace pinora {

// The carry-over row of the open month as the new month sets it up: an
// income of 繰越金 on the start day, its remark naming the month before.
struct CarryOverForm {
    qint32 day = -1;
    QString remark;
    bool Matches(const Entry &e) const;
};
CarryOverForm CarryOverFormOf(const Ledger &L);

struct MergeRow {
    Entry row;
    bool checked = true;
    // A carry-over row of the other version while the month has a
    // carry-over row of its own: the balance would count twice, so it is
    // offered unchecked.
    bool secondCarryOver = false;
};

struct RowMerge {
    QVector<MergeRow> onlyOther; // the other version's rows the month lacks, in its order
    QVector<Entry> onlyHere;     // the month's rows the other version lacks, in table order
    int equal = 0;               // rows both hold, each as often as both have it
};

// Compares the month's rows (here) with another version's (other).
RowMerge RowsMerge(const QVector<Entry> &here, const QVector<Entry> &other, const CarryOverForm &carry = {});

// What the window 「別の版の取り込み」 shows.
struct MergeOffer {
    QString month;               // yyyy年mm月
    QString otherName;           // the other version's file name
    QString otherPath;           // and where it is
    bool atSave = false;         // the month file as saved elsewhere, offered by a save
    std::array<QDate, 32> dates; // the calendar date of each day number 1..31
    RowMerge merge;
};

// Shows the offer (Prompter::ChooseMergeRows); on 取り込み adds the rows
// checked there to the end of the table as one change (undoable, journaled,
// Modified set; none when nothing is checked) and registers their remarks.
// False when the user cancelled.
bool RowsMergeOffer(Ledger &L, MergeOffer &offer);

// The offer of other's rows against the open month.
MergeOffer MergeOfferFor(const Ledger &L, const QString &otherPath, const QVector<Entry> &other);

} // namespace pinora
