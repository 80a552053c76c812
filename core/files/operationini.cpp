#include "core/files/operationini.h"

#include "core/files/codepage.h"

#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

namespace pinora {

namespace {

// A settings file the program writes stays far below these (999 classes of
// each kind, values of at most 254 bytes: about 2,000 lines and 520 KB).  A
// larger file is read only as far as these reach and is never replaced,
// so that looking up every class name stays cheap and nothing of the file
// is lost by a save.
constexpr qint64 MaxIniBytes = 1024 * 1024;
constexpr int MaxIniLines = 20000;

// Spaces (as the profile functions take them) around a name or value are
// not part of it: blank, tab, line feed, vertical tab, form feed, carriage
// return.
inline bool space(char c)
{
    const unsigned u = static_cast<unsigned char>(c);
    return u <= ' ' && ((0x100003e00ULL >> u) & 1) != 0;
}

QByteArrayView trimmed(QByteArrayView b)
{
    const char *from = b.data();
    const char *to = from + b.size();
    while (from < to && space(*from))
        ++from;
    while (to > from && space(to[-1]))
        --to;
    return QByteArrayView(from, to - from);
}

// A UTF-8 byte-order mark before the first line is not part of it.
QByteArrayView withoutMark(QByteArrayView line)
{
    const char *p = line.data();
    return line.size() >= 3 && p[0] == '\xEF' && p[1] == '\xBB' && p[2] == '\xBF' ? line.sliced(3) : line;
}

// [name] -> name; false for other lines.
bool headerName(QByteArrayView line, QByteArrayView *name)
{
    // Most lines are keys: their first byte tells.
    if (!line.isEmpty()) {
        const char c = line.front();
        if (c != '[' && c != '\xEF' && !space(c))
            return false;
    }
    const QByteArrayView t = trimmed(withoutMark(line));
    if (t.isEmpty() || t.front() != '[')
        return false;
    const qsizetype close = t.indexOf(']');
    *name = trimmed(close < 0 ? t.sliced(1) : t.sliced(1, close - 1));
    return true;
}

// key=value -> key, value; false for lines without '=' and comments (whose
// key is given all the same).
bool keyValue(QByteArrayView line, QByteArrayView *key, QByteArrayView *value)
{
    const qsizetype eq = line.indexOf('=');
    if (eq <= 0)
        return false; // no '=', or no key before it
    const char *p = line.data();
    const qsizetype n = line.size();
    // Most lines have nothing around the key and value to take off.
    const char first = p[0];
    if (!space(first) && first != '\xEF' && !space(p[eq - 1])) {
        *key = QByteArrayView(p, eq);
        if (first == ';')
            return false; // a comment, which still tells its key (rewriteValue keeps it)
    } else {
        *key = trimmed(withoutMark(line.first(eq)));
        if (key->isEmpty() || key->front() == ';')
            return false;
    }
    QByteArrayView v = eq + 1 == n || (!space(p[eq + 1]) && !space(p[n - 1])) ? QByteArrayView(p + eq + 1, n - eq - 1)
                                                                              : trimmed(line.sliced(eq + 1));
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.sliced(1, v.size() - 2);
    *value = v;
    return true;
}

inline bool isLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc);
}

// The profile functions return at most 254 bytes, up to the first zero byte;
// a double-byte character cut in half is dropped.
QByteArrayView cutValue(QByteArrayView v)
{
    const qsizetype nul = v.indexOf('\0');
    if (nul >= 0)
        v = v.first(nul);
    if (v.size() <= 254)
        return v;
    const char *p = v.data();
    if (IsAsciiBytes(QByteArrayView(p, 254)))
        return v.first(254);
    int i = 0;
    while (i < 254) {
        const int w = isLeadByte(static_cast<unsigned char>(p[i])) ? 2 : 1;
        if (i + w > 254)
            break;
        i += w;
    }
    return v.first(i);
}

