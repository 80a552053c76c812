// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line: one month file to open, or one of the few
// options that do their work and end without a window.
#pragma once

#include <QString>
#include <QStringList>

namespace pinora {

struct CommandLine {
    enum class Action { Run, Help, Version, ExportCsv, YearSummary, Pdf, Refuse };
    Action action = Action::Run;
    QString path;      // Run: the month file (may be empty); ExportCsv, Pdf: the output file (empty, "-": stdout)
    QString refused;   // Refuse: the argument that is not understood
    int year = 0;      // YearSummary: the year
    QString statement; // Run: a statement to take in once the month is open (--import)
    QString month;     // Pdf: the month, yyyymm
};

// args without the program's own name.
CommandLine ParseCommandLine(const QStringList &args);

QString UsageText();   // several lines, each ending in a line feed
QString VersionLine(); // "ピノラ (pinora) 0.9.4"

} // namespace pinora
