// SPDX-License-Identifier: GPL-3.0-or-later
// The month file reader and writer over any bytes.  Besides not crashing:
// every row read has a day 0..31; a file read without damage is written back
// by the save rule into a file that reads back to the same rows (grouped by
// day), and a second save of those rows writes the identical bytes.
//
// The same rows are then written once more with their remarks replaced by
// UTF-16 taken from the input (any code units: lone surrogates, control
// characters, quotation marks, characters without a code page 932 form), which
// the quick writer leaves to the general one: its file always has the count
// line and one line per row written, and reads back to the same rows (each
// text as code page 932 keeps it) when every text is one the files can carry.
#include "core/files/codepage.h"
#include "core/monthfile.h"
#include "fuzz/fuzzcheck.h"

#include <cstring>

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

bool storable(const Entry &e)
{
    return IsStorable(e.IorE) && IsStorable(e.Clas) && IsStorable(e.Remarks);
}

void anyTexts(QVector<Entry> rows, const uint8_t *data, size_t size)
{
    if (rows.isEmpty())
        rows.append(Entry{1, KindExpense(), QStringLiteral("食費"), -1, QString()});
    // Remarks of up to 8 code units each, cut from the input in turn.
    const auto *units = reinterpret_cast<const char16_t *>(data);
    const size_t count = size / 2;
    size_t at = 0;
    for (Entry &e : rows) {
        const size_t n = count ? qMin<size_t>(count - at, 1 + data[at * 2 % size] % 8) : 0;
        QString text(n, Qt::Uninitialized);
        for (size_t i = 0; i < n; ++i) {
            char16_t u;
            std::memcpy(&u, units + at + i, sizeof u);
            text[qsizetype(i)] = QChar(u);
        }
        e.Remarks = text;
        at = count ? (at + n) % count : 0;
    }
    const QByteArray saved = MonthFileBytes(rows);
    // Every written row is one line (a text's line break aside).
    FUZZ_CHECK(saved.startsWith(QByteArray::number(rows.size()) + "\r\n"));
    FUZZ_CHECK(saved.endsWith("\r\n"));
    bool all = true;
    for (const Entry &e : rows)
        all = all && storable(e);
    if (!all)
        return;
    // Texts typed as Linux gives them (〜 for ～) read back as the code
    // page keeps them.
    for (Entry &e : rows)
        e.Remarks = FromCp932(ToCp932(e.Remarks));
    const MonthFileData back = MonthFileParse(saved);
    FUZZ_CHECK(!back.damaged);
    FUZZ_CHECK(back.rows == groupedByDay(rows));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const MonthFileData d = MonthFileParse(FuzzBytes(data, size));
    FUZZ_CHECK(d.damaged == !d.problem.isEmpty());
    for (const Entry &e : d.rows)
        FUZZ_CHECK(e.Day >= 0 && e.Day <= 31);
    anyTexts(d.rows.mid(0, 64), data, size);
    if (d.damaged)
        return 0;
    const QByteArray saved = MonthFileBytes(d.rows);
    const MonthFileData back = MonthFileParse(saved);
    FUZZ_CHECK(!back.damaged);
    FUZZ_CHECK(back.rows == groupedByDay(d.rows));
    FUZZ_CHECK(MonthFileBytes(back.rows) == saved);
    return 0;
}
