#include "core/files/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>

namespace pinora {

namespace {

// Code page 932 and ASCII agree on 0x00..0x7F but for 0x1A, 0x1C and 0x7F,
// which the converter maps to one another's places.  Texts of only the
// others (settings lines, numbers, most names of files) skip the converter.
// Both checks look at eight bytes (four UTF-16 units) at a time: a byte with
// its high bit set, or one of the three, makes a word fail.
constexpr quint64 Ones8 = 0x0101010101010101ULL;
constexpr quint64 High8 = 0x8080808080808080ULL;
constexpr quint64 Ones16 = 0x0001000100010001ULL;
constexpr quint64 High16 = 0x8000800080008000ULL;

// Some byte of w is zero.
inline quint64 zeroByte(quint64 w)
{
    return (w - Ones8) & ~w & High8;
}

inline quint64 zeroUnit(quint64 w)
{
    return (w - Ones16) & ~w & High16;
}

inline bool plainAsciiWord(quint64 w)
{
    return ((w & High8) | zeroByte(w ^ (0x1a * Ones8)) | zeroByte(w ^ (0x1c * Ones8)) | zeroByte(w ^ (0x7f * Ones8)))
           == 0;
}

inline bool plainAsciiUnits(quint64 w)
{
    return ((w & (0xff80 * Ones16)) | zeroUnit(w ^ (0x1a * Ones16)) | zeroUnit(w ^ (0x1c * Ones16))
            | zeroUnit(w ^ (0x7f * Ones16)))
           == 0;
}

// The last partial word of n bytes from p, the bytes beyond it made
// harmless (plain spaces).
inline quint64 tailWord(const char *p, qsizetype n)
{
    quint64 w = 0x20 * Ones8;
    std::memcpy(&w, p, size_t(n));
    return w;
}

bool asciiBytes(QByteArrayView bytes)
{
    const char *p = bytes.data();
    qsizetype n = bytes.size();
    for (; n >= 8; p += 8, n -= 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        if (!plainAsciiWord(w))
            return false;
    }
    return n == 0 || plainAsciiWord(tailWord(p, n));
}

bool asciiText(QStringView text)
{
    const char *p = reinterpret_cast<const char *>(text.utf16());
    qsizetype n = text.size() * 2;
    for (; n >= 8; p += 8, n -= 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        if (!plainAsciiUnits(w))
            return false;
    }
    if (n == 0)
        return true;
    quint64 w = 0x0020 * Ones16;
    std::memcpy(&w, p, size_t(n));
    return plainAsciiUnits(w);
}

// One converter of each direction for each thread, opened once: opening
// ICU's converter costs far more than converting a settings line or a name.
// Each use starts from a fresh state.  resetState() of an ICU converter drops
// a character cut at the end of the last text, but keeps the count of invalid
// characters that hasError() looks at; that count is the converter's state
// too and starts again from zero.
class Cp932Decoder : public QStringDecoder {
public:
    Cp932Decoder() : QStringDecoder("CP932") {}
    Cp932Decoder &fresh()
    {
        resetState();
        state.invalidChars = 0;
        state.remainingChars = 0;
        return *this;
    }
};

class Cp932Encoder : public QStringEncoder {
public:
    Cp932Encoder() : QStringEncoder("CP932") {}
    Cp932Encoder &fresh()
    {
        resetState();
        state.invalidChars = 0;
        state.remainingChars = 0;
        return *this;
    }
};

Cp932Decoder &decoder()
{
    thread_local Cp932Decoder dec;
    return dec.fresh();
}

Cp932Encoder &encoder()
{
    thread_local Cp932Encoder enc;
    return enc.fresh();
}

} // namespace

bool IsAsciiBytes(QByteArrayView bytes)
{
    const char *p = bytes.data();
    qsizetype n = bytes.size();
    for (; n >= 8; p += 8, n -= 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        if (w & High8)
            return false;
    }
    return n == 0 || (tailWord(p, n) & High8) == 0;
}

QByteArray ToCp932(QStringView text, bool *ok)
{
    if (asciiText(text)) {
        if (ok)
            *ok = true;
        return text.toLatin1();
    }
    Cp932Encoder &enc = encoder();
    QByteArray out = enc.encode(text);
    if (ok) {
        // An exact form only: the text must come back unchanged.
        bool exact = !enc.hasError();
        if (exact) {
            Cp932Decoder &dec = decoder();
            const QString back = dec.decode(out);
            exact = !dec.hasError() && back == text;
        }
        *ok = exact;
    }
    return out;
}

void AppendCp932(QByteArray &out, QStringView text)
{
    const qsizetype at = out.size();
    if (asciiText(text)) {
        // Qt's own Latin-1 encoder: one byte for each character.
        thread_local QStringEncoder latin1(QStringEncoder::Latin1);
        out.resize(at + text.size());
        latin1.appendToBuffer(out.data() + at, text);
        return;
    }
    Cp932Encoder &enc = encoder();
    out.resize(at + enc.requiredSpace(text.size()));
    char *end = enc.appendToBuffer(out.data() + at, text);
    out.truncate(end - out.constData());
}

QString FromCp932(QByteArrayView bytes, bool *ok)
{
    if (asciiBytes(bytes)) {
        if (ok)
            *ok = true;
        return QString::fromLatin1(bytes);
    }
    Cp932Decoder &dec = decoder();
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

qsizetype Cp932DecodedSpace(QByteArrayView bytes)
{
    // One unit for each byte: a two-byte character gives one, and the
    // converter's own measure allows for state kept from before.
    return decoder().requiredSpace(bytes.size());
}

char16_t *FromCp932(QByteArrayView bytes, char16_t *out)
{
    if (asciiBytes(bytes)) {
        for (const char c : bytes)
            *out++ = char16_t(static_cast<unsigned char>(c));
        return out;
    }
    QChar *end = decoder().appendToBuffer(reinterpret_cast<QChar *>(out), bytes);
    return reinterpret_cast<char16_t *>(end);
}

namespace {

// text has an exact code page 932 form.
bool exactCp932(QStringView text)
{
    if (asciiText(text))
        return true;
    bool exact = false;
    ToCp932(text, &exact);
    return exact;
}

bool plainText(QStringView text)
{
    for (const QChar c : text)
        if (c == QLatin1Char('"') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

} // namespace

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
