// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/journal.h"

#include "core/entryinput.h"
#include "core/files/filereplace.h"
#include "core/files/monthformat.h"
#include "core/hostname.h"
#include "core/period.h"
#include "core/prompter.h"
#include "core/rownotice.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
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
    QSet<QString> othersTold;  // other computers' journals told of in this run (path and count)

    ~JournalState() { closeFd(); }
    void closeFd()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

namespace {

const QString Suffix = QStringLiteral(".pinora-journal");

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

void removeJournal(JournalState &s)
{
    s.closeFd();
    if (!s.path.isEmpty() && QFile::remove(s.path))
        SyncFolder(QFileInfo(s.path).path());
    s.path.clear();
    s.monthPath.clear();
    s.broken = false;
    s.inUse = false;
}

// Appends bytes and puts them on the disk; what was written of them is
// taken back when that fails.  0, or the errno.
int append(JournalState &s, const QByteArray &bytes)
{
    const off_t was = ::lseek(s.fd, 0, SEEK_END);
    int err = 0;
    bool ok = WriteWhole(s.fd, bytes, &err);
    if (!ok && err == 0)
        err = ENOSPC; // the file takes no more
    if (ok && ::fdatasync(s.fd) != 0) {
        err = errno;
        ok = false;
    }
    if (ok)
        return 0;
    if (was >= 0 && ::ftruncate(s.fd, was) == 0)
        ::fdatasync(s.fd);
    return err;
}

QString diskText(int err)
{
    return err == ENOSPC || err == EFBIG || err == EDQUOT
               ? QStringLiteral("ディスクの空きが足りません（%1）").arg(SystemErrorText(err))
               : SystemErrorText(err);
}

// A journal of the program's own is written whole under a name of its own
// and renamed into place (this user's, 0600), then opened for appending.
bool create(Ledger &L, JournalState &s, const QByteArray &bytes)
{
    QString why;
    if (!ReplaceOwnFile(s.path, bytes, &why)) {
        tellFailure(L, s, why);
        return false;
    }
    s.fd = ::open(QFile::encodeName(s.path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (s.fd < 0) {
        tellFailure(L, s, SystemErrorText(errno));
        return false;
    }
    return true;
}

// The first change after the month was opened or saved: the journal is
// made, named by what the rows were based on.
void begin(Ledger &L, JournalState &s, const RowChange &change)
{
    const QString monthPath = openMonthPath(L);
    FileIdentity base;
    if (L.MonthFileSeenPath == monthPath)
        base = L.MonthFileSeen;
    // The rows before this change.
    QVector<Entry> before = L.EntryTable;
    RowChange back = RowsInverse(change);
    ApplyChange(before, back);
    QByteArray bytes;
    if (!base.exists) {
        bytes = JournalHeaderLine(base, JournalData::Start::NewMonth, {}, before, HostName());
    } else {
        const QVector<int> order = JournalFileOrder(before);
        bytes = JournalHeaderLine(base, order.isEmpty() ? JournalData::Start::File : JournalData::Start::Order, order,
                                  {}, HostName());
    }
    bytes += JournalChangeLine(change, L.EntryTable);
    s.monthPath = monthPath;
    s.path = JournalPathFor(monthPath);
    create(L, s, bytes);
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
    if (s.fd < 0) {
        begin(L, s, change);
        return;
    }
    // The journal keeps the whole changes before one that fails.
    if (const int err = append(s, JournalChangeLine(change, L.EntryTable)))
        tellFailure(L, s, diskText(err));
}

QString backupFolder(const Ledger &L)
{
    return QFileInfo(L.DataDir()).path() + QStringLiteral("/backup");
}

// いいえ: the journal goes to backup/, named by its month and the time.
// Only a regular file is copied where it cannot be renamed (backup/ on
// another file system); anything else in its place (a folder, a pipe)
// stays where it is.
bool moveAside(Ledger &L, const QString &journal, const QString &monthPath)
{
    const QString dir = backupFolder(L);
    QDir().mkpath(dir);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString stem = dir + QLatin1Char('/') + QFileInfo(monthPath).fileName() + QLatin1Char('.') + stamp;
    QString to = stem + Suffix;
    for (int i = 2; QFileInfo::exists(to) || QFileInfo(to).isSymLink(); ++i)
        to = stem + QStringLiteral("-%1").arg(i) + Suffix;
    const QFileInfo info(journal);
    if (info.isFile() && !info.isSymLink()
        && ::rename(QFile::encodeName(journal).constData(), QFile::encodeName(to).constData()) == 0) {
        SyncFolder(dir);
        SyncFolder(info.path());
        return true;
    }
    if (!info.isFile() || info.isSymLink() || !CopyFileWhole(journal, to))
        return false;
    if (!QFile::remove(journal))
        return false;
    SyncFolder(info.path());
    return true;
}

void tellNotMoved(Ledger &L, const QString &path, const QString &month)
{
    L.prompt->Ask(
        QStringLiteral("前回保存されなかった変更の記録を、バックアップのフォルダへ移せませんでした。\r\n")
            + nativePath(path) + QStringLiteral("\r\nこの記録を残すため、") + month
            + QStringLiteral("分の変更はこれから記録しません。保存するまで、変更は失われる可能性があります。"),
        Buttons::Ok, Icon::Exclamation);
}

// The month file is still the one the changes were made on.
bool sameBase(const JournalData &d, const FileIdentity &now)
{
    return d.header && now.exists == d.base.exists
           && (!d.base.exists
               || (now.size == d.base.size && now.mtimeNs == d.base.mtimeNs && now.device == d.base.device
                   && now.inode == d.base.inode));
}

QByteArray readSmall(const QString &path, qint64 limit)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink() || info.size() > limit)
        return QByteArray();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return QByteArray();
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QByteArray();
    }
    return f.readAll();
}

