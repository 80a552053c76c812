#include "monthfast.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <cstring>
#include <vector>

namespace pinora {

namespace {

// Slots of the text caches: a power of two, enough for the different
// remarks of a large month.
size_t cacheSlots(qsizetype rows)
{
    size_t n = 64;
    while (n < 4096 && n < size_t(rows))
        n *= 2;
    return n;
}

quint64 hashBytes(const char *s, qsizetype n)
{
    quint64 h = 0x9e3779b97f4a7c15ULL ^ quint64(n);
    while (n >= 8) {
        quint64 w;
        std::memcpy(&w, s, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdULL;
        h ^= h >> 32;
        s += 8;
        n -= 8;
    }
    if (n > 0) {
        quint64 w = 0;
        std::memcpy(&w, s, size_t(n));
        h = (h ^ w) * 0xc4ceb9fe1a85ec53ULL;
    }
    return h ^ (h >> 29);
}

// The texts of one file, decoded once each.  Keys point into the file's
// bytes, which outlive the reading.
class TextsRead {
public:
    explicit TextsRead(qsizetype rows) : m_slots(cacheSlots(rows)) {}

    // The text of bytes s..s+n; false when they are no valid code page 932
    // or hold a NUL.
    bool get(const char *s, qsizetype n, QString *out)
    {
        if (n == 0) {
            out->clear();
            return true;
        }
        Slot &slot = m_slots[hashBytes(s, n) & (m_slots.size() - 1)];
        if (slot.size != n || std::memcmp(slot.key, s, size_t(n)) != 0) {
            QString text = m_decoder.decode(QByteArrayView(s, n));
            if (m_decoder.hasError() || text.contains(QChar(0)))
                return false;
            slot.key = s;
            slot.size = n;
            slot.text = std::move(text);
        }
        QString shared(slot.text);
        out->swap(shared);
        return true;
    }

private:
    struct Slot {
        const char *key = nullptr;
        qsizetype size = -1;
        QString text;
    };
    std::vector<Slot> m_slots;
    // Stateless: a text cut in the middle of a character is an error, never
    // carried into the next one.
    QStringDecoder m_decoder{"CP932", QStringDecoder::Flag::Stateless};
};

// Reads decimal digits (with a leading minus when allowed) at p; false
// unless there are 1..10 digits and the value is a 32-bit one.
bool readNumber(const char *&p, const char *end, bool minus, qint32 *out)
{
    const bool negative = minus && p < end && *p == '-';
    if (negative)
        ++p;
    const char *const first = p;
    qint64 v = 0;
    while (p < end && unsigned(*p - '0') <= 9 && p - first < 11)
        v = v * 10 + (*p++ - '0');
    if (p == first || p - first > 10)
        return false;
    if (negative)
        v = -v;
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    *out = qint32(v);
    return true;
}

inline bool expect(const char *&p, const char *end, char c)
{
    if (p < end && *p == c) {
        ++p;
        return true;
    }
    return false;
}

inline bool lineEnd(const char *&p, const char *end)
{
    if (end - p >= 2 && p[0] == '\r' && p[1] == '\n') {
        p += 2;
        return true;
    }
    return false;
}

// A quoted text: the opening mark at p, the text up to the next mark (no
// code page 932 byte of a two-byte character is a quotation mark).
bool readQuoted(const char *&p, const char *end, TextsRead &texts, QString *out)
{
    if (!expect(p, end, '"'))
        return false;
    const char *close = static_cast<const char *>(std::memchr(p, '"', size_t(end - p)));
    if (!close)
        return false;
    if (!texts.get(p, close - p, out))
        return false;
    p = close + 1;
    return true;
}

// The texts of the rows, encoded once each.  Keys are the strings' own
// characters, which the rows keep for the whole writing.
class TextsWritten {
public:
    explicit TextsWritten(qsizetype rows) : m_slots(cacheSlots(rows)) {}

    // The bytes of s, or nullptr when a character has no exact form.
    const QByteArray *get(const QString &s)
    {
        const QChar *key = s.constData();
        const quintptr h = quintptr(key) >> 3;
        Slot &slot = m_slots[(h ^ (h >> 11) ^ quintptr(s.size())) & (m_slots.size() - 1)];
        if (slot.key != key || slot.size != s.size()) {
            QByteArray bytes = m_encoder.encode(s);
            if (m_encoder.hasError())
                return nullptr;
            slot.key = key;
            slot.size = s.size();
            slot.bytes = std::move(bytes);
        }
        return &slot.bytes;
    }

private:
    struct Slot {
        const QChar *key = nullptr;
        qsizetype size = -1;
        QByteArray bytes;
    };
    std::vector<Slot> m_slots;
    QStringEncoder m_encoder{"CP932", QStringEncoder::Flag::Stateless};
};

char *putNumber(char *p, qint64 v)
{
    char digits[20];
    int n = 0;
    quint64 m = v < 0 ? 0 - quint64(v) : quint64(v);
    do {
        digits[n++] = char('0' + m % 10);
        m /= 10;
    } while (m);
    if (v < 0)
        *p++ = '-';
    while (n)
        *p++ = digits[--n];
    return p;
}

char *putQuoted(char *p, const QByteArray &b)
{
    *p++ = '"';
    std::memcpy(p, b.constData(), size_t(b.size()));
    p += b.size();
    *p++ = '"';
    return p;
}

} // namespace

bool MonthFileQuickParse(const QByteArray &bytes, QVector<Entry> *rows)
{
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    qint32 count = 0;
    if (!readNumber(p, end, false, &count) || !lineEnd(p, end))
        return false;
    // The shortest row, 0,"","",0,"" and its line end, takes 14 bytes.
    if (count > (end - p) / 14)
        return false;

    QVector<Entry> out;
    out.reserve(count);
    TextsRead texts(count);
    for (qint32 i = 0; i < count; ++i) {
        Entry e;
        if (!readNumber(p, end, false, &e.Day) || e.Day > 31 || !expect(p, end, ',')
            || !readQuoted(p, end, texts, &e.IorE) || !expect(p, end, ',')
            || !readQuoted(p, end, texts, &e.Clas) || !expect(p, end, ',')
            || !readNumber(p, end, true, &e.Money) || !expect(p, end, ',')
            || !readQuoted(p, end, texts, &e.Remarks) || !lineEnd(p, end))
            return false;
        out.append(std::move(e));
    }
    if (p != end)
        return false;
    *rows = std::move(out);
    return true;
}

bool MonthFileQuickBytes(const QVector<Entry> &rows, QByteArray *bytes)
{
    // The rows grouped by Day 0..31 in table order (a counting sort); a
    // character takes at most two bytes, a number at most 11.
    std::array<qsizetype, 33> first{};
    qsizetype room = 16;
    for (const Entry &e : rows) {
        if (e.Day >= 0 && e.Day <= 31) {
            ++first[size_t(e.Day) + 1];
            room += 2 * (e.IorE.size() + e.Clas.size() + e.Remarks.size()) + 11 + 11 + 12;
        }
    }
    for (size_t d = 1; d < first.size(); ++d)
        first[d] += first[d - 1];
    const qsizetype written = first[32];
    std::vector<int> order(static_cast<size_t>(written));
    std::array<qsizetype, 33> next = first;
    for (int i = 0; i < rows.size(); ++i) {
        const qint32 d = rows.at(i).Day;
        if (d >= 0 && d <= 31)
            order[size_t(next[size_t(d)]++)] = i;
    }

    TextsWritten texts(written);
    QByteArray out(room, Qt::Uninitialized);
    char *const begin = out.data();
    char *p = putNumber(begin, written);
    *p++ = '\r';
    *p++ = '\n';
    for (const int i : order) {
        const Entry &e = rows.at(i);
        // Each text is copied as soon as it is looked up: the next lookup
        // may reuse its slot.
        const QByteArray *b = nullptr;
        p = putNumber(p, e.Day);
        *p++ = ',';
        if (!(b = texts.get(e.IorE)))
            return false;
        p = putQuoted(p, *b);
        *p++ = ',';
        if (!(b = texts.get(e.Clas)))
            return false;
        p = putQuoted(p, *b);
        *p++ = ',';
        p = putNumber(p, e.Money);
        *p++ = ',';
        if (!(b = texts.get(e.Remarks)))
            return false;
        p = putQuoted(p, *b);
        *p++ = '\r';
        *p++ = '\n';
    }
    out.truncate(p - begin);
    *bytes = std::move(out);
    return true;
}

} // namespace pinora
