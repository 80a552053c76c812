// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace pinora {

namespace {

// Characters that Linux input methods and programs give where Windows has
// a character of its own, and the code page holds only the Windows one:
// wave dash, minus, double vertical line, cent, pound, not sign and em dash.
// They are written as the Windows character (0x8160, 0x817C, 0x8161, 0x8191,
// 0x8192, 0x81CA, 0x815C), which looks the same and is what reads back.
char16_t windowsChar(char16_t c)
{
    switch (c) {
    case 0x301C: return 0xFF5E;
    case 0x2212: return 0xFF0D;
    case 0x2016: return 0x2225;
    case 0x00A2: return 0xFFE0;
    case 0x00A3: return 0xFFE1;
    case 0x00AC: return 0xFFE2;
    case 0x2014: return 0x2015;
    default: return c;
    }
}

// Qt's converter for code page 932 is IBM's Shift_JIS, which agrees with
// Windows on every code but three control bytes: it reads 0x1A as U+001C,
// 0x1C as U+007F and 0x7F as U+001A, and writes them back so.  Windows maps
// each to itself.  None of them is ever the second byte of a character, so
// each is handed to the converter in the place where it reads as Windows
// reads it, and each character in the place where it writes as Windows
// writes it.
char converterByte(char c)
{
    switch (c) {
    case 0x1a: return 0x7f;
    case 0x1c: return 0x1a;
    case 0x7f: return 0x1c;
    default: return c;
    }
}

char16_t converterChar(char16_t c)
{
    switch (c) {
    case 0x1a: return 0x1c;
    case 0x1c: return 0x7f;
    case 0x7f: return 0x1a;
    default: return c;
    }
}

bool plainText(QStringView text)
{
    for (const QChar c : text)
        if (c == QLatin1Char('"') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

bool exactCp932(QStringView text)
{
    bool exact = false;
    ToCp932(text, &exact);
    return exact;
}

// Opening a converter costs more than converting a name or a value of the
// settings file: texts whose errors are not asked for share one converter
// of each direction, set back to its start after each text.  A text whose
// errors are asked for gets one of its own, as a converter counts the
// errors of its whole life.
QStringDecoder &sharedDecoder()
{
    thread_local QStringDecoder dec("CP932");
    return dec;
}

QStringEncoder &sharedEncoder()
{
    thread_local QStringEncoder enc("CP932");
    return enc;
}

} // namespace

QByteArray ToCp932(QStringView text, bool *ok)
{
    // The text as the code page keeps it, and as the converter is to be
    // given it.
    QString windows, in;
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return converterChar(windowsChar(c.unicode())) != c; })) {
        windows = text.toString();
        for (QChar &c : windows)
            c = QChar(windowsChar(c.unicode()));
        in = windows;
        for (QChar &c : in)
            c = QChar(converterChar(c.unicode()));
        text = in;
    }
    if (!ok) {
        QStringEncoder &enc = sharedEncoder();
        QByteArray out = enc.encode(text);
        enc.resetState();
        return out;
    }
    QStringEncoder enc("CP932");
    QByteArray out = enc.encode(text);
    // A form of its own for each character: it reads back as the code page
    // keeps it.
    bool valid = false;
    const QString back = FromCp932(out, &valid);
    *ok = !enc.hasError() && valid && (windows.isNull() ? back == text : back == windows);
    return out;
}

QString FromCp932(QByteArrayView bytes, bool *ok)
{
    QByteArray moved;
    if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return converterByte(c) != c; })) {
        moved = bytes.toByteArray();
        for (char &c : moved)
            c = converterByte(c);
        bytes = moved;
    }
    if (!ok) {
        QStringDecoder &dec = sharedDecoder();
        QString out = dec.decode(bytes);
        // A lead byte cut off at the end is dropped.
        dec.resetState();
        return out;
    }
    QStringDecoder dec("CP932");
    QString out = dec.decode(bytes);
    // The decoder keeps a lead byte at the very end for a next call and
    // reports nothing; a line feed after the text (never a trail byte) makes
    // such a cut character count as invalid, and is taken off again.
    const QString tail = dec.decode(QByteArrayView("\n", 1));
    *ok = !dec.hasError();
    out += tail.left(tail.size() - 1);
    return out;
}

bool IsStorable(QStringView text)
{
    // Code page 932 has one sequence of bytes for each character, and reads
    // each sequence alone: a text has an exact form exactly when each of its
    // characters has, which is what StorableProblem asks of them one by one.
    return plainText(text) && exactCp932(text);
}

QString StorableProblem(const QString &text)
{
    // Usually the whole text is fine: one conversion there and back.  The
    // characters are looked at one by one only to name the first problem.
    if (IsStorable(text))
        return QString();
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            return QStringLiteral("ダブルクォーテーション（\"）は家計簿ファイルに保存できないため入力できません。");
        }
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            return QStringLiteral("改行やタブなどの制御文字は家計簿ファイルに保存できないため入力できません。");
        }
        const int n = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QStringView shown = QStringView(text).mid(i, n);
        i += n - 1;
        if (!exactCp932(shown)) {
            return QStringLiteral(
                       "「%1」はShift_JISで表せない文字のため、家計簿ファイルに保存できません。別の文字で入力してください。")
                .arg(shown);
        }
    }
    return QString();
}

} // namespace pinora