// Calls line(start, size, crlf) for each line of all: CR LF, LF or CR alone
// end a line, and crlf tells whether it was CR LF.  At most MaxIniLines
// lines; returns whether there was more.
template <typename LineFn> bool forEachLine(QByteArrayView all, LineFn line)
{
    const char *const data = all.data();
    const char *const end = data + all.size();
    auto next = [end](char c, const char *from) {
        return from < end ? static_cast<const char *>(std::memchr(from, c, size_t(end - from))) : nullptr;
    };
    // The next CR and the next LF, each found again only once passed.
    const char *cr = next('\r', data);
    const char *lf = next('\n', data);
    int lines = 0;
    const char *start = data;
    while (start < end) {
        if (cr && cr < start)
            cr = next('\r', start);
        if (lf && lf < start)
            lf = next('\n', start);
        const char *stop = !cr ? lf : !lf ? cr : std::min(cr, lf);
        if (lines == MaxIniLines)
            return true;
        ++lines;
        if (!stop) {
            line(start - data, end - start, false);
            break;
        }
        const bool crlf = *stop == '\r' && stop + 1 < end && stop[1] == '\n';
        line(start - data, stop - start, crlf);
        start = stop + (crlf ? 2 : 1);
    }
    return false;
}

// Why the bytes of a file cannot be taken whole, or an empty text.
QString limitProblem(QByteArrayView all)
{
    const bool cut
        = forEachLine(all.first(qMin<qsizetype>(all.size(), MaxIniBytes)), [](qsizetype, qsizetype, bool) {});
    if (cut || all.size() > MaxIniBytes)
        return QStringLiteral("設定ファイルが大きすぎます");
    return QString();
}

// Reads the file at path as far as the limits allow (and a byte more).
// Returns an empty text when it could be read (or does not exist), else why
// not.
QString readFile(const QString &path, QByteArray *all)
{
    all->clear();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return QString();
    // A pipe or device would block or never end; a folder cannot be read.
    if (!info.isFile())
        return QStringLiteral("設定ファイルが通常のファイルではありません");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("設定ファイルを読みこめません：%1").arg(f.errorString());
    *all = f.read(qMin(f.size(), MaxIniBytes) + 1);
    if (f.error() != QFileDevice::NoError) {
        all->clear();
        return QStringLiteral("設定ファイルを読みこめません：%1").arg(f.errorString());
    }
    return QString();
}

inline int unit(char c)
{
    return static_cast<unsigned char>(c);
}

inline int unit(QChar c)
{
    return c.unicode();
}

inline QLatin1StringView latin1(QByteArrayView b)
{
    return QLatin1StringView(b.data(), b.size());
}

// The number a key name spells as QString::number writes it (no sign, no
// leading zero), 0 for any other.  No character but the ASCII digits is
// equal to one of them without regard to case.
template <typename C> int decimal(const C *p, qsizetype size)
{
    if (size < 1 || size > 9 || unit(*p) == '0')
        return 0;
    int n = 0;
    for (const C *end = p + size; p != end; ++p) {
        const unsigned d = unsigned(unit(*p)) - '0';
        if (d > 9)
            return 0;
        n = n * 10 + int(d);
    }
    return n;
}

inline int decimal(QByteArrayView s)
{
    return decimal(s.data(), s.size());
}

inline int decimal(QStringView s)
{
    return decimal(s.data(), s.size());
}

