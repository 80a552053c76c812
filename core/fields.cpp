/*
 * Cuts a text into fields at commas and line ends, one for each call of Next, which moves m_pos
 * past the field and its separator. A quoted field may hold commas and line breaks, while an
 * unquoted one ends at the first of either. AtEnd looks ahead from the same position without
 * moving it.
 */
#include "fields.h"

namespace pinora {

namespace {
inline bool isLineEnd(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }
} // namespace

// The 0x1A end-of-file mark counts as nothing left here, but Next would return it as a field, so
// ask this before reading on.
bool FieldReader::AtEnd()
{
    int p = m_pos;
    while (p < m_text.size()) {
        const QChar c = m_text.at(p);
        if (c != QLatin1Char(' ') && !isLineEnd(c) && c != QChar(0x1a))
            return false;
        ++p;
    }
    return true;
}

// After a field: one comma, or one line end (CR LF, CR or LF), is consumed.
void FieldReader::skipFieldEnd()
{
    while (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char(' '))
        ++m_pos;
    if (m_pos >= m_text.size())
        return;
    const QChar c = m_text.at(m_pos);
    // Taking only one comma keeps empty fields: "a,,b" gives a, an empty text and b.
    if (c == QLatin1Char(',')) {
        ++m_pos;
    } else if (c == QLatin1Char('\r')) {
        ++m_pos;
        if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\n'))
            ++m_pos;
    } else if (c == QLatin1Char('\n')) {
        ++m_pos;
    }
}

bool FieldReader::Next(QString *field)
{
    m_unterminated = false;
    const int n = m_text.size();
    // Spaces and blank lines before a field are skipped.
    while (m_pos < n && (m_text.at(m_pos) == QLatin1Char(' ') || isLineEnd(m_text.at(m_pos))))
        ++m_pos;
    if (m_pos >= n) {
        field->clear();
        return false;
    }
    if (m_text.at(m_pos) == QLatin1Char('"')) {
        const int start = m_pos + 1;
        const int close = m_text.indexOf(QLatin1Char('"'), start);
        // The rest of the text is still handed out although the result is false; m_unterminated
        // tells this case from a plain end, where the field is cleared.
        if (close < 0) {
            *field = m_text.mid(start);
            m_pos = n;
            m_unterminated = true;
            return false;
        }
        *field = m_text.mid(start, close - start);
        m_pos = close + 1;
        // Anything between the closing mark and the field end is dropped.
        while (m_pos < n && m_text.at(m_pos) != QLatin1Char(',') && !isLineEnd(m_text.at(m_pos))) {
            if (m_text.at(m_pos) != QLatin1Char(' '))
                m_dropped = true;
            ++m_pos;
        }
        skipFieldEnd();
        return true;
    }
    const int start = m_pos;
    while (m_pos < n && m_text.at(m_pos) != QLatin1Char(',') && !isLineEnd(m_text.at(m_pos)))
        ++m_pos;
    // Spaces around an unquoted text are lost, so only quotes preserve them.
    int end = m_pos;
    while (end > start && m_text.at(end - 1) == QLatin1Char(' '))
        --end;
    *field = m_text.mid(start, end - start);
    skipFieldEnd();
    return true;
}

} // namespace pinora
