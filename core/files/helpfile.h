// SPDX-License-Identifier: GPL-3.0-or-later
// The help file: pairs of quoted fields, topic title first and its text
// second, in code page 932.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace pinora {

struct HelpTopic {
    QString title;
    QString text; // lines separated by "\n"
};

// Larger help files are read only up to this many bytes.
constexpr qint64 HelpFileMaxBytes = 16 * 1024 * 1024;

// Every topic that can be read from the bytes.  A title without its text
// gets an empty text; an unterminated quoted field runs to the end; NUL
// characters are dropped.  Line ends inside texts become "\n".
QVector<HelpTopic> HelpParse(const QByteArray &bytes);

// Reads the help file at path.  False when there is no such file or it
// cannot be opened; topics is then empty.
bool HelpFileRead(const QString &path, QVector<HelpTopic> *topics);

} // namespace pinora