// The digits of n >= 1, appended.
void appendNumber(QByteArray &out, int n)
{
    char digits[12];
    int at = int(sizeof digits);
    do {
        digits[--at] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    out.append(digits + at, qsizetype(sizeof digits) - at);
}

// What a line's first byte tells of its key: the key's first character,
// folded as QString::compare folds it, when the byte is that character; 0
// when the line must be read to know (spaces and the byte-order mark before
// the key, bytes that code page 932 reads as something else); 0xFF for a
// comment, which is no key.
struct FirstBytes {
    unsigned char folded[256];
    constexpr FirstBytes() : folded()
    {
        for (int c = 1; c < 0x80; ++c)
            folded[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        for (int c = '\t'; c <= '\r'; ++c)
            folded[c] = 0;
        folded[int(' ')] = 0;
        folded[0x1a] = folded[0x1c] = folded[0x7f] = 0;
        folded[int(';')] = 0xff;
    }
};
constexpr FirstBytes kFirstBytes;

// The folded first character of key as the first bytes above tell it: 0 when
// they cannot tell whether a line's key may be it, 0xFE when no line whose
// first byte tells may be.
unsigned char firstOf(QStringView key)
{
    if (key.isEmpty())
        return 0;
    char16_t c = key.front().unicode();
    if (c >= 0x80) {
        if (QChar::isSurrogate(c))
            return 0;
        c = QChar::toCaseFolded(c);
        if (c >= 0x80)
            return 0xfe;
    }
    const unsigned char f = kFirstBytes.folded[c];
    return f == 0xff ? 0 : f;
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path)
{
    QByteArray all;
    const bool read = readFile(path, &all).isEmpty();
    setBytes(all);
    m_whole = m_whole && read;
    m_asRead = m_asRead && read;
}

IniFile IniFile::FromBytes(const QByteArray &bytes)
{
    IniFile ini;
    ini.setBytes(bytes);
    return ini;
}

void IniFile::setBytes(const QByteArray &all)
{
    m_bytes = all.size() > MaxIniBytes ? all.first(MaxIniBytes) : all;
    m_lines.clear();
    const qsizetype estimate = qMin<qsizetype>(m_bytes.count('\n') + m_bytes.count('\r') + 1, MaxIniLines);
    // Room for the lines the settings add to a file that lacks them.
    m_lines.reserve(size_t(estimate) + 8);
    m_firsts.resize(estimate + 1);
    char *firsts = m_firsts.data();
    const char *bytes = m_bytes.constData();
    bool crlf = true;
    qsizetype count = 0;
    const bool cut = forEachLine(m_bytes, [&](qsizetype start, qsizetype size, bool ended) {
        Line l;
        l.start = start;
        l.size = int(size);
        l.crlf = ended;
        m_lines.push_back(l);
        firsts[count++] = size == 0 ? char(0xff) : char(kFirstBytes.folded[static_cast<unsigned char>(bytes[start])]);
        crlf = crlf && ended;
    });
    m_firsts.truncate(count);
    m_whole = !cut && all.size() <= MaxIniBytes;
    m_asRead = m_whole && crlf;
}

unsigned char IniFile::firstOfLine(QByteArrayView text)
{
    return text.isEmpty() ? 0xff : kFirstBytes.folded[static_cast<unsigned char>(text.front())];
}

IniFile::Line IniFile::endLine(qsizetype from)
{
    Line l;
    l.start = from;
    l.size = int(m_bytes.size() - from);
    l.crlf = true;
    m_bytes.append("\r\n", 2);
    m_asRead = false;
    return l;
}

QByteArrayView IniFile::valueOf(int i) const
{
    QByteArrayView k;
    keyAt(i, &k);
    const Line &l = m_lines[size_t(i)];
    return QByteArrayView(m_bytes.constData() + l.start + l.valueFrom, l.valueSize);
}

IniFile::Name IniFile::nameAt(int line, QByteArrayView bytes) const
{
    Name n;
    n.start = bytes.data() - m_bytes.constData();
    n.size = int(bytes.size());
    n.line = line;
    // Decoded only when it is not plain ASCII.
    if (IsAsciiBytes(bytes)) {
        n.number = decimal(bytes);
    } else {
        n.text = int(m_texts.size());
        m_texts.append(FromCp932(bytes));
        n.number = decimal(QStringView(m_texts.constLast()));
    }
    return n;
}

int IniFile::compare(const Name &a, const Name &b) const
{
    if (a.text < 0 && b.text < 0)
        return latin1(bytesOf(a)).compare(latin1(bytesOf(b)), Qt::CaseInsensitive);
    if (a.text < 0)
        return -QStringView(m_texts.at(b.text)).compare(latin1(bytesOf(a)), Qt::CaseInsensitive);
    if (b.text < 0)
        return QStringView(m_texts.at(a.text)).compare(latin1(bytesOf(b)), Qt::CaseInsensitive);
    return QStringView(m_texts.at(a.text)).compare(QStringView(m_texts.at(b.text)), Qt::CaseInsensitive);
}

int IniFile::compare(const Name &a, QStringView b) const
{
    if (a.text >= 0)
        return QStringView(m_texts.at(a.text)).compare(b, Qt::CaseInsensitive);
    return -b.compare(latin1(bytesOf(a)), Qt::CaseInsensitive);
}

bool IniFile::equal(const Name &a, QStringView b) const
{
    // Names equal without regard to case have as many UTF-16 units.
    if (a.text >= 0) {
        const QString &t = m_texts.at(a.text);
        return t.size() == b.size() && QStringView(t).compare(b, Qt::CaseInsensitive) == 0;
    }
    return a.size == b.size() && b.compare(latin1(bytesOf(a)), Qt::CaseInsensitive) == 0;
}

int IniFile::find(std::vector<Name> &list, Names &names, QStringView name) const
{
    const auto begin = list.begin() + names.begin, end = list.begin() + names.end;
    if (!names.sorted) {
        // Sorting costs about as much as log2(n) walks through the names;
        // a few names are walked through at once anyway.
        const int count = names.end - names.begin;
        int rounds = 4;
        for (int n = count; n > 1; n /= 2)
            ++rounds;
        if (names.byLine || count <= 16 || names.lookups < rounds) {
            ++names.lookups;
            for (auto n = begin; n != end; ++n)
                if (equal(*n, name))
                    return n->line;
            return -1;
        }
        // Equal names in the order of their lines, so that the first one
        // stays.
        std::sort(begin, end, [this](const Name &a, const Name &b) {
            const int c = compare(a, b);
            return c < 0 || (c == 0 && a.line < b.line);
        });
        names.end = int(std::unique(begin, end, [this](const Name &a, const Name &b) { return compare(a, b) == 0; })
                        - list.begin());
        names.sorted = true;
    }
    const auto at = std::lower_bound(list.begin() + names.begin, list.begin() + names.end, name,
                                     [this](const Name &a, QStringView n) { return compare(a, n) < 0; });
    return at != list.begin() + names.end && compare(*at, name) == 0 ? at->line : -1;
}

void IniFile::insert(std::vector<Name> &list, Names &names, const Name &name) const
{
    list.resize(size_t(names.end)); // what sorting left behind the names
    if (!names.sorted) {
        list.push_back(name);
    } else {
        const auto at = std::lower_bound(list.begin() + names.begin, list.end(), name,
                                         [this](const Name &a, const Name &n) { return compare(a, n) < 0; });
        list.insert(at, name);
    }
    ++names.end;
}

IniFile::Section &IniFile::section(const QString &name) const
{
    if (m_current >= 0) {
        Section &s = current();
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return s;
    }
    // A section left before keeps what is known of it.
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        Section &other = m_sections.data()[i];
        if (int(i) != m_current && other.name.compare(name, Qt::CaseInsensitive) == 0) {
            m_current = int(i);
            return other;
        }
    }
    if (!m_indexed) {
        // Every header once, the first of equal names counting: the program
        // and the checks of its files move between a few sections many times.
        m_headers.clear();
        m_headers.reserve(8);
        QByteArrayView sec;
        // A header begins with '[', or with spaces or a mark before it.
        forLinesStarting('[', 0, int(m_lines.size()), [&](int i) {
            if (headerName(line(i), &sec)) {
                m_headers.push_back(nameAt(i, sec));
            }
            return false;
        });
        // Kept in the order of their lines: a file has a few sections,
        // each found once.
        m_headerNames = Names{0, int(m_headers.size())};
        m_headerNames.byLine = true;
        m_indexed = true;
    }
    Section s;
    s.name = name;
    s.header = find(m_headers, m_headerNames, name);
    s.lastContent = s.header;
    if (s.header >= 0) {
        // It ends at the next header.
        const auto next = std::upper_bound(m_headers.begin(), m_headers.end(), s.header,
                                           [](int line, const Name &n) { return line < n.line; });
        s.end = next == m_headers.end() ? int(m_lines.size()) : next->line;
        // A walk costs a glance at each line; a list of the names costs as
        // much as a dozen walks, and its lookups are quicker.
        for (int n = s.end - s.header; n > 1; n /= 2)
            ++s.walksBeforeIndex;
        for (int i = s.end - 1; i > s.header; --i) {
            if (!trimmed(line(i)).isEmpty()) {
                s.lastContent = i;
                break;
            }
        }
    }
    m_sections.push_back(std::move(s));
    m_current = int(m_sections.size()) - 1;
    return m_sections.back();
}

template <typename Visit> void IniFile::forLinesStarting(char first, int from, int to, Visit visit) const
{
    // The lines whose first byte tells first, and those that must be read
    // to know, in order: two searches of m_firsts.
    const char *firsts = m_firsts.constData();
    auto next = [&](char c, int at) {
        const void *p = at < to ? std::memchr(firsts + at, c, size_t(to - at)) : nullptr;
        return p ? int(static_cast<const char *>(p) - firsts) : to;
    };
    int told = next(first, from);
    int unknown = next(0, from);
    while (told < to || unknown < to) {
        const int i = qMin(told, unknown);
        if (visit(i))
            return;
        if (i == told)
            told = next(first, i + 1);
        if (i == unknown)
            unknown = next(0, i + 1);
    }
}

bool IniFile::keyAt(int at, QByteArrayView *key) const
{
    Line &l = m_lines[size_t(at)];
    if (l.keyFrom == -2)
        return false;
    const char *text = m_bytes.constData() + l.start;
    if (l.keyFrom < 0) {
        QByteArrayView k, v;
        if (!keyValue(QByteArrayView(text, l.size), &k, &v)) {
            l.keyFrom = -2;
            return false;
        }
        l.keyFrom = int(k.data() - text);
        l.keySize = int(k.size());
        l.valueFrom = int(v.data() - text);
        l.valueSize = int(v.size());
    }
    *key = QByteArrayView(text + l.keyFrom, l.keySize);
    return true;
}

void IniFile::indexKeys(Section &s) const
{
    s.keys.begin = int(m_keys.size());
    QByteArrayView k;
    for (int i = s.header + 1; i < s.end; ++i)
        if (keyAt(i, &k))
            m_keys.push_back(nameAt(i, k)); // the first of equal keys counts
    s.keys.end = int(m_keys.size());
    s.indexed = true;
}

int IniFile::keyLine(Section &s, QStringView key) const
{
    if (!s.indexed) {
        if (s.walks >= s.walksBeforeIndex) {
            indexKeys(s);
        } else {
            ++s.walks;
            int found = -1;
            QByteArrayView k;
            QVarLengthArray<char16_t, 64> decoded;
            auto candidate = [&](int i) {
                if (!keyAt(i, &k))
                    return false;
                if (IsAsciiBytes(k)) {
                    if (k.size() != key.size() || key.compare(latin1(k), Qt::CaseInsensitive) != 0)
                        return false;
                } else if (key.size() > k.size() || 2 * key.size() + 1 < k.size()
                           || key.compare(FromCp932(k, decoded), Qt::CaseInsensitive) != 0) {
                    // Code page 932 gives one character for one or two bytes.
                    return false;
                }
                found = i;
                return true;
            };
            const unsigned char first = firstOf(key);
            if (first != 0) {
                forLinesStarting(char(first), s.header + 1, s.end, candidate);
            } else {
                const char *firsts = m_firsts.constData();
                for (int i = s.header + 1; i < s.end; ++i)
                    if (firsts[i] != char(0xff) && candidate(i))
                        break;
            }
            return found;
        }
    }
    return find(m_keys, s.keys, key);
}

void IniFile::linesInserted(int at, int count) const
{
    // The headers below moved, and the sections with them; what the other
    // sections knew of their names is read again.
    for (Name &n : m_headers)
        if (n.line >= at)
            n.line += count;
    // A section that was current when a header came in is found anew once
    // left.
    for (qsizetype i = 0; i < m_sections.size();) {
        if (int(i) != m_current && m_sections.data()[i].stale) {
            m_sections.erase(m_sections.begin() + i);
            if (m_current > int(i))
                --m_current;
        } else {
            ++i;
        }
    }
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        Section &s = m_sections.data()[i];
        if (s.header >= at)
            s.header += count;
        if (s.end >= at)
            s.end += count;
        if (s.lastContent >= at)
            s.lastContent += count;
        if (int(i) != m_current) {
            s.indexed = false;
            s.walks = 0;
            s.keys = Names{};
        }
    }
    // The current section's names alone stay, first in m_keys.
    Section &s = current();
    if (!s.indexed) {
        m_keys.clear();
    } else {
        m_keys.erase(m_keys.begin() + s.keys.end, m_keys.end());
        m_keys.erase(m_keys.begin(), m_keys.begin() + s.keys.begin);
        s.keys.end -= s.keys.begin;
        s.keys.begin = 0;
    }
    // The texts of names gone go with them, once they make up most of the
    // list.
    int kept = 0;
    for (const Name &n : m_keys)
        kept += n.text >= 0;
    for (const Name &n : m_headers)
        kept += n.text >= 0;
    if (m_texts.size() <= 64 + 2 * kept)
        return;
    QStringList texts;
    texts.reserve(kept);
    auto keep = [&](Name &n) {
        if (n.text >= 0) {
            texts.append(m_texts.at(n.text));
            n.text = int(texts.size()) - 1;
        }
    };
    std::for_each(m_keys.begin(), m_keys.end(), keep);
    std::for_each(m_headers.begin(), m_headers.end(), keep);
    m_texts = texts;
}

