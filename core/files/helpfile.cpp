// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/helpfile.h"

#include "core/files/codepage.h"
#include "core/files/fields.h"

#include <QFile>
#include <QFileInfo>

namespace pinora {

namespace {

QString normalLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

QVector<HelpTopic> HelpParse(const QByteArray &bytes)
{
    QString text = FromCp932(bytes.left(HelpFileMaxBytes));
    text.remove(QChar(0));
    QVector<HelpTopic> topics;
    FieldReader reader(text);
    QString field;
    while (!reader.AtEnd()) {
        // An unterminated field still yields what it holds.
        const bool ok = reader.Next(&field, true);
        if (!ok && !reader.Unterminated())
            break;
        HelpTopic topic;
        topic.title = normalLines(field);
        if (ok && !reader.AtEnd()) {
            reader.Next(&field, false);
            topic.text = normalLines(field);
        }
        topics.append(topic);
        if (reader.Unterminated())
            break;
    }
    return topics;
}

bool HelpFileRead(const QString &path, QVector<HelpTopic> *topics)
{
    topics->clear();
    if (!QFileInfo(path).isFile())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Only what the file holds: a read of the largest size would first
    // take (and clear) 16 MB for a manual of a few kilobytes.
    *topics = HelpParse(f.read(qMin(f.size(), HelpFileMaxBytes)));
    return true;
}

} // namespace pinora
