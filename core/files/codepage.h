// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 932 (Shift_JIS as Windows writes it) for every file of the
// program, and the one check that keeps texts the files cannot carry out of
// the ledger.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace pinora {

// Unicode to code page 932.  The dashes and signs that Linux input gives
// where Windows has a full-width form of its own (〜 − ‖ ¢ £ ¬ —) are
// written as that form.  ok (when given) tells whether every character had
// a code page 932 form.
QByteArray ToCp932(QStringView text, bool *ok = nullptr);
// Code page 932 to Unicode.  ok (when given) tells whether every byte
// sequence was valid.  A lead byte cut off at the end gives nothing, or a
// stand-in character when ok is asked for.
QString FromCp932(QByteArrayView bytes, bool *ok = nullptr);

// Empty when text can be stored in a month file or the settings file (it
// reads back as it looks); otherwise a Japanese message naming the first
// offending character.  Refused: the double quotation mark (the files have
// no escape for it), control characters (line breaks, tabs, NUL) and
// characters without a code page 932 form.
QString StorableProblem(const QString &text);
// StorableProblem(text).isEmpty(), without making the message.
bool IsStorable(QStringView text);

} // namespace pinora
