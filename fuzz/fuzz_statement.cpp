// SPDX-License-Identifier: GPL-3.0-or-later
// The statement reader over any bytes, and the import's matching over what
// it reads.  Besides not crashing or hanging: a file that is a statement
// has its encoding named; every row read has a valid date and an amount
// within one billion yen, not 0, every other row a reason and a line; lines
// rise row by row.  The same bytes read with columns taken from the input
// keep these properties.  The rows matched against a month of some of
// them mark those as 取り込み済み, and the memory file's form reads back
// to what was written.
#include "core/files/statementformat.h"
#include "core/statement.h"
#include "fuzz/fuzzcheck.h"

using namespace pinora;

namespace {

void checkRows(const Statement &s)
{
    if (!s.problem.isEmpty())
        return;
    FUZZ_CHECK(!s.encoding.isEmpty());
    int line = 0;
    for (const StatementRow &r : s.rows) {
        FUZZ_CHECK(r.line > line);
        line = r.line;
        if (r.problem.isEmpty()) {
            FUZZ_CHECK(r.date.isValid());
            FUZZ_CHECK(r.money != 0 && r.money >= -1000000000 && r.money <= 1000000000);
        }
    }
}

void checkMatch(const Statement &s)
{
    Ledger L;
    L.MonthStartDay = 1;
    L.ExpenseClasses = {{QStringLiteral("食費"), {}}};
    L.IncomeClasses = {{QStringLiteral("給与"), {}}};
    // The month of the first row read, holding that row already.
    for (const StatementRow &r : s.rows) {
        if (!r.problem.isEmpty())
            continue;
        L.CurrentDate = r.date;
        L.EntryTable.append(Entry{r.date.day(), r.money < 0 ? KindExpense() : KindIncome(), QStringLiteral("食費"),
                                  qint32(r.money), r.text});
        break;
    }
    const QVector<ImportRow> rows = StatementMatch(L, s, ImportMemory());
    FUZZ_CHECK(rows.size() == s.rows.size());
    int imported = 0;
    for (const ImportRow &r : rows) {
        imported += r.state == ImportState::Imported;
        FUZZ_CHECK(!(r.checked && r.clas.isEmpty()));
    }
    FUZZ_CHECK(imported == int(L.EntryTable.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    const Statement s = StatementParse(bytes, nullptr, 2024);
    checkRows(s);
    if (s.problem.isEmpty())
        checkMatch(s);
    if (size >= 4) {
        StatementColumns c;
        c.date = data[0] % 8;
        c.text = data[1] % 9 - 1;
        if (data[2] & 1) {
            c.amount = data[2] % 8;
        } else {
            c.withdrawal = data[2] % 8;
            c.deposit = data[3] % 9 - 1;
        }
        c.positiveIsExpense = data[3] & 1;
        checkRows(StatementParse(bytes, &c, 2024));
    }
    const ImportMemory m = ImportMemory::FromBytes(bytes);
    const QByteArray written = m.Bytes();
    FUZZ_CHECK(ImportMemory::FromBytes(written).Bytes() == written);
    return 0;
}
