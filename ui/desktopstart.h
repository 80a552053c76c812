// SPDX-License-Identifier: GPL-3.0-or-later
// What a desktop start needs beside the windows: the running copy brought
// to the front when the user starts the program a second time, and a word
// when no installed font can show Japanese.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace ui {

// Asks the copy of this user that works on folder (a program or data
// folder) to bring its window to the front.  False when no such copy
// listens.  Nothing waits for an answer.
bool RaiseRunningCopy(const QString &folder);

// Listens, while it lives, for later copies started on the program folder
// or the data folder: their request brings the open dialog, or else the
// main window, to the front.  Requests of other users are not taken.  The
// name it listens on is no file: nothing is left behind when the program
// ends, however it ends.
class RunningCopyListener : public QObject {
public:
    RunningCopyListener(const QString &programFolder, const QString &dataFolder, QWidget *main);
    ~RunningCopyListener() override;
    RunningCopyListener(const RunningCopyListener &) = delete;
    RunningCopyListener &operator=(const RunningCopyListener &) = delete;

private:
    void listen(const QString &folder);
    void accept(int server);
    void raise();

    QWidget *m_main;
    QList<int> m_servers;
};

// The message for a desktop without a font that has Japanese characters,
// naming the packages to install; empty where there is such a font.
QString JapaneseFontProblem();

} // namespace ui
