// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the ledger's work on a heavy household's month (620 rows)
// and on a stress month (100,000 rows): reading and writing the month file,
// and building every list and the graph; besides, reading ten years of
// month files and reading and saving the settings file (shown, without
// targets).  After the runs the program prints the times and the targets
// (each operation within one frame, 16 ms, at the household's size and
// within 150 ms at any size) and exits with status 1 when one is missed.
//
//   pinora_bench [--pinora_sizes=620,100000] [--pinora_targets=off]
//                [any --benchmark_... option]
#include "bench/workload.h"

#include "core/daylist.h"
#include "core/files/codepage.h"
#include "core/graph.h"
#include "core/listing.h"
#include "core/monthfile.h"
#include "core/plan.h"
#include "core/prompter.h"
#include "core/settings.h"
#include "core/summary.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QStorageInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace pinora;

namespace {

// ------------------------------------------------------------------ fixtures

class SilentPrompter : public Prompter {
public:
    int asked = 0;
    Answer Ask(const QString &, Buttons b, Icon) override
    {
        ++asked;
        return b == Buttons::Ok ? Answer::Ok : Answer::No;
    }
    int ChooseStartDay() override { return kStartDayForPrompt; }
    static constexpr int kStartDayForPrompt = bench::kStartDay;
};

// Takes what the procedures show, as the main window would, without widgets.
class KeepingView : public MainView {
public:
    QStringList dayBox;
    DayView day;
    int remarks = 0;
    void SetDayBox(const QStringList &labels, int) override { dayBox = labels; }
    void ShowDay(const DayView &v) override { day = v; }
    void RemarkBoxAdd(const QString &) override { ++remarks; }
    void RemarkBoxClear() override { remarks = 0; }
};

// One program folder and one ledger per size, made on first use.
struct Book {
    QTemporaryDir dir;
    SilentPrompter prompt;
    KeepingView view;
    Ledger L;
    QByteArray fileBytes; // the month file as MonthFileBytes writes it
    QString fileText;     // the same, decoded
    QString path;         // data/202404.dat

