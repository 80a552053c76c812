// SPDX-License-Identifier: GPL-3.0-or-later
// Reader of the comma-separated fields of the month files and the help file:
// fields end at a comma or a line end, spaces before a field are skipped, a
// field that begins with a double quotation mark runs to the next one
// (commas and line breaks inside belong to it).  Blank lines are skipped only
// before the first field of a row: inside a row a line end right where a
// field begins ends that field, empty, so that `-100,` at a line's end gives
// an empty remark instead of taking the next line's day.
#pragma once

#include <QString>

namespace pinora {

// A number field as a 32-bit signed integer: decimal digits with an
// optional sign, spaces around them allowed.  A field holding anything else
// (a NUL among the digits too, which would otherwise end the number there)
// or a value beyond 32 bits is unreadable: false.
bool FieldNumber(const QString &field, qint32 *out);

class FieldReader {
public:
    explicit FieldReader(const QString &text) : m_text(text) {}

    // True once nothing but line ends, spaces and end-of-file marks is left.
    bool AtEnd();
    // Reads the next field; rowStart: it is the first of a row (line ends
    // before it are skipped).  Returns false when the text ended before the
    // field began (or, for a quoted field, before its closing mark).
    bool Next(QString *field, bool rowStart);
    // The last quoted field had no closing quotation mark.
    bool Unterminated() const { return m_unterminated; }
    // Some quoted field read so far was followed by characters other than
    // spaces before its comma or line end; they were dropped.
    bool Dropped() const { return m_dropped; }

private:
    void skipFieldEnd();
    bool find(qsizetype *start, qsizetype *length, bool rowStart);
    const QString m_text;
    int m_pos = 0;
    bool m_unterminated = false;
    bool m_dropped = false;
};

} // namespace pinora
