// A new month: the previous month's balance offered as its first row.
#pragma once

#include "core/ledger.h"
#include "core/period.h"

namespace pinora {

// Sets up the open month (period) as a new one, offering the previous
// month's balance: on Yes a 収入 繰越金 row on the start day holding the sum
// of the previous month's day entries.  A previous file that reads damaged
// is told and gives no row.  Shows the day list and clears Modified.
void CarryOverOffer(Ledger &L, const Period &period);

} // namespace pinora
