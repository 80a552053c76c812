// The month file reader over any bytes.  Besides not crashing: every row read
// has a day 0..31; a file read without damage is written back by the save
// rule into a file that reads back to the same rows (grouped by day), and a
// second save of those rows writes the identical bytes.
#include "fuzz/fuzzcheck.h"
#include "core/monthfile.h"

#include <array>

using namespace pinora;

namespace {
QVector<Entry> groupedByDay(const QVector<Entry> &rows)
{
    QVector<Entry> out;
    for (int d = 0; d <= 31; ++d)
        for (const Entry &e : rows)
            if (e.Day == d)
                out.append(e);
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const MonthFileData d = MonthFileParse(FuzzBytes(data, size));
    FUZZ_CHECK(d.damaged == !d.problem.isEmpty());
    for (const Entry &e : d.rows)
        FUZZ_CHECK(e.Day >= 0 && e.Day <= 31);
    if (d.damaged)
        return 0;
    const QByteArray saved = MonthFileBytes(d.rows);
    const MonthFileData back = MonthFileParse(saved);
    FUZZ_CHECK(!back.damaged);
    FUZZ_CHECK(back.rows == groupedByDay(d.rows));
    FUZZ_CHECK(MonthFileBytes(back.rows) == saved);
    return 0;
}
