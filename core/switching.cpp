// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/switching.h"

#include "core/carryover.h"
#include "core/daylist.h"
#include "core/journal.h"
#include "core/monthfile.h"
#include "core/period.h"
#include "core/prompter.h"

#include <QDir>
#include <QFileInfo>

namespace pinora {

bool SaveConfirm(Ledger &L)
{
    // True means the caller may go on and replace the entries; with nothing changed no question is
    // asked.
    if (!L.Modified)
        return true;
    const Answer a = L.prompt->Ask(OpenPeriod(L).text + QStringLiteral("分家計簿が変更されています。保存しますか？"),
                                   Buttons::YesNoCancel, Icon::None);
    // The result of the save is passed on, so a save that fails stops the caller just as Cancel
    // does and the changes stay in the ledger.
    if (a == Answer::Yes)
        return MonthFileSave(L);
    // No lets the caller go on but leaves Modified set, which MonthReload relies on.
    return a == Answer::No;
}

bool MonthOpen(Ledger &L, const QDate &date)
{
    // Beyond 0001-01 and 9999-12 a month would get no four-digit file key.
    const Period period = PeriodOf(date, L.MonthStartDay);
    // Tested before anything is asked or changed, so a date out of range leaves the ledger as it
    // was.
    if (!period.inRange)
        return false;
    if (!SaveConfirm(L))
        return false;
    // Set only once SaveConfirm has agreed: after Cancel or a failed save the ledger must still
    // stand at the month whose entries it holds.
    L.CurrentDate = date;
    if (QFileInfo::exists(L.MonthPath(period.key))) {
        MonthFileLoad(L); // fills the day box itself
        return true;
    }
    DayBoxFill(L, period);
    // Without a month file the journal is asked about first. If it stands for a new month, the
    // notice and the carry-over are skipped; in both cases the replay comes last, on top of
    // whatever was carried over.
    JournalOffer journal = JournalAsk(L);
    if (!journal.newMonth) {
        L.prompt->Ask(period.text + QStringLiteral("分ファイルが見つかりませんでした。新規作成します。"), Buttons::Ok,
                      Icon::None);
        CarryOverOffer(L, period);
    }
    JournalReplay(L, journal);
    return true;
}

QVector<int> MonthPickerYears(const QDate &current)
{
    QVector<int> years;
    // Five years at most: for 2024 these are 2021 to 2025, less those outside FirstYear to
    // LastYear.
    for (int y = current.year() - 3; y <= current.year() + 1; ++y)
        if (y >= FirstYear && y <= LastYear)
            years.append(y);
    return years;
}

namespace {

QString unquoted(const QString &path)
{
    QString p = path.trimmed();
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (p.size() >= 2 && p.startsWith(QLatin1Char('"')) && p.endsWith(QLatin1Char('"')))
        p = p.mid(1, p.size() - 2);
    return p;
}

QString slashes(const QString &p)
{
    QString s = p;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return s;
}

bool allDigits(const QString &s)
{
    if (s.isEmpty())
        return false;
    // Compared with ASCII 0 to 9, so full-width digits are refused.
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

QDate PathMonth(const Ledger &L, const QString &path)
{
    const QString p = slashes(unquoted(path));
    // The closing slash keeps a neighbour folder whose name merely begins like the data folder's
    // from matching. Upper and lower case are taken as equal.
    const QString f = slashes(L.DataDir()) + QLatin1Char('/');
    if (p.size() < f.size() || p.left(f.size()).toUpper() != f.toUpper())
        return QDate();
    const QString r = p.mid(f.size());
    if (r.size() < 6 || !allDigits(r.left(4)) || !allDigits(r.mid(4, 2)))
        return QDate();
    // 202405.dat gives 2024 and 5. Month 13 or year 0000 gives an invalid date, the sign for "not
    // a month of the data folder".
    const int year = r.left(4).toInt();
    const int month = r.mid(4, 2).toInt();
    if (month < 1 || month > 12 || year < 1)
        return QDate();
    return MakeDate(year, month, L.MonthStartDay);
}

bool PathOpen(Ledger &L, const QString &path)
{
    const QDate target = PathMonth(L, path);
    if (target.isValid()) {
        // Cuts the path as PathMonth did; a valid target guarantees that six digits stand at the
        // front.
        const QString r = slashes(unquoted(path)).mid(slashes(L.DataDir()).size() + 1);
        L.prompt->Ask(r.left(4) + QStringLiteral("年") + r.mid(4, 2) + QStringLiteral("月分ファイルを開きます。"),
                      Buttons::Ok, Icon::Information);
    }
    if (!SaveConfirm(L))
        return false;
    // With a path that names no month CurrentDate stays, and the load below reads the month
    // already current.
    if (target.isValid())
        L.CurrentDate = target;
    MonthFileLoad(L);
    return true;
}

QString CommandLinePath(const Ledger &L, const QString &arg)
{
    const QString p = slashes(unquoted(arg));
    // An empty argument stays empty; made absolute it would turn into the current folder.
    if (p.isEmpty())
        return p;
    const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(p));
    // The data folder reached by another way (a link to it, or to a folder
    // above it) is the data folder all the same.
    const QFileInfo file(path);
    const QString folder = QFileInfo(file.path()).canonicalFilePath();
    // canonicalFilePath is empty for a folder that does not exist, and two missing folders must
    // not count as the same. The path is rebuilt with DataDir's own spelling because PathMonth
    // compares the text. Only the folder is resolved, so the file itself need not exist.
    if (!folder.isEmpty() && folder == QFileInfo(L.DataDir()).canonicalFilePath())
        return L.DataDir() + QLatin1Char('/') + file.fileName();
    return path;
}

QString NotMonthFileMessage(const Ledger &L, const QString &path)
{
    return QDir::toNativeSeparators(path) + QStringLiteral("\r\nはデータフォルダ ")
           + QDir::toNativeSeparators(L.DataDir())
           + QStringLiteral(" の月のファイル (yyyymm.dat) ではありません。今日の月を開きます。");
}

bool CommandLineOpen(Ledger &L, const QString &arg)
{
    const QString path = CommandLinePath(L, arg);
    if (PathMonth(L, path).isValid())
        return PathOpen(L, path);
    L.prompt->Ask(NotMonthFileMessage(L, path), Buttons::Ok, Icon::Exclamation);
    if (!SaveConfirm(L))
        return false;
    MonthFileLoad(L);
    return true;
}

void MonthReload(Ledger &L)
{
    if (!SaveConfirm(L))
        return;
    // Modified is still set here if the user answered No to saving. Only then is there something
    // to discard, and that is confirmed once more before the load.
    if (!L.Modified)
        return;
    const Answer a = L.prompt->Ask(
        OpenPeriod(L).text + QStringLiteral("分の変更を破棄して\r\n保存された所から読みこみ直しますよろしいですか？"),
        Buttons::YesNo, Icon::Exclamation);
    if (a == Answer::Yes)
        MonthFileLoad(L);
}

void OtherMonthJournalsOffer(Ledger &L)
{
    for (const JournalOfMonth &m : JournalsOfOtherMonths(L)) {
        // The key is yyyymm: 202405 splits into 2024 and 5.
        const QDate date = MakeDate(m.key.left(4).toInt(), m.key.mid(4).toInt(), L.MonthStartDay);
        const Period period = PeriodOf(date, L.MonthStartDay);
        if (!period.inRange)
            continue;
        const Answer a = L.prompt->AskDefault(
            period.text
                + QStringLiteral("分に、前回保存されなかった変更が%1件あります。\r\nこの月を開きますか？")
                      .arg(m.changes),
            Buttons::YesNo, Icon::Exclamation, Answer::Yes);
        if (a == Answer::Yes) {
            MonthOpen(L, date);
            // At most one month is opened, as opening it changes which months are the other ones.
            // A No moves on to the next journal.
            return;
        }
    }
}

} // namespace pinora
