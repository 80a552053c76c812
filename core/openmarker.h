// SPDX-License-Identifier: GPL-3.0-or-later
// The marker of a running copy in a data folder that several computers
// share through a sync tool: data/.pinora-open.HOST names this computer and
// when the program started here.  It is written whole and renamed into
// place at the start and removed at the normal end; the lock that keeps two
// copies apart on one computer (instancelock.h) is another thing.  A start
// that finds another computer's marker, younger than a week, tells once
// that the book is open there too, and goes on.
#pragma once

#include "core/prompter.h"

#include <QDateTime>
#include <QString>
#include <QVector>

namespace pinora {

// The marker of host in dataDir.
QString OpenMarkerPath(const QString &dataDir, const QString &host);

// This computer's marker (HostName()), started then.  False when it could
// not be written (a data folder that is not there yet or read-only): the
// program runs all the same.
bool OpenMarkerWrite(const QString &dataDir, const QDateTime &started);
// Removes this computer's marker, at the normal end.
void OpenMarkerRemove(const QString &dataDir);

// Another computer's marker found in dataDir.
struct OpenElsewhere {
    QString host;
    QDateTime started;
};
// Every other computer's marker started less than a week before now,
// oldest first.  Markers that cannot be read are left out.
QVector<OpenElsewhere> OpenElsewhereFound(const QString &dataDir, const QDateTime &now);

// The message of one of them, and telling each (OK) at the start.
QString OpenElsewhereText(const OpenElsewhere &other);
void OpenElsewhereTell(const QString &dataDir, Prompter &prompt, const QDateTime &now);

} // namespace pinora
