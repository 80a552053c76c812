// Code page 932 (Shift_JIS as Windows writes it) for every file of the
// program, and the one check that keeps texts the files cannot carry out of
// the ledger.
#pragma once

#include <QByteArray>
#include <QString>

namespace pinora {

// Unicode to code page 932.  ok (when given) tells whether every character
// had an exact code page 932 form.
QByteArray ToCp932(const QString &text, bool *ok = nullptr);
// Code page 932 to Unicode.  ok (when given) tells whether every byte
// sequence was valid.
QString FromCp932(const QByteArray &bytes, bool *ok = nullptr);

// Empty when text can be stored in a month file or the settings file
// unchanged; otherwise a Japanese message naming the first offending
// character.  Refused: the double quotation mark (the files have no escape
// for it), control characters (line breaks, tabs, NUL) and characters
// without a code page 932 form.
QString StorableProblem(const QString &text);
inline bool IsStorable(const QString &text)
{
    return StorableProblem(text).isEmpty();
}

} // namespace pinora
