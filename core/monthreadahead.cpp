/*
 * Works out from the settings which month files a start will open, reads them on a second thread
 * and keeps the results for the loads. The thread fills a ReadAheads that m_read shares without a
 * lock, so HandTo joins the thread before looking inside. After that the ledger owns the results:
 * TakeReadAhead removes one file per request and DropReadAhead frees what is left.
 */
#include "core/monthreadahead.h"

#include "core/entryinput.h"
#include "core/files/operationini.h"
#include "core/period.h"
#include "core/processors.h"
#include "core/settings.h"

#include <QFileInfo>

#include <new>
#include <system_error>

namespace pinora {

MonthReadAhead::~MonthReadAhead()
{
    // Destroying a std::thread that is still joinable ends the program; after HandTo there is
    // nothing left to join.
    if (m_thread.joinable())
        m_thread.join();
}

void MonthReadAhead::Start(const QString &programDir, const QDate &today)
{
    // The month a start on today opens, as SettingsLoad and MonthFileLoad
    // work it out; without a start day the start asks for one first.
    Ledger settings;
    settings.ProgramDir = programDir;
    SettingsFromIni(settings, IniFile(settings.IniPath()));
    if (settings.MonthStartDay == NoStartDay || !QFileInfo(settings.DataDir()).isDir())
        return;
    const QDate current = PeriodClamp(today, settings.MonthStartDay);
    if (!current.isValid())
        return;
    // Worked out before the thread starts, because PeriodOf keeps its last result in unlocked
    // statics. With start day 25, 10 March 2024 gives key 202402, and 202401 for the previous
    // period.
    QStringList paths{settings.MonthPath(FileKey(current, settings.MonthStartDay))};
    if (settings.RemarksAutoRead)
        paths.append(settings.MonthPath(PrevFileKey(current, settings.MonthStartDay)));

    auto read = std::make_shared<ReadAheads>();
    const int processor = CurrentProcessor();
    try {
        m_thread = std::thread([read, paths, processor] {
            // Off the processor that builds the window.
            LeaveProcessor(processor);
            try {
                for (const QString &path : paths) {
                    ReadAheads::File f;
                    f.path = path;
                    // Taken before the reading, so a file changed meanwhile no longer matches in
                    // TakeReadAhead.
                    f.identity = FileIdentityOf(path);
                    if (!f.identity.exists)
                        continue;
                    f.data = MonthFileRead(path);
                    f.remarkRows = RemarkRowsOf(f.data.rows);
                    read->files.push_back(std::move(f));
                }
            } catch (const std::bad_alloc &) {
                // Nothing read ahead: the start reads the files itself.
                read->files.clear();
            }
        });
    } catch (const std::system_error &) {
        return; // no thread: the start reads the files itself
    }
    m_read = std::move(read);
}

void MonthReadAhead::HandTo(Ledger &L)
{
    if (m_thread.joinable())
        m_thread.join();
    if (m_read && !m_read->files.empty())
        L.ReadAhead = std::move(m_read);
    m_read.reset();
}

std::optional<ReadAheads::File> TakeReadAhead(Ledger &L, const QString &path, const FileIdentity &now)
{
    if (!L.ReadAhead)
        return std::nullopt;
    std::vector<ReadAheads::File> &files = L.ReadAhead->files;
    for (auto f = files.begin(); f != files.end(); ++f) {
        if (f->path != path)
            continue;
        std::optional<ReadAheads::File> taken;
        // A file that has changed is erased too, but the caller gets nullopt and reads it itself.
        if (f->identity == now)
            taken = std::move(*f);
        files.erase(f);
        return taken;
    }
    return std::nullopt;
}

void DropReadAhead(Ledger &L)
{
    L.ReadAhead.reset();
}

} // namespace pinora
