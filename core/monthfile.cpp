#include "monthfile.h"

#include "codepage.h"
#include "daylist.h"
#include "entryinput.h"
#include "fields.h"
#include "operationini.h"
#include "monthfast.h"
#include "period.h"
#include "prompter.h"
#include "settings.h"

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

MonthFileData parseMonth(QByteArray bytes);

QString tooLarge()
{
    return QStringLiteral("ファイルが大きすぎます");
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

// RemarkRegister for many rows at once, with the same outcome: the class
// of each kind and the remarks already in its list are found through
// hashes, so that a month of many different remarks costs no more than
// their number.
class RemarkIndex {
public:
    explicit RemarkIndex(Ledger &L) : L(L) {}
    void Register(const QString &IorE, const QString &Clas, const QString &Remarks)
    {
        if (Remarks.isEmpty())
            return;
        const int kind = IorE == KindExpense() ? 0 : 1;
        QVector<ClassItem> &classes = L.ClassesFor(IorE);
        QHash<QString, int> &names = m_names[kind];
        if (!m_named[kind]) {
            // The first class of a name is the one RemarkRegister takes.
            for (int i = classes.size() - 1; i >= 0; --i)
                names.insert(classes.at(i).Name, i);
            m_named[kind] = true;
        }
        const auto found = names.constFind(Clas);
        if (found == names.cend())
            return;
        ClassItem &c = classes[*found];
        auto known = m_known[kind].find(*found);
        if (known == m_known[kind].end())
            known = m_known[kind].insert(*found, QSet<QString>(c.RemarkList.cbegin(), c.RemarkList.cend()));
        if (known->contains(Remarks))
            return;
        known->insert(Remarks);
        c.RemarkList.append(Remarks);
        if (L.view)
            L.view->RemarkBoxAdd(Remarks);
    }

private:
    Ledger &L;
    QHash<QString, int> m_names[2];
    bool m_named[2] = {false, false};
    QHash<int, QSet<QString>> m_known[2];
};

// Registers the remarks of rows.  A row whose kind, class and remark are
// the very strings of a row registered before is skipped: registering it
// again would change nothing.  Reading a file hands repeated texts out as
// one shared string, so most rows of a month are repeats found here without
// searching the remark lists; a repeat missed here is only registered again.
void registerRemarks(Ledger &L, const QVector<Entry> &rows)
{
    struct Seen {
        const QChar *k = nullptr, *c = nullptr, *r = nullptr;
        qint32 nk = -1, nc = -1, nr = -1;
    };
    std::vector<Seen> seen(256);
    RemarkIndex index(L);
    for (const Entry &e : rows) {
        if (e.Remarks.isEmpty())
            continue;   // nothing to register
        const Seen key{e.IorE.constData(), e.Clas.constData(), e.Remarks.constData(),
                       qint32(e.IorE.size()), qint32(e.Clas.size()), qint32(e.Remarks.size())};
        const quintptr h = (quintptr(key.k) >> 3) * 31 + (quintptr(key.c) >> 3) * 131 + (quintptr(key.r) >> 3) * 1031;
        Seen &slot = seen[(h ^ (h >> 13)) & (seen.size() - 1)];
        if (slot.k == key.k && slot.c == key.c && slot.r == key.r && slot.nk == key.nk && slot.nc == key.nc
            && slot.nr == key.nr)
            continue;
        slot = key;
        index.Register(e.IorE, e.Clas, e.Remarks);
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

namespace {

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

} // namespace

void DayBoxFill(Ledger &L)
{
    const QVector<QDate> days = PeriodDays(L.CurrentDate, L.MonthStartDay);
    QStringList labels;
    int selected = -1;
    for (int i = 0; i < days.size(); ++i) {
        labels.append(QString::number(days.at(i).day()));
        if (selected < 0 && days.at(i) == L.CurrentDate)
            selected = i;
    }
    if (selected < 0)
        selected = labels.indexOf(QString::number(L.CurrentDate.day()));
    if (L.view)
        L.view->SetDayBox(labels, selected);
}

bool MonthFileSave(Ledger &L)
{
    const QString key = FileKey(L.CurrentDate, L.MonthStartDay);
    const QString path = L.MonthPath(key);
    const QString month = MonthText(L.CurrentDate, L.MonthStartDay);
    if (!QDir().mkpath(L.DataDir()) || !QFileInfo(L.DataDir()).isDir()) {
        L.prompt->Ask(month + QStringLiteral("分のファイルを保存できませんでした。\r\nデータフォルダを作成できません：")
                          + nativePath(L.DataDir()),
                      Buttons::Ok, Icon::Stop);
        return false;
    }
    if (L.LoadedFileDamaged && QFileInfo::exists(path)) {
        const Answer a = L.prompt->Ask(
            month + QStringLiteral("分のファイルは読みこみ時に異常があったため、全部を読みこめていない可能性があります。\r\n")
                + nativePath(path) + QStringLiteral("\r\nこのファイルを今の内容で上書きしてよろしいですか？"),
            Buttons::YesNo, Icon::Exclamation);
        if (a != Answer::Yes)
            return false;
    }
    // Whole or not at all: a write cut short (a full disk) leaves the file as it was.
    QString why;
    if (!ReplaceFile(path, MonthFileBytes(L.EntryTable), &why)) {
        L.prompt->Ask(month + QStringLiteral("分のファイルを保存できませんでした。変更は保存されていません。\r\n")
                          + nativePath(path) + QStringLiteral("\r\n") + why,
                      Buttons::Ok, Icon::Stop);
        return false;
    }
    L.Modified = false;
    L.LoadedFileDamaged = false;
    return true;
}

void MonthFileLoad(Ledger &L)
{
    if (!QFileInfo(L.DataDir()).isDir()) {
        // The folder is made first: where it cannot be made, a start day
        // chosen now could not be kept either, and the one in use stays.
        if (QDir().mkpath(L.DataDir()) && QFileInfo(L.DataDir()).isDir()) {
            ChooseStartDay(L);
        } else {
            L.prompt->Ask(QStringLiteral("データフォルダを作成できませんでした。\r\n") + nativePath(L.DataDir())
                              + QStringLiteral("\r\n家計簿を保存するには、このフォルダを作成できるようにしてください。"),
                          Buttons::Ok, Icon::Stop);
        }
    }
    DayBoxFill(L);
    const QString path = L.MonthPath(FileKey(L.CurrentDate, L.MonthStartDay));
    if (QFileInfo::exists(path)) {
        MonthFileData data = readMonthFile(path);
        L.EntryTable = std::move(data.rows);
        registerRemarks(L, L.EntryTable);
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
    registerRemarks(L, data.rows);
    if (L.view)
        L.view->RemarkBoxClear();
}

void CarryOverOffer(Ledger &L)
{
    const QString prevPath = L.MonthPath(PrevFileKey(L.CurrentDate, L.MonthStartDay));
    L.EntryTable.clear();
    L.LoadedFileDamaged = false;
    if (QFileInfo::exists(prevPath)) {
        const Answer a = L.prompt->Ask(QStringLiteral("先月分の繰越金を自動的に入力しますか？"), Buttons::YesNo, Icon::None);
        if (a == Answer::Yes) {
            const MonthFileData data = readMonthFile(prevPath);
            if (data.damaged) {
                L.prompt->Ask(QStringLiteral("先月分のファイルを正しく読みこめなかったため、繰越金は入力しません。\r\n")
                                  + nativePath(prevPath) + QStringLiteral("\r\n（") + data.problem + QStringLiteral("）"),
                              Buttons::Ok, Icon::Exclamation);
            } else {
                qint64 balance = 0;
                for (const Entry &e : data.rows)
                    if (e.Day >= 1)
                        balance += e.Money;
                Entry row;
                row.Day = L.MonthStartDay;
                row.IorE = KindIncome();
                row.Clas = QStringLiteral("繰越金");
                row.Money = static_cast<qint32>(qBound(qint64(INT32_MIN), balance, qint64(INT32_MAX)));
                row.Remarks = PrevCarryRemark(L.CurrentDate, L.MonthStartDay);
                L.EntryTable.append(row);
            }
        }
    }
    DayListPrint(L, L.CurrentDate.day());
    L.Modified = false;
}

} // namespace pinora
