// The one-line text of an entry or a totals line, used by every list.
#pragma once

#include <QString>

namespace pinora {

// moneyText: decimal digits with an optional leading minus, or empty.
QString EntryLine(const QString &IorE, const QString &Clas, const QString &moneyText, const QString &Remarks);

// The same line for an amount in yen.
QString EntryLine(const QString &IorE, const QString &Clas, qint64 money, const QString &Remarks);

// Appends that line to out (for lines led by something else, such as a day).
void AppendEntryLine(QString *out, const QString &IorE, const QString &Clas, qint64 money, const QString &Remarks);

// "#,##0" of a decimal text; a text that is no integer is returned unchanged.
QString FormatThousands(const QString &moneyText);

} // namespace pinora
