/*
 * Holds an INI file as a list of raw code page 932 lines, so that an edit leaves comments, blank
 * lines and unrelated keys as they were. The constructor loads the lines, Value and SetValue
 * search them by the same rules for sections and keys, and Bytes joins them with CR LF for Save. A
 * change stays in memory until Save; IniWrite does the whole round for one value.
 */
#include "operationini.h"

#include "codepage.h"

#include <QFile>
#include <QSaveFile>

namespace pinora {

namespace {

QByteArray trimmed(const QByteArray &b)
{
    return b.trimmed();
}

// Compares decoded text, because the second byte of a two-byte character can equal an ASCII letter
// and must not be case-folded.
bool sameName(const QByteArray &raw, const QString &name)
{
    return FromCp932(trimmed(raw)).compare(name, Qt::CaseInsensitive) == 0;
}

// [name] -> name; false for other lines.
bool sectionName(const QByteArray &line, QByteArray *name)
{
    const QByteArray t = trimmed(line);
    if (!t.startsWith('['))
        return false;
    // Text after the bracket is ignored, and a missing bracket is tolerated: "[Main" still names
    // Main.
    const int close = t.indexOf(']');
    *name = close < 0 ? t.mid(1) : t.mid(1, close - 1);
    return true;
}

// key=value -> key, value; false for lines without '='.
bool keyValue(const QByteArray &line, QByteArray *key, QByteArray *value)
{
    // Only the first '=' splits the line, so "a=b=c" gives the value "b=c".
    const int eq = line.indexOf('=');
    if (eq < 0)
        return false;
    *key = trimmed(line.left(eq));
    if (key->isEmpty() || key->startsWith(';'))
        return false;
    QByteArray v = trimmed(line.mid(eq + 1));
    // One pair of quotes is removed after trimming, so blanks inside them survive; the size check
    // keeps a lone quote as it is.
    if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
        v = v.mid(1, v.size() - 2);
    *value = v;
    return true;
}

inline bool isLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc);
}

// The profile functions return at most 254 bytes, up to the first zero byte;
// a double-byte character cut in half is dropped.
QByteArray cutValue(const QByteArray &v)
{
    QByteArray b = v;
    const int nul = b.indexOf('\0');
    if (nul >= 0)
        b.truncate(nul);
    if (b.size() <= 254)
        return b;
    // Walks from the start, since a byte alone does not tell whether it is the first or second
    // half of a character. After 253 single bytes a two-byte character would end at 255, so the
    // result is 253 bytes.
    int i = 0;
    while (i < 254) {
        const int w = isLeadByte(static_cast<unsigned char>(b.at(i))) ? 2 : 1;
        if (i + w > 254)
            break;
        i += w;
    }
    return b.left(i);
}

// Index of the section header line, or -1.
int findSection(const QList<QByteArray> &lines, const QString &section)
{
    QByteArray name;
    // The first matching header wins; a later section of the same name is not searched.
    for (int i = 0; i < lines.size(); ++i)
        if (sectionName(lines.at(i), &name) && sameName(name, section))
            return i;
    return -1;
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray all = f.readAll();
    if (all.isEmpty())
        return;
    // CR LF, LF or CR alone end a line.
    const char sep = all.contains('\n') ? '\n' : '\r';
    m_lines = all.split(sep);
    // A final line end leaves an empty last piece; kept, it would become an extra blank line on
    // saving.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    for (QByteArray &l : m_lines)
        if (l.endsWith('\r'))
            l.chop(1);
}

QString IniFile::Value(const QString &section, const QString &key, const QString &def) const
{
    const int start = findSection(m_lines, section);
    if (start < 0)
        return def;
    QByteArray name, k, v;
    for (int i = start + 1; i < m_lines.size(); ++i) {
        const QByteArray &line = m_lines.at(i);
        if (sectionName(line, &name))
            break;
        // A key with nothing after '=' counts as found, so def is not used for it.
        if (keyValue(line, &k, &v) && sameName(k, key))
            return FromCp932(cutValue(v));
    }
    return def;
}

void IniFile::SetValue(const QString &section, const QString &key, const QString &value)
{
    const QByteArray line = ToCp932(key) + '=' + ToCp932(value);
    const int start = findSection(m_lines, section);
    if (start < 0) {
        m_lines.append('[' + ToCp932(section) + ']');
        m_lines.append(line);
        return;
    }
    QByteArray name, k, v;
    // Starts at the header, so an empty section gets its key right below it. With the header at
    // index 4, keys at 5 and 6 and a blank at 7, the new key goes in at 7.
    int lastContent = start;
    for (int i = start + 1; i < m_lines.size(); ++i) {
        const QByteArray &l = m_lines.at(i);
        if (sectionName(l, &name))
            break;
        if (keyValue(l, &k, &v) && sameName(k, key)) {
            // The key keeps its spelling in the file; only the value changes.
            m_lines[i] = k + '=' + ToCp932(value);
            return;
        }
        if (!trimmed(l).isEmpty())
            lastContent = i;
    }
    // A new key goes after the section's last line, before any blank lines.
    m_lines.insert(lastContent + 1, line);
}

QByteArray IniFile::Bytes() const
{
    QByteArray out;
    for (const QByteArray &l : m_lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

bool IniFile::Save(QString *error) const
{
    QSaveFile f(m_path);
    bool ok = f.open(QIODevice::WriteOnly);
    if (ok) {
        const QByteArray bytes = Bytes();
        ok = f.write(bytes) == bytes.size();
        // commit runs even after a short write; QSaveFile remembers a write error and then leaves
        // the old file in place.
        ok = f.commit() && ok;
    }
    if (!ok) {
        // Read before cancelWriting, which can set an error text of its own.
        if (error)
            *error = f.errorString();
        f.cancelWriting();
    }
    return ok;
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
