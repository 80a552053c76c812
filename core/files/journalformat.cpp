// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/journalformat.h"

#include "core/files/monthformat.h"

#include <QCryptographicHash>

#include <array>

namespace pinora {

namespace {

// Writes and reads the lines of a journal: a header telling what table the changes start from,
// then change lines (C) and save lines (W). The writers build a body of tokens parted by spaces,
// and sealed adds a checksum and the line feed. JournalParse goes the other way: it checks a
// line's seal and hands the body to parseHeader, parseChange or parseSave, which read it through
// Tokens. It stops at the first line that fails and keeps what came before, so writer and parser
// have to change together.
const QByteArray Magic = QByteArrayLiteral("PINORA-JOURNAL 1");

// The common reflected CRC-32, bit by bit, with all ones as its start and a final complement. For
// a set low bit, 0u - 1u is all ones, so the polynomial is applied without a branch.
quint32 crc32(const QByteArray &bytes)
{
    quint32 c = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A line: its body, a space, its check in eight hex digits, a line feed.
QByteArray sealed(const QByteArray &body)
{
    return body + ' ' + QByteArray::number(crc32(body), 16).rightJustified(8, '0') + '\n';
}

// The body of a whole line, or nothing when the line is not whole.
bool unseal(const QByteArray &line, QByteArray *body)
{
    // Ten bytes is the least: one of body, the space and eight digits. A body holds spaces itself,
    // so the split is counted from the end.
    if (line.size() < 10 || line.at(line.size() - 9) != ' ')
        return false;
    *body = line.left(line.size() - 9);
    bool ok = false;
    const quint32 check = line.right(8).toUInt(&ok, 16);
    return ok && check == crc32(*body);
}

// Bytes that would end a token or a line are written as %XX.
QByteArray escaped(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + 8);
    for (const char ch : bytes) {
        const quint8 b = quint8(ch);
        // A space becomes %20 and a percent sign %25, so a percent sign in a token can only begin
        // an escape. Bytes from 0x80 up pass unchanged.
        if (b <= 0x20 || b == '%' || b == 0x7F) {
            out += '%';
            out += QByteArray::number(b, 16).rightJustified(2, '0');
        } else {
            out += ch;
        }
    }
    return out;
}

// Appends to out without clearing it: rowFromToken relies on this to keep its first line in front.
// On false, out may hold what was decoded so far.
bool unescaped(const QByteArray &token, QByteArray *out)
{
    out->reserve(token.size());
    for (int i = 0; i < token.size(); ++i) {
        if (token.at(i) != '%') {
            *out += token.at(i);
            continue;
        }
        // Two characters must follow the percent sign: with i = 0, a token %20 passes (2 < 3) and
        // a token %2 fails (2 >= 2).
        if (i + 2 >= token.size())
            return false;
        bool ok = false;
        const int b = token.mid(i + 1, 2).toInt(&ok, 16);
        if (!ok)
            return false;
        *out += char(b);
        i += 2;
    }
    return true;
}

// The row as the month file writes it.
QByteArray rowToken(const Entry &e)
{
    QByteArray line = MonthFileBytes({e});
    // The month file's first line is cut off here; rowFromToken puts a "1" line back before it
    // parses the row.
    line = line.mid(line.indexOf('\n') + 1);
    line.chop(2); // CR LF
    return escaped(line);
}

// A row is read by the month file's own reader, with every rule it keeps.
bool rowFromToken(const QByteArray &token, Entry *e)
{
    QByteArray line = QByteArrayLiteral("1\r\n");
    if (!unescaped(token, &line))
        return false;
    line += "\r\n";
    MonthFileData d = MonthFileParse(line);
    if (d.damaged || d.rows.size() != 1)
        return false;
    *e = d.rows.first();
    return true;
}

// Reads the tokens of one line in order.
struct Tokens {
    QList<QByteArray> list;
    int at = 0;
    // No method here sets it back to true, so a caller may read several tokens and check once at
    // the end. Values read after a failure mean nothing.
    bool ok = true;
    bool atEnd() const { return at == list.size(); }
    QByteArray next()
    {
        if (at >= list.size()) {
            ok = false;
            return QByteArray();
        }
        return list.at(at++);
    }
    qint64 number()
    {
        bool good = false;
        const qint64 v = next().toLongLong(&good);
        ok = ok && good;
        return v;
    }
    quint64 unsignedNumber()
    {
        bool good = false;
        const quint64 v = next().toULongLong(&good);
        ok = ok && good;
        return v;
    }
    // A count of rows, within what a month file holds.
    int count(int least = 0)
    {
        const qint64 n = number();
        ok = ok && n >= least && n <= MaxMonthRows;
        // The 0 after a failure keeps loops that run up to the count from starting.
        return ok ? int(n) : 0;
    }
    Entry row()
    {
        Entry e;
        ok = ok && rowFromToken(next(), &e);
        return e;
    }
    QVector<int> order(int n)
    {
        QVector<int> v;
        v.reserve(qMin(n, int(list.size()) - at)); // never more than the line holds
        // Clamped before it is narrowed: 4294967296 would become 0 as an int and look like a real
        // position, whereas here it gives MaxMonthRows.
        for (int i = 0; i < n && ok; ++i)
            v.append(int(qBound(qint64(-1), number(), qint64(MaxMonthRows))));
        return v;
    }
};

// Begins with a space, ready to be added to a body: {2, 0, 1} gives " 3 2 0 1", and an empty order
// gives " 0".
QByteArray orderTokens(const QVector<int> &order)
{
    QByteArray b = ' ' + QByteArray::number(order.size());
    for (int v : order)
        b += ' ' + QByteArray::number(v);
    return b;
}

// On false, d may be partly filled. JournalParse then leaves d.header false, so the other header
// fields count only when that flag is true.
bool parseHeader(const QByteArray &body, JournalData *d)
{
    if (!body.startsWith(Magic + ' '))
        return false;
    Tokens t{body.mid(Magic.size() + 1).split(' ')};
    const QByteArray start = t.next();
    d->base.exists = t.number() != 0;
    d->base.size = t.number();
    d->base.mtimeNs = t.number();
    d->base.device = t.unsignedNumber();
    d->base.inode = t.unsignedNumber();
    const int n = t.count();
    if (!t.ok)
        return false;
    if (start == "F") {
        d->start = JournalData::Start::File;
    } else if (start == "P") {
        d->start = JournalData::Start::Order;
        d->order = t.order(n);
    } else if (start == "N") {
        d->start = JournalData::Start::NewMonth;
        d->startRows.reserve(qMin(n, int(t.list.size()) - t.at));
        for (int i = 0; i < n && t.ok; ++i)
            d->startRows.append(t.row());
    } else {
        return false;
    }
    // The computer, written by every journal since they were named by it.
    if (t.ok && !t.atEnd()) {
        QByteArray host;
        t.ok = t.next() == "H" && unescaped(t.next(), &host) && !host.isEmpty();
        d->host = QString::fromUtf8(host);
    }
    // Tokens left over fail the line as well, so a header with a further field is refused whole.
    return t.ok && t.atEnd();
}

// Reads what follows the C: at least one step, each a letter with its own operands. Steps read
// before a failure stay in c, which JournalParse then drops.
bool parseChange(Tokens &t, RowChange *c)
{
    const int n = t.count(1);
    for (int i = 0; i < n && t.ok; ++i) {
        RowStep s;
        const QByteArray op = t.next();
        if (op == "A") { // appended at the end, wherever that is
            s.op = RowStep::Insert;
            s.at = -1;
            s.row = t.row();
        } else if (op == "I") {
            s.op = RowStep::Insert;
            s.at = int(t.count());
            s.row = t.row();
        } else if (op == "D") {
            s.op = RowStep::Remove;
            s.at = int(t.count());
            s.row = t.row();
        } else if (op == "R") {
            s.op = RowStep::Replace;
            s.at = int(t.count());
            s.row = t.row();
            s.old = t.row();
        } else if (op == "S" || op == "X") { // S: with the two rows, X: without
            s.op = RowStep::Swap;
            s.at = int(t.count());
            s.other = int(t.count());
            if (op == "S") {
                s.row = t.row();
                s.old = t.row();
            } else {
                s.row.Day = -1; // nothing to compare
            }
        } else {
            return false;
        }
        c->steps.append(s);
    }
    return t.ok && t.atEnd();
}

bool parseSave(Tokens &t, JournalSave *s)
{
    s->size = t.number();
    // fromHex skips characters that are not hex digits, so a damaged hash shows by its length:
    // SHA-256 has 32 bytes.
    const QByteArray hash = QByteArray::fromHex(t.next());
    s->order = t.order(t.count());
    s->sha256 = hash;
    return t.ok && t.atEnd() && s->size >= 0 && hash.size() == 32;
}

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

} // namespace

QByteArray JournalHeaderLine(const FileIdentity &base, JournalData::Start start, const QVector<int> &order,
                             const QVector<Entry> &startRows, const QString &host)
{
    QByteArray b = Magic;
    b += start == JournalData::Start::File ? " F" : start == JournalData::Start::Order ? " P" : " N";
    // The status-change time is not written, so it does not come back from a journal with the rest
    // of the base.
    b += ' ' + QByteArray::number(base.exists ? 1 : 0) + ' ' + QByteArray::number(base.size) + ' '
         + QByteArray::number(base.mtimeNs) + ' ' + QByteArray::number(base.device) + ' '
         + QByteArray::number(base.inode);
    if (start == JournalData::Start::Order) {
        b += orderTokens(order);
    } else if (start == JournalData::Start::NewMonth) {
        b += ' ' + QByteArray::number(startRows.size());
        for (const Entry &e : startRows)
            b += ' ' + rowToken(e);
    } else {
        // The count stands in the header for this start too, because parseHeader reads it before
        // it looks at the letter.
        b += " 0";
    }
    if (!host.isEmpty())
        b += " H " + escaped(host.toUtf8());
    return sealed(b);
}

// tableAfter is the table with every step already applied; the size before each step is worked
// back from it.
QByteArray JournalChangeLine(const RowChange &change, const QVector<Entry> &tableAfter)
{
    QByteArray b = "C " + QByteArray::number(change.steps.size());
    int count = tableAfter.size();
    // Appends are recognised by the table's size before the change.
    for (const RowStep &s : change.steps)
        count += s.op == RowStep::Insert ? -1 : s.op == RowStep::Remove ? 1 : 0;
    // count is the table's size just before the step at hand. With 10 rows after two inserts it
    // starts at 8, so inserts at 8 and then 9 are both written as A, while one at 3 is written as
    // I.
    for (const RowStep &s : change.steps) {
        switch (s.op) {
        case RowStep::Insert:
            if (s.at == count)
                b += " A " + rowToken(s.row);
            else
                b += " I " + QByteArray::number(s.at) + ' ' + rowToken(s.row);
            ++count;
            break;
        case RowStep::Remove:
            b += " D " + QByteArray::number(s.at) + ' ' + rowToken(s.row);
            --count;
            break;
        case RowStep::Replace:
            b += " R " + QByteArray::number(s.at) + ' ' + rowToken(s.row) + ' ' + rowToken(s.old);
            break;
        case RowStep::Swap:
            // tableAfter shows the rows of a swap only when no other step could have moved them.
            // After a swap of 2 and 5, the row now at 5 stood at 2 before, so the two rows are
            // written as they stood at s.at and s.other before the swap.
            if (change.steps.size() == 1 && s.at < tableAfter.size() && s.other < tableAfter.size())
                b += " S " + QByteArray::number(s.at) + ' ' + QByteArray::number(s.other) + ' '
                     + rowToken(tableAfter.at(s.other)) + ' ' + rowToken(tableAfter.at(s.at));
            else
                b += " X " + QByteArray::number(s.at) + ' ' + QByteArray::number(s.other);
            break;
        }
    }
    return sealed(b);
}

// The body must hold no line feed, since JournalParse ends a line at the first one.
QByteArray JournalSealed(const QByteArray &body)
{
    return sealed(body);
}

QByteArray JournalSaveLine(const QByteArray &monthBytes, const QVector<Entry> &rows)
{
    return sealed("W " + QByteArray::number(monthBytes.size()) + ' ' + sha256(monthBytes).toHex()
                  + orderTokens(JournalFileOrder(rows)));
}

bool JournalSaveWrote(const JournalSave &save, const QByteArray &bytes)
{
    // The sizes are compared first, so bytes of another length are not hashed.
    return bytes.size() == save.size && sha256(bytes) == save.sha256;
}

// For each table row, its position once the rows are sorted by day, rows of one day keeping their
// order. Empty when the days already ascend, as for an empty table. Days 3, 1, 3, 1 give {2, 0, 3,
// 1}.
QVector<int> JournalFileOrder(const QVector<Entry> &rows)
{
    std::array<int, 33> first{};
    bool sorted = true;
    for (int i = 0; i < rows.size(); ++i) {
        // Days are held within 0 to 31, so that d + 1 stays inside the 33 slots.
        const int d = qBound(0, int(rows.at(i).Day), 31);
        ++first[size_t(d) + 1];
        if (i > 0 && rows.at(i).Day < rows.at(i - 1).Day)
            sorted = false;
    }
    if (sorted)
        return {};
    // Running sums turn the counts into start positions. For days 3, 1, 3, 1, day 1 starts at 0
    // and day 3 at 2; the loop below then moves a day's start on by one for each row placed.
    for (size_t d = 1; d < first.size(); ++d)
        first[d] += first[d - 1];
    QVector<int> order(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        order[i] = first[size_t(qBound(0, int(rows.at(i).Day), 31))]++;
    return order;
}

JournalData JournalParse(const QByteArray &bytes)
{
    JournalData d;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', pos);
        if (end < 0) {
            d.cut = true; // the last line never got its end
            break;
        }
        const QByteArray line = bytes.mid(pos, end - pos);
        pos = end + 1;
        QByteArray body;
        if (!unseal(line, &body)) {
            d.cut = true;
            break;
        }
        if (!d.header) {
            if (!parseHeader(body, &d)) {
                d.cut = true;
                break;
            }
            d.header = true;
            continue;
        }
        Tokens t{body.split(' ')};
        const QByteArray kind = t.next();
        bool ok = false;
        if (kind == "C") {
            RowChange c;
            ok = parseChange(t, &c);
            if (ok) {
                d.changes.append(c);
                // Kept byte for byte with its line feed, at the same index as its entry in
                // changes.
                d.changeLines.append(line + '\n');
            }
        } else if (kind == "W") {
            JournalSave s;
            // Places the save among the changes: those with an index below this number came before
            // it.
            s.changesBefore = d.changes.size();
            ok = parseSave(t, &s);
            if (ok)
                d.saves.append(s);
        }
        if (!ok) {
            // A line with a good checksum but an unknown kind or bad tokens ends the reading too,
            // since later changes build on the ones before them.
            d.cut = true;
            break;
        }
    }
    return d;
}

} // namespace pinora