    explicit Book(int rows, const QString &base) : dir(base + QStringLiteral("/pinora-bench-XXXXXX"))
    {
        bench::FillLedger(L, rows, dir.path());
        L.prompt = &prompt;
        L.view = &view;
        QDir().mkpath(L.DataDir());
        fileBytes = MonthFileBytes(L.EntryTable);
        fileText = FromCp932(fileBytes);
        // The lists are built over the rows as a load leaves them in memory.
        L.EntryTable = MonthFileParse(fileBytes).rows;
        path = L.MonthPath(QStringLiteral("202404"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(fileBytes) != fileBytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(2);
        }
    }
};

// Where the program folders of the benchmarks are made: a folder in memory
// (tmpfs) where there is one, so that the save measures the program's own
// work, and a folder on the disk for the save with the disk's flush.
QString g_base;
QString g_diskBase;

Book &book(int rows)
{
    static std::map<int, std::unique_ptr<Book>> books;
    auto &b = books[rows];
    if (!b)
        b = std::make_unique<Book>(rows, g_base);
    return *b;
}

void perRow(benchmark::State &state, int rows)
{
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["rows"] = rows;
}

// ------------------------------------------------------------------ file

// The yardstick of loading: Qt's code page 932 decoder alone over the bytes.
void BM_Cp932Decode(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QByteArray &bytes = book(rows).fileBytes;
    for (auto _ : state) {
        QStringDecoder dec("CP932");
        QString s = dec.decode(bytes);
        benchmark::DoNotOptimize(s.constData());
    }
    perRow(state, rows);
}

void BM_MonthFileParse(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QByteArray &bytes = book(rows).fileBytes;
    for (auto _ : state) {
        MonthFileData d = MonthFileParse(bytes);
        if (d.damaged || d.rows.size() != rows)
            state.SkipWithError("the month did not read back whole");
        benchmark::DoNotOptimize(d.rows.constData());
    }
    perRow(state, rows);
}

// The whole load as the program does it: the file from the data folder into
// the ledger, the remark lists, the day box and the day list.  Every
// iteration starts from remark lists as a fresh start has them (empty);
// MonthFileLoad replaces an open month (as when changing months),
// MonthFileLoadFresh fills an empty ledger (as at the start).
void BM_MonthFileLoad(benchmark::State &state)
{
    const int rows = int(state.range(0));
    Book &b = book(rows);
    const QVector<Entry> keep = b.L.EntryTable;
    const bool fresh = state.range(1) != 0;
    for (auto _ : state) {
        // Not timed: the remark lists as a start has them, and (for the
        // start) no month open yet.
        state.PauseTiming();
        if (fresh)
            b.L.EntryTable.clear();
        for (ClassItem &c : b.L.ExpenseClasses)
            c.RemarkList.clear();
        for (ClassItem &c : b.L.IncomeClasses)
            c.RemarkList.clear();
        state.ResumeTiming();
        MonthFileLoad(b.L);
        if (b.L.LoadedFileDamaged || b.L.EntryTable.size() != rows || b.prompt.asked)
            state.SkipWithError("the month did not load whole");
    }
    b.L.EntryTable = keep;
    perRow(state, rows);
}

// Ten years of a heavy household: 120 month files, each read whole (as the
// CSV export does); shown, no target.
void BM_TenYearsRead(benchmark::State &state)
{
    static QTemporaryDir dir(g_base + QStringLiteral("/pinora-bench-XXXXXX"));
    static QStringList paths;
    if (paths.isEmpty()) {
        for (int k = 0; k < 120; ++k) {
            paths.append(dir.filePath(QStringLiteral("%1.dat").arg(k)));
            QFile f(paths.last());
            const QByteArray bytes = MonthFileBytes(bench::MakeMonth(bench::kHouseholdRows, k));
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
                std::exit(2);
            }
        }
    }
    for (auto _ : state) {
        qsizetype rows = 0;
        for (const QString &path : paths) {
            const MonthFileData d = MonthFileRead(path);
            if (d.damaged)
                state.SkipWithError("a month did not read whole");
            rows += d.rows.size();
        }
        benchmark::DoNotOptimize(rows);
    }
}

// The yardstick of saving: Qt's code page 932 encoder alone over the text.
void BM_Cp932Encode(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString &text = book(rows).fileText;
    for (auto _ : state) {
        QStringEncoder enc("CP932");
        QByteArray out = enc.encode(text);
        benchmark::DoNotOptimize(out.constData());
    }
    perRow(state, rows);
}

void BM_MonthFileBytes(benchmark::State &state)
{
    const int rows = int(state.range(0));
    Book &b = book(rows);
    for (auto _ : state) {
        QByteArray out = MonthFileBytes(b.L.EntryTable);
        benchmark::DoNotOptimize(out.constData());
    }
    perRow(state, rows);
}

// The whole save: the bytes and the atomic replacement of the month file.
void BM_MonthFileSave(benchmark::State &state)
{
    const int rows = int(state.range(0));
    Book &b = book(rows);
    for (auto _ : state) {
        b.L.Modified = true;
        if (!MonthFileSave(b.L))
            state.SkipWithError("the month was not saved");
    }
    perRow(state, rows);
}

// The same save into a folder on the disk: the file is flushed to the disk
// before it replaces the old one, and the time includes that wait.
void BM_MonthFileSaveDisk(benchmark::State &state)
{
    const int rows = int(state.range(0));
    Book &b = book(rows);
    static std::map<int, std::unique_ptr<QTemporaryDir>> dirs;
    auto &dir = dirs[rows];
    if (!dir)
        dir = std::make_unique<QTemporaryDir>(g_diskBase + QStringLiteral("/pinora-bench-XXXXXX"));
    const QString memory = b.L.ProgramDir;
    b.L.ProgramDir = dir->path();
    QDir().mkpath(b.L.DataDir());
    for (auto _ : state) {
        b.L.Modified = true;
        if (!MonthFileSave(b.L))
            state.SkipWithError("the month was not saved");
    }
    b.L.ProgramDir = memory;
    perRow(state, rows);
}

// ------------------------------------------------------------------ lists

void BM_DayListPrint(benchmark::State &state)
{
    const int rows = int(state.range(0));
    Book &b = book(rows);
    for (auto _ : state) {
        DayListPrint(b.L, b.L.CurrentDate.day());
        benchmark::DoNotOptimize(b.view.day.lines.constData());
    }
    perRow(state, rows);
}

// The plan window's list with its three totals lines.
void BM_PlanListPrint(benchmark::State &state)
{
    const int rows = int(state.range(0));
    Book &b = book(rows);
    const QString restDays = QString::number(RestDays(b.L));
    for (auto _ : state) {
        PlanList list = PlanListCompute(b.L);
        PlanVotes votes = PlanVotesCompute(b.L, restDays);
        if (list.lines.size() != bench::kPlanRows)
            state.SkipWithError("not every plan row was listed");
        benchmark::DoNotOptimize(list.lines.constData());
        benchmark::DoNotOptimize(votes.P);
    }
    perRow(state, rows);
}

void BM_VotesListPrint(benchmark::State &state)
{
    const int rows = int(state.range(0));
    Book &b = book(rows);
    for (auto _ : state) {
        VotesList v = VotesListCompute(b.L);
        benchmark::DoNotOptimize(v.lines.constData());
    }
    perRow(state, rows);
}

void BM_MonthListing(benchmark::State &state)
{
    const int rows = int(state.range(0));
    Book &b = book(rows);
    for (auto _ : state) {
        MonthListing m = MonthListCompute(b.L);
        benchmark::DoNotOptimize(m.text.constData());
    }
    perRow(state, rows);
}

// The graph of everything as a running total, and of one class as daily bars.
void BM_Graph(benchmark::State &state)
{
    const int rows = int(state.range(0));
    Book &b = book(rows);
    const QString all = QStringLiteral("全て");
    const QString food = QStringLiteral("食費");
    for (auto _ : state) {
        QVector<GraphOp> frame = GraphFrameOps(b.L);
        GraphResult g = GraphPrintCompute(b.L, 0, all, all);
        GraphResult h = GraphPrintCompute(b.L, 3, KindExpense(), food);
        benchmark::DoNotOptimize(frame.constData());
        benchmark::DoNotOptimize(g.ops.constData());
        benchmark::DoNotOptimize(h.ops.constData());
    }
    perRow(state, rows);
}

// ------------------------------------------------------------------ settings

// A program folder whose Pinora.ini the program wrote, with classes classes
// of each kind: the forty classes of the months, or
// the largest lists a settings file may hold.
struct SettingsBook {
    QTemporaryDir dir;
    SilentPrompter prompt;
    Ledger L;

