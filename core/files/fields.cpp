// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/fields.h"

namespace pinora {

namespace {

inline bool isLineEnd(char16_t c)
{
    return c == u'\r' || c == u'\n';
}

// The end-of-file mark 0x1A of old files.
inline bool isEofMark(char16_t c)
{
    return c == 0x1a;
}

} // namespace

bool FieldNumber(const QString &field, qint32 *out)
{
    if (field.contains(QChar(0)))
        return false;
    bool ok = false;
    const qlonglong v = field.trimmed().toLongLong(&ok, 10);
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        return false;
    *out = static_cast<qint32>(v);
    return true;
}

bool FieldReader::AtEnd()
{
    const char16_t *d = reinterpret_cast<const char16_t *>(m_text.constData());
    const qsizetype n = m_text.size();
    for (qsizetype p = m_pos; p < n; ++p) {
        const char16_t c = d[p];
        if (c != u' ' && !isLineEnd(c) && !isEofMark(c))
            return false;
    }
    return true;
}

// After a field: one comma, or one line end (CR LF, CR or LF), is consumed.
void FieldReader::skipFieldEnd()
{
    const char16_t *d = reinterpret_cast<const char16_t *>(m_text.constData());
    const int n = int(m_text.size());
    while (m_pos < n && d[m_pos] == u' ')
        ++m_pos;
    if (m_pos >= n)
        return;
    const char16_t c = d[m_pos];
    if (c == u',') {
        ++m_pos;
    } else if (c == u'\r') {
        ++m_pos;
        if (m_pos < n && d[m_pos] == u'\n')
            ++m_pos;
    } else if (c == u'\n') {
        ++m_pos;
    }
}

// Finds the next field: its start and length in the text.
bool FieldReader::find(qsizetype *start, qsizetype *length, bool rowStart)
{
    m_unterminated = false;
    const char16_t *d = reinterpret_cast<const char16_t *>(m_text.constData());
    const qsizetype n = m_text.size();
    qsizetype p = m_pos;
    // Spaces before a field are skipped, blank lines only before a row.
    while (p < n && (d[p] == u' ' || (rowStart && isLineEnd(d[p]))))
        ++p;
    if (p >= n) {
        m_pos = int(n);
        *start = n;
        *length = 0;
        return false;
    }
    if (d[p] == u'"') {
        const qsizetype first = ++p;
        while (p < n && d[p] != u'"')
            ++p;
        *start = first;
        *length = p - first;
        if (p >= n) {
            m_pos = int(n);
            m_unterminated = true;
            return false;
        }
        ++p;
        // Usually a comma follows at once; anything else up to the field
        // end is dropped.
        if (p < n && d[p] == u',') {
            m_pos = int(p + 1);
            return true;
        }
        while (p < n && d[p] != u',' && !isLineEnd(d[p])) {
            if (d[p] != u' ')
                m_dropped = true;
            ++p;
        }
        m_pos = int(p);
        skipFieldEnd();
        return true;
    }
    const qsizetype first = p;
    while (p < n && d[p] != u',' && !isLineEnd(d[p]))
        ++p;
    qsizetype end = p;
    while (end > first && d[end - 1] == u' ')
        --end;
    *start = first;
    *length = end - first;
    if (p < n && d[p] == u',') {
        m_pos = int(p + 1);
        return true;
    }
    m_pos = int(p);
    skipFieldEnd();
    return true;
}

bool FieldReader::Next(QString *field, bool rowStart)
{
    qsizetype start = 0, length = 0;
    const bool ok = find(&start, &length, rowStart);
    // An unterminated quoted field still yields what it holds.
    if (ok || m_unterminated)
        *field = length ? m_text.mid(start, length) : QString();
    else
        field->clear();
    return ok;
}

} // namespace pinora