void IniFile::linesAdded() const
{
    m_sections.clear();
    m_keys.clear();
    m_current = -1;
    if (!m_indexed) {
        m_texts.clear();
        return;
    }
    // No header moved: the new lines join them as a new read of the file
    // would find them (a key may read as a header too), in the order of
    // the lines.
    QByteArrayView sec;
    for (int at = int(m_lines.size()) - 2; at < int(m_lines.size()); ++at) {
        if (headerName(line(at), &sec)) {
            m_headers.push_back(nameAt(at, sec));
            ++m_headerNames.end;
        }
    }
}

template <typename Found> void IniFile::numberedKeys(const Section &s, int n, Found found) const
{
    QVarLengthArray<char, 256> seen;
    auto first = [&](int k) {
        if (k < 1 || k > n)
            return false;
        if (seen.isEmpty()) {
            seen.resize(n + 1);
            std::memset(seen.data(), 0, size_t(n) + 1);
        }
        char &s = seen.data()[k];
        if (s)
            return false;
        s = 1;
        return true;
    };
    if (s.indexed) {
        const Name *names = m_keys.data();
        for (int i = s.keys.begin; i < s.keys.end; ++i)
            if (first(names[i].number))
                found(names[i].number, names[i].line, valueOf(names[i].line));
        return;
    }
    // The lines whose first byte may begin a number.
    const char *bytes = m_bytes.constData();
    const char *firsts = m_firsts.constData();
    Line *lineAt = m_lines.data();
    QByteArrayView k;
    QVarLengthArray<char16_t, 32> decoded;
    for (int i = s.header + 1; i < s.end; ++i) {
        const char f = firsts[i];
        if (f != 0 && (f < '1' || f > '9'))
            continue;
        const Line &l = lineAt[i];
        const char *p = bytes + l.start;
        // The lines the program writes, "digits=value" with nothing around
        // the value to take off, are read here as keyValue() reads them.
        if (f != 0) {
            // Up to three digits, as the program writes them.
            int number = f - '0', digits = 1;
            if (digits < l.size && unsigned(p[digits] - '0') <= 9) {
                number = number * 10 + (p[digits++] - '0');
                if (digits < l.size && unsigned(p[digits] - '0') <= 9)
                    number = number * 10 + (p[digits++] - '0');
            }
            if (digits < l.size && p[digits] == '=') {
                const int from = digits + 1;
                const int size = l.size - from;
                if (size == 0
                    || (!space(p[from]) && !space(p[l.size - 1])
                        && !(size >= 2 && p[from] == '"' && p[l.size - 1] == '"'))) {
                    if (first(number))
                        found(number, i, QByteArrayView(p + from, size));
                    continue;
                }
            }
        }
        if (!keyAt(i, &k))
            continue;
        const int number = IsAsciiBytes(k) ? decimal(k) : k.size() <= 18 ? decimal(FromCp932(k, decoded)) : 0;
        if (first(number))
            found(number, i, QByteArrayView(p + l.valueFrom, l.valueSize));
    }
}

