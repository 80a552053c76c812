// SPDX-License-Identifier: GPL-3.0-or-later
// Helper of the torn-write test: saves the month of TornDate() in the
// program folder given as argument, over and over, the two contents in
// turn (the second first), and prints "ready" before the first save and
// "saved N" after save N.  It never ends by itself: the test kills it.
#include "core/monthfile.h"
#include "core/prompter.h"
#include "tests/reliability/tornrows.h"

#include <cstdio>

namespace {
class Complain : public pinora::Prompter {
public:
    pinora::Answer Ask(const QString &text, pinora::Buttons, pinora::Icon) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        std::fflush(stderr);
        return pinora::Answer::No;
    }
    int ChooseStartDay() override { return 1; }
};
} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    Complain prompt;
    pinora::Ledger L;
    L.ProgramDir = QString::fromLocal8Bit(argv[1]);
    L.prompt = &prompt;
    L.MonthStartDay = 1;
    L.CurrentDate = rely::TornDate();
    const QVector<pinora::Entry> contents[2] = {rely::TornContent(0), rely::TornContent(1)};
    std::printf("ready\n");
    std::fflush(stdout);
    for (long n = 1;; ++n) {
        L.EntryTable = contents[n % 2];
        if (!pinora::MonthFileSave(L))
            return 1;
        std::printf("saved %ld\n", n);
        std::fflush(stdout);
    }
}
