// The settings file: a profile (INI) file in code page 932 with CR LF lines,
// read and written the way the Windows profile functions do.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include "core/files/filereplace.h"
#include <utility>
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
    // Replaces the value, or appends key=value at the end of its section, or
    // appends the section at the end of the file.
    void SetValue(const QString &section, const QString &key, const QString &value);
    // Replaces the file atomically.  False (with a reason) when it could not
    // be written, or when the file on disk could not be read whole (it is
    // then kept as it is).
    bool Save(QString *error = nullptr) const;

    QByteArray Bytes() const;
    // Read whole: within the limits above.
    bool Whole() const { return m_whole; }

private:
    IniFile() = default;
    // Finds section (its header line, or -1) and makes it the one whose
    // keys are known: the settings are read and written one section's keys
    // after another, so each key costs a lookup, not a walk of the file.
    int section(const QString &name) const;

    QString m_path;            // empty: held in memory only
    QList<QByteArray> m_lines; // without line ends
    bool m_whole = true;

    mutable bool m_known = false; // the fields below describe m_section
    mutable QString m_section;
    mutable int m_header = -1;      // its header line, -1 when missing
    mutable int m_lastContent = -1; // its last line that is not blank
    // Names and the first line of each, sorted without regard to case: a
    // section has a few keys, a file a few sections, and a sorted array is
    // cheaper to make for them than a hash, yet as quick to search for 999
    // class names.
    class NameIndex {
    public:
        void clear() { m_names.clear(); }
        // While building: add every name, then finish (the first line of
        // equal names counts).
        void add(QString name, int line) { m_names.emplace_back(std::move(name), line); }
        void finish();
        // A name not yet there, at its place.
        void insert(QString name, int line);
        int find(const QString &name) const; // -1 when missing

    private:
        std::vector<std::pair<QString, int>> m_names;
    };

    mutable NameIndex m_keys;       // of the section's keys
    mutable bool m_indexed = false; // m_headers is up to date
    mutable NameIndex m_headers;    // of the section headers
    struct Visited {
        QString section;
        int header = -1, lastContent = -1;
        NameIndex keys;
    };
    mutable std::vector<Visited> m_visited; // sections left, while no line moved
};

// One read or one write of one key, as the profile functions do it.
QString IniRead(const QString &path, const QString &section, const QString &key, const QString &def);
bool IniWrite(const QString &path, const QString &section, const QString &key, const QString &value);

} // namespace pinora