QString IniFile::Value(const QString &sectionName, const QString &key, const QString &def) const
{
    Section &s = section(sectionName);
    if (s.header < 0)
        return def;
    const int found = keyLine(s, key);
    if (found < 0)
        return def;
    // Each line's value is decoded once: the settings and the checks of
    // them read the same keys again.
    Line &l = m_lines[size_t(found)];
    if (l.text < 0) {
        l.text = int(m_values.size());
        m_values.append(FromCp932(cutValue(valueOf(found))));
    }
    return m_values.at(l.text);
}

QStringList IniFile::NumberedValues(const QString &sectionName, int n, const QString &def) const
{
    if (n <= 0)
        return QStringList();
    QStringList out(n, def);
    EachNumberedValue(sectionName, n, [&](int k, const QString &value) { out[k - 1] = value; });
    return out;
}

void IniFile::EachNumberedValue(const QString &sectionName, int n,
                                const std::function<void(int, const QString &)> &found) const
{
    if (n <= 0)
        return;
    const Section &s = section(sectionName);
    if (s.header < 0)
        return;
    // Values written alike (the default names of a long list) are decoded once.
    QByteArrayView lastBytes;
    QString last;
    numberedKeys(s, n, [&](int k, int, QByteArrayView value) {
        const QByteArrayView bytes = cutValue(value);
        if (last.isNull() || bytes != lastBytes) {
            last = FromCp932(bytes);
            lastBytes = bytes;
        }
        found(k, last);
    });
}

