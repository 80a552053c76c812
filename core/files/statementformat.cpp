// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/statementformat.h"

#include "core/files/codepage.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <initializer_list>

namespace pinora {

namespace {

// Rows with a problem count towards this as well, since both kinds are appended to s.rows. The row
// that reports the limit is added on top, so a full list holds 20001 entries.
constexpr int MaxRows = 20000;    // rows listed at most; beyond it one row says so
// Blank records and titles above the table use up this search too. A header further down is not
// recognised by its names, and the search for the first date takes over.
constexpr int HeaderSearch = 100; // records looked at for the header

// line is the 1-based line of the file on which the record starts. It can run ahead of the
// record's index plus one, because a quoted field may span several lines. The fields are kept
// untrimmed.
struct Record {
    int line = 0;
    QStringList fields;
};

// Splits text into records by the CSV rules: fields separated by sep,
// a field in double quotation marks may hold sep, line breaks and doubled
// quotation marks; CR LF, LF or CR end a record.
QVector<Record> splitRecords(const QString &text, QChar sep)
{
    // An empty line gives a record with one empty field, while a line break at the very end of the
    // text adds no further record. A separator at the end of a record does add an empty last
    // field: "a," gives two fields.
    QVector<Record> out;
    const qsizetype n = text.size();
    const QChar *s = text.constData();
    qsizetype i = 0;
    int line = 1;
    while (i < n) {
        Record r;
        r.line = line;
        QString field;
        bool quotedField = false;
        for (;;) {
            if (i >= n) {
                r.fields.append(field);
                break;
            }
            const QChar c = s[i];
            // A mark opens a quoted field only when nothing but spaces came before it, so the mark
            // in ab"c stays an ordinary character. quotedField stops a second opening after an
            // empty "" field, which would otherwise still look unstarted.
            if (c == QLatin1Char('"') && field.trimmed().isEmpty() && !quotedField) {
                // A quoted field: up to the closing mark; "" is one mark.
                field.clear();
                quotedField = true;
                ++i;
                // Inside the marks, separators and line breaks are plain text: "a""b,c" reads as
                // a"b,c. When the closing mark is missing, the field runs to the end of the text.
                while (i < n) {
                    const QChar q = s[i];
                    if (q == QLatin1Char('"')) {
                        if (i + 1 < n && s[i + 1] == QLatin1Char('"')) {
                            field.append(q);
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // Line breaks inside a field must be counted too, or the line numbers of later
                    // records would be too low. CR LF is counted once, at its LF; a CR alone is
                    // counted at the CR.
                    if (q == QLatin1Char('\n')
                        || (q == QLatin1Char('\r') && !(i + 1 < n && s[i + 1] == QLatin1Char('\n'))))
                        ++line;
                    field.append(q);
                    ++i;
                }
                continue;
            }
            if (c == sep) {
                r.fields.append(field);
                field.clear();
                quotedField = false;
                ++i;
                continue;
            }
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                r.fields.append(field);
                if (c == QLatin1Char('\r') && i + 1 < n && s[i + 1] == QLatin1Char('\n'))
                    ++i;
                ++i;
                ++line;
                break;
            }
            if (!quotedField)
                field.append(c);
            ++i; // text after a closing mark is dropped
        }
        out.append(r);
    }
    return out;
}

// A record of nothing but separators, such as ",,,", is blank as well, not just an empty line.
bool blank(const Record &r)
{
    for (const QString &f : r.fields)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

// A column that was not found (-1) and a record that is too short both read as an empty text, so
// callers need no range check. They cannot tell either case from an empty cell.
QString field(const Record &r, int col)
{
    return col >= 0 && col < r.fields.size() ? r.fields.at(col).trimmed() : QString();
}

// A column name as the tables below spell it: folded, without spaces, a
// month in front (5月支払金額) or a unit after it ((円)) taken off.
QString nameKey(const QString &name)
{
    // Both patterns run on the folded name, where full-width digits and brackets have already
    // become ASCII. So ５月支払金額 becomes 支払金額, and 利用金額（円） becomes 利用金額.
    static const QRegularExpression month(QStringLiteral("^\\d{1,2}月(分)?"));
    static const QRegularExpression unit(QStringLiteral("\\((円|\\\\|¥)\\)$"));
    QString k = StatementFold(name);
    k.remove(QLatin1Char(' '));
    k.remove(month);
    k.remove(unit);
    return k;
}

// The first column whose name is one of names, tried name by name.
int columnOf(const QStringList &keys, std::initializer_list<const char *> names)
{
    // The match is exact and the order of names is the priority: an earlier name wins even when
    // its column stands further right. Names in the tables must be spelt the way nameKey leaves
    // them, or they never match.
    for (const char *n : names) {
        const int at = int(keys.indexOf(QString::fromUtf8(n)));
        if (at >= 0)
            return at;
    }
    return -1;
}

int dateColumn(const QStringList &keys)
{
    const int at = columnOf(keys, {"利用日",
                                   "ご利用日",
                                   "ご利用年月日",
                                   "利用年月日",
                                   "取引日",
                                   "お取引日",
                                   "取扱日付",
                                   "取扱日",
                                   "日付",
                                   "利用日/キャンセル日",
                                   "ご利用日/キャンセル日",
                                   "取引年月日",
                                   "年月日",
                                   "入出金日",
                                   "ご利用日付",
                                   "利用日付",
                                   "売上日",
                                   "計上日",
                                   "お取引日付",
                                   "取引日付",
                                   "日時"});
    if (at >= 0)
        return at;
    // Only when no exact name fits is a longer name accepted that merely contains one of these two
    // words, taking the leftmost such column.
    for (int i = 0; i < keys.size(); ++i)
        if (keys.at(i).contains(QStringLiteral("利用日")) || keys.at(i).contains(QStringLiteral("取引日")))
            return i;
    return -1;
}

StatementColumns headerColumns(const QStringList &keys, StatementLayout *layout)
{
    StatementColumns c;
    *layout = StatementLayout::Unknown;
    c.date = dateColumn(keys);
    if (c.date < 0)
        return c;
    c.text = columnOf(keys, {"摘要内容",
                             "利用店名・商品名",
                             "ご利用店名・商品名",
                             "ご利用箇所",
                             "ご利用店名",
                             "利用店名",
                             "ご利用先",
                             "利用先",
                             "入出金内容",
                             "お取引内容",
                             "取引内容",
                             "内容",
                             "ご利用内容",
                             "利用内容",
                             "加盟店名",
                             "店名",
                             "摘要",
                             "お取引先",
                             "取引先",
                             "明細",
                             "備考"});
    // A statement may have both 摘要内容 and 摘要. The second then supplies the text of rows whose first
    // is empty.
    if (c.text >= 0 && keys.at(c.text) == QStringLiteral("摘要内容"))
        c.textFallback = columnOf(keys, {"摘要"});
    c.withdrawal = columnOf(keys, {"支払い金額", "お支払金額", "お支払い金額", "出金金額", "出金額", "出金", "お引出し",
                                   "お引出", "お引き出し", "引出額", "お引出し金額", "引出し", "引出金額", "払出金額",
                                   "支払金額"});
    c.deposit = columnOf(keys, {"預かり金額", "預り金額", "お預り金額", "お預かり金額", "入金金額", "入金額", "入金",
                                "お預入れ", "お預入", "お預け入れ", "預入額", "お預入れ金額", "預入れ", "預入金額",
                                "受入金額"});
    // A bank layout needs both columns. 支払金額 also occurs on card statements, so a withdrawal name
    // alone proves nothing.
    if (c.withdrawal >= 0 && c.deposit >= 0) {
        *layout = StatementLayout::Bank;
        return c;
    }
    // The lone match is dropped before the single amount column is looked for. With 利用日, 利用金額 and
    // 支払金額, the withdrawal search finds 支払金額 but no deposit is there; amount then becomes 利用金額,
    // which stands earlier in its list.
    c.withdrawal = c.deposit = -1;
    c.amount = columnOf(keys, {"ご利用金額", "利用金額", "ご利用額", "利用額", "金額", "取引金額", "お取引金額",
                               "入出金", "入出金額", "入出金金額", "支払金額", "お支払金額", "支払い金額",
                               "今回支払金額", "今回お支払金額", "ご請求金額", "請求金額", "ご請求額"});
    if (c.amount < 0)
        return c;
    // In an 入出金 column a positive number is money coming in. In the other amount columns it is a
    // charge, so StatementParse turns its sign round.
    const bool isSigned = keys.at(c.amount).contains(QStringLiteral("入出金"));
    c.positiveIsExpense = !isSigned;
    *layout = isSigned ? StatementLayout::Signed : StatementLayout::Card;
    return c;
}

// A line that sums the rows up (a totals line), not a row of its own.
bool totalsLine(const Record &r)
{
    // The words are looked for anywhere in a field, so a shop name could match too. StatementParse
    // therefore asks this only of records whose date cannot be read.
    for (const QString &f : r.fields) {
        const QString k = StatementFold(f);
        for (const char *n : {"合計", "小計", "総計", "累計", "請求額", "請求金額", "お支払総額", "支払総額", "件数"})
            if (k.contains(QString::fromUtf8(n)))
                return true;
    }
    return false;
}

struct DateParts {
    int year = 0; // 0: written without one
    int month = 0;
    int day = 0;
    bool ok = false;
};

DateParts dateParts(const QString &text)
{
    // Groups 2 and 3 hold month and day of the form with separators, groups 4 and 5 those of the
    // 年月日 form; the unused pair has length zero. A time or weekday may follow, as in 2024/5/3(金)
    // or 2024/5/3 12:30.
    static const QRegularExpression full(QStringLiteral(
        "^(\\d{4})\\s*(?:[/\\-.]\\s*(\\d{1,2})\\s*[/\\-.]\\s*(\\d{1,2})|年\\s*(\\d{1,2})\\s*月\\s*(\\d{1,2})"
        "\\s*日?)(?:[\\sT(（].*)?$"));
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(?:\\s.*)?$"));
    // The day must be followed by the end, a space or a bracket. 5/3 and 5月3日 are read, but
    // 24/05/03 is refused instead of being taken for day 5 of month 24.
    static const QRegularExpression noYear(
        QStringLiteral("^(\\d{1,2})\\s*(?:月\\s*(\\d{1,2})\\s*日?|/\\s*(\\d{1,2}))(?:[\\s(（].*)?$"));
    DateParts p;
    const QString t = text.normalized(QString::NormalizationForm_KC).trimmed();
    if (t.isEmpty())
        return p;
    QRegularExpressionMatch m = full.match(t);
    if (m.hasMatch()) {
        p.year = m.captured(1).toInt();
        p.month = (m.capturedLength(2) ? m.captured(2) : m.captured(4)).toInt();
        p.day = (m.capturedLength(3) ? m.captured(3) : m.captured(5)).toInt();
    } else if ((m = compact.match(t)).hasMatch()) {
        p.year = m.captured(1).toInt();
        p.month = m.captured(2).toInt();
        p.day = m.captured(3).toInt();
    } else if ((m = noYear.match(t)).hasMatch()) {
        p.month = m.captured(1).toInt();
        p.day = (m.capturedLength(2) ? m.captured(2) : m.captured(3)).toInt();
    } else {
        return p;
    }
    // Without a year only the ranges can be tested, so 2/30 passes here. Callers must check the
    // QDate they build once they have put a year to it.
    p.ok = p.month >= 1 && p.month <= 12 && p.day >= 1 && p.day <= 31 && (p.year == 0 || p.year >= 1900);
    if (p.ok && p.year && !QDate(p.year, p.month, p.day).isValid())
        p.ok = false;
    return p;
}

// The year and month a statement is of, from the first date with a year
// written in text (the payment date above the header, 2024年5月分).
bool yearMonthIn(const QString &text, int *year, int *month)
{
    // Only the first match in the text is tried; if it is out of range the result is false and
    // year and month stay untouched. A card number such as 1234-5678 matches as year 1234 and is
    // turned down by the 1900 limit.
    static const QRegularExpression ym(QStringLiteral("(\\d{4})\\s*(?:年|/|-|\\.)\\s*(\\d{1,2})"));
    const QRegularExpressionMatch m = ym.match(text.normalized(QString::NormalizationForm_KC));
    if (!m.hasMatch())
        return false;
    const int y = m.captured(1).toInt(), mo = m.captured(2).toInt();
    if (y < 1900 || mo < 1 || mo > 12)
        return false;
    *year = y;
    *month = mo;
    return true;
}

// Damaged text is still returned, with encodingDamaged set, so parsing goes on with what could be
// decoded.
QString decode(const QByteArray &bytes, Statement *s)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        s->encoding = QStringLiteral("UTF-8 (BOM)");
        QStringDecoder dec(QStringDecoder::Utf8);
        const QString t = dec.decode(QByteArrayView(bytes).sliced(3));
        s->encodingDamaged = dec.hasError();
        return t;
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        s->encoding = QStringLiteral("UTF-16");
        QStringDecoder dec(bytes.at(0) == '\xFF' ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        const QString t = dec.decode(QByteArrayView(bytes).sliced(2));
        s->encodingDamaged = dec.hasError();
        return t;
    }
    // Without a byte-order mark, UTF-8 is tried first and code page 932 only when that reports an
    // error. A file of plain ASCII is therefore named UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString t = utf8.decode(bytes);
    if (!utf8.hasError()) {
        s->encoding = QStringLiteral("UTF-8");
        return t;
    }
    s->encoding = QStringLiteral("Shift_JIS");
    bool ok = true;
    const QString j = FromCp932(bytes, &ok);
    s->encodingDamaged = !ok;
    return j;
}

} // namespace

QString StatementFold(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC).toCaseFolded().simplified();
}

QString StatementLayoutName(StatementLayout layout)
{
    switch (layout) {
    case StatementLayout::Card: return QStringLiteral("カード明細（利用金額）");
    case StatementLayout::Signed: return QStringLiteral("銀行明細（入出金）");
    case StatementLayout::Bank: return QStringLiteral("銀行明細（出金・入金）");
    case StatementLayout::Chosen: return QStringLiteral("指定した列");
    case StatementLayout::Unknown: break;
    }
    return QStringLiteral("不明（列を指定してください）");
}

// year counts only when the text has none of its own. The result is an invalid date when the text
// cannot be read or the day does not exist in that year, such as 2/29 with 2023.
QDate StatementDate(const QString &text, int year)
{
    const DateParts p = dateParts(text);
    if (!p.ok)
        return QDate();
    return QDate(p.year ? p.year : year, p.month, p.day);
}

// ok must not be null. It is true only when a whole number was read, so a returned 0 means nothing
// without it. "▲1,234円" gives -1234.
qint64 StatementAmount(const QString &text, bool *ok)
{
    *ok = false;
    QString t = text.normalized(QString::NormalizationForm_KC);
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char(','));
    t.remove(QChar(0x00A5)); // ¥
    t.remove(QLatin1Char('\\'));
    t.remove(QChar(0x5186)); // 円
    bool negative = false;
    if (!t.isEmpty()) {
        // Blanks, commas and yen signs are gone by now, so the sign is found first in both -¥500
        // and ¥-500. Normalization leaves the minus sign U+2212 and the triangles ▲ and △ as they
        // are, hence the separate tests.
        const QChar c = t.at(0);
        if (c == QLatin1Char('-') || c == QChar(0x2212) || c == QChar(0x25B2) || c == QChar(0x25B3)) {
            negative = true;
            t.remove(0, 1);
        } else if (c == QLatin1Char('+')) {
            t.remove(0, 1);
        }
    }
    // Zero decimals are cut off, so 1200.00 reads as 1200. An amount such as 12.50 keeps its point
    // and fails the digit test below.
    if (t.endsWith(QStringLiteral(".0")) || t.endsWith(QStringLiteral(".00")))
        t.truncate(t.indexOf(QLatin1Char('.')));
    // Fifteen digits fit easily into 64 bits, so the conversion below cannot overflow.
    if (t.isEmpty() || t.size() > 15)
        return 0;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    *ok = true;
    const qint64 v = t.toLongLong();
    return negative ? -v : v;
}

