// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/carryover.h"

#include "core/entryinput.h"
#include "core/entryline.h"
#include "core/files/monthformat.h"
#include "core/journal.h"
#include "core/period.h"
#include "core/prompter.h"
#include "core/rowedit.h"
#include "core/rownotice.h"
#include "core/undo.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace pinora {

QString PlanCarryQuestion()
{
    return QStringLiteral("前月の予定表をこの月にも写しますか？");
}

namespace {

// The previous month's plan rows, when it has any, offered for the new
// month: on Yes they are appended in their order, as one change.
void planCarryOffer(Ledger &L, const MonthFileData &prev)
{
    if (prev.damaged)
        return; // what a damaged file holds is not copied anywhere
    RowChange copy;
    for (const Entry &e : prev.rows) {
        if (e.Day != 0)
            continue;
        RowStep s;
        s.op = RowStep::Insert;
        s.at = L.EntryTable.size() + copy.steps.size();
        s.row = e;
        copy.steps.append(s);
    }
    if (copy.steps.isEmpty())
        return;
    if (L.prompt->AskDefault(PlanCarryQuestion(), Buttons::YesNo, Icon::None, Answer::No) != Answer::Yes)
        return;
    RowsChange(L, copy);
    for (const RowStep &s : qAsConst(copy.steps))
        RemarkRegister(L, s.row.IorE, s.row.Clas, s.row.Remarks);
}

// The balance of a month: the sum of its day entries (its own carry-over
// row among them; plan rows left out), as a 32-bit amount.
qint32 monthBalance(const MonthFileData &data)
{
    qint64 balance = 0;
    for (const Entry &e : data.rows)
        if (e.Day >= 1)
            balance += e.Money;
    return static_cast<qint32>(qBound(qint64(INT32_MIN), balance, qint64(INT32_MAX)));
}

bool isCarryRow(const Entry &e, const Period &period)
{
    return e.Day >= 1 && e.IorE == KindIncome() && e.Clas == QStringLiteral("繰越金")
           && e.Remarks == period.prevCarryRemark;
}

} // namespace

QString CarryOverMismatchQuestion(const Period &period, qint64 rowAmount, qint64 balance)
{
    return QStringLiteral("繰越金（%1）が先月分の残高と合っていません。\r\n\r\n"
                          "繰越金の行：%2円\r\n先月分の残高：%3円\r\n\r\n"
                          "繰越金を先月分の残高に直しますか？")
        .arg(period.prevCarryRemark, FormatThousands(QString::number(rowAmount)),
             FormatThousands(QString::number(balance)));
}

void CarryOverCheck(Ledger &L, const Period &period)
{
    if (L.LoadedFileDamaged || L.LoadedFileUnread)
        return;
    const auto row = std::find_if(L.EntryTable.cbegin(), L.EntryTable.cend(),
                                  [&period](const Entry &e) { return isCarryRow(e, period); });
    if (row == L.EntryTable.cend())
        return;
    const QString prevPath = L.MonthPath(period.prevKey);
    if (!QFileInfo::exists(prevPath))
        return;
    const MonthFileData prev = MonthFileRead(prevPath);
    if (prev.damaged || prev.unread)
        return;
    const qint32 balance = monthBalance(prev);
    if (row->Money == balance)
        return;
    const int at = int(row - L.EntryTable.cbegin());
    if (L.prompt->AskDefault(CarryOverMismatchQuestion(period, row->Money, balance), Buttons::YesNo, Icon::Exclamation,
                             Answer::Yes)
        != Answer::Yes)
        return;
    Entry corrected = L.EntryTable.at(at);
    corrected.Money = balance;
    RowChange change = RowReplaceChange(at, corrected);
    RowsChange(L, change); // the windows follow it through the row notice
}

void CarryOverOffer(Ledger &L, const Period &period)
{
    const QString prevPath = L.MonthPath(period.prevKey);
    L.EntryTable.clear();
    L.LoadedFileDamaged = false;
    L.LoadedFileUnread = false;
    UndoHistoryClear(L);
    if (QFileInfo::exists(prevPath)) {
        std::optional<MonthFileData> prev;
        auto read = [&]() -> const MonthFileData & {
            if (!prev)
                prev = MonthFileRead(prevPath);
            return *prev;
        };
        const Answer a
            = L.prompt->Ask(QStringLiteral("先月分の繰越金を自動的に入力しますか？"), Buttons::YesNo, Icon::None);
        if (a == Answer::Yes) {
            const MonthFileData &data = read();
            if (data.damaged) {
                L.prompt->Ask(QStringLiteral("先月分のファイルを正しく読みこめなかったため、繰越金は入力しません。\r\n")
                                  + QDir::toNativeSeparators(prevPath) + QStringLiteral("\r\n（") + data.problem
                                  + QStringLiteral("）"),
                              Buttons::Ok, Icon::Exclamation);
            } else {
                Entry row;
                row.Day = L.MonthStartDay;
                row.IorE = KindIncome();
                row.Clas = QStringLiteral("繰越金");
                row.Money = monthBalance(data);
                row.Remarks = period.prevCarryRemark;
                // A change of its own, so that the choice can be undone; the
                // month as set up with it counts as the saved one, which the
                // recovery journal starts from.
                RowChange add = RowAppendChange(L, row);
                RowsChange(L, add);
                UndoHistorySaved(L);
                JournalSaved(L);
            }
        }
        planCarryOffer(L, read());
    }
    RowsSetAnew(L);
    // Not modified, unless the plan was copied.
    L.Modified = !UndoAtSaved(L);
}

} // namespace pinora
