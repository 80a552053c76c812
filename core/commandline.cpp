// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/commandline.h"

#include "core/ledger.h"

namespace pinora {

namespace {
// n decimal digits and nothing else.
bool digits(const QString &s, int n)
{
    // Both callers run toInt on the text only after this passes, so a sign, a blank or a short
    // number such as "24" never reaches the conversion.
    bool ok = s.size() == n;
    // Compares with "0" to "9" rather than asking isDigit, which would also let full-width digits
    // through.
    for (QChar ch : s)
        ok = ok && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    return ok;
}
} // namespace

// The first argument alone chooses the option, and each option then checks its own argument count.
// Whatever is not one of these options falls through to the loop at the end, which looks for a
// month file.
CommandLine ParseCommandLine(const QStringList &args)
{
    CommandLine c;
    // Overwrites an action that was already set, as --export-csv does before its checks, and
    // returns a copy of c so that a caller can leave in one statement.
    auto refuse = [&c](const QString &arg) {
        c.action = CommandLine::Action::Refuse;
        c.refused = arg;
        return c;
    };
    if (args.isEmpty())
        return c;
    const QString first = args.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        if (args.size() > 1)
            return refuse(args.at(1));
        c.action = CommandLine::Action::Help;
        return c;
    }
    if (first == QLatin1String("--version")) {
        if (args.size() > 1)
            return refuse(args.at(1));
        c.action = CommandLine::Action::Version;
        return c;
    }
    if (first == QLatin1String("--export-csv")) {
        c.action = CommandLine::Action::ExportCsv;
        if (args.size() > 2)
            return refuse(args.at(2));
        // Without a file name, or with "-", path stays empty, which CsvExportCommand takes as
        // standard output. Another word beginning with "-" is refused, so a mistyped option does
        // not become a file name.
        if (args.size() == 2) {
            if (args.at(1).startsWith(QLatin1Char('-')) && args.at(1) != QLatin1String("-"))
                return refuse(args.at(1));
            if (args.at(1) != QLatin1String("-"))
                c.path = args.at(1);
        }
        return c;
    }
    if (first == QLatin1String("--year-summary")) {
        // Too many arguments name the first surplus one; a missing year has nothing to name but
        // the option itself.
        if (args.size() != 2)
            return refuse(args.size() > 2 ? args.at(2) : first);
        const QString y = args.at(1);
        // Four digits still allow "0000", hence the second test; the years taken are 1 to 9999.
        if (!digits(y, 4) || y.toInt() < 1)
            return refuse(y);
        c.action = CommandLine::Action::YearSummary;
        c.year = y.toInt();
        return c;
    }
    if (first == QLatin1String("--import")) {
        // The program starts as usual, then opens the import window.
        if (args.size() != 2 || args.at(1).isEmpty())
            return refuse(args.size() > 2 ? args.at(2) : first);
        // action stays Run and path stays empty; only statement tells this start from a plain one.
        c.statement = args.at(1);
        return c;
    }
    if (first == QLatin1String("--pdf")) {
        if (args.size() != 3)
            return refuse(args.size() > 3 ? args.at(3) : first);
        const QString m = args.at(1);
        // "202413" has six digits but splits into 2024 and 13, and is refused for its month.
        if (!digits(m, 6) || m.left(4).toInt() < 1 || m.mid(4).toInt() < 1 || m.mid(4).toInt() > 12)
            return refuse(m);
        if (args.at(2).isEmpty() || (args.at(2).startsWith(QLatin1Char('-')) && args.at(2) != QLatin1String("-")))
            return refuse(args.at(2));
        c.action = CommandLine::Action::Pdf;
        c.month = m;
        // Unlike --export-csv, a "-" is kept here as it is, and an empty name has been refused
        // above.
        c.path = args.at(2);
        return c;
    }
    // The first path is the month file; further paths are ignored as they
    // always were.  "--" lets a month file whose name begins with "-" through.
    bool options = true;
    for (const QString &arg : args) {
        if (options && arg == QLatin1String("--")) {
            options = false;
            continue;
        }
        // Also holds after a path: "202401.dat --help" is refused with "--help" named. After "--"
        // nothing is refused, and a second "--" counts as a path.
        if (options && arg.startsWith(QLatin1Char('-')))
            return refuse(arg);
        if (c.path.isEmpty())
            c.path = arg;
    }
    return c;
}

QString UsageText()
{
    // The exit statuses told here are the values of CsvExportStatus; a change to one needs the
    // other.
    return QStringLiteral("使い方: pinora [月のファイル]\n"
                          "        pinora --export-csv [出力ファイル]\n"
                          "        pinora --year-summary YYYY\n"
                          "        pinora --import 明細ファイル\n"
                          "        pinora --pdf YYYYMM 出力ファイル\n"
                          "\n"
                          "  月のファイル         data/yyyymm.dat を指定するとその月を開きます\n"
                          "  --export-csv [FILE]  データフォルダのすべての月を CSV (UTF-8) で\n"
                          "                       標準出力か FILE に書き出して終わります\n"
                          "                       (最後の列 row: entry 記入, plan 予定, carryover 繰越金)\n"
                          "                       終了コード: 0 すべての月, 1 壊れた月があった\n"
                          "                       (読めた行だけ書き出し), 3 月開始日が未設定,\n"
                          "                       4 書き出せなかった\n"
                          "  --year-summary YYYY  その年の年間集計（分類ごと、月ごと）をタブ区切りの\n"
                          "                       テキスト (UTF-8) で標準出力に書き出して終わります\n"
                          "                       終了コードは --export-csv と同じです\n"
                          "  --import FILE        起動してから、銀行やカードの明細 (CSV) FILE を\n"
                          "                       「明細の取り込み」の画面で開きます\n"
                          "  --pdf YYYYMM FILE    その月の集計、今月分一覧とグラフを PDF で FILE\n"
                          "                       (\"-\" なら標準出力) に書き出して終わります\n"
                          "                       (画面は使いません)。終了コードは --export-csv と\n"
                          "                       同じで、その月のファイルがないときも 1 です\n"
                          "  -h, --help           この説明を表示します\n"
                          "  --version            バージョンを表示します\n");
}

QString VersionLine()
{
    return AppTitle() + QStringLiteral(" (pinora) ") + VersionText();
}

} // namespace pinora