void IniFile::rewriteValue(int found, const QString &value)
{
    QByteArrayView k, v;
    keyValue(line(found), &k, &v);
    // The key keeps its spelling in the file; only the value changes.  Its
    // bytes lie in the buffer that grows here: append() copies them first.
    const qsizetype from = m_bytes.size();
    m_bytes.append(k);
    m_bytes.append('=');
    AppendCp932(m_bytes, value);
    const qsizetype size = m_bytes.size() - from;
    // Most saves write back what is there already.
    if (QByteArrayView(m_bytes.constData() + from, size) == line(found)) {
        m_bytes.truncate(from);
        return;
    }
    // Bytes that are not code page 932 read as stand-in characters; written
    // back unchanged, they keep their bytes.  Plain ASCII is always valid.
    const QByteArrayView old = cutValue(valueOf(found));
    if (!IsAsciiBytes(old)) {
        bool valid = true;
        const QString current = FromCp932(old, &valid);
        if (!valid && current == value) {
            m_bytes.truncate(from);
            return;
        }
    }
    m_lines[size_t(found)] = endLine(from);
    m_firsts.data()[found] = char(firstOfLine(line(found)));
}

void IniFile::SetValue(const QString &sectionText, const QString &key, const QString &value)
{
    Section *s = &section(sectionText);
    if (s->header < 0) {
        const qsizetype header = m_bytes.size();
        m_bytes.append('[');
        AppendCp932(m_bytes, sectionText);
        m_bytes.append(']');
        m_lines.push_back(endLine(header));
        const qsizetype from = m_bytes.size();
        AppendCp932(m_bytes, key);
        m_bytes.append('=');
        AppendCp932(m_bytes, value);
        m_lines.push_back(endLine(from));
        for (int i = int(m_lines.size()) - 2; i < int(m_lines.size()); ++i)
            m_firsts.append(char(firstOfLine(line(i))));
        linesAdded(); // the header and its key
        return;
    }
    const int found = keyLine(*s, key);
    if (found >= 0) {
        rewriteValue(found, value);
        return;
    }
    // A key the new line reads back as (plain ASCII, nothing to take off
    // around it, no '=') is found again in the line; any other is kept as
    // given in the list of the section's names.
    bool plain = !key.isEmpty() && key.front() != u';' && key.front() != u'[';
    for (const QChar c : key)
        plain = plain && c.unicode() > ' ' && c.unicode() < 0x7f && c != u'=';
    if (!plain && !s->indexed)
        indexKeys(*s);
    // A new key goes after the section's last line, before any blank lines.
    // Every key of the section lies above it, so its names stay right.
    const qsizetype from = m_bytes.size();
    AppendCp932(m_bytes, key);
    const qsizetype keySize = m_bytes.size() - from;
    m_bytes.append('=');
    AppendCp932(m_bytes, value);
    const int at = s->lastContent + 1;
    m_lines.insert(m_lines.begin() + at, endLine(from));
    m_firsts.insert(at, char(firstOfLine(line(at))));
    QByteArrayView sec;
    if (!plain && headerName(line(at), &sec)) {
        // The new line reads as a header: the other sections are found
        // anew; the current one keeps its names until a line moves again.
        m_indexed = false;
        m_headers.clear();
        Section keep = std::move(current());
        keep.stale = true;
        m_sections.clear();
        m_sections.push_back(std::move(keep));
        m_current = 0;
    }
    linesInserted(at, 1);
    s = &current();
    ++s->lastContent;
    if (!s->indexed)
        return;
    // The key as given: its bytes when they spell it in plain ASCII.
    Name name;
    name.line = at;
    name.number = decimal(QStringView(key));
    const QByteArrayView keyBytes(m_bytes.constData() + from, keySize);
    if (IsAsciiBytes(keyBytes) && latin1(keyBytes) == key) {
        name.start = from;
        name.size = int(keySize);
    } else {
        name.text = int(m_texts.size());
        m_texts.append(key);
    }
    insert(m_keys, s->keys, name);
}

