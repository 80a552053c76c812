// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/conflictcopy.h"

#include "core/files/filereplace.h"
#include "core/files/monthformat.h"
#include "core/monthset.h"
#include "core/period.h"
#include "core/prompter.h"
#include "core/rowmerge.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>

namespace pinora {

namespace {

// The pattern has only shown that there are six digits; this tests them as a year from FirstYear
// on and a month of 1 to 12.
bool isMonthKey(const QString &key)
{
    const int month = key.mid(4, 2).toInt();
    return key.size() == 6 && key.left(4).toInt() >= FirstYear && month >= 1 && month <= 12;
}

// Eight digits are not yet a date: "20240230" fits the pattern but fails here.
bool isDate(const QString &text, const char *format)
{
    return QDate::fromString(text, QString::fromLatin1(format)).isValid();
}

bool isTime(const QString &text, const char *format)
{
    return QTime::fromString(text, QString::fromLatin1(format)).isValid();
}

// One tool's way of naming a copy. The group numbers are fixed for all forms, as ConflictCopyMonth
// reads them by number; timeFormat is null where the name has no time, and group 3 is then not
// read.
struct CopyForm {
    QRegularExpression name; // (1) the key, (2) a date, (3) a time or empty
    const char *dateFormat;
    const char *timeFormat;
};

const QVector<CopyForm> &copyForms()
{
    // Built at the first call and kept, so the patterns are not made again for each file name.
    static const QVector<CopyForm> forms = [] {
        // The patterns hold Japanese text and a curly apostrophe, so they are decoded as UTF-8.
        // With Unicode properties on, \S rejects the ideographic space too, while \d would accept
        // full-width digits; that is why the patterns spell out [0-9].
        const auto re = [](const char *pattern) {
            return QRegularExpression(QString::fromUtf8(pattern), QRegularExpression::UseUnicodePropertiesOption);
        };
        return QVector<CopyForm>{
            // Syncthing; versions before 0.14 left the device out.
            {re("^([0-9]{6})\\.sync-conflict-([0-9]{8})-([0-9]{6})(?:-[A-Z0-9]{7})?\\.dat$"), "yyyyMMdd", "HHmmss"},
            // Nextcloud and ownCloud.
            {re("^([0-9]{6}) \\(conflicted copy ([0-9]{4}-[0-9]{2}-[0-9]{2}) ([0-9]{6})\\)\\.dat$"), "yyyy-MM-dd",
             "HHmmss"},
            // ownCloud before 2.5.
            {re("^([0-9]{6})_conflict-([0-9]{8})-([0-9]{6})\\.dat$"), "yyyyMMdd", "HHmmss"},
            // Dropbox, with the computer's or the person's name; a second
            // copy of a day has " (1)" after the date.
            {re("^([0-9]{6}) \\([^()]*\\S['’]s conflicted copy ([0-9]{4}-[0-9]{2}-[0-9]{2})(?: \\([0-9]+\\))?\\)\\.dat$"),
             "yyyy-MM-dd", nullptr},
            {re("^([0-9]{6}) [(（][^()（）]*\\S ?の競合コピー ?([0-9]{4}-[0-9]{2}-[0-9]{2})(?: ?[(（][0-9]+[)）])?[)）]"
                "\\.dat$"),
             "yyyy-MM-dd", nullptr},
            // Seafile: the person and the moment.
            {re("^([0-9]{6}) \\(SFConflict \\S+ ([0-9]{4}-[0-9]{2}-[0-9]{2})-([0-9]{2}-[0-9]{2}-[0-9]{2})\\)\\.dat$"),
             "yyyy-MM-dd", "HH-mm-ss"},
        };
    }();
    return forms;
}

QString nativePath(const QString &p)
{
    return QDir::toNativeSeparators(p);
}

} // namespace

// The first form that fits the name decides. If its key, date or time is impossible, the name
// counts as no conflict copy and the later forms are not tried.
QString ConflictCopyMonth(const QString &fileName)
{
    for (const CopyForm &form : copyForms()) {
        const QRegularExpressionMatch m = form.name.match(fileName);
        if (!m.hasMatch())
            continue;
        const QString key = m.captured(1);
        if (!isMonthKey(key) || !isDate(m.captured(2), form.dateFormat))
            return QString();
        if (form.timeFormat && !isTime(m.captured(3), form.timeFormat))
            return QString();
        return key;
    }
    return QString();
}

// key must not be empty: ConflictCopyMonth gives an empty string for a name of no known form,
// which would then equal the key, and ordinary month files would be listed as copies.
QStringList ConflictCopiesOf(const QString &dataDir, const QString &key)
{
    QStringList found;
    // Something between the key and ".dat": the month file itself is not
    // one, and its name is not matched against every form.
    const QStringList names = QDir(dataDir).entryList({key + QStringLiteral("?*.dat")}, QDir::Files, QDir::Name);
    // The wildcard is only a first sieve: it lets "202401-old.dat" through, which
    // ConflictCopyMonth turns down.
    for (const QString &name : names)
        if (ConflictCopyMonth(name) == key)
            found.append(dataDir + QLatin1Char('/') + name);
    return found;
}

bool ConflictCopyPutAway(const QString &path, const QString &backupDir, QString *movedTo, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!QFileInfo(backupDir).isDir() && !QDir().mkpath(backupDir))
        return fail(QStringLiteral("バックアップフォルダを作成できません"));
    const QFileInfo copy(path);
    // Drops only the last suffix, so the dots within a Syncthing name survive. A second file of
    // that name gets " (2)" before ".dat", a third " (3)".
    const QString base = copy.completeBaseName();
    QString target = backupDir + QLatin1Char('/') + copy.fileName();
    // rename can silently replace an existing file, so a free name is looked for first. exists()
    // follows links and is false for a dangling one, hence the separate test for a link.
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target
            = backupDir + QLatin1Char('/') + base + QStringLiteral(" (") + QString::number(n) + QStringLiteral(").dat");
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) != 0) {
        // Taken at once, before another call can change errno.
        const int err = errno;
        if (err != EXDEV)
            return fail(SystemErrorText(err));
        // The backup folder on another disk: a whole copy there first, then
        // the copy here goes.
        QString why;
        if (!CopyFileWhole(path, target, &why))
            return fail(why);
        // If the original cannot be removed, the new copy is taken back, so that a failure leaves
        // the file only where it was.
        if (!QFile::remove(path)) {
            QFile::remove(target);
            return fail(QStringLiteral("データフォルダから移せません"));
        }
    }
    // Both folders have changed, one gaining a name and the other losing it. What these calls
    // return is not looked at.
    SyncFolder(backupDir);
    SyncFolder(copy.path());
    if (movedTo)
        *movedTo = target;
    return true;
}

