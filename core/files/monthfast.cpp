#include "core/files/monthfast.h"

#include "core/files/monthformat.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtAlgorithms>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/mman.h>

namespace pinora {

namespace {

// The entries of a large month are many megabytes, all written at once:
// in pages of 2 MB (where the system has them) they take fewer faults.
void adviseHuge(const void *p, size_t n)
{
#ifdef MADV_HUGEPAGE
    const quintptr huge = quintptr(2) << 20;
    const quintptr a = (quintptr(p) + huge - 1) & ~(huge - 1);
    const quintptr b = (quintptr(p) + n) & ~(huge - 1);
    if (b > a)
        madvise(reinterpret_cast<void *>(a), b - a, MADV_HUGEPAGE);
#else
    (void)p;
    (void)n;
#endif
}

// Slots of the text cache of the writing: a power of two, enough for the
// different remarks of a large month.
size_t cacheSlots(qsizetype rows)
{
    size_t n = 64;
    while (n < 4096 && n < size_t(rows))
        n *= 2;
    return n;
}

constexpr quint64 kOnes = 0x0101010101010101ULL;
constexpr quint64 kHighs = 0x8080808080808080ULL;
constexpr quint64 kQuotes = 0x2222222222222222ULL; // '"' in every byte

// One of the bytes that Qt's code page 932 converter takes for one another
// (never the second byte of a character).
bool hasSwappedControl(const QByteArray &bytes)
{
    return bytes.contains('\x1a') || bytes.contains('\x1c') || bytes.contains('\x7f');
}

inline quint64 mixWord(quint64 h, quint64 w)
{
    h = (h ^ w) * 0xff51afd7ed558ccdULL;
    return h ^ (h >> 32);
}

inline quint64 finishHash(quint64 h, qsizetype n)
{
    h = (h ^ quint64(n)) * 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 29);
}

// The closing quotation mark of the text that starts at p, if there is one
// before end, and the hash of the text.  The text is taken eight bytes at a
// time, a word ending short masked off, so that equal texts hash alike
// wherever they lie; words are loaded only up to limit, the end of the
// file's bytes.  No byte of a two-byte character of code page 932 is a
// quotation mark.
inline const char *closingMark(const char *p, const char *end, const char *limit, quint64 *hash)
{
    const char *const first = p;
    quint64 h = 0x9e3779b97f4a7c15ULL;
    while (limit - p >= 8) {
        const quint64 w = qFromLittleEndian<quint64>(p);
        const quint64 x = w ^ kQuotes;
        // The lowest marked byte is the first quotation mark (the ones above
        // it may be marked wrongly, and are not looked at).
        const quint64 marks = (x - kOnes) & ~x & kHighs;
        if (marks) {
            const int k = qCountTrailingZeroBits(marks) >> 3;
            if (p + k >= end)
                return nullptr;
            if (k)
                h = mixWord(h, w & (~0ULL >> (64 - 8 * k)));
            *hash = finishHash(h, p + k - first);
            return p + k;
        }
        if (end - p <= 8)
            return nullptr;
        h = mixWord(h, w);
        p += 8;
    }
    quint64 w = 0;
    int k = 0;
    while (p < end && *p != '"')
        w |= quint64(static_cast<unsigned char>(*p++)) << (8 * k++);
    if (p >= end)
        return nullptr;
    if (k)
        h = mixWord(h, w);
    *hash = finishHash(h, p - first);
    return p;
}

// The different texts of one file.  Each field is given the number of its
// text as the rows are read, and the texts are decoded a group at a time,
// many in one call.  Keys are places in the file's bytes (from base to
// limit, less than 4 GB), which outlive the reading.
class TextsRead {
public:
    TextsRead(const char *base, const char *limit) : m_slots(1024), m_base(base), m_limit(limit)
    {
        m_keys.push_back({0, 0}); // number 0: the empty text
        m_texts.emplace_back();
    }

