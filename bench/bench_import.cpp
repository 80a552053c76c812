// SPDX-License-Identifier: GPL-3.0-or-later
// Statements in, timed at a heavy household's size: the open month holds
// 620 rows with forty classes and 2,000 remarks.
//   shown     a card statement of 2,000 rows (Shift_JIS, lines before the
//             header, a totals line) from its file to the import window
//             shown and painted: read, matched, the table filled
//   import    取り込み of 500 checked rows into that month as one change,
//             the day list built again (the window's click, without the
//             window's closing)
//   memory    writing the remembered classes (PinoraImport.txt) after it;
//             shown, no target (it waits for the disk)
// Runs interleaved, each of them 21 times (PINORA_IMPORT_RUNS); medians
// and the fastest are printed; the program exits with status 1 when a
// median misses its target (shown 100 ms, import 16 ms).
//
//   pinora_bench_import [--targets=off]
#include "bench/workload.h"

#include "core/daylist.h"
#include "core/files/codepage.h"
#include "core/statement.h"
#include "core/undo.h"
#include "ui/import/frmImport.h"
#include "ui/uicommon.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>

using namespace pinora;

namespace {

const char *const Shops[] = {"ｲﾅｹﾞﾔ ﾐﾀｶ",
                             "セブン－イレブン三鷹駅前",
                             "ＡＭＡＺＯＮ．ＣＯ．ＪＰ",
                             "ENEOS ｾﾙﾌ",
                             "ユニクロ吉祥寺店",
                             "東京電力エナジーパートナー",
                             "ＪＲ東日本モバイルＳｕｉｃａ",
                             "ﾏﾂﾓﾄｷﾖｼ",
                             "楽天市場",
                             "ｽﾀｰﾊﾞｯｸｽ",
                             "ヨドバシカメラ",
                             "ﾄﾞｺﾓ ｺﾞﾘﾖｳﾘﾖｳｷﾝ",
                             "ニトリ",
                             "無印良品",
                             "ﾌｧﾐﾘｰﾏｰﾄ",
                             "ＮＨＫ受信料"};

// A card statement of rows rows in the period of bench::Today().
QByteArray statementBytes(int rows)
{
    QString t = QStringLiteral("\"カード名称\",\"ピノラカード\"\r\n\"お支払日\",\"2024年06月10日\"\r\n\r\n"
                               "\"ご利用日\",\"ご利用店名\",\"ご利用金額\",\"支払区分\",\"お支払金額\",\"備考\"\r\n"
                               "\"カード番号 1234-56**-****-7890\",\"\",\"\",\"\",\"\",\"\"\r\n");
    const QDate first(2024, 4, 25);
    for (int i = 0; i < rows; ++i) {
        const QDate d = first.addDays(i * 30 / rows);
        const int amount = 100 + (i * 7919) % 12000;
        t += QStringLiteral("\"%1\",\"%2\",\"%3\",\"１回\",\"%3\",\"\"\r\n")
                 .arg(d.toString(QStringLiteral("yyyy/MM/dd")), QString::fromUtf8(Shops[i % 16]),
                      QString::number(amount));
    }
    t += QStringLiteral("\"\",\"合計\",\"\",\"\",\"\",\"\"\r\n");
    return ToCp932(t);
}

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

double fastest(const QVector<double> &v)
{
    return v.isEmpty() ? 0 : *std::min_element(v.begin(), v.end());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool targets = !app.arguments().contains(QStringLiteral("--targets=off"));
    const int runs = qMax(3, qEnvironmentVariableIntValue("PINORA_IMPORT_RUNS")
                                 ? qEnvironmentVariableIntValue("PINORA_IMPORT_RUNS")
                                 : 21);
    ui::InstallJapanese(&app);

    QTemporaryDir dir(QFileInfo::exists(QStringLiteral("/dev/shm"))
                          ? QStringLiteral("/dev/shm/pinora-bench-import.XXXXXX")
                          : QString());
    Ledger L;
    bench::FillLedger(L, bench::kHouseholdRows, dir.path());
    const QVector<Entry> month = L.EntryTable;
    // Remembered classes for every shop but one, so that rows arrive checked.
    ImportMemory memory;
    for (int i = 1; i < 16; ++i)
        memory.RememberClass(KindExpense(), QString::fromUtf8(Shops[i]), L.ExpenseClasses.at(i % 30).Name);
    ImportMemorySave(L, memory);

    const QString big = dir.filePath(QStringLiteral("statement2000.csv"));
    {
        QFile f(big);
        if (!f.open(QIODevice::WriteOnly) || f.write(statementBytes(2000)) < 0)
            return 2;
    }
    const Statement s500 = StatementParse(statementBytes(500), nullptr, 2024);
    QVector<ImportRow> rows500 = StatementMatch(L, s500, memory);
    for (ImportRow &r : rows500) {
        r.checked = true;
        if (r.clas.isEmpty())
            r.clas = L.ExpenseClasses.first().Name;
    }

    QVector<double> shown, imported, saved;
    for (int run = 0; run < runs + 2; ++run) {
        // shown: from the file to the window painted.
        L.EntryTable = month;
        QElapsedTimer t;
        t.start();
        {
            frmImport w(L, big);
            w.show();
            while (!w.windowHandle() || !w.windowHandle()->isExposed())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            w.repaint();
            QCoreApplication::processEvents();
            const double ms = t.nsecsElapsed() / 1e6;
            if (w.findChild<QTableWidget *>()->rowCount() != 2000)
                return 2;
            if (run >= 2)
                shown.append(ms);
        }
        QCoreApplication::processEvents();

        // import: the change and the day list.
        L.EntryTable = month;
        UndoHistoryClear(L);
        ImportMemory m = memory;
        t.restart();
        const ImportOutcome out = StatementImport(L, rows500, &m);
        DayListPrint(L, L.CurrentDate.day());
        const double ms = t.nsecsElapsed() / 1e6;
        if (out.added != 500)
            return 2;
        t.restart();
        ImportMemorySave(L, m);
        if (run >= 2) {
            imported.append(ms);
            saved.append(t.nsecsElapsed() / 1e6);
        }
    }

    std::printf("%-8s %10s %10s %10s\n", "", "median", "fastest", "target");
    std::printf("%-8s %8.2f ms %7.2f ms %7s ms\n", "shown", median(shown), fastest(shown), "100");
    std::printf("%-8s %8.2f ms %7.2f ms %7s ms\n", "import", median(imported), fastest(imported), "16");
    std::printf("%-8s %8.2f ms %7.2f ms %10s\n", "memory", median(saved), fastest(saved), "-");
    std::printf("(%d runs each; 2,000-row statement shown, 500 rows taken into a month of %d rows)\n", runs,
                bench::kHouseholdRows);
    if (!targets)
        return 0;
    const bool met = median(shown) <= 100 && median(imported) <= 16;
    std::printf(met ? "targets met\n" : "TARGET MISSED\n");
    return met ? 0 : 1;
}
