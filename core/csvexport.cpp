// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/csvexport.h"

#include "core/files/filereplace.h"
#include "core/files/operationini.h"
#include "core/monthfile.h"
#include "core/period.h"
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

namespace pinora {

namespace {

void appendRow(QString &out, const QStringList &fields)
{
    // The comma depends on the position, not on the content, so an empty field keeps its column: a
    // plan row begins "2024-01,,".
    for (int i = 0; i < fields.size(); ++i) {
        if (i)
            out += QLatin1Char(',');
        out += CsvField(fields.at(i));
    }
    out += QStringLiteral("\r\n");
}

// The calendar date Day day stands for in the period named after the
// calendar month period: days from the start day on lie in that month, the
// days before it in the next one (a day past a month's end carries over).
QDate dayDate(const QDate &period, int startDay, int day)
{
    // With start day 25, day 25 of the period 2024-01 is 25 January and day 24 is 24 February. For
    // December the second branch passes month 13, so MakeDate has to carry into the next year.
    return day >= startDay ? MakeDate(period.year(), period.month(), day)
                           : MakeDate(period.year(), period.month() + 1, day);
}

// What the last column tells of a day row: the balance carried over from
// the month before (an income of the class 繰越金, as the program makes it
// in a new month) or an entry.  Summing the entries alone gives what came
// in and went out; plan rows and carried balances are counted apart.
QString rowType(const Entry &e)
{
    // Both tests are needed: a row of this class that is not an income is an ordinary entry.
    return e.IorE == KindIncome() && e.Clas == QStringLiteral("繰越金") ? QStringLiteral("carryover")
                                                                        : QStringLiteral("entry");
}

void writeErr(const QString &text)
{
    // Messages go out in the locale's encoding, while the CSV itself is UTF-8 everywhere.
    const QByteArray b = text.toLocal8Bit() + '\n';
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
}

} // namespace

QString CsvField(const QString &text)
{
    static const QRegularExpression special(QStringLiteral("[\",\r\n]"));
    if (!text.contains(special))
        return text;
    QString quoted = text;
    // The inner quotes are doubled before the outer ones are put on, or those would be doubled
    // too. The text 5",A becomes "5"",A".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

CsvExportResult CsvExport(const QString &dataDir, int startDay)
{
    CsvExportResult result;
    QString out;
    appendRow(out, {QStringLiteral("month"), QStringLiteral("date"), QStringLiteral("kind"), QStringLiteral("class"),
                    QStringLiteral("amount"), QStringLiteral("remark"), QStringLiteral("row")});

    // Anchored at both ends, so a sync tool's copy such as 202401_conflict-20240110-093015.dat is
    // passed over and its rows are not exported beside those of the month.
    static const QRegularExpression monthName(QStringLiteral("^(\\d{4})(\\d{2})\\.dat$"));
    // Without Hidden, a month file that carries the hidden attribute on Windows would be missing
    // from the export with no problem reported.
    QStringList names = QDir(dataDir).entryList({QStringLiteral("*.dat")}, QDir::Files | QDir::Hidden);
    std::sort(names.begin(), names.end()); // yyyymm: name order is month order
    for (const QString &name : names) {
        const QRegularExpressionMatch m = monthName.match(name);
        if (!m.hasMatch())
            continue;
        const int year = m.captured(1).toInt();
        const int month = m.captured(2).toInt();
        if (year < 1 || month < 1 || month > 12)
            continue;
        const QString path = dataDir + QLatin1Char('/') + name;
        QFile f(path);
        // Tested before readAll, so that an oversized file is not loaded into memory. Like a file
        // that cannot be opened, it is noted and the next month goes on.
        if (f.size() > MaxMonthFileSize) {
            result.problems.append(QDir::toNativeSeparators(path) + QStringLiteral(": 大きすぎます"));
            continue;
        }
        if (!f.open(QIODevice::ReadOnly)) {
            result.problems.append(QDir::toNativeSeparators(path) + QStringLiteral(": ") + f.errorString());
            continue;
        }
        const MonthFileData data = MonthFileParse(f.readAll());
        // No continue here: the rows that could be read are still written below.
        if (data.damaged)
            result.problems.append(QDir::toNativeSeparators(path) + QStringLiteral(": ") + data.problem);

        const QDate period(year, month, 1);
        // Names the accounting period, not the calendar month of the row: a row dated 2024-02-03
        // can stand under 2024-01.
        const QString monthText = period.toString(QStringLiteral("yyyy-MM"));
        // order is the row's index in data.rows, by which the row is found again after sorting.
        struct Dated {
            QDate date;
            int order;
        };
        QVector<Dated> days;
        for (int i = 0; i < data.rows.size(); ++i) {
            const Entry &e = data.rows.at(i);
            // Day 0 marks a plan row. It is written at once while the others wait for sorting,
            // which puts the plan rows first.
            if (e.Day == 0)
                appendRow(out, {monthText, QString(), e.IorE, e.Clas, QString::number(e.Money), e.Remarks,
                                QStringLiteral("plan")});
            else
                days.append({dayDate(period, startDay, e.Day), i});
        }
        // Sorts by date because day numbers mislead: with start day 25, day 27 comes before day 3
        // of the same period. The sort has to be stable to keep the table order within a date.
        std::stable_sort(days.begin(), days.end(), [](const Dated &a, const Dated &b) { return a.date < b.date; });
        for (const Dated &d : days) {
            const Entry &e = data.rows.at(d.order);
            appendRow(out, {monthText, d.date.toString(QStringLiteral("yyyy-MM-dd")), e.IorE, e.Clas,
                            QString::number(e.Money), e.Remarks, rowType(e)});
        }
    }
    // A folder without month files yields just the heading row and counts as a success.
    result.csv = out.toUtf8();
    return result;
}

int CsvExportCommand(const QString &dataRoot, const QString &outFile)
{
    bool ok = false;
    const int startDay
        = IniRead(dataRoot + QStringLiteral("/Pinora.ini"), QStringLiteral("Opt"), QStringLiteral("mStart"), QString())
              .trimmed()
              .toInt(&ok);
    // Asked before the start day is judged, as a settings file that cannot be read would otherwise
    // be reported as having no start day. Both cases end with the same status.
    const QString unreadable = SettingsFileUnreadable(dataRoot + QStringLiteral("/Pinora.ini"));
    if (!unreadable.isEmpty()) {
        writeErr(QStringLiteral("pinora: 設定ファイルを読みこめません（") + unreadable + QStringLiteral("）: ")
                 + QDir::toNativeSeparators(dataRoot + QStringLiteral("/Pinora.ini")));
        return CsvNoStartDay;
    }
    if (!ok || startDay < 1 || startDay > 31) {
        writeErr(QStringLiteral("pinora: 月開始日が設定されていません（先にピノラを起動して設定してください）: ")
                 + QDir::toNativeSeparators(dataRoot + QStringLiteral("/Pinora.ini")));
        return CsvNoStartDay;
    }
    const CsvExportResult r = CsvExport(dataRoot + QStringLiteral("/data"), startDay);
    // Told before the output is written, so the damaged months are named even if writing then
    // fails.
    for (const QString &p : r.problems)
        writeErr(QStringLiteral("pinora: ") + p);
    // Only an empty name means standard output here; ParseCommandLine has already left the path
    // empty for "-".
    if (outFile.isEmpty()) {
        // fwrite may only fill a buffer, so a full disk or a closed pipe can first show at fflush;
        // both results are checked.
        if (std::fwrite(r.csv.constData(), 1, size_t(r.csv.size()), stdout) != size_t(r.csv.size())
            || std::fflush(stdout) != 0) {
            writeErr(QStringLiteral("pinora: 標準出力に書きこめませんでした"));
            return CsvCannotWrite;
        }
    } else {
        QString error;
        if (!ReplaceFile(outFile, r.csv, &error)) {
            writeErr(QStringLiteral("pinora: ") + QDir::toNativeSeparators(outFile) + QStringLiteral(": ") + error);
            return CsvCannotWrite;
        }
    }
    // Reached only once the output is written, so CsvCannotWrite takes precedence over
    // CsvMonthDamaged.
    return r.ok() ? CsvExported : CsvMonthDamaged;
}

} // namespace pinora
