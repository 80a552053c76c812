// SPDX-License-Identifier: GPL-3.0-or-later
// Lays out a program folder for the start-up benchmark: settings with the
// month start day 25, the forty classes and the remarks option as asked,
// and one month file for each period of the given number of years up to
// and including the period of today.
//
//   pinora_benchdata FOLDER YEARS ROWS [--remarks]
//
// Prints the main window's caption for today, and the month files the
// start-up is expected to read (today's, and the previous period's when the
// remarks option is on), one "key=value" line each.
#include "bench/workload.h"

#include "core/daylist.h"
#include "core/monthfile.h"
#include "core/period.h"
#include "core/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FOLDER YEARS ROWS [--remarks]\n", argv[0]);
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const int years = std::atoi(argv[2]);
    const int rows = std::atoi(argv[3]);
    const bool remarks = argc > 4 && std::strcmp(argv[4], "--remarks") == 0;

    pinora::Ledger L;
    bench::FillLedger(L, 0, folder);
    L.CurrentDate = QDate::currentDate();
    L.RemarksAutoRead = remarks;
    if (!QDir().mkpath(L.DataDir()) || !pinora::SettingsSave(L)) {
        std::fprintf(stderr, "cannot write the settings in %s\n", qPrintable(folder));
        return 1;
    }
    const QDate first = pinora::PeriodMonth(L.CurrentDate, L.MonthStartDay, -1);
    // Each month its own rows; today's is the first made.
    QVector<pinora::Entry> month;
    for (int k = 0; k < years * 12; ++k) {
        const QVector<pinora::Entry> rowsOfMonth = bench::MakeMonth(rows, k);
        if (k == 0)
            month = rowsOfMonth;
        const QByteArray bytes = pinora::MonthFileBytes(rowsOfMonth);
        QFile f(L.MonthPath(pinora::FormatYm(first.addMonths(-k))));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
    }
    std::printf("caption=%s\n", pinora::MainCaption(L).toUtf8().constData());
    std::printf("today=%s\n", qPrintable(L.MonthPath(pinora::PeriodOf(L.CurrentDate, L.MonthStartDay).key)));
    // The last day of the period (End in the day box) and its rows, the
    // day the gui benchmark switches to.
    const QVector<QDate> days = pinora::PeriodDays(L.CurrentDate, L.MonthStartDay);
    const int last = days.isEmpty() ? 0 : days.last().day();
    int lastRows = 0;
    for (const pinora::Entry &e : month)
        lastRows += e.Day == last ? 1 : 0;
    std::printf("lastday=%d\nlastrows=%d\n", last, lastRows);
    if (remarks)
        std::printf("previous=%s\n", qPrintable(L.MonthPath(pinora::PeriodOf(L.CurrentDate, L.MonthStartDay).prevKey)));
    return 0;
}
