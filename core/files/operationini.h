// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: a profile (INI) file in code page 932 with CR LF lines,
// read and written the way the Windows profile functions do.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace pinora {

// The whole file in memory as a list of lines; lines the program does not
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
    // found(k, value) for each key k of 1..n that section has, the value as
    // Value gives it.
    void EachNumberedValue(const QString &section, int n, const std::function<void(int, const QString &)> &found) const;
    // Replaces the value, or inserts key=value after the last line of its
    // section, or appends the section at the end of the file.
    void SetValue(const QString &section, const QString &key, const QString &value);
    // SetValue of the keys 1, 2, ... to values, one after another.
    void SetNumberedValues(const QString &section, const QStringList &values);
    // Replaces the file atomically.  False (with a reason) when it could not
    // be written, or when the file on disk could not be read whole (it is
    // then kept as it is).
    bool Save(QString *error = nullptr) const;

    // Every line, each ended with CR LF.
    QByteArray Bytes() const;
    // Read whole: within the limits above.
    bool Whole() const { return m_whole; }

private:
    IniFile() = default;
    void setBytes(const QByteArray &all);

    // One line of the file, without its line end, and what it reads as.
    struct Line {
        QByteArray bytes;
        bool header = false; // [name]
        bool key = false;    // name=value
        QString name;        // of the section or the key
        // The key as spelt, and the value with spaces and quotes around it
        // taken off: their places in bytes.
        int keyFrom = 0, keySize = 0, valueFrom = 0, valueSize = 0;
    };
    static Line lineOf(const QByteArray &bytes);
    static QByteArrayView keyOf(const Line &l);
    static QByteArrayView valueOf(const Line &l);
    // The header line of section, -1 when it is missing.
    int header(const QString &section) const;
    // The line after the last one of the section whose header is at.
    int sectionEnd(int at) const;
    // The line of key in the section whose header is at, -1 when missing.
    int keyLine(int at, const QString &key) const;
    // The line after the last one of the section that is not blank.
    int insertionPoint(int at) const;
    // The key line at gets value; the key keeps its spelling.
    void rewriteValue(int at, const QString &value);

    QString m_path; // empty: held in memory only
    std::vector<Line> m_lines;
    bool m_whole = true;
};

// One read of one key, as the profile function does it.
QString IniRead(const QString &path, const QString &section, const QString &key, const QString &def);

} // namespace pinora
