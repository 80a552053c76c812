#include "core/monthfile.h"

#include "core/carryover.h"
#include "core/files/backup.h"
#include "core/files/codepage.h"
#include "core/daylist.h"
#include "core/entryinput.h"
#include "core/files/fields.h"
#include "core/files/filereplace.h"
#include "core/files/operationini.h"
#include "core/files/monthfast.h"
#include "core/period.h"
#include "core/prompter.h"
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSaveFile>

#include <array>
#include <new>
#include <vector>

namespace pinora {

namespace {

QString quoted(const QString &s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString nativePath(const QString &p)
{
    return QDir::toNativeSeparators(p);
}

bool parseInt32(const QString &field, qint32 *out)
{
    bool ok = false;
    const qlonglong v = field.trimmed().toLongLong(&ok, 10);
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        return false;
    *out = static_cast<qint32>(v);
    return true;
}

QString tooLarge()
{
    return QStringLiteral("ファイルが大きすぎます");
}

// bytes by value: a load hands over the only copy, which is let go once it
// is decoded, so that the file and its text are not held both at once.
MonthFileData parseMonth(QByteArray bytes)
{
    MonthFileData data;
    // A file exactly as the program writes it is read straight from its
    // bytes (monthfast.h); anything else, damaged files too, below.
    if (MonthFileQuickParse(bytes, &data.rows))
        return data;
    bool valid = true;
    const QString text = FromCp932(bytes, &valid);
    auto fail = [&data](const QString &why) {
        if (!data.damaged) {
            data.damaged = true;
            data.problem = why;
        }
    };
    bytes = QByteArray();
    if (!valid)
        fail(QStringLiteral("Shift_JISとして読めない文字があります"));
    if (text.contains(QChar(0)))
        fail(QStringLiteral("NUL文字が含まれています"));

    FieldReader r(text);
    QString field;
    if (!r.Next(&field, true)) {
        fail(QStringLiteral("件数の行がありません"));
        return data;
    }
    qint32 count = 0;
    if (!parseInt32(field, &count) || count < 0) {
        fail(QStringLiteral("1行目の件数「%1」が正しくありません").arg(field.left(20)));
        return data;
    }
    // Room for the rows the text can hold at most (the shortest takes six
    // characters): a huge count in a short file costs nothing.
    data.rows.reserve(qMin<qsizetype>(qMin(count, MaxMonthRows), text.size() / 6 + 1));
    for (qint32 i = 0; i < count; ++i) {
        // Beyond the largest month read, the rows are not held: the file is
        // too large, whatever its count claims.
        if (i == MaxMonthRows && !r.AtEnd()) {
            data.rows = QVector<Entry>();
            fail(tooLarge() + QStringLiteral("（%1件を超える行は読みこめません）").arg(MaxMonthRows));
            return data;
        }
        QString f[5];
        bool complete = true;
        for (QString &x : f) {
            if (!r.Next(&x, &x == f)) {
                complete = false;
                break;
            }
        }
        if (!complete) {
            if (r.Unterminated())
                fail(QStringLiteral("%1件目に閉じていない引用符があります").arg(i + 1));
            else
                fail(QStringLiteral("件数は%1件ですが、%2件しかありません").arg(count).arg(i));
            break;
        }
        Entry e;
        if (!parseInt32(f[0], &e.Day) || e.Day < 0 || e.Day > 31) {
            fail(QStringLiteral("%1件目の日付「%2」が正しくありません").arg(i + 1).arg(f[0].left(20)));
            continue;
        }
        if (!parseInt32(f[3], &e.Money)) {
            fail(QStringLiteral("%1件目の金額「%2」が正しくありません").arg(i + 1).arg(f[3].left(20)));
            continue;
        }
        e.IorE = f[1];
        e.Clas = f[2];
        e.Remarks = f[4];
        data.rows.append(e);
    }
    // Characters after a closing quotation mark, and a quotation mark inside
    // a text, would not come back from a save: the file is not whole.
    if (r.Dropped())
        fail(QStringLiteral("引用符の後に読み捨てた文字があります"));
    for (int i = 0; i < data.rows.size() && !data.damaged; ++i) {
        const Entry &e = data.rows.at(i);
        const QLatin1Char quote('"');
        if (e.IorE.contains(quote) || e.Clas.contains(quote) || e.Remarks.contains(quote))
            fail(QStringLiteral("%1件目の文字列に「\"」が含まれています").arg(i + 1));
    }
    // Whatever follows the counted rows is not read, and a save would drop
    // it: a row or only part of one, it makes the file not whole.
    if (!data.damaged && !r.AtEnd())
        fail(QStringLiteral("件数は%1件ですが、その後にも内容があります").arg(count));
    return data;
}

// Reads a month file; a file that cannot be opened or is too large counts
// as damaged with nothing read.
MonthFileData readMonthFile(const QString &path)
{
    MonthFileData data;
    // A pipe or a device in the file's place would block or never end.
    if (!QFileInfo(path).isFile()) {
        data.damaged = true;
        data.problem = QStringLiteral("通常のファイルではありません");
        return data;
    }
    QFile f(path);
    if (f.size() > MaxMonthFileSize) {
        data.damaged = true;
        data.problem = tooLarge();
        return data;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        data.damaged = true;
        data.problem = QStringLiteral("ファイルを開けません：%1").arg(f.errorString());
        return data;
    }
    // The bounds keep a load far below what a desktop has; should memory
    // still run out, the file is reported like any other it cannot read.
    try {
        QByteArray bytes = f.readAll();
        if (f.error() != QFileDevice::NoError) {
            data.damaged = true;
            data.problem = QStringLiteral("ファイルを読みこめません：%1").arg(f.errorString());
            return data;
        }
        return parseMonth(std::move(bytes));
    } catch (const std::bad_alloc &) {
        data = MonthFileData();
        data.damaged = true;
        data.problem = QStringLiteral("メモリが足りないため読みこめません");
        return data;
    }
}

void tellDamaged(Ledger &L, const QString &path, const MonthFileData &data)
{
    L.prompt->Ask(MonthText(L.CurrentDate, L.MonthStartDay)
                      + QStringLiteral("分のファイルを正しく読みこめませんでした。\r\n")
                      + nativePath(path) + QStringLiteral("\r\n（") + data.problem
                      + QStringLiteral("）\r\n読みこめた所までを表示します。このファイルは確認なしには上書きされません。"),
                  Buttons::Ok, Icon::Exclamation);
}

} // namespace

MonthFileData MonthFileRead(const QString &path)
{
    return readMonthFile(path);
}

QByteArray MonthFileBytes(const QVector<Entry> &rows)
{
    // Usually written straight to bytes, each different text encoded once
    // (monthfast.h); a text without an exact code page 932 form takes the
    // general way below.
    QByteArray quick;
    if (MonthFileQuickBytes(rows, &quick))
        return quick;
    // One walk to group the rows by Day, then the groups 0..31 in order.
    std::array<QVector<int>, 32> groups;
    int written = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const qint32 d = rows.at(i).Day;
        if (d >= 0 && d <= 31) {
            groups[static_cast<size_t>(d)].append(i);
            ++written;
        }
    }
    QString text;
    text.reserve(16 + rows.size() * 40);
    text += QString::number(written);
    text += QStringLiteral("\r\n");
    for (const QVector<int> &g : groups) {
        for (int i : g) {
            const Entry &e = rows.at(i);
            text += QString::number(e.Day);
            text += QLatin1Char(',');
            text += quoted(e.IorE);
            text += QLatin1Char(',');
            text += quoted(e.Clas);
            text += QLatin1Char(',');
            text += QString::number(e.Money);
            text += QLatin1Char(',');
            text += quoted(e.Remarks);
            text += QStringLiteral("\r\n");
        }
    }
    return ToCp932(text);
}

MonthFileData MonthFileParse(const QByteArray &bytes)
{
    return parseMonth(bytes);
}

bool MonthFileSave(Ledger &L)
{
    const QString key = FileKey(L.CurrentDate, L.MonthStartDay);
    const QString path = L.MonthPath(key);
    const QString month = MonthText(L.CurrentDate, L.MonthStartDay);
    const QString notSaved = month + QStringLiteral("分のファイルを保存できませんでした。変更は保存されていません。\r\n")
        + nativePath(path) + QStringLiteral("\r\n");
    if (!QDir().mkpath(L.DataDir()) || !QFileInfo(L.DataDir()).isDir()) {
        L.prompt->Ask(month + QStringLiteral("分のファイルを保存できませんでした。\r\nデータフォルダを作成できません：")
                          + nativePath(L.DataDir()),
                      Buttons::Ok, Icon::Stop);
        return false;
    }
    // A pipe, a device or a folder in the file's place is never replaced by
    // a file: it is not the user's month, and may be something of the system.
    if (!IsReplaceable(path)) {
        L.prompt->Ask(notSaved + QStringLiteral("この名前のものは通常のファイルではないため、上書きしません。"),
                      Buttons::Ok, Icon::Stop);
        return false;
    }
    // Someone else wrote the file (another copy of the program, an editor)
    // since it was read here: replacing it would lose what they wrote.
    const FileIdentity onDisk = FileIdentityOf(path);
    if (L.MonthFileSeenPath == path && onDisk != L.MonthFileSeen) {
        L.prompt->Ask(notSaved
                          + (L.MonthFileSeen.exists
                                 ? QStringLiteral("このファイルは読みこんだ後に、ほかで変更されています。")
                                 : QStringLiteral("このファイルは新規作成した後に、ほかで作成されています。"))
                          + QStringLiteral("\r\nほかでの変更を失わないよう、上書きしません。入力した内容は画面に残っています。"),
                      Buttons::Ok, Icon::Exclamation);
        return false;
    }
    if (L.LoadedFileDamaged && onDisk.exists) {
        const Answer a = L.prompt->AskDefault(
            month + QStringLiteral("分のファイルは読みこみ時に異常があったため、全部を読みこめていない可能性があります。\r\n")
                + nativePath(path) + QStringLiteral("\r\nこのファイルを今の内容で上書きしてよろしいですか？"),
            Buttons::YesNo, Icon::Exclamation, Answer::No);
        if (a != Answer::Yes)
            return false;
    }
    // The file as it was before the day's first save is kept as a copy.  A
    // copy that cannot be made does not stop the save; it is told once per
    // copy, that is once a day for each month.
    const QString backupDir = QFileInfo(L.DataDir()).path() + QStringLiteral("/backup");
    BackupResult backup;
    if (onDisk.exists) {
        backup = MonthBackup(path, backupDir, L.Today ? L.Today() : QDate::currentDate());
        if (!backup.problem.isEmpty() && !L.BackupFailuresShown.contains(backup.copyPath)) {
            L.BackupFailuresShown.append(backup.copyPath);
            L.prompt->Ask(month + QStringLiteral("分のファイルのバックアップを作成できませんでした。保存はこのまま行います。\r\n")
                              + nativePath(backup.copyPath) + QStringLiteral("\r\n") + backup.problem,
                          Buttons::Ok, Icon::Exclamation);
        }
    }
    // Whole or not at all: a write cut short (a full disk) leaves the file as it was.
    QString why;
    if (!ReplaceFile(path, MonthFileBytes(L.EntryTable), &why)) {
        BackupUndo(backup);
        L.prompt->Ask(notSaved + why, Buttons::Ok, Icon::Stop);
        return false;
    }
    if (backup.madeCopy)
        BackupPrune(path, backupDir);
    L.MonthFileSeenPath = path;
    L.MonthFileSeen = FileIdentityOf(path);
    L.Modified = false;
    L.LoadedFileDamaged = false;
    return true;
}

void MonthFileLoad(Ledger &L)
{
    DataFolderEnsure(L);
    DayBoxFill(L);
    const QString path = L.MonthPath(FileKey(L.CurrentDate, L.MonthStartDay));
    // Taken before the reading: a change made while it reads shows as a
    // change at the next save.
    L.MonthFileSeenPath = path;
    L.MonthFileSeen = FileIdentityOf(path);
    if (QFileInfo::exists(path)) {
        MonthFileData data = readMonthFile(path);
        L.EntryTable = std::move(data.rows);
        RemarkRegisterRows(L, L.EntryTable);
        L.LoadedFileDamaged = data.damaged;
        if (data.damaged)
            tellDamaged(L, path, data);
    } else {
        L.prompt->Ask(MonthText(L.CurrentDate, L.MonthStartDay)
                          + QStringLiteral("分のファイルが見つかりませんでした。新規作成します。"),
                      Buttons::Ok, Icon::None);
        CarryOverOffer(L);
    }
    DayListPrint(L, L.CurrentDate.day());
    L.Modified = false;
}

void PrevRemarksRead(Ledger &L)
{
    if (!QFileInfo(L.DataDir()).isDir())
        return;
    const QString path = L.MonthPath(PrevFileKey(L.CurrentDate, L.MonthStartDay));
    if (!QFileInfo::exists(path))
        return;
    // Only remarks are taken; what a damaged file holds is used as far as it reads.
    const MonthFileData data = readMonthFile(path);
    RemarkRegisterRows(L, data.rows);
    if (L.view)
        L.view->RemarkBoxClear();
}

} // namespace pinora