void IniFile::SetNumberedValues(const QString &sectionName, const QStringList &values)
{
    const int n = int(values.size());
    int first = 0;
    if (n > 0 && section(sectionName).header < 0) {
        SetValue(sectionName, QStringLiteral("1"), values.first()); // appends the section
        first = 1;
    }
    if (first >= n)
        return;
    const Section &target = section(sectionName);
    if (target.header < 0) {
        // A name that reads back as another one (spaces around it): every
        // key appends a section of its own, as SetValue does.
        for (int i = first; i < n; ++i)
            SetValue(sectionName, QString::number(i + 1), values.at(i));
        return;
    }
    std::vector<int> keyLines;
    bool any = false;
    numberedKeys(target, n, [&](int k, int line, QByteArrayView) {
        if (!any)
            keyLines.assign(size_t(n) + 1, -1);
        any = true;
        keyLines[size_t(k)] = line;
    });
    // Keys there get their values in place; the others are new lines, one
    // after another after the section's last line, as SetValue puts them.
    const int at = target.lastContent + 1;
    std::vector<Line> added;
    std::vector<Name> addedNames;
    const bool indexed = target.indexed;
    // Values alike (the default names of a long list) are encoded once.
    const QString *previous = nullptr;
    QByteArray encoded;
    bool plain = false; // the value reads back as encoded, without spaces or quotes to take off
    const QString *value = values.constData() + first;
    for (int i = first; i < n; ++i, ++value) {
        const int found = any ? keyLines[size_t(i) + 1] : -1;
        if (found >= 0) {
            rewriteValue(found, *value);
            continue;
        }
        if (!previous || *previous != *value) {
            encoded.truncate(0);
            AppendCp932(encoded, *value);
            previous = value;
            plain = encoded.isEmpty()
                    || (!space(encoded.front()) && !space(encoded.back())
                        && !(encoded.size() >= 2 && encoded.front() == '"' && encoded.back() == '"'));
        }
        if (added.empty()) {
            added.reserve(size_t(n - i));
            if (indexed)
                addedNames.reserve(size_t(n - i));
        }
        const qsizetype from = m_bytes.size();
        appendNumber(m_bytes, i + 1);
        const int keySize = int(m_bytes.size() - from);
        if (indexed) {
            Name name;
            name.start = from;
            name.size = keySize;
            name.line = at + int(added.size());
            name.number = i + 1;
            addedNames.push_back(name);
        }
        m_bytes.append('=');
        m_bytes.append(encoded);
        Line l = endLine(from);
        if (plain) {
            l.keyFrom = 0;
            l.keySize = keySize;
            l.valueFrom = keySize + 1;
            l.valueSize = int(encoded.size());
        }
        added.push_back(l);
    }
    if (added.empty())
        return;
    m_lines.insert(m_lines.begin() + at, added.begin(), added.end());
    QByteArray firsts(qsizetype(added.size()), Qt::Uninitialized);
    char *digit = firsts.data();
    const char *bytes = m_bytes.constData();
    for (const Line &l : added)
        *digit++ = bytes[l.start]; // a digit 1..9
    m_firsts.insert(at, firsts);
    linesInserted(at, int(added.size()));
    Section &s = current();
    s.lastContent += int(added.size());
    if (!indexed)
        return;
    // The new keys join the names, each by its digits; they are sorted
    // again only if lookups ask for it.
    m_keys.insert(m_keys.end(), addedNames.begin(), addedNames.end());
    s.keys.end = int(m_keys.size());
    s.keys.sorted = false;
    s.keys.lookups = 0;
}