    explicit SettingsBook(int classes) : dir(g_base + QStringLiteral("/pinora-bench-XXXXXX"))
    {
        L.ProgramDir = dir.path();
        L.prompt = &prompt;
        L.MonthStartDay = bench::kStartDay;
        bench::SetUpClasses(L);
        if (classes > L.ExpenseClasses.size()) {
            L.ExpenseClasses.clear();
            L.IncomeClasses.clear();
            for (int i = 0; i < classes; ++i) {
                L.ExpenseClasses.append(ClassItem{QStringLiteral("支出分類%1").arg(i + 1), {}});
                L.IncomeClasses.append(ClassItem{QStringLiteral("収入分類%1").arg(i + 1), {}});
            }
        }
        if (!SettingsSave(L)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(L.IniPath()));
            std::exit(2);
        }
    }
};

SettingsBook &settingsBook(int classes)
{
    static std::map<int, std::unique_ptr<SettingsBook>> books;
    auto &b = books[classes];
    if (!b)
        b = std::make_unique<SettingsBook>(classes);
    return *b;
}

// The start's read of the settings file into the ledger.
void BM_SettingsLoad(benchmark::State &state)
{
    SettingsBook &b = settingsBook(int(state.range(0)));
    const int expense = b.L.ExpenseClasses.size();
    for (auto _ : state) {
        SettingsLoad(b.L);
        if (b.L.ExpenseClasses.size() != expense || b.prompt.asked)
            state.SkipWithError("the settings did not read back");
    }
    state.counters["classes"] = double(expense + b.L.IncomeClasses.size());
}

