// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery journal's reader over any bytes: no crash, no hang, no more
// rows than a month holds.  Its changes are replayed one by one onto the
// rows the journal starts from (a new month's own, else a small month),
// each whole or not at all; for every change that was applied, the line
// the journal writes for it reads back as one change that, replayed onto
// the rows before it, gives the same rows, and writes the same line again.
// The first line written back from what was read reads back the same.
// An input whose first byte is odd is taken as the bodies of lines, each
// given its check, so that the fuzzer reaches past the checks.
#include "core/files/journalformat.h"
#include "core/files/monthformat.h"
#include "core/journal.h"
#include "core/ledger.h"
#include "fuzz/fuzzcheck.h"

using namespace pinora;

namespace {

JournalData reread(const QByteArray &header, const QByteArray &line)
{
    return JournalParse(header + line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = FuzzBytes(data, size);
    if (size > 0 && (data[0] & 1)) {
        QByteArray lines;
        for (const QByteArray &body : bytes.mid(1).split('\n'))
            lines += JournalSealed(body);
        bytes = lines;
    }
    const JournalData d = JournalParse(bytes);
    FUZZ_CHECK(d.changes.size() == d.changeLines.size());
    FUZZ_CHECK(d.startRows.size() <= MaxMonthRows);
    if (!d.header) {
        FUZZ_CHECK(d.changes.isEmpty() && d.saves.isEmpty());
        return 0;
    }
    for (const JournalSave &s : d.saves)
        FUZZ_CHECK(s.changesBefore <= d.changes.size() && s.sha256.size() == 32);

    const QByteArray header = JournalHeaderLine(d.base, d.start, d.order, d.startRows, d.host);
    const JournalData again = JournalParse(header);
    FUZZ_CHECK(again.header && !again.cut && again.changes.isEmpty());
    FUZZ_CHECK(again.start == d.start && again.order == d.order && again.startRows == d.startRows);
    FUZZ_CHECK(again.host == d.host && again.base.exists == d.base.exists && again.base.size == d.base.size);

    QVector<Entry> rows = d.start == JournalData::Start::NewMonth
                              ? d.startRows
                              : QVector<Entry>{{1, KindExpense(), QStringLiteral("食費"), -100, QString()},
                                               {0, KindIncome(), QStringLiteral("給与"), 2000, QStringLiteral("予定")},
                                               {3, KindExpense(), QStringLiteral("食費"), -300, QStringLiteral("a")}};
    for (const RowChange &parsed : d.changes) {
        const QVector<Entry> before = rows;
        RowChange change = parsed;
        if (!ApplyChange(rows, change, RowCheck::Contents)) {
            FUZZ_CHECK(rows == before);
            continue;
        }
        const QByteArray line = JournalChangeLine(change, rows);
        const JournalData back = reread(header, line);
        FUZZ_CHECK(back.changes.size() == 1 && !back.cut);
        QVector<Entry> replayed = before;
        RowChange same = back.changes.first();
        FUZZ_CHECK(ApplyChange(replayed, same, RowCheck::Contents));
        FUZZ_CHECK(replayed == rows);
        FUZZ_CHECK(JournalChangeLine(same, replayed) == line);
    }
    // The replay as the program does it, with the limits the month keeps.
    QVector<Entry> start = d.startRows;
    const JournalReplayed r = JournalReplayOnto(start, d.changes);
    FUZZ_CHECK(start.size() <= MaxMonthRows);
    FUZZ_CHECK(r.applied.size() + r.left.size() + r.overLimit.size() == d.changes.size());
    return 0;
}