JournalData readJournal(const QString &path)
{
    return JournalParse(readSmall(path, 4 * MaxMonthFileSize));
}

// A save that the journal noted and that did replace the month file: the
// changes before it are in the file.  The journal then holds only the
// changes after it, made on the file as it is now in the table order of
// that save.  False when no noted save wrote the file as it is.
bool dropSaved(JournalData &d, const QString &monthPath, const FileIdentity &now)
{
    if (d.saves.isEmpty() || !now.exists)
        return false;
    const QByteArray month = readSmall(monthPath, MaxMonthFileSize);
    for (int i = d.saves.size() - 1; i >= 0; --i) {
        const JournalSave &save = d.saves.at(i);
        if (!JournalSaveWrote(save, month))
            continue;
        d.changes = d.changes.mid(save.changesBefore);
        d.changeLines = d.changeLines.mid(save.changesBefore);
        d.start = save.order.isEmpty() ? JournalData::Start::File : JournalData::Start::Order;
        d.order = save.order;
        d.startRows.clear();
        d.base = now;
        d.saves.clear();
        return true;
    }
    return false;
}

// The changes of a journal that its month file does not hold yet.
int unsavedChanges(const QString &journal, const QString &monthPath)
{
    JournalData d = readJournal(journal);
    dropSaved(d, monthPath, FileIdentityOf(monthPath));
    return d.changes.size();
}

// Journals in the data folder: .yyyymm.dat[.HOST].pinora-journal.
struct JournalName {
    QString key;
    QString hostPart; // empty: the name before journals named their computer
};
bool journalName(const QString &fileName, JournalName *n)
{
    static const QRegularExpression re(QStringLiteral("^\\.([0-9]{6})\\.dat(?:\\.(.+))?\\.pinora-journal$"));
    const QRegularExpressionMatch m = re.match(fileName);
    if (!m.hasMatch())
        return false;
    n->key = m.captured(1);
    n->hostPart = m.captured(2);
    return true;
}