// The save at the close: every setting written over the file that holds
// them already, and the file replaced.
void BM_SettingsSave(benchmark::State &state)
{
    SettingsBook &b = settingsBook(int(state.range(0)));
    for (auto _ : state) {
        if (!SettingsSave(b.L))
            state.SkipWithError("the settings were not saved");
    }
    state.counters["classes"] = double(b.L.ExpenseClasses.size() + b.L.IncomeClasses.size());
}

// ------------------------------------------------------------------ report

// Real time per iteration (ns) of every name and size: the fastest of the
// repetitions, the one least disturbed by whatever else the machine runs.
struct Times {
    std::map<std::string, std::map<int, std::vector<double>>> runs;
    std::map<std::string, std::map<int, double>> minima;
    bool has(const std::string &name) const { return runs.count(name) || minima.count(name); }
    double best(const std::string &name, int rows) const
    {
        const auto agg = minima.find(name);
        if (agg != minima.end() && agg->second.count(rows))
            return agg->second.at(rows);
        const auto n = runs.find(name);
        if (n == runs.end())
            return -1;
        const auto r = n->second.find(rows);
        if (r == n->second.end() || r->second.empty())
            return -1;
        return *std::min_element(r->second.begin(), r->second.end());
    }
};

double minimum(const std::vector<double> &v)
{
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

double toNs(double t, benchmark::TimeUnit u)
{
    switch (u) {
    case benchmark::kSecond: return t * 1e9;
    case benchmark::kMillisecond: return t * 1e6;
    case benchmark::kMicrosecond: return t * 1e3;
    case benchmark::kNanosecond: break;
    }
    return t;
}

// Shows the runs with the chosen reporter and keeps their times.
class KeepingReporter : public benchmark::BenchmarkReporter {
public:
    KeepingReporter(benchmark::BenchmarkReporter *shown, Times *times) : m_shown(shown), m_times(times) {}
    bool ReportContext(const Context &c) override { return m_shown->ReportContext(c); }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            if (r.error_occurred)
                continue;
            const std::string &name = r.run_name.function_name;
            const int rows = std::atoi(r.run_name.args.c_str());
            const double ns = toNs(r.GetAdjustedRealTime(), r.time_unit);
            // Each repetition, or (when only aggregates are reported) their minimum.
            if (r.run_type == Run::RT_Iteration)
                m_times->runs[name][rows].push_back(ns);
            else if (r.aggregate_name == "min")
                m_times->minima[name][rows] = ns;
        }
        m_shown->ReportRuns(runs);
    }
    void Finalize() override { m_shown->Finalize(); }

private:
    benchmark::BenchmarkReporter *m_shown;
    Times *m_times;
};

std::vector<int> g_sizes = {bench::kHouseholdRows, 100000};

const char *const kNames[] = {"BM_Cp932Decode",  "BM_MonthFileParse", "BM_MonthFileLoad",  "BM_MonthFileLoadFresh",
                              "BM_Cp932Encode",  "BM_MonthFileBytes", "BM_MonthFileSave",  "BM_MonthFileSaveDisk",
                              "BM_DayListPrint", "BM_PlanListPrint",  "BM_VotesListPrint", "BM_MonthListing",
                              "BM_Graph"};

