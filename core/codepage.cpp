#include "codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace pinora {

QByteArray ToCp932(const QString &text, bool *ok)
{
    QStringEncoder enc("CP932");
    QByteArray out = enc.encode(text);
    if (ok) {
        // An exact form only: the text must come back unchanged.
        bool exact = !enc.hasError();
        if (exact) {
            QStringDecoder dec("CP932");
            const QString back = dec.decode(out);
            exact = !dec.hasError() && back == text;
        }
        *ok = exact;
    }
    return out;
}

QString FromCp932(const QByteArray &bytes, bool *ok)
{
    QStringDecoder dec("CP932");
    if (!ok)
        return dec.decode(bytes);
    // The decoder keeps a lead byte at the very end for a next call and
    // reports nothing; a line feed after the text (never a trail byte) makes
    // such a cut character count as invalid, and is taken off again.
    QString out = dec.decode(bytes);
    const QString tail = dec.decode(QByteArrayView("\n", 1));
    *ok = !dec.hasError();
    out += tail.left(tail.size() - 1);
    return out;
}

QString StorableProblem(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        QString shown;
        if (c == QLatin1Char('"')) {
            return QStringLiteral("ダブルクォーテーション（\"）は家計簿ファイルに保存できないため入力できません。");
        }
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            return QStringLiteral("改行やタブなどの制御文字は家計簿ファイルに保存できないため入力できません。");
        }
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            shown = text.mid(i, 2);
            ++i;
        } else {
            shown = QString(c);
        }
        bool ok = false;
        ToCp932(shown, &ok);
        if (!ok) {
            return QStringLiteral("「%1」はShift_JISで表せない文字のため、家計簿ファイルに保存できません。別の文字で入力してください。")
                .arg(shown);
        }
    }
    return QString();
}

} // namespace pinora