QByteArray IniFile::Bytes() const
{
    if (m_asRead)
        return m_bytes;
    qsizetype size = 0;
    for (const Line &l : m_lines)
        size += l.size + 2;
    QByteArray out;
    out.reserve(size);
    // Lines that follow one another with CR LF go in one piece.
    const size_t n = m_lines.size();
    for (size_t i = 0; i < n;) {
        const Line &l = m_lines[i];
        if (!l.crlf) {
            out.append(line(int(i)));
            out.append("\r\n", 2);
            ++i;
            continue;
        }
        const qsizetype from = l.start;
        qsizetype to = l.start + l.size + 2;
        for (++i; i < n && m_lines[i].crlf && m_lines[i].start == to; ++i)
            to += m_lines[i].size + 2;
        out.append(m_bytes.constData() + from, to - from);
    }
    return out;
}

bool IniFile::Save(QString *error) const
{
    if (m_path.isEmpty()) {
        if (error)
            *error = QStringLiteral("設定ファイルの場所がありません");
        return false;
    }
    // A file that could not be read whole is kept as it is.
    QByteArray onDisk;
    QString problem = readFile(m_path, &onDisk);
    if (problem.isEmpty())
        problem = limitProblem(onDisk);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    return ReplaceFile(m_path, Bytes(), error);
}

QString IniRead(const QString &path, const QString &section, const QString &key, const QString &def)
{
    return IniFile(path).Value(section, key, def);
}

bool IniWrite(const QString &path, const QString &section, const QString &key, const QString &value)
{
    IniFile ini(path);
    ini.SetValue(section, key, value);
    return ini.Save();
}

} // namespace pinora
