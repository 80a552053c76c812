// SPDX-License-Identifier: GPL-3.0-or-later
// 実績に記入: a plan row (a fixed cost such as the rent) recorded as the
// day's entry of what is still outstanding of it.
#pragma once

#include "core/entryinput.h"
#include "core/ledger.h"

namespace pinora {

struct PlanRecordOutcome {
    // Added: the entry is the last row of the table (index).  Ignored: no
    // plan row at planIndex, or nothing is outstanding of it (told through
    // L.prompt).  Refused: the one-billion limits (told as 追加 tells them).
    AddResult result = AddResult::Ignored;
    int index = -1;
};

// Adds an entry on day with the plan row's kind, class and remark and its
// remaining amount (PlanRest: the planned amount while nothing of it is
// paid), checked and made as 追加 makes it: one change of the rows, which
// can be undone, and Modified set.
PlanRecordOutcome PlanRowRecord(Ledger &L, int planIndex, int day);

// The message for a plan row with nothing outstanding.
QString PlanPaidMessage(const Entry &plan);

} // namespace pinora