    // The number of the text of the n bytes at s, of hash h.
    int id(const char *s, qsizetype n, quint64 h)
    {
        if (n == 0)
            return 0;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = size_t(h) & mask;; i = (i + 1) & mask) {
            Slot &slot = m_slots[i];
            if (slot.id == 0) {
                const qint32 k = qint32(m_keys.size());
                m_keys.push_back({quint32(s - m_base), quint32(n)});
                // A full table takes no more texts: those met after are each
                // a text of their own (decoded as often as they come).
                if (m_used * 2 < kMostSlots) {
                    slot.hash = quint32(h);
                    slot.id = k;
                    if (++m_used * 2 > m_slots.size() && m_slots.size() < kMostSlots)
                        grow();
                }
                return k;
            }
            if (slot.hash == quint32(h)) {
                const Key &key = m_keys[size_t(slot.id)];
                if (key.size == n && same(m_base + key.at, s, n))
                    return slot.id;
            }
        }
    }

    // Decodes the texts met since the last call; false when one is no valid
    // code page 932 or holds a NUL.
    bool decodeNew()
    {
        // The texts one after another, each ended by a NUL: one call of the
        // decoder for many texts, then cut at the NULs.  A text ending in
        // the first byte of a character is an error there, never joined with
        // the NUL.  Taken a megabyte or so at a time, so that a month of many
        // different texts does not hold them in three copies at once.
        constexpr qsizetype kChunk = 1 << 20;
        size_t next = m_texts.size();
        while (next < m_keys.size()) {
            size_t last = next;
            qsizetype total = 0;
            while (last < m_keys.size() && (last == next || total + m_keys[last].size + 1 <= kChunk))
                total += m_keys[last++].size + 1;
            m_all.resize(total);
            char *p = m_all.data();
            for (size_t k = next; k < last; ++k) {
                const Key &key = m_keys[k];
                std::memcpy(p, m_base + key.at, key.size);
                p += key.size;
                *p++ = '\0';
            }
            // Qt's converter reads the control bytes 0x1A, 0x1C and 0x7F
            // otherwise than Windows: such texts are left to the general
            // reader.
            if (hasSwappedControl(m_all))
                return false;
            const QString text = m_decoder.decode(m_all);
            if (m_decoder.hasError())
                return false;
            const QChar *d = text.constData();
            const qsizetype n = text.size();
            qsizetype start = 0;
            for (qsizetype i = 0; i < n; ++i) {
                if (d[i].unicode() == 0) {
                    m_texts.emplace_back(d + start, i - start);
                    start = i + 1;
                }
            }
            // A NUL inside a text shows as one text too many.
            if (start != n || m_texts.size() != last)
                return false;
            next = last;
        }
        return true;
    }

    // The decoded text of number k (decodeNew has seen it).
    const QString &text(int k) const { return m_texts[size_t(k)]; }

private:
    void grow()
    {
        std::vector<Slot> bigger(m_slots.size() * 2);
        const size_t mask = bigger.size() - 1;
        for (const Slot &slot : m_slots) {
            if (slot.id == 0)
                continue;
            size_t i = slot.hash & mask;
            while (bigger[i].id != 0)
                i = (i + 1) & mask;
            bigger[i] = slot;
        }
        m_slots.swap(bigger);
    }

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

