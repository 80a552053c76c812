// SPDX-License-Identifier: GPL-3.0-or-later
// The row an input row was filled from by 項目の参照.  項目の変更 changes
// that row only, and only while it is still what was taken in: any other
// row (one only clicked, one moved into its place, another month's) is
// taken into the input row first, so that nothing changes unseen.
#pragma once

#include "core/ledger.h"
#include "core/monthset.h"

class ReferencedRow {
public:
    void take(const pinora::Ledger &L, int index)
    {
        m_index = index;
        m_month = pinora::OpenMonthKey(L);
        m_entry = L.EntryTable.value(index);
    }
    void clear() { m_index = -1; }
    // True when the row at table index is the one taken in, as it was.
    bool holds(const pinora::Ledger &L, int index) const
    {
        return m_index >= 0 && index == m_index && m_month == pinora::OpenMonthKey(L) && index < L.EntryTable.size()
               && L.EntryTable.at(index) == m_entry;
    }

private:
    int m_index = -1;
    QString m_month;
    pinora::Entry m_entry;
};
