// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/journal.h"

#include "core/entryinput.h"
#include "core/files/filereplace.h"
#include "core/files/monthformat.h"
#include "core/period.h"
#include "core/prompter.h"
#include "core/rownotice.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pinora {

// The journal of the open month as it is being written.
struct JournalState {
    QString monthPath; // the month the journal is of (empty: none written yet)
    QString path;
    int fd = -1;
    bool broken = false;       // a write failed: nothing more is appended until the month is saved or left
    bool failureShown = false; // told once per month opened
    bool inUse = false;        // an older journal stays in the way (it could not be moved aside)

    ~JournalState() { closeFd(); }
    void closeFd()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

namespace {

const QByteArray Magic = QByteArrayLiteral("PINORA-JOURNAL 1");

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

// The row as the month file writes it, with the bytes that would end a
// token or a line written as %XX.
QByteArray rowToken(const Entry &e)
{
    QByteArray line = MonthFileBytes({e});
    const int first = line.indexOf('\n');
    line = line.mid(first + 1);
    line.chop(2); // CR LF
    QByteArray out;
    out.reserve(line.size() + 8);
    for (const char ch : line) {
        const quint8 b = quint8(ch);
        if (b <= 0x20 || b == '%' || b == 0x7F) {
            out += '%';
            out += QByteArray::number(b, 16).rightJustified(2, '0');
        } else {
            out += ch;
        }
    }
    return out;
}

bool rowFromToken(const QByteArray &token, Entry *e)
{
    QByteArray line = QByteArrayLiteral("1\r\n");
    for (int i = 0; i < token.size(); ++i) {
        if (token.at(i) == '%') {
            if (i + 2 >= token.size())
                return false;
            bool ok = false;
            const int b = token.mid(i + 1, 2).toInt(&ok, 16);
            if (!ok)
                return false;
            line += char(b);
            i += 2;
        } else {
            line += token.at(i);
        }
    }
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
    bool ok = true;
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
    Entry row()
    {
        Entry e;
        ok = ok && rowFromToken(next(), &e);
        return e;
    }
};

// The body of a whole line, or nothing when the line is not whole.
bool unseal(const QByteArray &line, QByteArray *body)
{
    if (line.size() < 10 || line.at(line.size() - 9) != ' ')
        return false;
    *body = line.left(line.size() - 9);
    bool ok = false;
    const quint32 check = line.right(8).toUInt(&ok, 16);
    return ok && check == crc32(*body);
}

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
    const qint64 n = t.number();
    if (!t.ok || n < 0 || n > MaxMonthRows)
        return false;
    if (start == "F") {
        d->start = JournalData::Start::File;
    } else if (start == "P") {
        d->start = JournalData::Start::Order;
        d->order.reserve(int(n));
        for (qint64 i = 0; i < n && t.ok; ++i) {
            const qint64 v = t.number();
            d->order.append(int(qBound(qint64(-1), v, qint64(MaxMonthRows))));
        }
    } else if (start == "N") {
        d->start = JournalData::Start::NewMonth;
        d->startRows.reserve(int(n));
        for (qint64 i = 0; i < n && t.ok; ++i)
            d->startRows.append(t.row());
    } else {
        return false;
    }
    return t.ok && t.at == t.list.size();
}

bool parseChange(const QByteArray &body, RowChange *c)
{
    Tokens t{body.split(' ')};
    if (t.next() != "C")
        return false;
    const qint64 n = t.number();
    if (!t.ok || n < 1 || n > MaxMonthRows)
        return false;
    for (qint64 i = 0; i < n && t.ok; ++i) {
        RowStep s;
        const QByteArray op = t.next();
        if (op == "A") { // appended at the end, wherever that is
            s.op = RowStep::Insert;
            s.at = -1;
            s.row = t.row();
        } else if (op == "I") {
            s.op = RowStep::Insert;
            s.at = int(t.number());
            s.row = t.row();
        } else if (op == "D") {
            s.op = RowStep::Remove;
            s.at = int(t.number());
            s.row = t.row();
        } else if (op == "R") {
            s.op = RowStep::Replace;
            s.at = int(t.number());
            s.row = t.row();
            s.old = t.row();
        } else if (op == "S" || op == "X") { // S: with the two rows, X: without
            s.op = RowStep::Swap;
            s.at = int(t.number());
            s.other = int(t.number());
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
    return t.ok && t.at == t.list.size();
}

QString nativePath(const QString &p)
{
    return QDir::toNativeSeparators(p);
}

JournalState &stateOf(Ledger &L)
{
    if (!L.Journal)
        L.Journal = std::make_shared<JournalState>();
    return *L.Journal;
}

QString openMonthPath(const Ledger &L)
{
    return L.MonthPath(OpenPeriod(L).key);
}

void tellFailure(Ledger &L, JournalState &s, const QString &why)
{
    s.broken = true;
    if (s.failureShown)
        return;
    s.failureShown = true;
    L.prompt->Ask(
        QStringLiteral("未保存の変更を記録するファイルを書きこめませんでした。\r\n") + nativePath(s.path)
            + QStringLiteral("\r\n") + why
            + QStringLiteral("\r\n入力はこのまま続けられますが、保存するまで、変更は失われる可能性があります。"),
        Buttons::Ok, Icon::Exclamation);
}

// The file order of the table's rows: the month file writes them grouped
// by day, each day in table order.  Empty when the table is in that order.
QVector<int> fileOrder(const QVector<Entry> &rows)
{
    std::array<int, 33> first{};
    bool sorted = true;
    for (int i = 0; i < rows.size(); ++i) {
        const int d = qBound(0, int(rows.at(i).Day), 31);
        ++first[size_t(d) + 1];
        if (i > 0 && rows.at(i).Day < rows.at(i - 1).Day)
            sorted = false;
    }
    if (sorted)
        return {};
    for (size_t d = 1; d < first.size(); ++d)
        first[d] += first[d - 1];
    QVector<int> order(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        order[i] = first[size_t(qBound(0, int(rows.at(i).Day), 31))]++;
    return order;
}

void removeJournal(JournalState &s)
{
    s.closeFd();
    if (!s.path.isEmpty())
        QFile::remove(s.path);
    s.path.clear();
    s.monthPath.clear();
    s.broken = false;
    s.inUse = false;
}

// The first change after the month was opened or saved: the journal is
// made, named by what the rows were based on.
bool begin(Ledger &L, JournalState &s, const RowChange &change, QByteArray *out)
{
    const QString monthPath = openMonthPath(L);
    FileIdentity base;
    if (L.MonthFileSeenPath == monthPath)
        base = L.MonthFileSeen;
    // The rows before this change.
    QVector<Entry> before = L.EntryTable;
    RowChange back = RowsInverse(change);
    for (const RowStep &st : qAsConst(back.steps)) {
        switch (st.op) {
        case RowStep::Insert: before.insert(st.at, st.row); break;
        case RowStep::Remove: before.removeAt(st.at); break;
        case RowStep::Replace: before[st.at] = st.row; break;
        case RowStep::Swap: std::swap(before[st.at], before[st.other]); break;
        }
    }
    if (!base.exists) {
        *out = JournalHeaderLine(base, JournalData::Start::NewMonth, {}, before);
    } else {
        const QVector<int> order = fileOrder(before);
        *out = JournalHeaderLine(base, order.isEmpty() ? JournalData::Start::File : JournalData::Start::Order, order,
                                 {});
    }
    s.monthPath = monthPath;
    s.path = JournalPathFor(monthPath);
    const QByteArray name = QFile::encodeName(s.path);
    s.fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    if (s.fd < 0) {
        tellFailure(L, s, SystemErrorText(errno));
        return false;
    }
    return true;
}

void onChange(Ledger &L, const RowChange &change)
{
    JournalState &s = stateOf(L);
    // The rows of another month than the journal's: that month was left
    // (saved or dropped) without its journal being told.
    if (!s.monthPath.isEmpty() && s.monthPath != openMonthPath(L))
        removeJournal(s);
    if (s.broken || s.inUse)
        return;
    QByteArray bytes;
    const bool fresh = s.fd < 0;
    if (fresh && !begin(L, s, change, &bytes))
        return;
    bytes += JournalChangeLine(change, L.EntryTable);
    const off_t was = fresh ? 0 : ::lseek(s.fd, 0, SEEK_END);
    int err = 0;
    bool ok = WriteWhole(s.fd, bytes, &err);
    if (!ok && err == 0)
        err = ENOSPC; // the file takes no more
    if (ok && (fresh ? ::fsync(s.fd) : ::fdatasync(s.fd)) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        // What was written of this change is taken back where it can be: the
        // journal keeps the whole changes before it.
        if (fresh) {
            // A journal that never got its first change holds nothing.
            s.closeFd();
            QFile::remove(s.path);
        } else if (was >= 0 && ::ftruncate(s.fd, was) == 0) {
            ::fdatasync(s.fd);
        }
        tellFailure(L, s,
                    err == ENOSPC || err == EFBIG || err == EDQUOT
                        ? QStringLiteral("ディスクの空きが足りません（%1）").arg(SystemErrorText(err))
                        : SystemErrorText(err));
        return;
    }
    if (fresh)
        SyncFolder(QFileInfo(s.path).path());
}

QString backupFolder(const Ledger &L)
{
    return QFileInfo(L.DataDir()).path() + QStringLiteral("/backup");
}

// いいえ: the journal goes to backup/, named by its month and the time.
bool moveAside(Ledger &L, const QString &journal, const QString &monthPath, QString *where)
{
    const QString dir = backupFolder(L);
    QDir().mkpath(dir);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString to = dir + QLatin1Char('/') + QFileInfo(monthPath).fileName() + QLatin1Char('.') + stamp
                 + QStringLiteral(".pinora-journal");
    for (int i = 2; QFileInfo::exists(to); ++i)
        to = dir + QLatin1Char('/') + QFileInfo(monthPath).fileName() + QLatin1Char('.') + stamp
             + QStringLiteral("-%1.pinora-journal").arg(i);
    *where = to;
    if (::rename(QFile::encodeName(journal).constData(), QFile::encodeName(to).constData()) == 0) {
        SyncFolder(dir);
        SyncFolder(QFileInfo(journal).path());
        return true;
    }
    if (!CopyFileWhole(journal, to))
        return false;
    return QFile::remove(journal);
}

// The month file is still the one the changes were made on.
bool sameBase(const JournalData &d, const FileIdentity &now)
{
    return d.header && now.exists == d.base.exists
           && (!d.base.exists
               || (now.size == d.base.size && now.mtimeNs == d.base.mtimeNs && now.device == d.base.device
                   && now.inode == d.base.inode));
}

QString changeText(const RowChange &c)
{
    if (c.steps.isEmpty())
        return QString();
    const RowStep &s = c.steps.first();
    const Entry &e = s.row;
    QString what;
    switch (s.op) {
    case RowStep::Insert: what = QStringLiteral("追加"); break;
    case RowStep::Remove: what = QStringLiteral("削除"); break;
    case RowStep::Replace: what = QStringLiteral("変更"); break;
    case RowStep::Swap: what = QStringLiteral("移動"); break;
    }
    if (s.op == RowStep::Swap && e.Day < 0)
        return what;
    const Entry &shown = s.op == RowStep::Replace ? s.old : e;
    return what + QStringLiteral("：")
           + (shown.Day == 0 ? QStringLiteral("予定") : QStringLiteral("%1日").arg(shown.Day)) + QLatin1Char(' ')
           + shown.IorE + QLatin1Char(' ') + shown.Clas + QLatin1Char(' ') + QString::number(shown.Money)
           + (shown.Remarks.isEmpty() ? QString() : QLatin1Char(' ') + shown.Remarks);
}

} // namespace

QString JournalPathFor(const QString &monthPath)
{
    const QFileInfo f(monthPath);
    return f.path() + QStringLiteral("/.") + f.fileName() + QStringLiteral(".pinora-journal");
}

QByteArray JournalHeaderLine(const FileIdentity &base, JournalData::Start start, const QVector<int> &order,
                             const QVector<Entry> &startRows)
{
    QByteArray b = Magic;
    b += start == JournalData::Start::File ? " F" : start == JournalData::Start::Order ? " P" : " N";
    b += ' ' + QByteArray::number(base.exists ? 1 : 0) + ' ' + QByteArray::number(base.size) + ' '
         + QByteArray::number(base.mtimeNs) + ' ' + QByteArray::number(base.device) + ' '
         + QByteArray::number(base.inode);
    if (start == JournalData::Start::Order) {
        b += ' ' + QByteArray::number(order.size());
        for (int v : order)
            b += ' ' + QByteArray::number(v);
    } else if (start == JournalData::Start::NewMonth) {
        b += ' ' + QByteArray::number(startRows.size());
        for (const Entry &e : startRows)
            b += ' ' + rowToken(e);
    } else {
        b += " 0";
    }
    return sealed(b);
}

QByteArray JournalChangeLine(const RowChange &change, const QVector<Entry> &tableAfter)
{
    QByteArray b = "C " + QByteArray::number(change.steps.size());
    int count = tableAfter.size();
    // Appends are recognised by the table's size before the change.
    for (const RowStep &s : change.steps)
        count += s.op == RowStep::Insert ? -1 : s.op == RowStep::Remove ? 1 : 0;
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

JournalData JournalParse(const QByteArray &bytes)
{
    JournalData d;
    qsizetype pos = 0;
    bool first = true;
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
        if (first) {
            if (!parseHeader(body, &d)) {
                d.cut = true;
                break;
            }
            d.header = true;
            first = false;
            continue;
        }
        RowChange c;
        if (!parseChange(body, &c)) {
            d.cut = true;
            break;
        }
        d.changes.append(c);
        d.changeLines.append(line + '\n');
    }
    return d;
}

QVector<int> JournalReplayOnto(QVector<Entry> &rows, const QVector<RowChange> &changes, QVector<int> *applied)
{
    QVector<int> left;
    for (int i = 0; i < changes.size(); ++i) {
        const RowChange &c = changes.at(i);
        // A change goes in whole or not at all: the steps done are taken
        // back, last first, when one does not fit.
        QVector<RowStep> done;
        bool fits = true;
        for (const RowStep &s : c.steps) {
            const int n = rows.size();
            RowStep d = s;
            switch (s.op) {
            case RowStep::Insert:
                d.at = s.at < 0 ? n : s.at;
                fits = d.at <= n;
                if (fits)
                    rows.insert(d.at, s.row);
                break;
            case RowStep::Remove:
                fits = s.at >= 0 && s.at < n && rows.at(s.at) == s.row;
                if (fits)
                    rows.removeAt(s.at);
                break;
            case RowStep::Replace:
                fits = s.at >= 0 && s.at < n && rows.at(s.at) == s.old;
                if (fits)
                    rows[s.at] = s.row;
                break;
            case RowStep::Swap:
                fits = s.at >= 0 && s.at < n && s.other >= 0 && s.other < n && s.at != s.other
                       && (s.row.Day < 0 || (rows.at(s.at) == s.row && rows.at(s.other) == s.old));
                if (fits)
                    std::swap(rows[s.at], rows[s.other]);
                break;
            }
            if (!fits)
                break;
            done.append(d);
        }
        if (fits) {
            if (applied)
                applied->append(i);
            continue;
        }
        for (auto d = done.crbegin(); d != done.crend(); ++d) {
            switch (d->op) {
            case RowStep::Insert: rows.removeAt(d->at); break;
            case RowStep::Remove: rows.insert(d->at, d->row); break;
            case RowStep::Replace: rows[d->at] = d->old; break;
            case RowStep::Swap: std::swap(rows[d->at], rows[d->other]); break;
            }
        }
        left.append(i + 1);
    }
    return left;
}

void JournalAttach(Ledger &L)
{
    if (L.Journal)
        return;
    stateOf(L);
    L.RowWatchers.append([&L](const RowChange &change, RowOrigin) { onChange(L, change); });
}

void JournalLeave(Ledger &L)
{
    if (L.Journal)
        removeJournal(*L.Journal);
}

void JournalSaved(Ledger &L)
{
    JournalLeave(L);
}

JournalOffer JournalAsk(Ledger &L)
{
    JournalAttach(L);
    JournalState &s = stateOf(L);
    removeJournal(s);
    s.failureShown = false;
    JournalOffer offer;
    const QString monthPath = openMonthPath(L);
    const QString path = JournalPathFor(monthPath);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return offer;
    offer.found = true;
    QFile f(path);
    if (info.isFile() && !info.isSymLink() && info.size() <= 4 * MaxMonthFileSize && f.open(QIODevice::ReadOnly))
        offer.data = JournalParse(f.readAll());
    offer.now = FileIdentityOf(monthPath);
    const JournalData &d = offer.data;
    const int n = d.changes.size();
    const QString month = OpenPeriod(L).text;
    QString where;
    if (n == 0) {
        // Nothing whole to give back (cut before its first change ended):
        // it goes aside all the same, so that nothing is destroyed.
        if (!moveAside(L, path, monthPath, &where))
            s.inUse = true;
        return offer;
    }
    const bool same = sameBase(d, offer.now);
    QString text;
    if (same) {
        text = QStringLiteral("前回保存されなかった変更が%1件あります。復元しますか？").arg(n);
    } else {
        const QString why = !offer.now.exists ? QStringLiteral("削除されています。")
                            : !d.base.exists  ? QStringLiteral("作成されています。")
                                              : QStringLiteral("変更されています。");
        text = month + QStringLiteral("分のファイルは、変更の記録の後に、ほかで") + why
               + QStringLiteral("\r\n前回保存されなかった変更が%1件あります。今のファイルに復元しますか？").arg(n)
               + QStringLiteral("\r\n（今のファイルに当てはまらない変更は、復元せずにお知らせします。）");
    }
    if (d.cut)
        text += QStringLiteral("\r\n（記録の最後が途中で切れていたため、切れていない%1件までを復元します。）").arg(n);
    const Answer a = L.prompt->AskDefault(text, Buttons::YesNo, Icon::Exclamation, Answer::Yes);
    if (a == Answer::Yes) {
        offer.replay = true;
        offer.newMonth = !offer.now.exists;
        return offer;
    }
    if (!moveAside(L, path, monthPath, &where)) {
        s.inUse = true;
        L.prompt->Ask(
            QStringLiteral("前回保存されなかった変更の記録を、バックアップのフォルダへ移せませんでした。\r\n")
                + nativePath(path) + QStringLiteral("\r\nこの記録を残すため、") + month
                + QStringLiteral("分の変更はこれから記録しません。保存するまで、変更は失われる可能性があります。"),
            Buttons::Ok, Icon::Exclamation);
    }
    return offer;
}

void JournalReplay(Ledger &L, JournalOffer &offer)
{
    JournalAttach(L);
    if (!offer.replay)
        return;
    JournalState &s = stateOf(L);
    const JournalData &d = offer.data;
    const QString monthPath = openMonthPath(L);
    const bool same = sameBase(d, offer.now);
    if (offer.newMonth) {
        L.EntryTable = same ? d.startRows : QVector<Entry>();
        L.LoadedFileDamaged = false;
    } else if (same && d.start == JournalData::Start::Order && d.order.size() == L.EntryTable.size()) {
        QVector<Entry> ordered;
        ordered.reserve(d.order.size());
        for (int i : d.order)
            if (i >= 0 && i < L.EntryTable.size())
                ordered.append(L.EntryTable.at(i));
        if (ordered.size() == L.EntryTable.size())
            L.EntryTable = std::move(ordered);
    }
    QVector<int> applied;
    const QVector<int> left = JournalReplayOnto(L.EntryTable, d.changes, &applied);
    for (int i : qAsConst(applied))
        for (const RowStep &st : d.changes.at(i).steps)
            if (st.op == RowStep::Insert || st.op == RowStep::Replace)
                RemarkRegister(L, st.row.IorE, st.row.Clas, st.row.Remarks);
    L.Modified = !applied.isEmpty();
    RowsSetAnew(L);

    // The journal starts again from the month as it is now, holding the
    // changes that were replayed, and goes on from there.
    const QString path = JournalPathFor(monthPath);
    QByteArray bytes;
    if (same) {
        bytes = JournalHeaderLine(d.base, d.start, d.order, d.startRows);
    } else {
        FileIdentity base;
        if (L.MonthFileSeenPath == monthPath)
            base = L.MonthFileSeen;
        bytes = base.exists ? JournalHeaderLine(base, JournalData::Start::File, {}, {})
                            : JournalHeaderLine(base, JournalData::Start::NewMonth, {}, {});
    }
    for (int i : qAsConst(applied))
        bytes += d.changeLines.at(i);
    s.monthPath = monthPath;
    s.path = path;
    QString why;
    if (applied.isEmpty()) {
        QString where;
        moveAside(L, path, monthPath, &where);
        s.path.clear();
        s.monthPath.clear();
    } else if (!ReplaceFile(path, bytes, &why)) {
        tellFailure(L, s, why);
    } else {
        s.fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (s.fd < 0)
            tellFailure(L, s, SystemErrorText(errno));
    }

    if (!left.isEmpty()) {
        QString text
            = OpenPeriod(L).text
              + QStringLiteral(
                    "分の前回保存されなかった変更%1件のうち%2件は、今のファイルには当てはまらないため復元しませんでした。")
                    .arg(d.changes.size())
                    .arg(left.size());
        for (int k = 0; k < left.size() && k < 10; ++k)
            text += QStringLiteral("\r\n%1件目　").arg(left.at(k)) + changeText(d.changes.at(left.at(k) - 1));
        if (left.size() > 10)
            text += QStringLiteral("\r\nほか%1件").arg(left.size() - 10);
        L.prompt->Ask(text, Buttons::Ok, Icon::Exclamation);
    }
}

} // namespace pinora
