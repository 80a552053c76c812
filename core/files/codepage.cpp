#include "core/files/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace pinora {

namespace {

// Code page 932 and ASCII agree on 0x00..0x7F but for 0x1A, 0x1C and 0x7F,
// which the converter maps to one another's places.  Texts of only the
// others (settings lines, numbers, most names of files) skip the converter.
inline bool plainAscii(unsigned c)
{
    return c < 0x80 && c != 0x1a && c != 0x1c && c != 0x7f;
}

bool asciiBytes(const QByteArray &bytes)
{
    for (const char c : bytes)
        if (!plainAscii(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool asciiText(const QString &text)
{
    for (const QChar c : text)
        if (!plainAscii(c.unicode()))
            return false;
    return true;
}

} // namespace

QByteArray ToCp932(const QString &text, bool *ok)
{
    if (asciiText(text)) {
        if (ok)
            *ok = true;
        return text.toLatin1();
    }
    QStringEncoder enc("CP932");
    QByteArray out = enc.encode(text);
    if (ok) {
        // An exact form only: the text must come back unchanged.
        bool exact = !enc.hasError();
        if (exact) {
            QStringDecoder dec("CP932");
            const QString back = dec.decode(out);
            exact = !dec.hasError() && back == text;
        }
        *ok = exact;
    }
    return out;
}

QString FromCp932(const QByteArray &bytes, bool *ok)
{
    if (asciiBytes(bytes)) {
        if (ok)
            *ok = true;
        return QString::fromLatin1(bytes);
    }
    QStringDecoder dec("CP932");
    if (!ok)
        return dec.decode(bytes);
    // The decoder keeps a lead byte at the very end for a next call and
    // reports nothing; a line feed after the text (never a trail byte) makes
    // such a cut character count as invalid, and is taken off again.
    QString out = dec.decode(bytes);
    const QString tail = dec.decode(QByteArrayView("\n", 1));
    *ok = !dec.hasError();
    out += tail.left(tail.size() - 1);
    return out;
}

QString StorableProblem(const QString &text)
{
    // Usually the whole text is fine: one conversion there and back.  The
    // characters are looked at one by one only to name the first problem.
    bool plain = true;
    for (const QChar c : text)
        if (c == QLatin1Char('"') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            plain = false;
    if (plain) {
        bool exact = false;
        ToCp932(text, &exact);
        if (exact)
            return QString();
    }
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        QString shown;
        if (c == QLatin1Char('"')) {
            return QStringLiteral("ダブルクォーテーション（\"）は家計簿ファイルに保存できないため入力できません。");
        }
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            return QStringLiteral("改行やタブなどの制御文字は家計簿ファイルに保存できないため入力できません。");
        }
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            shown = text.mid(i, 2);
            ++i;
        } else {
            shown = QString(c);
        }
        bool ok = false;
        ToCp932(shown, &ok);
        if (!ok) {
            return QStringLiteral(
                       "「%1」はShift_JISで表せない文字のため、家計簿ファイルに保存できません。別の文字で入力してください。")
                .arg(shown);
        }
    }
    return QString();
}

} // namespace pinora
