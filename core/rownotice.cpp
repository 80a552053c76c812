// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rownotice.h"

namespace pinora {

RowNotice *RowNoticeOf(Ledger &L)
{
    if (!L.Notice) {
        L.Notice = std::make_shared<RowNotice>();
        // The watcher does not keep the notice alive.
        const std::weak_ptr<RowNotice> weak = L.Notice;
        L.RowWatchers.append([weak](Ledger &, const RowChange &change, RowOrigin origin) {
            if (const std::shared_ptr<RowNotice> notice = weak.lock())
                emit notice->Changed(change, origin);
        });
    }
    return L.Notice.get();
}

void RowsSetAnew(Ledger &L)
{
    if (L.Notice)
        emit L.Notice->SetAnew();
}

} // namespace pinora
