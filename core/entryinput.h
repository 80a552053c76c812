// SPDX-License-Identifier: GPL-3.0-or-later
// The input row's rules: remarks per class, the amount box and adding an entry.
#pragma once

#include "core/ledger.h"

namespace pinora {

// Adds remark to the remark list of its class when the class exists, the
// remark is not empty and not there yet; also to the main window's remark box.
void RemarkRegister(Ledger &L, const QString &IorE, const QString &Clas, const QString &Remarks);

// The same for every row of rows, in row order (a month being read); the
// main window's remark box gets the new remarks in one call.
void RemarkRegister(Ledger &L, const QVector<Entry> &rows);

// The amount box's change rule: a text that reads as a number becomes the
// decimal text of that number rounded to a whole number (halves to even);
// anything else becomes "0".
QString AmountChangeRule(const QString &text);

// Outcome of the add button.
enum class AddResult { Ignored, Refused, Added };

// Appends a day entry from the input row: kind (支出 makes the amount
// negative, 収入 positive), class, amount text and remark, checked against
// the one-billion limits.  Refusals are told through L.prompt.
AddResult AddEntry(Ledger &L, int day, const QString &IorE, const QString &Clas, const QString &amountText,
                   const QString &Remarks);

// Replaces the kind, class, amount and remark of the day entry at table
// index with those of the input row, checked as AddEntry checks them (the
// replaced amount leaves the totals); the entry keeps its day and place.
// Added when the row is changed (an input equal to the row changes
// nothing, but its remark is registered); Ignored for an index that holds
// no day entry.
AddResult EntryChange(Ledger &L, int index, const QString &IorE, const QString &Clas, const QString &amountText,
                      const QString &Remarks);

// The limit message.
QString LimitMessage();

// The signed amount text of the add rule.
QString SignedAmount(const QString &IorE, const QString &amountText);

// The plan window's input row as its add button reads it.
struct PlanInput {
    QString IorE;
    QString Clas;
    bool classChosen = true;    // the class box has a class selected
    bool classesOffered = true; // the class box lists any class at all
    QString amountText;
    QString Remarks;
};

// The input box a refused plan row sends the user back to.
enum class PlanInputField { None, Class, Remarks, Amount };

struct PlanAddOutcome {
    AddResult result = AddResult::Ignored;
    PlanInputField focus = PlanInputField::None;
};

// Appends a plan row (Day 0) from the plan window's input row.  An empty,
// unreadable or zero amount is ignored; no class chosen, a remark that the
// month file cannot hold and an amount beyond 32 bits are refused and told
// through L.prompt.  A plan row has no one-billion limits.  An added row
// registers its remark and sets Modified.
PlanAddOutcome PlanRowAdd(Ledger &L, const PlanInput &in);

// Replaces the plan row at table index with the plan window's input row,
// checked as PlanRowAdd checks it; the row keeps its place.  Ignored for an
// index that holds no plan row.
PlanAddOutcome PlanRowChange(Ledger &L, int index, const PlanInput &in);

} // namespace pinora
