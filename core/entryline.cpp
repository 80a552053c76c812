#include "entryline.h"

namespace pinora {

namespace {
const QChar kIdeographicSpace(0x3000);
const QString kSep = QStringLiteral(" | ");

QString padFull(const QString &text, int width)
{
    const int fill = width - text.size();
    return fill > 0 ? text + QString(fill, kIdeographicSpace) : text;
}
} // namespace

QString FormatThousands(const QString &moneyText)
{
    if (moneyText.isEmpty())
        return QString();
    bool ok = false;
    const qlonglong v = moneyText.toLongLong(&ok);
    if (!ok)
        return moneyText;
    // Group the digits of |v| by three; the magnitude of LLONG_MIN fits unsigned.
    const unsigned long long mag = v < 0 ? 0ULL - static_cast<unsigned long long>(v)
                                         : static_cast<unsigned long long>(v);
    const QString digits = QString::number(mag);
    QString out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    const int lead = digits.size() % 3;
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (i - lead) % 3 == 0)
            out.append(QLatin1Char(','));
        out.append(digits.at(i));
    }
    return v < 0 ? QLatin1Char('-') + out : out;
}

QString EntryLine(const QString &IorE, const QString &Clas, const QString &moneyText,
                  const QString &Remarks)
{
    const QString f = FormatThousands(moneyText);
    QString line;
    line.reserve(40 + Clas.size() + Remarks.size());
    line += padFull(IorE, 3);
    line += kSep;
    line += padFull(Clas, 7);
    line += kSep;
    if (f.size() < 12)
        line += QString(12 - f.size(), QLatin1Char(' '));
    line += f;
    line += kSep;
    line += Remarks;
    return line;
}

} // namespace pinora
