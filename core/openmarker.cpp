// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/openmarker.h"

#include "core/files/filereplace.h"
#include "core/hostname.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace pinora {

namespace {

// The leading dot makes the marker a hidden file on Unix-like systems, so a listing that looks for
// it has to ask for QDir::Hidden.
const QString Prefix = QStringLiteral(".pinora-open.");
const QByteArray Magic = QByteArrayLiteral("PINORA-OPEN 1");

// "PINORA-OPEN 1", the host (its UTF-8 percent-encoded) and the start in
// UTC, a line each.
QByteArray markerBytes(const QString &host, const QDateTime &started)
{
    // Percent-encoding keeps a space or line break in the host name from disturbing the line
    // layout: "my pc" is written as "my%20pc". UTC lets computers in different time zones compare
    // the start times.
    return Magic + "\nhost " + host.toUtf8().toPercentEncoding() + "\nstarted "
           + started.toUTC().toString(Qt::ISODate).toLatin1() + '\n';
}

// Accepts a marker only when its first three lines have the expected beginnings, the host is not
// empty and the time parses, so a file cut short is rejected. Lines after the third are ignored.
// *o may already be partly filled when false is returned.
bool parseMarker(const QByteArray &bytes, OpenElsewhere *o)
{
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 3 || lines.at(0) != Magic || !lines.at(1).startsWith("host ")
        || !lines.at(2).startsWith("started "))
        return false;
    o->host = QString::fromUtf8(QByteArray::fromPercentEncoding(lines.at(1).mid(5)));
    o->started = QDateTime::fromString(QString::fromLatin1(lines.at(2).mid(8)), Qt::ISODate);
    return !o->host.isEmpty() && o->started.isValid();
}

} // namespace

QString OpenMarkerPath(const QString &dataDir, const QString &host)
{
    return dataDir + QLatin1Char('/') + Prefix + HostNamePart(host);
}

bool OpenMarkerWrite(const QString &dataDir, const QDateTime &started)
{
    // The data folder is not created here; without it the marker is simply not written.
    if (!QFileInfo(dataDir).isDir())
        return false;
    return ReplaceOwnFile(OpenMarkerPath(dataDir, HostName()), markerBytes(HostName(), started));
}

void OpenMarkerRemove(const QString &dataDir)
{
    const QString path = OpenMarkerPath(dataDir, HostName());
    const QFileInfo info(path);
    // A link or a folder under the marker's name is left alone. The folder is synced only after a
    // removal that succeeded.
    if (info.isFile() && !info.isSymLink() && QFile::remove(path))
        SyncFolder(dataDir);
}

QVector<OpenElsewhere> OpenElsewhereFound(const QString &dataDir, const QDateTime &now)
{
    QVector<OpenElsewhere> found;
    const QDir dir(dataDir);
    const QString own = Prefix + HostNamePart(HostName());
    for (const QString &name :
         dir.entryList({Prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        // The pattern also matches temporary files whose names begin with the prefix, so they are
        // dropped here along with this computer's own marker.
        if (name == own || name.contains(QStringLiteral(".pinora-tmp-")))
            continue;
        QFile f(dir.filePath(name));
        if (f.size() > 4096 || !f.open(QIODevice::ReadOnly))
            continue;
        OpenElsewhere o;
        // The host is compared again from the contents, because a copy of this computer's marker
        // under another file name passes the name check above.
        if (!parseMarker(f.read(4096), &o) || o.host == HostName())
            continue;
        // A marker left behind by a copy that did not end normally stops being reported after
        // seven days. One exactly seven days old, or dated in the future, is still reported.
        if (o.started < now.addDays(-7))
            continue;
        found.append(o);
    }
    std::sort(found.begin(), found.end(),
              [](const OpenElsewhere &a, const OpenElsewhere &b) { return a.started < b.started; });
    return found;
}

QString OpenElsewhereText(const OpenElsewhere &other)
{
    return QStringLiteral("ピノラは別のコンピュータ「") + other.host + QStringLiteral("」でも開かれています（")
           + other.started.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm")) + QStringLiteral("から）。\r\n")
           + QStringLiteral("あちらで保存していない変更や、同期の済んでいない変更は、こちらには見えません。");
}

void OpenElsewhereTell(const QString &dataDir, Prompter &prompt, const QDateTime &now)
{
    for (const OpenElsewhere &o : OpenElsewhereFound(dataDir, now))
        prompt.Ask(OpenElsewhereText(o), Buttons::Ok, Icon::Information);
}

} // namespace pinora