// What each benchmark is to the user: the operations that wait on it, with
// the limit of the wait at a household's size and at the stress size.
struct Target {
    const char *name;
    const char *what;
};
const Target kTargets[] = {
    {"BM_MonthFileLoad", "month switch: load, remark lists, day box, day list"},
    {"BM_MonthFileLoadFresh", "start-up: today's month into an empty ledger"},
    {"BM_MonthFileSave", "Ctrl+S: bytes and the file replaced"},
    {"BM_DayListPrint", "day switch: the day's list and totals"},
    {"BM_PlanListPrint", "plan window: its list and totals"},
    {"BM_VotesListPrint", "Ctrl+O: the summary"},
    {"BM_MonthListing", "Ctrl+A: the month listing"},
    {"BM_Graph", "graph window: frame and two series"},
};
constexpr double kFrameMs = 16;   // one frame at 60 Hz, at a household's size
constexpr double kStressMs = 150; // any size up to the stress case

// Prints the table and the targets to out; returns the number missed.
int Targets(const Times &t, FILE *out)
{
    std::fprintf(out, "\nTime (ms, real time, fastest repetition)\n%-22s", "rows");
    for (int n : g_sizes)
        std::fprintf(out, "%12d", n);
    std::fprintf(out, "\n");
    for (const char *name : kNames) {
        if (!t.has(name))
            continue;
        std::fprintf(out, "%-22s", name + 3);
        for (int n : g_sizes) {
            const double v = t.best(name, n);
            if (v < 0)
                std::fprintf(out, "%12s", "-");
            else
                std::fprintf(out, "%12.3f", v / 1e6);
        }
        std::fprintf(out, "\n");
    }
    const double years = t.best("BM_TenYearsRead", bench::kHouseholdRows);
    if (years > 0)
        std::fprintf(out, "%-22s%12.3f  (120 month files of %d rows, each read whole)\n", "TenYearsRead", years / 1e6,
                     bench::kHouseholdRows);

    int missed = 0, checked = 0;
    std::fprintf(out,
                 "\nTargets: at most %.0f ms at %d rows (a heavy household's month), at most %.0f ms at any size\n",
                 kFrameMs, bench::kHouseholdRows, kStressMs);
    for (const Target &target : kTargets) {
        for (int n : g_sizes) {
            const double v = t.best(target.name, n);
            if (v < 0)
                continue;
            const double limit = n <= bench::kHouseholdRows ? kFrameMs : kStressMs;
            const bool ok = v / 1e6 <= limit;
            ++checked;
            missed += ok ? 0 : 1;
            std::fprintf(out, "  %-52s %7d rows %9.3f ms  (at most %3.0f)  %s\n", target.what, n, v / 1e6, limit,
                         ok ? "ok" : "MISSED");
        }
    }
    if (checked == 0)
        std::fprintf(out, "  (nothing measured to compare)\n");
    else
        std::fprintf(out, "%d of %d targets met\n", checked - missed, checked);
    return missed;
}

