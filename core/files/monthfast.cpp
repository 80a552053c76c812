#include "core/files/monthfast.h"

#include "core/files/monthformat.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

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

// Hash of the n bytes at s; bytes up to limit may be read (and ignored).
quint64 hashBytes(const char *s, qsizetype n, const char *limit)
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
        if (limit - s >= 8) {
            // One load of whole word, the bytes beyond the text masked off.
            w = qFromLittleEndian<quint64>(s) & (~0ULL >> (64 - 8 * n));
        } else {
            for (qsizetype i = 0; i < n; ++i)
                w |= quint64(static_cast<unsigned char>(s[i])) << (8 * i);
        }
        h = (h ^ w) * 0xc4ceb9fe1a85ec53ULL;
    }
    return h ^ (h >> 29);
}

// The different texts of one file.  Each field is given the number of its
// text; the texts are decoded afterwards, all in one call.  Keys point into
// the file's bytes, which outlive the reading.
class TextsRead {
public:
    TextsRead(qsizetype rows, const char *limit) : m_slots(cacheSlots(rows)), m_limit(limit)
    {
        m_keys.reserve(m_slots.size());
        m_keys.push_back({nullptr, 0}); // number 0: the empty text
    }

    int id(const char *s, qsizetype n)
    {
        if (n == 0)
            return 0;
        Slot &slot = m_slots[hashBytes(s, n, m_limit) & (m_slots.size() - 1)];
        if (slot.size == n && same(slot.key, s, n))
            return slot.id;
        // Not in the slot: a new text, or one whose slot another took.
        slot.key = s;
        slot.size = qint32(n);
        slot.id = qint32(m_keys.size());
        m_keys.push_back({s, n});
        return slot.id;
    }

    // Decodes every text; false when one is no valid code page 932 or
    // holds a NUL.
    bool decode(std::vector<QString> *texts) const
    {
        // The texts one after another, each ended by a NUL: one call of the
        // decoder for many texts, then cut at the NULs.  A text ending in
        // the first byte of a character is an error there, never joined with
        // the NUL.  Taken a megabyte or so at a time, so that a month of many
        // different texts does not hold them in three copies at once.
        constexpr qsizetype kChunk = 1 << 20;
        QStringDecoder decoder("CP932", QStringDecoder::Flag::Stateless);
        texts->clear();
        texts->reserve(m_keys.size());
        QByteArray all;
        size_t next = 0;
        while (next < m_keys.size()) {
            size_t last = next;
            qsizetype total = 0;
            while (last < m_keys.size() && (last == next || total + m_keys[last].size + 1 <= kChunk))
                total += m_keys[last++].size + 1;
            all.resize(total);
            char *p = all.data();
            for (size_t k = next; k < last; ++k) {
                const Key &key = m_keys[k];
                if (key.size)
                    std::memcpy(p, key.key, size_t(key.size));
                p += key.size;
                *p++ = '\0';
            }
            const QString text = decoder.decode(all);
            if (decoder.hasError())
                return false;
            const QChar *d = text.constData();
            const qsizetype n = text.size();
            qsizetype start = 0;
            for (qsizetype i = 0; i < n; ++i) {
                if (d[i].unicode() == 0) {
                    texts->emplace_back(start == i ? QString() : QString(d + start, i - start));
                    start = i + 1;
                }
            }
            // A NUL inside a text shows as one text too many.
            if (start != n || texts->size() != last)
                return false;
            next = last;
        }
        return texts->size() == m_keys.size();
    }

private:
    // Both texts lie in the file's bytes; short ones are compared a word at
    // a time.
    bool same(const char *a, const char *b, qsizetype n) const
    {
        if (n <= 8 && m_limit - a >= 8 && m_limit - b >= 8) {
            const quint64 mask = ~0ULL >> (64 - 8 * n);
            return ((qFromLittleEndian<quint64>(a) ^ qFromLittleEndian<quint64>(b)) & mask) == 0;
        }
        return std::memcmp(a, b, size_t(n)) == 0;
    }

    struct Slot {
        const char *key = nullptr;
        qint32 size = -1;
        qint32 id = 0;
    };
    struct Key {
        const char *key;
        qsizetype size;
    };
    std::vector<Slot> m_slots;
    std::vector<Key> m_keys;
    const char *m_limit; // end of the file's bytes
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
bool readQuoted(const char *&p, const char *end, TextsRead &texts, int *id)
{
    if (!expect(p, end, '"'))
        return false;
    const char *close = static_cast<const char *>(std::memchr(p, '"', size_t(end - p)));
    if (!close)
        return false;
    *id = texts.id(p, close - p);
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
    // The shortest row, 0,"","",0,"" and its line end, takes 14 bytes.  A
    // count beyond what the program reads is the general reading's to report.
    if (count > (end - p) / 14 || count > MaxMonthRows)
        return false;

    // First the rows' numbers and the numbers of their texts.
    struct Row {
        qint32 day, money;
        int kind, clas, remark;
    };
    std::vector<Row> read(static_cast<size_t>(count));
    TextsRead texts(count, end);
    for (Row &r : read) {
        if (!readNumber(p, end, false, &r.day) || r.day > 31 || !expect(p, end, ',')
            || !readQuoted(p, end, texts, &r.kind) || !expect(p, end, ',') || !readQuoted(p, end, texts, &r.clas)
            || !expect(p, end, ',') || !readNumber(p, end, true, &r.money) || !expect(p, end, ',')
            || !readQuoted(p, end, texts, &r.remark) || !lineEnd(p, end))
            return false;
    }
    if (p != end)
        return false;
    std::vector<QString> decoded;
    if (!texts.decode(&decoded))
        return false;

    // Then the entries, sharing the decoded texts.
    QVector<Entry> out;
    out.reserve(count);
    for (const Row &r : read)
        out.append(Entry{r.day, decoded[size_t(r.kind)], decoded[size_t(r.clas)], r.money, decoded[size_t(r.remark)]});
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