// Decodes and splits the bytes, finds the header and columns, settles a reference year and then
// reads the rows. chosen, when not null, overrides the columns found by name. A fallbackYear of 0
// stands for the current year.
Statement StatementParse(const QByteArray &bytes, const StatementColumns *chosen, int fallbackYear)
{
    Statement s;
    // UTF-16 holds a zero byte in every ASCII character, so the byte test would refuse good files.
    // For those the test is made on the decoded text instead.
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (!utf16 && bytes.contains('\0')) {
        s.problem = QStringLiteral("文字のファイルではありません（明細の CSV ファイルではないようです）。");
        return s;
    }
    QString text = decode(bytes, &s);
    if (text.trimmed().isEmpty()) {
        s.problem = QStringLiteral("ファイルが空です。");
        return s;
    }
    if (text.contains(QChar(0))) {
        s.problem = QStringLiteral("文字のファイルではありません（明細の CSV ファイルではないようです）。");
        return s;
    }
    // Comma-separated, or tab-separated where the start has more tabs.
    const QStringView head = QStringView(text).left(8192);
    const QChar sep
        = head.count(QLatin1Char('\t')) > head.count(QLatin1Char(',')) ? QLatin1Char('\t') : QLatin1Char(',');
    const QVector<Record> records = splitRecords(text, sep);
    // The records hold their own copies of the characters, so the whole text can be released
    // early. head still points into it and must not be used from here on.
    text.clear();

    // The header: the first record that names a date and an amount column.
    int header = -1;
    StatementLayout layout = StatementLayout::Unknown;
    StatementColumns cols;
    // This runs even when columns were chosen, because the header also gives headerLine, headerKey
    // and the place where the rows start.
    for (int i = 0; i < records.size() && i < HeaderSearch && header < 0; ++i) {
        if (records.at(i).fields.size() < 2)
            continue;
        QStringList keys;
        for (const QString &f : records.at(i).fields)
            keys.append(nameKey(f));
        StatementLayout l;
        const StatementColumns c = headerColumns(keys, &l);
        if (l != StatementLayout::Unknown) {
            header = i;
            layout = l;
            cols = c;
        }
    }
    // Without one, the record above the first that holds a date.
    int firstData = -1;
    if (header < 0) {
        for (int i = 0; i < records.size() && firstData < 0; ++i) {
            const Record &r = records.at(i);
            // With chosen columns only the chosen date column counts; otherwise a date in any
            // field marks the first row of data.
            if (chosen) {
                if (dateParts(field(r, chosen->date)).ok)
                    firstData = i;
                continue;
            }
            for (const QString &f : r.fields) {
                if (dateParts(f).ok) {
                    firstData = i;
                    break;
                }
            }
        }
        if (firstData < 0) {
            s.problem = QStringLiteral("日付と金額のある行が見つかりません（明細の CSV ファイルではないようです）。");
            return s;
        }
        // Only the nearest record that is not blank is considered. If it has a single field it is
        // a title, and the statement is taken to have no header.
        for (int i = firstData - 1; i >= 0; --i) {
            if (!blank(records.at(i))) {
                if (records.at(i).fields.size() >= 2)
                    header = i;
                break;
            }
        }
    }
    if (header >= 0) {
        s.headerLine = records.at(header).line;
        s.header = records.at(header).fields;
        for (QString &f : s.header)
            f = f.trimmed();
        for (const QString &f : s.header)
            s.headerKey.append(StatementFold(f));
    }
    const int from = header >= 0 ? header + 1 : firstData;
    // The sample is filled before the columns are tested, so a caller who has to ask for the
    // columns gets the header and up to 20 records to show.
    for (int i = from; i < records.size() && s.sample.size() < 20; ++i)
        if (!blank(records.at(i)))
            s.sample.append(records.at(i).fields);
    if (chosen) {
        cols = *chosen;
        layout = StatementLayout::Chosen;
    }
    s.layout = layout;
    s.columns = cols;
    if (!cols.usable())
        return s; // the columns are to be chosen

    // The year of dates written without one.
    int refYear = 0, refMonth = 0;
    // The records above the rows, header included, come first because they tell the month of the
    // statement; the first row with a full date is the next choice.
    for (int i = 0; i < from; ++i)
        if (yearMonthIn(records.at(i).fields.join(QLatin1Char(' ')), &refYear, &refMonth))
            break;
    if (!refYear) {
        for (int i = from; i < records.size(); ++i) {
            const DateParts p = dateParts(field(records.at(i), cols.date));
            if (p.ok && p.year) {
                refYear = p.year;
                refMonth = p.month;
                break;
            }
        }
    }
    if (!refYear) {
        // Month 0 says that the month of the statement is not known, which turns off the step to
        // the year before further down.
        refYear = fallbackYear ? fallbackYear : QDate::currentDate().year();
        refMonth = 0;
    }

    const QStringList &headerKey = s.headerKey;
    bool anyRead = false;
    for (int i = from; i < records.size(); ++i) {
        const Record &r = records.at(i);
        if (blank(r))
            continue;
        // Cells are compared folded, so a repeated header is recognised despite differences in
        // width, case or spacing.
        if (!headerKey.isEmpty() && r.fields.size() == headerKey.size()) {
            // The header again (a second card's part of the statement).
            bool same = true;
            for (int k = 0; k < headerKey.size() && same; ++k)
                same = StatementFold(r.fields.at(k)) == headerKey.at(k);
            if (same)
                continue;
        }
        if (s.rows.size() >= MaxRows) {
            StatementRow over;
            over.line = r.line;
            over.problem = QStringLiteral("行が多すぎるため、この行から後は読みません（%1 行まで）").arg(MaxRows);
            s.rows.append(over);
            break;
        }
        StatementRow row;
        row.line = r.line;
        const QString dateText = field(r, cols.date);
        const QString amountText = field(r, cols.amount);
        const QString outText = field(r, cols.withdrawal);
        const QString inText = field(r, cols.deposit);
        const bool anyAmount = !amountText.isEmpty() || !outText.isEmpty() || !inText.isEmpty();
        const DateParts p = dateParts(dateText);
        // A record with an amount but no readable date is listed with its problem, so that a
        // payment does not vanish unnoticed.
        if (!p.ok) {
            // Not a row: a totals line, a card number or a section title.
            if (totalsLine(r) || !anyAmount)
                continue;
            row.problem = dateText.isEmpty() ? QStringLiteral("日付がありません")
                                             : QStringLiteral("日付「%1」が読めません").arg(dateText);
            s.rows.append(row);
            continue;
        }
        // With a reference of January 2024, 12/28 becomes 2023 because 12 > 1 + 1. A date in
        // February stays in 2024, so one month ahead of the statement is allowed.
        int year = p.year;
        if (!year) {
            year = refYear;
            // A statement of January lists December's payments of the year before.
            if (refMonth && p.month > refMonth + 1)
                --year;
        }
        row.date = QDate(year, p.month, p.day);
        if (!row.date.isValid()) {
            row.problem = QStringLiteral("日付「%1」がありえない日です").arg(dateText);
            row.date = QDate();
            s.rows.append(row);
            continue;
        }
        QString t = field(r, cols.text);
        if (t.isEmpty())
            t = field(r, cols.textFallback);
        // Quoted fields can carry control characters. Those that are not white space would survive
        // simplified(), so they are made blanks first.
        for (QChar &c : t)
            if (c.category() == QChar::Other_Control)
                c = QLatin1Char(' ');
        row.text = t.simplified();
        // Money is negative for an expense and positive for income. A card charge of 1,200 gives
        // -1200 and a refund of -500 gives 500; a withdrawal of 3,000 with an empty deposit gives
        // -3000.
        qint64 money = 0;
        bool ok = true;
        if (cols.amount >= 0) {
            if (amountText.isEmpty()) {
                row.problem = QStringLiteral("金額がありません");
            } else {
                const qint64 v = StatementAmount(amountText, &ok);
                if (!ok)
                    row.problem = QStringLiteral("金額「%1」が読めません").arg(amountText);
                money = cols.positiveIsExpense ? -v : v;
            }
        } else {
            if (outText.isEmpty() && inText.isEmpty())
                row.problem = QStringLiteral("金額がありません");
            qint64 out = 0, in = 0;
            if (!outText.isEmpty()) {
                out = StatementAmount(outText, &ok);
                if (!ok)
                    row.problem = QStringLiteral("出金「%1」が読めません").arg(outText);
            }
            // The deposit is read only while there is no problem, so that ok and the message of an
            // unreadable withdrawal are not overwritten.
            if (row.problem.isEmpty() && !inText.isEmpty()) {
                in = StatementAmount(inText, &ok);
                if (!ok)
                    row.problem = QStringLiteral("入金「%1」が読めません").arg(inText);
            }
            money = in - out;
        }
        if (row.problem.isEmpty()) {
            if (money == 0)
                row.problem = QStringLiteral("金額が 0 円です");
            else if (money > 1000000000 || money < -1000000000)
                row.problem = QStringLiteral("金額が１０億円を超えています");
        }
        // A row with a problem keeps its date and text for display, but its money is 0 so that a
        // doubtful amount is not carried on.
        row.money = row.problem.isEmpty() ? money : 0;
        anyRead = anyRead || row.problem.isEmpty();
        s.rows.append(row);
    }
    // When no row could be read, the file as a whole gets a problem, with the first row's line and
    // reason as a hint. The rows are returned all the same.
    if (!anyRead) {
        s.problem = QStringLiteral("日付と金額のある行が見つかりません（明細の CSV ファイルではないようです）。");
        if (!s.rows.isEmpty())
            s.problem += QStringLiteral("\r\n%1 行目: %2").arg(s.rows.first().line).arg(s.rows.first().problem);
    }
    return s;
}

Statement StatementRead(const QString &path, const StatementColumns *chosen, int fallbackYear)
{
    Statement s;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        s.problem = QStringLiteral("ファイルを開けません（%1）。").arg(f.errorString());
        return s;
    }
    if (f.size() > StatementMaxBytes) {
        s.problem = QStringLiteral("ファイルが大きすぎます（20 MB まで）。明細の CSV ファイルではないようです。");
        return s;
    }
    // Asking for one byte more than the limit shows a file that is longer than its reported size,
    // for example one that grew after the test above.
    const QByteArray bytes = f.read(StatementMaxBytes + 1);
    if (bytes.size() > StatementMaxBytes) {
        s.problem = QStringLiteral("ファイルが大きすぎます（20 MB まで）。明細の CSV ファイルではないようです。");
        return s;
    }
    // A read that broke off is refused, since parsing the part that arrived would give a list that
    // looks complete.
    if (f.error() != QFileDevice::NoError) {
        s.problem = QStringLiteral("ファイルを読めません（%1）。").arg(f.errorString());
        return s;
    }
    return StatementParse(bytes, chosen, fallbackYear);
}

} // namespace pinora
