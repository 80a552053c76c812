// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/monthformat.h"

#include "core/files/codepage.h"
#include "core/files/fields.h"
#include "core/files/filereplace.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace pinora {

namespace {

bool parseInt32(const QString &field, qint32 *out)
{
    return FieldNumber(field, out);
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
            data.unread = true;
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

// Reads a month file; a file that cannot be opened or read, or is too
// large, counts as damaged with nothing read.
MonthFileData readMonthFile(const QString &path)
{
    MonthFileData data;
    auto unread = [&data](const QString &why) {
        data = MonthFileData();
        data.damaged = true;
        data.unread = true;
        data.problem = why;
        return data;
    };
    // A pipe or a device in the file's place would block or never end.
    if (!QFileInfo(path).isFile())
        return unread(QStringLiteral("通常のファイルではありません"));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return unread(QStringLiteral("ファイルを開けません：%1").arg(SystemErrorText(errno)));
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return unread(QStringLiteral("ファイルを開けません：%1").arg(f.errorString()));
    }
    if (f.size() > MaxMonthFileSize)
        return unread(tooLarge());
    // The bounds keep a load far below what a desktop has; should memory
    // still run out, the file is reported like any other it cannot read.
    try {
        QByteArray bytes = f.readAll();
        if (f.error() != QFileDevice::NoError)
            return unread(QStringLiteral("ファイルを読みこめません：%1").arg(f.errorString()));
        return parseMonth(std::move(bytes));
    } catch (const std::bad_alloc &) {
        return unread(QStringLiteral("メモリが足りないため読みこめません"));
    }
}

} // namespace

MonthFileData MonthFileRead(const QString &path)
{
    return readMonthFile(path);
}

QByteArray MonthFileBytes(const QVector<Entry> &rows)
{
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
            text += QLatin1String(",\"");
            text += e.IorE;
            text += QLatin1String("\",\"");
            text += e.Clas;
            text += QLatin1String("\",");
            text += QString::number(e.Money);
            text += QLatin1String(",\"");
            text += e.Remarks;
            text += QLatin1String("\"\r\n");
        }
    }
    return ToCp932(text);
}

MonthFileData MonthFileParse(const QByteArray &bytes)
{
    return parseMonth(bytes);
}

} // namespace pinora
