// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rownotice.h"

namespace pinora {

RowNotice *RowNoticeOf(Ledger &L)
{
    if (!L.Notice) {
        L.Notice = std::make_shared<RowNotice>();
        RowNotice *notice = L.Notice.get();
        L.RowWatchers.append(
            [notice](Ledger &, const RowChange &change, RowOrigin origin) { emit notice->Changed(change, origin); });
    }
    return L.Notice.get();
}

void RowsSetAnew(Ledger &L)
{
    if (L.Notice)
        emit L.Notice->SetAnew();
}

} // namespace pinora
