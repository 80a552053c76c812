// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/entryline.h"

namespace pinora {

namespace {

const QChar kIdeographicSpace(0x3000);
constexpr int kKindWidth = 3;    // full-width cells of the kind column
constexpr int kClassWidth = 7;   // ... of the class column
constexpr int kAmountWidth = 12; // half-width cells of the amount column

} // namespace

QString FormatThousands(const QString &moneyText)
{
    if (moneyText.isEmpty())
        return QString();
    bool ok = false;
    const qint64 v = moneyText.toLongLong(&ok);
    if (!ok)
        return moneyText;
    QString digits = QString::number(v);
    const int sign = v < 0 ? 1 : 0;
    for (qsizetype at = digits.size() - 3; at > sign; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

// kind (3 full-width cells) | class (7) | amount right-aligned in 12 | remark
QString EntryLine(const QString &IorE, const QString &Clas, const QString &moneyText, const QString &Remarks)
{
    const QString separator = QStringLiteral(" | ");
    return IorE.leftJustified(kKindWidth, kIdeographicSpace) + separator
           + Clas.leftJustified(kClassWidth, kIdeographicSpace) + separator
           + FormatThousands(moneyText).rightJustified(kAmountWidth, QLatin1Char(' ')) + separator + Remarks;
}

} // namespace pinora
