// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/operationini.h"

#include "core/files/codepage.h"
#include "core/files/filereplace.h"

#include <QFile>
#include <QFileInfo>

namespace pinora {

namespace {

// A settings file the program writes stays far below these (999 classes of
// each kind, values of at most 254 bytes: about 2,000 lines and 520 KB).  A
// larger file is read only as far as these reach and is never replaced, so
// that nothing of the file is lost by a save.
constexpr qint64 MaxIniBytes = 1024 * 1024;
constexpr int MaxIniLines = 20000;

// Spaces (as the profile functions take them) around a name or value are
// not part of it: blank, tab, line feed, vertical tab, form feed, carriage
// return.
bool space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

QByteArrayView trimmed(QByteArrayView b)
{
    while (!b.isEmpty() && space(b.front()))
        b = b.sliced(1);
    while (!b.isEmpty() && space(b.back()))
        b.chop(1);
    return b;
}

// A UTF-8 byte-order mark before a line is not part of it.
QByteArrayView withoutMark(QByteArrayView line)
{
    return line.startsWith("\xEF\xBB\xBF") ? line.sliced(3) : line;
}

// The profile functions return at most 254 bytes, up to the first zero byte;
// a double-byte character cut in half is dropped.
QByteArrayView cutValue(QByteArrayView v)
{
    const qsizetype nul = v.indexOf('\0');
    if (nul >= 0)
        v.truncate(nul);
    if (v.size() <= 254)
        return v;
    int i = 0;
    while (i < 254) {
        const auto c = static_cast<unsigned char>(v.at(i));
        const int w = (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc) ? 2 : 1;
        if (i + w > 254)
            break;
        i += w;
    }
    return v.first(i);
}

// line(bytes) for each line of all: CR LF, LF or CR alone end a line.  At
// most MaxIniLines lines; returns whether there was more.
template <typename LineFn> bool forEachLine(const QByteArray &all, LineFn line)
{
    int lines = 0;
    qsizetype start = 0;
    while (start < all.size()) {
        if (lines++ == MaxIniLines)
            return true;
        qsizetype stop = start;
        while (stop < all.size() && all.at(stop) != '\r' && all.at(stop) != '\n')
            ++stop;
        line(all.mid(start, stop - start));
        const bool crlf = stop + 1 < all.size() && all.at(stop) == '\r' && all.at(stop + 1) == '\n';
        start = stop + (crlf ? 2 : 1);
    }
    return false;
}

// Why the bytes of a file cannot be taken whole, or an empty text.
QString limitProblem(const QByteArray &all)
{
    const bool cut = forEachLine(all.left(MaxIniBytes), [](const QByteArray &) {});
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

// The number a key name spells as QString::number writes it (no sign, no
// leading zero), 0 for any other.
int decimal(const QString &name)
{
    if (name.isEmpty() || name.size() > 9 || name.front() == u'0')
        return 0;
    int n = 0;
    for (const QChar c : name) {
        if (c < u'0' || c > u'9')
            return 0;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path)
{
    QByteArray all;
    const bool read = readFile(path, &all).isEmpty();
    setBytes(all);
    m_whole = m_whole && read;
}

IniFile IniFile::FromBytes(const QByteArray &bytes)
{
    IniFile ini;
    ini.setBytes(bytes);
    return ini;
}

void IniFile::setBytes(const QByteArray &all)
{
    m_lines.clear();
    m_lines.reserve(size_t(qMin<qsizetype>(all.count('\n') + 1, MaxIniLines)));
    const bool cut = forEachLine(all.left(MaxIniBytes), [this](const QByteArray &l) { m_lines.push_back(lineOf(l)); });
    m_whole = !cut && all.size() <= MaxIniBytes;
}

IniFile::Line IniFile::lineOf(const QByteArray &bytes)
{
    Line l;
    l.bytes = bytes;
    const QByteArrayView t = trimmed(withoutMark(bytes));
    if (t.startsWith('[')) {
        const qsizetype close = t.indexOf(']');
        l.header = true;
        l.name = FromCp932(trimmed(close < 0 ? t.sliced(1) : t.sliced(1, close - 1)));
        return l;
    }
    // key=value; a line without '=' or with no key before it is none, and
    // so is a comment.
    const qsizetype eq = bytes.indexOf('=');
    if (eq <= 0)
        return l;
    const QByteArrayView key = trimmed(withoutMark(QByteArrayView(bytes).first(eq)));
    if (key.isEmpty() || key.front() == ';')
        return l;
    QByteArrayView value = trimmed(QByteArrayView(bytes).sliced(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.sliced(1, value.size() - 2);
    l.key = true;
    l.name = FromCp932(key);
    l.keyFrom = int(key.data() - bytes.constData());
    l.keySize = int(key.size());
    l.valueFrom = int(value.data() - bytes.constData());
    l.valueSize = int(value.size());
    return l;
}

QByteArrayView IniFile::keyOf(const Line &l)
{
    return QByteArrayView(l.bytes).sliced(l.keyFrom, l.keySize);
}

QByteArrayView IniFile::valueOf(const Line &l)
{
    return QByteArrayView(l.bytes).sliced(l.valueFrom, l.valueSize);
}

int IniFile::header(const QString &section) const
{
    // Of sections of the same name the first counts.
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].header && sameName(m_lines[i].name, section))
            return int(i);
    return -1;
}

int IniFile::sectionEnd(int at) const
{
    int end = at + 1;
    while (end < int(m_lines.size()) && !m_lines[size_t(end)].header)
        ++end;
    return end;
}

int IniFile::keyLine(int at, const QString &key) const
{
    // Of keys of the same name the first counts.
    const int end = sectionEnd(at);
    for (int i = at + 1; i < end; ++i)
        if (m_lines[size_t(i)].key && sameName(m_lines[size_t(i)].name, key))
            return i;
    return -1;
}

int IniFile::insertionPoint(int at) const
{
    // A new key goes after the section's last line, before any blank lines.
    int last = sectionEnd(at) - 1;
    while (last > at && trimmed(m_lines[size_t(last)].bytes).isEmpty())
        --last;
    return last + 1;
}

QString IniFile::Value(const QString &section, const QString &key, const QString &def) const
{
    const int at = header(section);
    const int found = at < 0 ? -1 : keyLine(at, key);
    return found < 0 ? def : FromCp932(cutValue(valueOf(m_lines[size_t(found)])));
}

void IniFile::EachNumberedValue(const QString &section, int n,
                                const std::function<void(int, const QString &)> &found) const
{
    const int at = header(section);
    if (n <= 0 || at < 0)
        return;
    std::vector<bool> seen(size_t(n) + 1);
    const int end = sectionEnd(at);
    for (int i = at + 1; i < end; ++i) {
        const Line &l = m_lines[size_t(i)];
        const int k = l.key ? decimal(l.name) : 0;
        if (k >= 1 && k <= n && !seen[size_t(k)]) {
            seen[size_t(k)] = true;
            found(k, FromCp932(cutValue(valueOf(l))));
        }
    }
}

void IniFile::rewriteValue(int at, const QString &value)
{
    Line &l = m_lines[size_t(at)];
    const QByteArray line = keyOf(l).toByteArray() + '=' + ToCp932(value);
    // Most saves write back what is there already.
    if (line == l.bytes)
        return;
    // Bytes that are not code page 932 read as stand-in characters; written
    // back unchanged, they keep their bytes.
    bool valid = true;
    const QString current = FromCp932(cutValue(valueOf(l)), &valid);
    if (!valid && current == value)
        return;
    l = lineOf(line);
}

void IniFile::SetValue(const QString &section, const QString &key, const QString &value)
{
    const QByteArray line = ToCp932(key) + '=' + ToCp932(value);
    const int at = header(section);
    if (at < 0) {
        m_lines.push_back(lineOf('[' + ToCp932(section) + ']'));
        m_lines.push_back(lineOf(line));
        return;
    }
    const int found = keyLine(at, key);
    if (found >= 0)
        rewriteValue(found, value);
    else
        m_lines.insert(m_lines.begin() + insertionPoint(at), lineOf(line));
}

void IniFile::SetNumberedValues(const QString &section, const QStringList &values)
{
    const int n = int(values.size());
    const int at = header(section);
    if (at < 0) {
        // Appends the section, or (for a name that reads back as another
        // one) a section for each key.
        for (int i = 0; i < n; ++i)
            SetValue(section, QString::number(i + 1), values.at(i));
        return;
    }
    // One walk of the section for all the keys: those there get their
    // values in place, the others go after the section's last line in turn.
    std::vector<int> lines(size_t(n) + 1, -1);
    const int end = sectionEnd(at);
    for (int i = at + 1; i < end; ++i) {
        const Line &l = m_lines[size_t(i)];
        const int k = l.key ? decimal(l.name) : 0;
        if (k >= 1 && k <= n && lines[size_t(k)] < 0)
            lines[size_t(k)] = i;
    }
    std::vector<Line> added;
    for (int k = 1; k <= n; ++k) {
        if (lines[size_t(k)] >= 0)
            rewriteValue(lines[size_t(k)], values.at(k - 1));
        else
            added.push_back(lineOf(QByteArray::number(k) + '=' + ToCp932(values.at(k - 1))));
    }
    m_lines.insert(m_lines.begin() + insertionPoint(at), added.begin(), added.end());
}

QByteArray IniFile::Bytes() const
{
    QByteArray out;
    for (const Line &l : m_lines)
        out += l.bytes + "\r\n";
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

} // namespace pinora