// Reads all copies before asking anything, so that the question can give the number of readable
// ones. Merging and moving then go copy by copy, and cancelling one does not stop the rest.
void ConflictCopiesOffer(Ledger &L)
{
    if (OpenMonthKey(L).isEmpty())
        return;
    const Period period = OpenPeriod(L);
    const QStringList copies = ConflictCopiesOf(L.DataDir(), period.key);
    if (copies.isEmpty())
        return;
    // readable and rows grow together, and a damaged copy enters neither; the loop at the end
    // relies on the same index meaning the same copy in both.
    QStringList readable, damaged;
    QVector<QVector<Entry>> rows;
    for (const QString &path : copies) {
        MonthFileData data = MonthFileRead(path);
        if (data.damaged) {
            damaged.append(nativePath(path) + QStringLiteral("\r\n（") + data.problem + QStringLiteral("）"));
            continue;
        }
        readable.append(path);
        rows.append(std::move(data.rows));
    }
    if (!damaged.isEmpty())
        L.prompt->Ask(
            period.text
                + QStringLiteral("分のファイルの別の版（同期ソフトが残したファイル）を正しく読みこめないため、"
                                 "取り込みません。ファイルはそのまま残します。\r\n")
                + damaged.join(QStringLiteral("\r\n")),
            Buttons::Ok, Icon::Exclamation);
    // With only damaged copies the message above was all there is to say.
    if (readable.isEmpty())
        return;
    const Answer a = L.prompt->AskDefault(
        period.text + QStringLiteral("分のファイルには、同期ソフトが残した別の版が") + QString::number(readable.size())
            + QStringLiteral("個あります。\r\n（二つのコンピュータで同じ月が変更されたときにできるファイルです）\r\n"
                             "別の版にだけある行を確かめて、この月に取り込みますか？\r\n"
                             "「いいえ」では何もせず、次にこの月を開いたときにもう一度たずねます。"),
        Buttons::YesNo, Icon::Information, Answer::Yes);
    if (a != Answer::Yes)
        return;
    // A sibling of the data folder: /home/x/data gives /home/x/backup. This needs a DataDir
    // without a trailing slash, since path() would otherwise return the data folder itself.
    const QString backupDir = QFileInfo(L.DataDir()).path() + QStringLiteral("/backup");
    for (int i = 0; i < readable.size(); ++i) {
        // Made inside the loop, so that each offer is worked out with L as the copies before it
        // have left it.
        MergeOffer offer = MergeOfferFor(L, readable.at(i), rows.at(i));
        if (!RowsMergeOffer(L, offer))
            continue;
        QString why;
        // A failed move does not undo the merge. The copy is still in the data folder, so
        // ConflictCopiesOf finds it again at the next opening, which is why the user is told.
        if (!ConflictCopyPutAway(readable.at(i), backupDir, nullptr, &why))
            L.prompt->Ask(period.text
                              + QStringLiteral("分の別の版の行は取り込みましたが、その版をバックアップフォルダに"
                                               "移せなかったため、データフォルダに残っています。\r\n")
                              + nativePath(readable.at(i)) + QStringLiteral("\r\n") + why,
                          Buttons::Ok, Icon::Exclamation);
    }
}

} // namespace pinora
