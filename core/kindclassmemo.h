// A small memo keyed by the kind and class strings of a row.
//
// Rows read from a file share their text strings: every row of one kind and
// class holds the same string data (the month reader hands each distinct
// text out once).  A memo keyed by the strings' data therefore finds what
// was worked out for most rows without hashing or comparing the text.  Only
// speed depends on this: a row with strings of its own misses the memo and
// is looked up in full, with the same result.
#pragma once

#include "core/ledger.h"

#include <array>
#include <cstddef>

namespace pinora {

template <typename Value, std::size_t Count = 128> class KindClassMemo {
    static_assert((Count & (Count - 1)) == 0, "Count must be a power of two");

public:
    // The value remembered for e's kind and class strings; on a miss
    // lookup() gives it, and it is remembered in place of the slot's last.
    template <typename Lookup> const Value &Find(const Entry &e, Lookup lookup)
    {
        const QChar *kind = e.IorE.constData();
        const QChar *clas = e.Clas.constData();
        Slot &s = slots_[slotOf(kind, clas)];
        if (s.kind != kind || s.clas != clas || s.kindSize != e.IorE.size() || s.clasSize != e.Clas.size())
            s = Slot{kind, clas, e.IorE.size(), e.Clas.size(), lookup()};
        return s.value;
    }

private:
    struct Slot {
        const QChar *kind = nullptr, *clas = nullptr;
        qsizetype kindSize = -1, clasSize = -1;
        Value value{};
    };

    static std::size_t slotOf(const QChar *kind, const QChar *clas)
    {
        const quint64 h
            = quint64(quintptr(kind)) * 0x9e3779b97f4a7c15ULL ^ quint64(quintptr(clas)) * 0xc2b2ae3d27d4eb4fULL;
        return std::size_t(quint32(h >> 32) & quint32(Count - 1));
    }

    std::array<Slot, Count> slots_;
};

} // namespace pinora
