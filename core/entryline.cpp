/*
 * Lays out a ledger line in padded columns, writing UTF-16 units straight into a string grown once
 * to its final length. An amount given as text is parsed first, by a quick path for short plain
 * integers and by Qt for the others, then grouped with commas in a stack buffer. The numeric
 * overload skips the parsing, and both end in appendLine, which does the padding.
 */
#include "core/entryline.h"

#include <cstring>

namespace pinora {

namespace {

constexpr char16_t kIdeographicSpace = 0x3000;
constexpr int kKindWidth = 3;    // full-width cells of the kind column
constexpr int kClassWidth = 7;   // ... of the class column
constexpr int kAmountWidth = 12; // half-width cells of the amount column

// "#,##0" of v into out (room for 26 characters); returns the length.
int groupDigits(qint64 v, char16_t *out)
{
    // The magnitude of LLONG_MIN fits unsigned.
    unsigned long long m = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    // Digits are produced lowest first and turned round at the end. The longest case, LLONG_MIN,
    // has 19 digits, 6 commas and a sign: 26 characters.
    char16_t rev[32];
    int n = 0, digits = 0;
    // The body runs once even for 0, which gives "0". A comma goes in only when another digit
    // follows a full group: -1234567 fills rev with 765,432,1- and comes out as -1,234,567.
    do {
        if (digits > 0 && digits % 3 == 0)
            rev[n++] = u',';
        rev[n++] = char16_t(u'0' + m % 10);
        m /= 10;
        ++digits;
    } while (m);
    if (v < 0)
        rev[n++] = u'-';
    for (int i = 0; i < n; ++i)
        out[i] = rev[n - 1 - i];
    return n;
}

// A decimal text as the lists hand it over: an optional sign and at most 18
// digits (so that it cannot overflow).  Other texts take the general way.
bool plainInteger(const QString &text, qint64 *v)
{
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const e = s + text.size();
    const bool negative = s < e && *s == u'-';
    if (s < e && (*s == u'-' || *s == u'+'))
        ++s;
    // A lone sign has no digits and is declined. Eighteen nines stay below the qint64 limit of
    // about 9.2e18, so the loop needs no overflow check. On a refusal v is left untouched.
    if (s == e || e - s > 18)
        return false;
    qint64 r = 0;
    for (; s < e; ++s) {
        const unsigned d = unsigned(*s) - u'0';
        if (d > 9)
            return false;
        r = r * 10 + d;
    }
    *v = negative ? -r : r;
    return true;
}

inline char16_t *put(char16_t *p, const QString &s)
{
    std::memcpy(p, s.constData(), size_t(s.size()) * sizeof(char16_t));
    return p + s.size();
}

inline char16_t *fill(char16_t *p, int count, char16_t c)
{
    for (int i = 0; i < count; ++i)
        *p++ = c;
    return p;
}

inline char16_t *separator(char16_t *p)
{
    *p++ = u' ';
    *p++ = u'|';
    *p++ = u' ';
    return p;
}

// kind (3 full-width cells) | class (7) | amount right-aligned in 12 | remark
void appendLine(QString *out, const QString &IorE, const QString &Clas, const char16_t *amount, int amountLength,
                const QString &Remarks)
{
    // A text longer than its column widens that column instead of being cut, so the fill counts
    // below never go negative.
    const int kind = int(qMax<qsizetype>(IorE.size(), kKindWidth));
    const int clas = int(qMax<qsizetype>(Clas.size(), kClassWidth));
    const int money = qMax(amountLength, kAmountWidth);
    const qsizetype at = out->size();
    // The 9 is three separators of three characters. The write pointer is taken after the resize,
    // which may move the data.
    out->resize(at + kind + clas + money + 9 + Remarks.size());
    char16_t *p = reinterpret_cast<char16_t *>(out->data()) + at;
    p = put(p, IorE);
    p = fill(p, kind - int(IorE.size()), kIdeographicSpace);
    p = separator(p);
    p = put(p, Clas);
    p = fill(p, clas - int(Clas.size()), kIdeographicSpace);
    p = separator(p);
    p = fill(p, money - amountLength, u' ');
    // An empty amount arrives as a null pointer, which memcpy must not get even for a length of 0.
    if (amountLength > 0)
        std::memcpy(p, amount, size_t(amountLength) * sizeof(char16_t));
    p += amountLength;
    p = separator(p);
    put(p, Remarks);
}

} // namespace

QString FormatThousands(const QString &moneyText)
{
    if (moneyText.isEmpty())
        return QString();
    qint64 v = 0;
    if (!plainInteger(moneyText, &v)) {
        bool ok = false;
        // Amounts of 19 digits come here and may still fit.
        v = moneyText.toLongLong(&ok);
        if (!ok)
            return moneyText;
    }
    char16_t buf[32];
    const int n = groupDigits(v, buf);
    return QString(reinterpret_cast<const QChar *>(buf), n);
}

QString EntryLine(const QString &IorE, const QString &Clas, const QString &moneyText, const QString &Remarks)
{
    QString line;
    qint64 v = 0;
    if (moneyText.isEmpty()) {
        appendLine(&line, IorE, Clas, nullptr, 0, Remarks);
    } else if (plainInteger(moneyText, &v)) {
        char16_t buf[32];
        appendLine(&line, IorE, Clas, buf, groupDigits(v, buf), Remarks);
    } else {
        const QString f = FormatThousands(moneyText);
        appendLine(&line, IorE, Clas, reinterpret_cast<const char16_t *>(f.constData()), int(f.size()), Remarks);
    }
    return line;
}

QString EntryLine(const QString &IorE, const QString &Clas, qint64 money, const QString &Remarks)
{
    QString line;
    AppendEntryLine(&line, IorE, Clas, money, Remarks);
    return line;
}

void AppendEntryLine(QString *out, const QString &IorE, const QString &Clas, qint64 money, const QString &Remarks)
{
    char16_t buf[32];
    appendLine(out, IorE, Clas, buf, groupDigits(money, buf), Remarks);
}

} // namespace pinora