QStringList journalFiles(const Ledger &L)
{
    return QDir(L.DataDir())
        .entryList({QStringLiteral(".*") + Suffix}, QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
}

// Another computer's journals of the month: told once each (as long as the
// number of its changes stays), never read further, moved or removed.
void tellOthers(Ledger &L, JournalState &s, const QString &monthPath, const QString &month)
{
    const QString key = QFileInfo(monthPath).completeBaseName();
    const QString own = HostNamePart(HostName());
    for (const QString &name : journalFiles(L)) {
        JournalName n;
        if (!journalName(name, &n) || n.key != key || n.hostPart.isEmpty() || n.hostPart == own)
            continue;
        const QString path = L.DataDir() + QLatin1Char('/') + name;
        JournalData d = readJournal(path);
        // Only a journal under its own computer's name: a sync tool's
        // conflict copy of one (.202401.dat.laptop.sync-conflict-….pinora-journal)
        // is not another computer.
        if (d.host.isEmpty() || d.host == HostName() || HostNamePart(d.host) != n.hostPart)
            continue;
        dropSaved(d, monthPath, FileIdentityOf(monthPath));
        const int count = d.changes.size();
        const QString told = path + QLatin1Char(' ') + QString::number(count);
        if (count == 0 || s.othersTold.contains(told))
            continue;
        s.othersTold.insert(told);
        L.prompt->Ask(month + QStringLiteral("分には、別のコンピュータ「") + d.host
                          + QStringLiteral("」で保存されていない変更が%1件あります。\r\n").arg(count)
                          + QStringLiteral("この変更は、そのコンピュータでピノラを起動すると復元できます。"
                                           "このコンピュータでは復元も削除もしません。"),
                      Buttons::Ok, Icon::Information);
    }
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

QString listed(const JournalData &d, const QVector<int> &numbers)
{
    QString text;
    for (int k = 0; k < numbers.size() && k < 10; ++k)
        text += QStringLiteral("\r\n%1件目　").arg(numbers.at(k)) + changeText(d.changes.at(numbers.at(k) - 1));
    if (numbers.size() > 10)
        text += QStringLiteral("\r\nほか%1件").arg(numbers.size() - 10);
    return text;
}

// The bytes of a row's line in the month file, CR LF included.
qint64 lineBytes(const Entry &e)
{
    return MonthFileBytes({e}).size() - 3; // without the count line "1\r\n"
}

qint64 bytesChange(const RowChange &c)
{
    qint64 n = 0;
    for (const RowStep &s : c.steps) {
        if (s.op == RowStep::Insert)
            n += lineBytes(s.row);
        else if (s.op == RowStep::Remove)
            n -= lineBytes(s.row);
        else if (s.op == RowStep::Replace)
            n += lineBytes(s.row) - lineBytes(s.old);
    }
    return n;
}

} // namespace

QString JournalPathFor(const QString &monthPath)
{
    const QFileInfo f(monthPath);
    return f.path() + QStringLiteral("/.") + f.fileName() + QLatin1Char('.') + HostNamePart(HostName()) + Suffix;
}

QString JournalOldPathFor(const QString &monthPath)
{
    const QFileInfo f(monthPath);
    return f.path() + QStringLiteral("/.") + f.fileName() + Suffix;
}

JournalReplayed JournalReplayOnto(QVector<Entry> &rows, const QVector<RowChange> &changes)
{
    JournalReplayed r;
    qint64 bytes = MonthFileBytes(rows).size();
    for (int i = 0; i < changes.size(); ++i) {
        RowChange c = changes.at(i);
        if (!ApplyChange(rows, c, RowCheck::Contents)) {
            r.left.append(i + 1);
            continue;
        }
        // The month stays one its file can hold and the reader reads back.
        const qint64 grown = bytesChange(c);
        if (rows.size() > MaxMonthRows || bytes + grown > MaxMonthFileSize) {
            RowChange back = RowsInverse(c);
            ApplyChange(rows, back);
            r.overLimit.append(i + 1);
            continue;
        }
        bytes += grown;
        r.applied.append(i);
    }
    return r;
}

void JournalNote(Ledger &L, const RowChange &change, RowOrigin)
{
    if (L.Journal)
        onChange(L, change);
}

void JournalAttach(Ledger &L)
{
    stateOf(L);
}

void JournalLeave(Ledger &L)
{
    if (L.Journal)
        removeJournal(*L.Journal);
}

void JournalSaving(Ledger &L, const QByteArray &monthBytes)
{
    if (!L.Journal)
        return;
    JournalState &s = *L.Journal;
    if (s.fd < 0 || s.inUse || s.monthPath != openMonthPath(L))
        return;
    // A save line that cannot be written (a full disk, where the save will
    // most likely fail too) leaves the journal as it is: its changes stay
    // recoverable, and only a kill in the instant between the replacement
    // and the removal would offer them again, on a file the question then
    // says was changed.  Told once, as any write of the journal that fails.
    if (const int err = append(s, JournalSaveLine(monthBytes, L.EntryTable)))
        tellFailure(L, s, diskText(err));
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
    const QString month = OpenPeriod(L).text;
    tellOthers(L, s, monthPath, month);
    // This computer's journal; one of the old name is this computer's too.
    QString path = JournalPathFor(monthPath);
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        path = JournalOldPathFor(monthPath);
        info = QFileInfo(path);
        if (!info.exists() && !info.isSymLink())
            return offer;
    }
    offer.found = true;
    offer.foundPath = path;
    offer.data = readJournal(path);
    offer.now = FileIdentityOf(monthPath);
    JournalData &d = offer.data;
    // Its changes are in the month file already: the save was cut short
    // only before the journal's removal.
    if (dropSaved(d, monthPath, offer.now) && d.changes.isEmpty()) {
        offer.found = false;
        if (QFile::remove(path))
            SyncFolder(info.path());
        return offer;
    }
    const int n = d.changes.size();
    if (n == 0) {
        // Nothing whole to give back (cut before its first change ended):
        // it goes aside all the same, so that nothing is destroyed.
        if (!moveAside(L, path, monthPath)) {
            s.inUse = true;
            tellNotMoved(L, path, month);
        }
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
    if (!moveAside(L, path, monthPath)) {
        s.inUse = true;
        tellNotMoved(L, path, month);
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
    const JournalReplayed r = JournalReplayOnto(L.EntryTable, d.changes);
    for (int i : r.applied)
        for (const RowStep &st : d.changes.at(i).steps)
            if (st.op == RowStep::Insert || st.op == RowStep::Replace)
                RemarkRegister(L, st.row.IorE, st.row.Clas, st.row.Remarks);
    L.Modified = !r.applied.isEmpty();
    RowsSetAnew(L);

    // The journal starts again from the month as it is now, holding the
    // changes that were replayed, and goes on from there: a file of this
    // computer's name and of the program's own, whoever wrote the one read.
    QByteArray bytes;
    if (same) {
        bytes = JournalHeaderLine(d.base, d.start, d.order, d.startRows, HostName());
    } else {
        FileIdentity base;
        if (L.MonthFileSeenPath == monthPath)
            base = L.MonthFileSeen;
        bytes = JournalHeaderLine(base, base.exists ? JournalData::Start::File : JournalData::Start::NewMonth, {}, {},
                                  HostName());
    }
    for (int i : r.applied)
        bytes += d.changeLines.at(i);
    s.monthPath = monthPath;
    s.path = JournalPathFor(monthPath);
    if (r.applied.isEmpty()) {
        s.path.clear();
        s.monthPath.clear();
        if (!moveAside(L, offer.foundPath, monthPath)) {
            s.inUse = true;
            tellNotMoved(L, offer.foundPath, OpenPeriod(L).text);
        }
    } else if (create(L, s, bytes) && offer.foundPath != s.path && QFile::remove(offer.foundPath)) {
        SyncFolder(QFileInfo(offer.foundPath).path());
    }

    const QString head
        = OpenPeriod(L).text + QStringLiteral("分の前回保存されなかった変更%1件のうち").arg(d.changes.size());
    if (!r.left.isEmpty())
        L.prompt->Ask(
            head + QStringLiteral("%1件は、今のファイルには当てはまらないため復元しませんでした。").arg(r.left.size())
                + listed(d, r.left),
            Buttons::Ok, Icon::Exclamation);
    if (!r.overLimit.isEmpty())
        L.prompt->Ask(head
                          + QStringLiteral("%1件は、一つの月のファイルに入る件数（%2件）か大きさを超えるため"
                                           "復元しませんでした。")
                                .arg(r.overLimit.size())
                                .arg(MaxMonthRows)
                          + listed(d, r.overLimit),
                      Buttons::Ok, Icon::Exclamation);
}

QVector<JournalOfMonth> JournalsOfOtherMonths(const Ledger &L)
{
    const QString open = OpenPeriod(L).key;
    const QString own = HostNamePart(HostName());
    QVector<JournalOfMonth> out;
    for (const QString &name : journalFiles(L)) {
        JournalName n;
        if (!journalName(name, &n) || n.key == open || (!n.hostPart.isEmpty() && n.hostPart != own))
            continue;
        if (!out.isEmpty() && out.last().key == n.key)
            continue; // both names of one month: the month is told once
        const int count = unsavedChanges(L.DataDir() + QLatin1Char('/') + name, L.MonthPath(n.key));
        if (count > 0)
            out.append({n.key, count});
    }
    std::sort(out.begin(), out.end(), [](const JournalOfMonth &a, const JournalOfMonth &b) { return a.key < b.key; });
    return out;
}

} // namespace pinora