std::vector<int> parseSizes(const char *s)
{
    std::vector<int> out;
    for (const QByteArray &part : QByteArray(s).split(',')) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (ok && n > bench::kPlanRows)
            out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    // Our own options first; the rest belongs to the benchmark library.
    bool enforce = true;
    bool json = false;
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        const char *a = argv[i];
        if (std::strncmp(a, "--pinora_sizes=", 15) == 0) {
            g_sizes = parseSizes(a + 15);
            if (g_sizes.empty()) {
                std::fprintf(stderr, "--pinora_sizes: give row counts above %d, separated by commas\n",
                             bench::kPlanRows);
                return 2;
            }
            continue;
        }
        if (std::strcmp(a, "--pinora_targets=off") == 0) {
            enforce = false;
            continue;
        }
        if (std::strcmp(a, "--benchmark_format=json") == 0)
            json = true;
        args.push_back(argv[i]);
    }
    int n = int(args.size());
    args.push_back(nullptr);

    // Memory freed by one iteration stays with the process for the next:
    // otherwise whether a run pays for fresh pages again depends on where
    // its buffers happen to lie, and the times of the same code differ by
    // a third from run to run.
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);

    QCoreApplication app(argc, argv);
    g_diskBase = qEnvironmentVariable("PINORA_BENCH_DISK_DIR", QDir::tempPath());
    g_base = qEnvironmentVariable("PINORA_BENCH_DIR");
    if (g_base.isEmpty())
        g_base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    const bool diskSave = QStorageInfo(g_diskBase).fileSystemType() != QStorageInfo(g_base).fileSystemType();
    std::fprintf(json ? stderr : stdout, "Program folders in %s (%s)%s\n", qPrintable(g_base),
                 QStorageInfo(g_base).fileSystemType().constData(),
                 diskSave
                     ? qPrintable(QStringLiteral("; the disk save in %1 (%2)")
                                      .arg(g_diskBase, QString::fromLatin1(QStorageInfo(g_diskBase).fileSystemType())))
                     : "");

    // Every benchmark at every size, timed in the unit that suits the size,
    // with the fastest repetition as an extra statistic.
    auto add = [](const char *name, void (*fn)(benchmark::State &), int rows, int variant) {
        benchmark::RegisterBenchmark(name, fn)
            ->Args(variant < 0 ? std::vector<int64_t>{rows} : std::vector<int64_t>{rows, variant})
            ->Unit(rows >= 50000 ? benchmark::kMillisecond : benchmark::kMicrosecond)
            ->ComputeStatistics("min", minimum);
    };
    for (int rows : g_sizes) {
        add("BM_Cp932Decode", BM_Cp932Decode, rows, -1);
        add("BM_MonthFileParse", BM_MonthFileParse, rows, -1);
        add("BM_MonthFileLoad", BM_MonthFileLoad, rows, 0);
        add("BM_MonthFileLoadFresh", BM_MonthFileLoad, rows, 1);
        add("BM_Cp932Encode", BM_Cp932Encode, rows, -1);
        add("BM_MonthFileBytes", BM_MonthFileBytes, rows, -1);
        add("BM_MonthFileSave", BM_MonthFileSave, rows, -1);
        if (diskSave)
            add("BM_MonthFileSaveDisk", BM_MonthFileSaveDisk, rows, -1);
    }
    for (int rows : g_sizes) {
        add("BM_DayListPrint", BM_DayListPrint, rows, -1);
        add("BM_PlanListPrint", BM_PlanListPrint, rows, -1);
        add("BM_VotesListPrint", BM_VotesListPrint, rows, -1);
        add("BM_MonthListing", BM_MonthListing, rows, -1);
        add("BM_Graph", BM_Graph, rows, -1);
    }

    benchmark::RegisterBenchmark("BM_TenYearsRead", BM_TenYearsRead)
        ->Arg(bench::kHouseholdRows)
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("min", minimum);

    // The settings file, apart from the months: its own sizes, no targets.
    auto addSettings = [](const char *name, void (*fn)(benchmark::State &)) {
        benchmark::RegisterBenchmark(name, fn)
            ->Arg(30)
            ->Arg(999)
            ->Unit(benchmark::kMicrosecond)
            ->ComputeStatistics("min", minimum);
    };
    addSettings("BM_SettingsLoad", BM_SettingsLoad);
    addSettings("BM_SettingsSave", BM_SettingsSave);

    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data()))
        return 2;

    Times times;
    std::unique_ptr<benchmark::BenchmarkReporter> shown;
    if (json)
        shown = std::make_unique<benchmark::JSONReporter>();
    else
        shown = std::make_unique<benchmark::ConsoleReporter>(benchmark::ConsoleReporter::OO_Tabular);
    KeepingReporter keeping(shown.get(), &times);
    benchmark::RunSpecifiedBenchmarks(&keeping);
    benchmark::Shutdown();

    // With JSON on standard output the table goes to the error stream.
    const int missed = Targets(times, json ? stderr : stdout);
    return enforce && missed > 0 ? 1 : 0;
}
