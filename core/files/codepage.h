// Code page 932 (Shift_JIS as Windows writes it) for every file of the
// program, and the one check that keeps texts the files cannot carry out of
// the ledger.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

namespace pinora {

// Every byte below 0x80 (ASCII), eight bytes at a time.
bool IsAsciiBytes(QByteArrayView bytes);

// Unicode to code page 932.  ok (when given) tells whether every character
// had an exact code page 932 form.
QByteArray ToCp932(QStringView text, bool *ok = nullptr);
// ToCp932(text) appended to out.
void AppendCp932(QByteArray &out, QStringView text);
// Code page 932 to Unicode.  ok (when given) tells whether every byte
// sequence was valid.
QString FromCp932(QByteArrayView bytes, bool *ok = nullptr);
// FromCp932(bytes) into out (its old contents dropped), for a text that is
// only looked at: short texts need no memory of their own.
template <qsizetype N> QStringView FromCp932(QByteArrayView bytes, QVarLengthArray<char16_t, N> &out);
// The same into a buffer of at least Cp932DecodedSpace(bytes) units; gives
// the end of the text.
qsizetype Cp932DecodedSpace(QByteArrayView bytes);
char16_t *FromCp932(QByteArrayView bytes, char16_t *out);

// Empty when text can be stored in a month file or the settings file
// unchanged; otherwise a Japanese message naming the first offending
// character.  Refused: the double quotation mark (the files have no escape
// for it), control characters (line breaks, tabs, NUL) and characters
// without a code page 932 form.
QString StorableProblem(const QString &text);
// StorableProblem(text).isEmpty(), without making the message.
bool IsStorable(QStringView text);

template <qsizetype N> QStringView FromCp932(QByteArrayView bytes, QVarLengthArray<char16_t, N> &out)
{
    out.resize(Cp932DecodedSpace(bytes));
    return QStringView(out.data(), FromCp932(bytes, out.data()));
}

} // namespace pinora
