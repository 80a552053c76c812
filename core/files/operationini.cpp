#include "core/files/operationini.h"

#include "core/files/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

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
// not part of it.
QByteArrayView trimmed(QByteArrayView b)
{
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; };
    qsizetype from = 0, to = b.size();
    while (from < to && space(b.at(from)))
        ++from;
    while (to > from && space(b.at(to - 1)))
        --to;
    return b.sliced(from, to - from);
}

bool isAsciiBytes(QByteArrayView b)
{
    for (char c : b)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// A UTF-8 byte-order mark before the first line is not part of it.
QByteArrayView withoutMark(QByteArrayView line)
{
    return line.startsWith("\xEF\xBB\xBF") ? line.sliced(3) : line;
}

// [name] -> name; false for other lines.
bool sectionName(QByteArrayView line, QByteArrayView *name)
{
    const QByteArrayView t = trimmed(withoutMark(line));
    if (!t.startsWith('['))
        return false;
    const qsizetype close = t.indexOf(']');
    *name = trimmed(close < 0 ? t.sliced(1) : t.sliced(1, close - 1));
    return true;
}

// key=value -> key, value; false for lines without '=' and comments.
bool keyValue(QByteArrayView line, QByteArrayView *key, QByteArrayView *value)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return false;
    *key = trimmed(withoutMark(line.first(eq)));
    if (key->isEmpty() || key->startsWith(';'))
        return false;
    QByteArrayView v = trimmed(line.sliced(eq + 1));
    if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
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
// The result refers to the bytes of v, which must outlive it: the value is
// converted at once, without a copy of its bytes first.
QByteArray cutValue(QByteArrayView v)
{
    QByteArrayView b = v;
    const qsizetype nul = b.indexOf('\0');
    if (nul >= 0)
        b = b.first(nul);
    if (b.size() <= 254)
        return QByteArray::fromRawData(b.data(), b.size());
    int i = 0;
    while (i < 254) {
        const int w = isLeadByte(static_cast<unsigned char>(b.at(i))) ? 2 : 1;
        if (i + w > 254)
            break;
        i += w;
    }
    return QByteArray::fromRawData(b.data(), i);
}

// The lines of a file: CR LF, LF or CR alone end a line.  At most
// MaxIniLines lines; *cut tells whether there was more.
QList<QByteArray> splitLines(const QByteArray &all, bool *cut)
{
    QList<QByteArray> lines;
    *cut = false;
    const qsizetype n = all.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = all.at(i);
        if (c != '\r' && c != '\n')
            continue;
        if (lines.size() == MaxIniLines) {
            *cut = true;
            return lines;
        }
        lines.append(all.sliced(start, i - start));
        if (c == '\r' && i + 1 < n && all.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n) {
        if (lines.size() == MaxIniLines)
            *cut = true;
        else
            lines.append(all.sliced(start));
    }
    return lines;
}

// The lines of a file's bytes as far as the limits allow.  Returns an
// empty text when they were taken whole, else why not.
QString linesOf(const QByteArray &all, QList<QByteArray> *lines)
{
    bool cut = false;
    *lines = splitLines(all.left(MaxIniBytes), &cut);
    if (cut || all.size() > MaxIniBytes)
        return QStringLiteral("設定ファイルが大きすぎます");
    return QString();
}

// Reads the file at path as far as the limits allow.  Returns an empty
// text when it was read whole (or does not exist), else why not.
QString readLines(const QString &path, QList<QByteArray> *lines)
{
    lines->clear();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return QString();
    // A pipe or device would block or never end; a folder cannot be read.
    if (!info.isFile())
        return QStringLiteral("設定ファイルが通常のファイルではありません");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("設定ファイルを読みこめません：%1").arg(f.errorString());
    const QByteArray all = f.read(qMin(f.size(), MaxIniBytes) + 1);
    if (f.error() != QFileDevice::NoError)
        return QStringLiteral("設定ファイルを読みこめません：%1").arg(f.errorString());
    return linesOf(all, lines);
}

// A section or key name as the indexes keep it: decoded only when it is not
// plain ASCII.  Names are compared without regard to case.
QString nameText(QByteArrayView raw)
{
    return isAsciiBytes(raw) ? QString::fromLatin1(raw) : FromCp932(raw.toByteArray());
}

bool nameLess(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path)
{
    m_whole = readLines(path, &m_lines).isEmpty();
}

IniFile IniFile::FromBytes(const QByteArray &bytes)
{
    IniFile ini;
    ini.m_whole = linesOf(bytes, &ini.m_lines).isEmpty();
    return ini;
}

void IniFile::NameIndex::finish()
{
    std::stable_sort(m_names.begin(), m_names.end(),
                     [](const auto &a, const auto &b) { return nameLess(a.first, b.first); });
    m_names.erase(
        std::unique(m_names.begin(), m_names.end(),
                    [](const auto &a, const auto &b) { return a.first.compare(b.first, Qt::CaseInsensitive) == 0; }),
        m_names.end());
}

void IniFile::NameIndex::insert(QString name, int line)
{
    const auto at = std::lower_bound(m_names.begin(), m_names.end(), name,
                                     [](const auto &a, const QString &n) { return nameLess(a.first, n); });
    if (at == m_names.end() || at->first.compare(name, Qt::CaseInsensitive) != 0)
        m_names.emplace(at, std::move(name), line);
}

int IniFile::NameIndex::find(const QString &name) const
{
    const auto at = std::lower_bound(m_names.begin(), m_names.end(), name,
                                     [](const auto &a, const QString &n) { return nameLess(a.first, n); });
    return at != m_names.end() && at->first.compare(name, Qt::CaseInsensitive) == 0 ? at->second : -1;
}

int IniFile::section(const QString &name) const
{
    if (m_known && m_section.compare(name, Qt::CaseInsensitive) == 0)
        return m_header;
    // The section left keeps its index while no line moves; the one sought
    // may have one from before.
    if (m_known)
        m_visited.push_back(Visited{m_section, m_header, m_lastContent, std::move(m_keys)});
    m_known = true;
    m_section = name;
    m_keys.clear();
    for (auto before = m_visited.begin(); before != m_visited.end(); ++before) {
        if (before->section.compare(name, Qt::CaseInsensitive) == 0) {
            m_header = before->header;
            m_lastContent = before->lastContent;
            m_keys = std::move(before->keys);
            m_visited.erase(before);
            return m_header;
        }
    }
    if (!m_indexed) {
        // Every header once, the first of equal names counting: the program
        // and the checks of its files move between a few sections many times.
        m_headers.clear();
        QByteArrayView sec;
        for (int i = 0; i < m_lines.size(); ++i)
            if (sectionName(m_lines.at(i), &sec))
                m_headers.add(nameText(sec), i);
        m_headers.finish();
        m_indexed = true;
    }
    m_header = m_headers.find(name);
    m_lastContent = m_header;
    if (m_header < 0)
        return -1;
    QByteArrayView sec, k, v;
    for (int i = m_header + 1; i < m_lines.size(); ++i) {
        const QByteArray &line = m_lines.at(i);
        if (sectionName(line, &sec))
            break;
        if (keyValue(line, &k, &v))
            m_keys.add(nameText(k), i); // the first of equal keys counts
        if (!trimmed(line).isEmpty())
            m_lastContent = i;
    }
    m_keys.finish();
    return m_header;
}

QString IniFile::Value(const QString &sectionName, const QString &key, const QString &def) const
{
    if (section(sectionName) < 0)
        return def;
    const int found = m_keys.find(key);
    if (found < 0)
        return def;
    QByteArrayView k, v;
    keyValue(m_lines.at(found), &k, &v);
    return FromCp932(cutValue(v));
}

void IniFile::SetValue(const QString &sectionName, const QString &key, const QString &value)
{
    const QByteArray encoded = ToCp932(value);
    const QByteArray line = ToCp932(key) + '=' + encoded;
    if (section(sectionName) < 0) {
        m_lines.append('[' + ToCp932(sectionName) + ']');
        m_lines.append(line);
        m_known = false;
        m_indexed = false;
        m_visited.clear();
        return;
    }
    const int found = m_keys.find(key);
    if (found >= 0) {
        QByteArrayView k, v;
        keyValue(m_lines.at(found), &k, &v);
        // The key keeps its spelling in the file; only the value changes.
        QByteArray rewritten = k.toByteArray() + '=' + encoded;
        // Most saves write back what is there already.
        if (rewritten == m_lines.at(found))
            return;
        // Bytes that are not code page 932 read as stand-in characters;
        // written back unchanged, they keep their bytes.
        bool valid = true;
        const QString current = FromCp932(cutValue(v), &valid);
        if (!valid && current == value)
            return;
        m_lines[found] = std::move(rewritten);
        return;
    }
    // A new key goes after the section's last line, before any blank lines.
    // Every key of the section lies above it, so the index stays right.
    m_lines.insert(m_lastContent + 1, line);
    m_indexed = false; // the headers below have moved, and their keys
    m_visited.clear();
    ++m_lastContent;
    m_keys.insert(key, m_lastContent);
}

QByteArray IniFile::Bytes() const
{
    qsizetype size = 0;
    for (const QByteArray &l : m_lines)
        size += l.size() + 2;
    QByteArray out;
    out.reserve(size);
    for (const QByteArray &l : m_lines) {
        out += l;
        out += "\r\n";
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
    QList<QByteArray> onDisk;
    const QString problem = readLines(m_path, &onDisk);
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