    // Open addressing: the low bits of the hash give the first slot to try.
    // The table stays at most half full, and within a bound: a month of
    // more different texts than that is read unshared beyond it.
    static constexpr size_t kMostSlots = size_t(1) << 16;
    struct Slot {
        quint32 hash = 0;
        qint32 id = 0; // 0: empty
    };
    struct Key {
        quint32 at, size;
    };
    std::vector<Slot> m_slots;
    size_t m_used = 0; // slots taken
    std::vector<Key> m_keys;
    std::vector<QString> m_texts;
    QByteArray m_all;
    QStringDecoder m_decoder{"CP932", QStringDecoder::Flag::Stateless};
    const char *m_base, *m_limit; // the file's bytes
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

// A quoted text: the opening mark at p, the text up to the next mark.
inline bool readQuoted(const char *&p, const char *end, const char *limit, TextsRead &texts, int *id)
{
    if (!expect(p, end, '"'))
        return false;
    quint64 h = 0;
    const char *close = closingMark(p, end, limit, &h);
    if (!close)
        return false;
    *id = texts.id(p, close - p, h);
    p = close + 1;
    return true;
}

// One row as read: its numbers and the numbers of its texts.
struct Row {
    qint32 day, money;
    int kind, clas, remark;
};

// Reads the row at p, `day,"kind","class",amount,"remark"` and CR LF, up
// to end; limit is the end of the file's bytes.
inline bool readRow(const char *&p, const char *end, const char *limit, TextsRead &texts, Row *r)
{
    return readNumber(p, end, false, &r->day) && r->day <= 31 && expect(p, end, ',')
           && readQuoted(p, end, limit, texts, &r->kind) && expect(p, end, ',')
           && readQuoted(p, end, limit, texts, &r->clas) && expect(p, end, ',') && readNumber(p, end, true, &r->money)
           && expect(p, end, ',') && readQuoted(p, end, limit, texts, &r->remark) && lineEnd(p, end);
}

// The rows one after another, as the file has them.  A block of rows at a
// time: their numbers and the numbers of their texts, then the texts new in
// the block decoded, then the entries.  The block stays in the cache, and
// the texts are decoded in few calls.
bool readInTurn(const char *base, const char *p, const char *end, qint32 count, QVector<Entry> *out)
{
    constexpr qint32 kBlock = 4096;
    std::vector<Row> block(size_t(qMin(count, kBlock)));
    TextsRead texts(base, end);
    for (qint32 done = 0; done < count;) {
        const qint32 n = qMin(kBlock, count - done);
        for (qint32 i = 0; i < n; ++i)
            if (!readRow(p, end, end, texts, &block[size_t(i)]))
                return false;
        if (!texts.decodeNew())
            return false;
        for (qint32 i = 0; i < n; ++i) {
            const Row &r = block[size_t(i)];
            out->append(Entry{r.day, texts.text(r.kind), texts.text(r.clas), r.money, texts.text(r.remark)});
        }
        done += n;
    }
    return p == end;
}

// A large month is read in pieces side by side, each piece with texts of
// its own (so that the pieces never count the uses of one string at once).
// A piece begins after a line end, where a row begins unless a text holds
// a line break; it must end exactly where the next one begins, so that
// together the pieces are read as one reading from the top would read
// them.  Anything else, and the month is read in turn.
constexpr qsizetype kPieceBytes = 512 * 1024;
constexpr int kMostPieces = 4;

struct Piece {
    const char *begin = nullptr, *end = nullptr;
    std::unique_ptr<TextsRead> texts;
    std::vector<Row> rows;
    bool ok = false;
    bool outOfMemory = false;
};

void readPiece(Piece &piece, const char *base, const char *limit, qint32 most)
{
    try {
        piece.texts = std::make_unique<TextsRead>(base, limit);
        // A row takes 14 bytes at least; about 35 in a household's month.
        piece.rows.reserve(size_t((piece.end - piece.begin) / 32 + 1));
        const char *p = piece.begin;
        while (p < piece.end) {
            Row r;
            if (qint32(piece.rows.size()) == most || !readRow(p, piece.end, limit, *piece.texts, &r))
                return;
            piece.rows.push_back(r);
        }
        piece.ok = piece.texts->decodeNew();
    } catch (const std::bad_alloc &) {
        piece.outOfMemory = true;
    }
}

// The entries of rows [first, first + piece.rows.size()) of out.
void fillPiece(const Piece &piece, Entry *first)
{
    const TextsRead &texts = *piece.texts;
    for (const Row &r : piece.rows) {
        first->Day = r.day;
        first->IorE = texts.text(r.kind);
        first->Clas = texts.text(r.clas);
        first->Money = r.money;
        first->Remarks = texts.text(r.remark);
        ++first;
    }
}

// Runs work(k) for k in 0..n-1, each on a thread of its own but the last,
// which the calling thread takes (as it does any whose thread cannot be
// made).  work throws nothing.
template <typename Work> void sideBySide(int n, Work work)
{
    std::vector<std::thread> threads;
    threads.reserve(size_t(n));
    for (int k = 0; k + 1 < n; ++k) {
        try {
            threads.emplace_back(work, k);
        } catch (const std::system_error &) {
            work(k);
        }
    }
    work(n - 1);
    for (std::thread &t : threads)
        t.join();
}

// True, with out holding the rows, when the pieces read as one; false when
// the month must be read in turn.
bool readSideBySide(const char *base, const char *p, const char *end, qint32 count, QVector<Entry> *out)
{
    const qsizetype shares = std::min<qsizetype>(kMostPieces, (end - p) / kPieceBytes);
    const int n = int(std::min<qsizetype>(shares, qsizetype(std::thread::hardware_concurrency())));
    if (shares < 2 || n < 2)
        return false;
    std::vector<Piece> pieces(static_cast<size_t>(n));
    const char *from = p;
    for (int k = 0; k < n; ++k) {
        const char *to = end;
        if (k + 1 < n) {
            // Just after the first line end from the share's nominal end on.
            const char *at = std::max(from, p + (end - p) / n * (k + 1));
            const char *lf = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at)));
            to = lf ? lf + 1 : end;
        }
        pieces[size_t(k)].begin = from;
        pieces[size_t(k)].end = to;
        from = to;
    }
    // The entries are made (all empty) while the pieces are read.
    QVector<Entry> entries;
    bool made = false, outOfMemory = false;
    sideBySide(n + 1, [&](int k) {
        if (k < n) {
            readPiece(pieces[size_t(k)], base, end, count);
            return;
        }
        try {
            entries.reserve(count);
            adviseHuge(entries.constData(), size_t(count) * sizeof(Entry));
            entries.resize(count);
            made = true;
        } catch (const std::bad_alloc &) {
            outOfMemory = true;
        }
    });
    qint64 total = 0;
    for (const Piece &piece : pieces) {
        if (piece.outOfMemory || outOfMemory)
            throw std::bad_alloc();
        if (!piece.ok)
            return false;
        total += qint64(piece.rows.size());
    }
    if (!made || total != count)
        return false;
    Entry *const first = entries.data();
    std::vector<Entry *> at(static_cast<size_t>(n));
    for (int k = 0, row = 0; k < n; row += int(pieces[size_t(k)].rows.size()), ++k)
        at[size_t(k)] = first + row;
    sideBySide(n, [&](int k) { fillPiece(pieces[size_t(k)], at[size_t(k)]); });
    *out = std::move(entries);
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
            if (m_encoder.hasError() || hasSwappedControl(bytes))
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
    // (Far beyond the largest month file read.)
    if (quint64(bytes.size()) > 0xffffffffULL)
        return false;
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    qint32 count = 0;
    if (!readNumber(p, end, false, &count) || !lineEnd(p, end))
        return false;
    // The shortest row, 0,"","",0,"" and its line end, takes 14 bytes.  A
    // count beyond what the program reads is the general reading's to report.
    if (count > (end - p) / 14 || count > MaxMonthRows)
        return false;

    QVector<Entry> out;
    if (!readSideBySide(bytes.constData(), p, end, count, &out)) {
        out = QVector<Entry>();
        out.reserve(count);
        adviseHuge(out.constData(), size_t(count) * sizeof(Entry));
        if (!readInTurn(bytes.constData(), p, end, count, &out))
            return false;
    }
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
