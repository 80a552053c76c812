// SPDX-License-Identifier: GPL-3.0-or-later
// The one-line text of an entry or a totals line, used by every list.
#pragma once

#include <QString>

namespace pinora {

// moneyText: decimal digits with an optional leading minus, or empty.
QString EntryLine(const QString &IorE, const QString &Clas, const QString &moneyText, const QString &Remarks);

// "#,##0" of a decimal text; a text that is no integer is returned unchanged.
QString FormatThousands(const QString &moneyText);

} // namespace pinora
