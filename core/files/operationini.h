// The settings file: a profile (INI) file in code page 932 with CR LF lines,
// read and written the way the Windows profile functions do.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include "core/files/filereplace.h"
#include <functional>
#include <vector>

namespace pinora {

// The whole file in memory, edited line by line; lines the program does not
// touch keep their bytes.
class IniFile {
public:
    // Reads path; a missing or unreadable file gives an empty profile.  A
    // file beyond 1 MB or 20,000 lines is read only that far.
    explicit IniFile(const QString &path);
    // The profile held in bytes, read by the same rules and limits, without
    // a file: Bytes() gives it back edited, Save() refuses.
    static IniFile FromBytes(const QByteArray &bytes);

    // The value of key in section (names compared without regard to case),
    // cut at 254 bytes of code page 932; def when the section or key is missing.
    QString Value(const QString &section, const QString &key, const QString &def) const;
    // The values of the keys 1, 2, ... n of section, each as Value gives it,
    // found in one walk of the section's keys.
    QStringList NumberedValues(const QString &section, int n, const QString &def) const;
    // The same walk: found(k, value) for each key k of 1..n that is there.
    void EachNumberedValue(const QString &section, int n, const std::function<void(int, const QString &)> &found) const;
    // Replaces the value, or appends key=value at the end of its section, or
    // appends the section at the end of the file.
    void SetValue(const QString &section, const QString &key, const QString &value);
    // SetValue of the keys 1, 2, ... to values, one after another, with one
    // walk of the section for all of them.
    void SetNumberedValues(const QString &section, const QStringList &values);
    // Replaces the file atomically.  False (with a reason) when it could not
    // be written, or when the file on disk could not be read whole (it is
    // then kept as it is).
    bool Save(QString *error = nullptr) const;

    QByteArray Bytes() const;
    // Read whole: within the limits above.
    bool Whole() const { return m_whole; }

private:
    IniFile() = default;
    void setBytes(const QByteArray &all);

    // A line without its line end, in m_bytes.  Its key and value (as
    // keyValue() finds them) are kept once it has been read, and the value's
    // text once Value() has given it.
    struct Line {
        qsizetype start = 0;
        int size = 0;
        int keyFrom = -1; // in the line; -1 not read yet, -2 no key
        int keySize = 0;
        int valueFrom = 0;
        int valueSize = 0;
        int text = -1;     // in m_values; -1 not decoded yet
        bool crlf = false; // CR LF follow it in m_bytes
    };
    static unsigned char firstOfLine(QByteArrayView text);
    Q_ALWAYS_INLINE QByteArrayView line(int i) const
    {
        const Line &l = m_lines[size_t(i)];
        return QByteArrayView(m_bytes.constData() + l.start, l.size);
    }
    // The value of the key=value line i, not yet cut.
    QByteArrayView valueOf(int i) const;
    // Appends a line made of m_bytes from from on, then CR LF.
    Line endLine(qsizetype from);
    // The key=value line at index found gets value (the key keeps its
    // spelling).
    void rewriteValue(int found, const QString &value);

    // A section or key name: its bytes when they are plain ASCII, else its
    // text (decoded from the file, or as given to SetValue) in m_texts.
    struct Name {
        qsizetype start = 0;
        int size = 0;
        int text = -1; // index into m_texts; -1: the bytes
        int line = -1;
        int number = 0; // the n >= 1 it spells as QString::number(n) does, else 0
    };
    Name nameAt(int line, QByteArrayView bytes) const;
    Q_ALWAYS_INLINE QByteArrayView bytesOf(const Name &n) const
    {
        return QByteArrayView(m_bytes.constData() + n.start, n.size);
    }
    // Names compared without regard to case, as QString::compare does.
    int compare(const Name &a, const Name &b) const;
    int compare(const Name &a, QStringView b) const;
    bool equal(const Name &a, QStringView b) const;

