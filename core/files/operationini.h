// The settings file: a profile (INI) file in code page 932 with CR LF lines,
// read and written the way the Windows profile functions do.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include "core/files/filereplace.h"

namespace pinora {

// The whole file in memory, edited line by line; lines the program does not
// touch keep their bytes.
class IniFile {
public:
    // Reads path; a missing or unreadable file gives an empty profile.  A
    // file beyond 1 MB or 20,000 lines is read only that far.
    explicit IniFile(const QString &path);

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

private:
    // Finds section (its header line, or -1) and makes it the one whose
    // keys are known: the settings are read and written one section's keys
    // after another, so each key costs a lookup, not a walk of the file.
    int section(const QString &name) const;

    QString m_path;
    QList<QByteArray> m_lines;   // without line ends

    mutable bool m_known = false;        // the fields below describe m_section
    mutable QString m_section;
    mutable int m_header = -1;           // its header line, -1 when missing
    mutable int m_lastContent = -1;      // its last line that is not blank
    mutable QHash<QString, int> m_keys;  // case-folded key -> its first line
};

// One read or one write of one key, as the profile functions do it.
QString IniRead(const QString &path, const QString &section, const QString &key, const QString &def);
bool IniWrite(const QString &path, const QString &section, const QString &key, const QString &value);

} // namespace pinora
