#include "core/carryover.h"

#include "core/daylist.h"
#include "core/files/monthformat.h"
#include "core/period.h"
#include "core/prompter.h"

#include <QDir>
#include <QFileInfo>

namespace pinora {

void CarryOverOffer(Ledger &L, const Period &period)
{
    const QString prevPath = L.MonthPath(period.prevKey);
    L.EntryTable.clear();
    L.LoadedFileDamaged = false;
    if (QFileInfo::exists(prevPath)) {
        const Answer a
            = L.prompt->Ask(QStringLiteral("先月分の繰越金を自動的に入力しますか？"), Buttons::YesNo, Icon::None);
        if (a == Answer::Yes) {
            const MonthFileData data = MonthFileRead(prevPath);
            if (data.damaged) {
                L.prompt->Ask(QStringLiteral("先月分のファイルを正しく読みこめなかったため、繰越金は入力しません。\r\n")
                                  + QDir::toNativeSeparators(prevPath) + QStringLiteral("\r\n（") + data.problem
                                  + QStringLiteral("）"),
                              Buttons::Ok, Icon::Exclamation);
            } else {
                qint64 balance = 0;
                for (const Entry &e : data.rows)
                    if (e.Day >= 1)
                        balance += e.Money;
                Entry row;
                row.Day = L.MonthStartDay;
                row.IorE = KindIncome();
                row.Clas = QStringLiteral("繰越金");
                row.Money = static_cast<qint32>(qBound(qint64(INT32_MIN), balance, qint64(INT32_MAX)));
                row.Remarks = period.prevCarryRemark;
                L.EntryTable.append(row);
            }
        }
    }
    DayListPrint(L, L.CurrentDate.day());
    L.Modified = false;
}

} // namespace pinora