    // Names and the first line of each, names[begin, end) of a list: the
    // headers, or the keys of a section that many lookups asked for.  The
    // names stay in the order of their lines and are searched one after
    // another, until enough lookups are made to pay for sorting them without
    // regard to case, so that looking up each of 999 class names stays cheap.
    struct Names {
        int begin = 0, end = 0;
        bool sorted = false; // sorted, and of equal names only the first left
        bool byLine = false; // never sorted
        int lookups = 0;     // while not sorted
    };
    // The line of name, -1 when missing.
    int find(std::vector<Name> &list, Names &names, QStringView name) const;
    // Adds a name not yet there, at its place; names ends the list.
    void insert(std::vector<Name> &list, Names &names, const Name &name) const;

    // What is known of a section asked for: its header line (-1 when it is
    // missing), the line after its last one, its last line that is not
    // blank.  A section has a few keys, and most are looked up once or not
    // at all (the class names are found in one walk of the lines): its lines
    // are walked for each lookup, with a glance at the first byte of each,
    // until enough lookups are made to pay for a list of its names.
    struct Section {
        QString name; // as asked for
        int header = -1;
        int end = -1;
        int lastContent = -1;
        bool indexed = false; // its names are keys
        bool stale = false;   // a header came in while it was current
        int walks = 0;        // lookups by a walk of the lines
        int walksBeforeIndex = 12;
        Names keys; // in m_keys, while indexed
    };
    // Finds section (its header line is -1 when it is missing) and makes it
    // the current one:
    // the settings are read and written one section's keys after another.
    // The sections left keep what is known of them.
    Section &section(const QString &name) const;
    Q_ALWAYS_INLINE Section &current() const { return m_sections.data()[m_current]; }
    // The line of key in section s, -1 when missing.
    int keyLine(Section &s, QStringView key) const;
    // The names of section s, in the order of its lines.
    void indexKeys(Section &s) const;
    // found(k, line, value) for the first line of each key 1..n of section
    // s there is.
    template <typename Found> void numberedKeys(const Section &s, int n, Found found) const;
    // count lines were inserted at line at, in the current section: the
    // lines below moved.
    void linesInserted(int at, int count) const;
    // A section and its key were added at the end: every section is walked
    // again when next asked for, the headers found stay.
    void linesAdded() const;
    // The key=value line at index at, as parsed, with its value's place
    // kept; false when it is no key.
    bool keyAt(int at, QByteArrayView *key) const;
    // visit(i) for the lines i in [from, to) whose first byte may start a
    // key (or header) beginning with first, until it returns true.
    template <typename Visit> void forLinesStarting(char first, int from, int to, Visit visit) const;

    QString m_path; // empty: held in memory only
    // The file's bytes as read, then those of every line written since.
    QByteArray m_bytes;
    mutable std::vector<Line> m_lines; // their keys' and values' places are learnt while reading
    // For each line, what its first byte tells of its key (see kFirstBytes):
    // 0 when it must be read to know, 0xFF when it has none (blank or
    // comment).  Looking for a key's line is a search of these bytes.
    QByteArray m_firsts;
    bool m_whole = true;
    // Bytes() is m_bytes itself: every line of it ended with CR LF and none
    // was changed.
    bool m_asRead = true;

    mutable QStringList m_texts;  // the names that are not plain ASCII
    mutable QStringList m_values; // values Value() gave, for each line once
    mutable QVarLengthArray<Section, 4> m_sections;
    mutable int m_current = -1;          // in m_sections; -1: none
    mutable std::vector<Name> m_keys;    // of the sections in m_sections
    mutable bool m_indexed = false;      // m_headers is up to date
    mutable std::vector<Name> m_headers; // in the order of their lines
    mutable Names m_headerNames;         // all of m_headers
};

// One read or one write of one key, as the profile functions do it.
QString IniRead(const QString &path, const QString &section, const QString &key, const QString &def);
bool IniWrite(const QString &path, const QString &section, const QString &key, const QString &value);

} // namespace pinora
