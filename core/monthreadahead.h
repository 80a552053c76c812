// Reading the month files of the start while the main window is built.
//
// The start reads the settings, then the month file of today's period (and,
// with the option to read last month's remarks, the previous period's).  A
// month of many rows takes about as long to read as the window takes to be
// built, so the program reads those files beforehand on a thread of its own,
// as far as the settings file tells which they are.  The loads of the start
// take what was read only when the file is still the one that was read (its
// FileIdentity), and read it themselves otherwise; what they do not take is
// let go at the end of the start.
#pragma once

#include "core/files/fileidentity.h"
#include "core/files/monthformat.h"
#include "core/ledger.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace pinora {

// Month files read ahead: each with its path, what the file was before it
// was read, what the reading gave, and the rows whose remarks the load
// registers (RemarkRowsOf).
struct ReadAheads {
    struct File {
        QString path;
        FileIdentity identity;
        MonthFileData data;
        QVector<Entry> remarkRows;
    };
    std::vector<File> files;
};

class MonthReadAhead {
public:
    MonthReadAhead() = default;
    // Waits for the reading, if it is still going on.
    ~MonthReadAhead();
    MonthReadAhead(const MonthReadAhead &) = delete;
    MonthReadAhead &operator=(const MonthReadAhead &) = delete;

    // Reads the settings of the program folder now (nothing is asked or
    // written) and, when they hold a start day and the data folder is there,
    // starts reading the month files a start on today reads.  Until HandTo
    // the caller reads no month file and converts no code page text
    // (codepage.h), which the reading does: building the window does neither.
    void Start(const QString &programDir, const QDate &today);

    // Waits for the reading and gives L what it read, for the loads of the
    // start to take (TakeReadAhead).
    void HandTo(Ledger &L);

private:
    std::shared_ptr<ReadAheads> m_read;
    std::thread m_thread;
};

// What was read ahead of the month file at path, when the file is now (its
// identity now) what it was before the reading; whether taken or not, it is
// taken out of L.
std::optional<ReadAheads::File> TakeReadAhead(Ledger &L, const QString &path, const FileIdentity &now);

// Lets go of what was read ahead and not taken.
void DropReadAhead(Ledger &L);

} // namespace pinora
