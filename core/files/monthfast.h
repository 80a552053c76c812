// The month file in the one form the program writes, read and written
// straight from and to its bytes.  A month has thousands of rows but only a
// few dozen different kinds, classes and remarks: each different text is
// converted from or to code page 932 once, and the rows share it.
//
// Both are shortcuts of the general code in monthfile.cpp and give exactly
// its results; whatever they do not handle they leave to it.
#pragma once

#include "core/ledger.h"

#include <QByteArray>
#include <QVector>

namespace pinora {

// True, with rows set, when bytes are a month file exactly as
// MonthFileBytes writes it: the count line, that many rows
// `day,"kind","class",amount,"remark"` with days 0..31 and 32-bit amounts,
// CR LF after each line and nothing after the last; every text valid code
// page 932 without NUL.  rows are then what the general reading gives.
// False (rows untouched) for anything else.
bool MonthFileQuickParse(const QByteArray &bytes, QVector<Entry> *rows);

// True, with bytes set to what MonthFileBytes gives, unless a text has no
// exact code page 932 form (then the general writing decides).
bool MonthFileQuickBytes(const QVector<Entry> &rows, QByteArray *bytes);

} // namespace pinora
