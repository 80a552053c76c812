// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/monthset.h"

#include "core/files/monthformat.h"
#include "core/period.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace pinora {

namespace {

bool isMonthKey(const QString &base)
{
    if (base.size() != 6)
        return false;
    for (QChar c : base)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const int month = base.mid(4, 2).toInt();
    return base.left(4).toInt() >= FirstYear && month >= 1 && month <= 12;
}

} // namespace

QStringList MonthFileKeys(const Ledger &L)
{
    QStringList keys;
    const QStringList names
        = QDir(L.DataDir()).entryList({QStringLiteral("*.dat")}, QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QString &name : names) {
        const QString base = name.left(name.size() - 4);
        if (isMonthKey(base))
            keys.append(base);
    }
    std::sort(keys.begin(), keys.end()); // yyyymm: name order is month order
    return keys;
}

QString OpenMonthKey(const Ledger &L)
{
    if (!L.CurrentDate.isValid() || L.MonthStartDay < 1 || L.MonthStartDay > 31)
        return QString();
    return OpenPeriod(L).key;
}

MonthRows MonthRowsOf(const Ledger &L, const QString &key)
{
    MonthRows m;
    m.key = key;
    if (key == OpenMonthKey(L)) {
        m.present = true;
        m.rows = L.EntryTable;
        return m;
    }
    const QString path = L.MonthPath(key);
    if (!QFileInfo::exists(path))
        return m;
    MonthFileData data = MonthFileRead(path);
    m.present = true;
    m.damaged = data.damaged;
    m.problem = data.problem;
    m.rows = std::move(data.rows);
    return m;
}

MonthRows MonthCache::Rows(const Ledger &L, const QString &key)
{
    if (key == OpenMonthKey(L))
        return MonthRowsOf(L, key);
    const FileIdentity now = FileIdentityOf(L.MonthPath(key));
    auto kept = m_kept.constFind(key);
    if (kept != m_kept.constEnd() && kept->file == now)
        return kept->rows;
    // The identity is taken before the read: a file replaced meanwhile is
    // read again next time.
    MonthRows rows = MonthRowsOf(L, key);
    for (Entry &e : rows.rows) {
        for (QString *t : {&e.IorE, &e.Clas}) {
            auto same = m_texts.constFind(*t);
            if (same == m_texts.constEnd())
                same = m_texts.insert(*t);
            *t = *same;
        }
    }
    m_kept.insert(key, Kept{now, rows});
    return rows;
}

std::array<QDate, 32> MonthDayDates(int year, int month, int startDay)
{
    std::array<QDate, 32> dates;
    // A day the period lists is its date there (the first time, where a
    // period of start day 29 to 31 runs into a third month).
    const QVector<QDate> days = PeriodDays(MakeDate(year, month, startDay), startDay);
    for (const QDate &d : days)
        if (!dates[size_t(d.day())].isValid())
            dates[size_t(d.day())] = d;
    // Days the period does not list (a start day past a short month's end,
    // the carry-over row of such a month): by the rule alone.
    for (int day = 1; day <= 31; ++day)
        if (!dates[size_t(day)].isValid())
            dates[size_t(day)] = day >= startDay ? MakeDate(year, month, day) : MakeDate(year, month + 1, day);
    return dates;
}

} // namespace pinora
