// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/period.h"

#include <QtTest/QtTest>

using namespace pinora;

// Checks the arithmetic that turns a date and a start day into an accounting period: its six-digit
// key, its title, its days and labels, and its neighbours. A date whose day number is below the
// start day belongs to the period named after the month before. Most of the difficult cases come
// from start days 29 to 31, which some months lack, and from the first and last period a key can
// name. The tests mostly run tables of worked dates through PeriodOf, and the same rules are then
// checked in PeriodClamp, DayBoxDate and KeyStartDate.
class TestPeriod : public QObject {
    Q_OBJECT
private slots:
    void workedExamples_data();
    void workedExamples();
    void calendarOperations();
    void periodBoundary();
    void calendarEnds_data();
    void calendarEnds();
    void periodValueFollowsDateAndStartDay();
    void dayBoxDate_data();
    void dayBoxDate();
    void keyStartDate();
};

void TestPeriod::workedExamples_data()
{
    QTest::addColumn<int>("S");
    QTest::addColumn<QDate>("current");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("prevKey");
    QTest::addColumn<QString>("labels");

    // Labels are compared as one comma-separated string, so order and repeats count. Both ends are
    // included: range(1, 3) gives 1, 2, 3.
    auto range = [](int from, int to) {
        QStringList l;
        for (int i = from; i <= to; ++i)
            l << QString::number(i);
        return l;
    };
    QTest::newRow("S1 Jan") << 1 << QDate(2024, 1, 15) << "202401"
                            << "2024年01月"
                            << "202402"
                            << "202312" << range(1, 31).join(',');
    QTest::newRow("S1 Feb leap") << 1 << QDate(2024, 2, 10) << "202402"
                                 << "2024年02月"
                                 << "202403"
                                 << "202401" << range(1, 29).join(',');
    QTest::newRow("S25 year boundary") << 25 << QDate(2024, 1, 10) << "202312"
                                       << "2023年12月"
                                       << "202401"
                                       << "202311" << (range(25, 31) + range(1, 24)).join(',');
    QTest::newRow("S25 on start day") << 25 << QDate(2024, 1, 25) << "202401"
                                      << "2024年01月"
                                      << "202402"
                                      << "202312" << (range(25, 31) + range(1, 24)).join(',');
    // One day earlier than the case above, and the period changes from January to December.
    QTest::newRow("S25 day before start") << 25 << QDate(2024, 1, 24) << "202312"
                                          << "2023年12月"
                                          << "202401"
                                          << "202311" << (range(25, 31) + range(1, 24)).join(',');
    // February 2024 ends on the 29th, so the list goes 25 to 29 and then 1 to 24.
    QTest::newRow("S25 Feb leap") << 25 << QDate(2024, 2, 28) << "202402"
                                  << "2024年02月"
                                  << "202403"
                                  << "202401" << (range(25, 29) + range(1, 24)).join(',');
    QTest::newRow("S25 Dec 31") << 25 << QDate(2023, 12, 31) << "202312"
                                << "2023年12月"
                                << "202401"
                                << "202311" << (range(25, 31) + range(1, 24)).join(',');
    // February has no 31st. Carried over its end in a leap year, the start becomes 2 March, so the
    // labels begin with 2 and all lie in March, although the period is still named February.
    QTest::newRow("S31 carried start") << 31 << QDate(2024, 3, 5) << "202402"
                                       << "2024年02月"
                                       << "202403"
                                       << "202401" << range(2, 30).join(',');
    // The 31st of March, thirty days of April and one more label 1 make 1 + 30 + 1 = 32, the
    // longest list expected.
    QTest::newRow("S31 32-label bound") << 31 << QDate(2024, 3, 31) << "202403"
                                        << "2024年03月"
                                        << "202404"
                                        << "202402" << (QStringList{"31"} + range(1, 30) + QStringList{"1"}).join(',');
    // 29 January to 28 February gives 3 + 28 = 31 labels. The 29th of February carries to 1 March
    // in this year, which adds the final 1.
    QTest::newRow("S29 Feb non-leap") << 29 << QDate(2023, 2, 10) << "202301"
                                      << "2023年01月"
                                      << "202302"
                                      << "202212" << (range(29, 31) + range(1, 28) + QStringList{"1"}).join(',');
    // The 30th of February carries to 2 March in 2023. The current date, 1 March, belongs to the
    // period by its day number but is not among its labels.
    QTest::newRow("S30 March") << 30 << QDate(2023, 3, 1) << "202302"
                               << "2023年02月"
                               << "202303"
                               << "202301" << (QStringList{"2"} + range(3, 29)).join(',');
}

void TestPeriod::workedExamples()
{
    QFETCH(int, S);
    QFETCH(QDate, current);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, next);
    QFETCH(QString, prevKey);
    QFETCH(QString, labels);
    QCOMPARE(PeriodOf(current, S).key, key);
    QCOMPARE(PeriodOf(current, S).text, text);
    // The last argument picks the month: +1 gives the one after the period, while -1, used in
    // periodBoundary, gives the period's own.
    QCOMPARE(FormatYm(PeriodMonth(current, S, +1)), next);
    QCOMPARE(PeriodOf(current, S).prevKey, prevKey);
    QCOMPARE(PeriodOf(current, S).labels.join(','), labels);
    QVERIFY(PeriodDays(current, S).size() <= 32);
    // The same questions are put again to one stored value, which must agree with the separate
    // calls above.
    const Period p = PeriodOf(current, S);
    QCOMPARE(p.key, key);
    QCOMPARE(p.text, text);
    QCOMPARE(p.prevKey, prevKey);
    QCOMPARE(p.labels.join(','), labels);
    // Labels and days run in parallel, so an index into one is valid for the other.
    QCOMPARE(p.labels.size(), p.days.size());
    // The key is a four-digit year followed by a two-digit month, and the month field is the first
    // day of that month.
    QCOMPARE(p.month, QDate(key.left(4).toInt(), key.mid(4).toInt(), 1));
    QVERIFY(p.inRange);
}

void TestPeriod::calendarOperations()
{
    // A day beyond the month's end is carried forward, not cut off: February 2024 has 29 days, so
    // the 31st lies two days past it, on 2 March. In 2023 it lies three days past, on the 3rd.
    QCOMPARE(MakeDate(2024, 2, 31), QDate(2024, 3, 2));
    QCOMPARE(MakeDate(2023, 2, 31), QDate(2023, 3, 3));
    QCOMPARE(MakeDate(2023, 13, 1), QDate(2024, 1, 1));
    QCOMPARE(MakeDate(2002, 4, 31), QDate(2002, 5, 1));
    // QDate's own month arithmetic cuts off at the month's end instead. The two must not be
    // exchanged where a period start is worked out, as they give different dates for start days 29
    // to 31.
    QCOMPARE(QDate(2024, 1, 31).addMonths(1), QDate(2024, 2, 29));
    QCOMPARE(QDate(2023, 1, 31).addMonths(1), QDate(2023, 2, 28));
    QCOMPARE(PeriodOf(QDate(2024, 3, 25), 25).prevCarryRemark, QStringLiteral("2024年02月繰越金"));
    // The previous month is found from the period's month, not by stepping back from 31 March
    // itself.
    QCOMPARE(PeriodOf(QDate(2024, 3, 31), 31).prevCarryRemark, QStringLiteral("2024年02月繰越金"));
}

void TestPeriod::periodBoundary()
{
    // With start day 1 every period is its calendar month; every day once.
    for (QDate d(2023, 1, 1); d < QDate(2025, 1, 1); d = d.addDays(1)) {
        // Two years are walked day by day, one common and one leap, so both lengths of February
        // occur.
        QCOMPARE(FormatYm(PeriodMonth(d, 1, -1)), FormatYm(d));
        QCOMPARE(PeriodDays(d, 1).size(), d.daysInMonth());
    }
    // Start days up to 28 list the whole period, ending the day before S.
    for (int s = 2; s <= 28; ++s) {
        // From 15 February, start days up to 15 give a period that begins in February and later
        // ones a period that begins in January. Day 28 exists in every month, so no start has to
        // be carried here.
        const QVector<QDate> days = PeriodDays(QDate(2024, 2, 15), s);
        QCOMPARE(days.first().day(), s);
        QCOMPARE(days.last().addDays(1).day(), s);
    }
}

void TestPeriod::calendarEnds_data()
{
    QTest::addColumn<int>("S");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("inRange");
    QTest::addColumn<QDate>("clamped");
    // The usable range runs from the period of January in year 1 to that of December 9999, which
    // are the years a four-digit key can hold.
    QTest::newRow("first period") << 1 << QDate(1, 1, 1) << true << QDate(1, 1, 1);
    QTest::newRow("S25 first period") << 25 << QDate(1, 1, 25) << true << QDate(1, 1, 25);
    // The 24th still belongs to the December before year 1, so it is out of range and moves
    // forward to the first day of the first period.
    QTest::newRow("S25 before the first period") << 25 << QDate(1, 1, 24) << false << QDate(1, 1, 25);
    // QDate has no year 0, so one month before January of year 1 lies in the year -1.
    QTest::newRow("year before 1") << 1 << QDate(1, 1, 15).addMonths(-1) << false << QDate(1, 1, 1);
    QTest::newRow("last period") << 1 << QDate(9999, 12, 31) << true << QDate(9999, 12, 31);
    // The period is named December 9999 and is therefore valid, although its last days fall in
    // year 10000. Its end is 24 January, and later dates are moved back to that day.
    QTest::newRow("S25 last period in year 10000") << 25 << QDate(10000, 1, 24) << true << QDate(10000, 1, 24);
    QTest::newRow("S25 after the last period") << 25 << QDate(10000, 1, 25) << false << QDate(10000, 1, 24);
    QTest::newRow("S31 after the last period") << 31 << QDate(10000, 1, 31) << false << QDate(10000, 1, 30);
    QTest::newRow("year 10000") << 1 << QDate(9999, 12, 15).addMonths(1) << false << QDate(9999, 12, 31);
    QTest::newRow("invalid") << 1 << QDate() << false << QDate();
}

void TestPeriod::calendarEnds()
{
    QFETCH(int, S);
    QFETCH(QDate, date);
    QFETCH(bool, inRange);
    QFETCH(QDate, clamped);
    QCOMPARE(PeriodOf(date, S).inRange, inRange);
    QCOMPARE(PeriodClamp(date, S), clamped);
    // An invalid date stays invalid when clamped, so there is no period to check for it.
    if (clamped.isValid()) {
        QVERIFY(PeriodOf(clamped, S).inRange);
        // Small years are padded with zeros, so the key has six characters at both ends of the
        // range.
        QCOMPARE(PeriodOf(clamped, S).key.size(), 6);
    }
}

void TestPeriod::periodValueFollowsDateAndStartDay()
{
    // A period never answers for another date or start day: the same dates
    // under other start days, and back again, in one run.
    struct Ask {
        QDate date;
        int S;
        // Null where no period is expected, and then only inRange is checked.
        const char *key;
        const char *first; // first label
        int count;
    };
    // The order matters. The same question returns after others with a different date or start
    // day, so an answer held over from an earlier call would be noticed.
    const Ask asks[] = {
        {QDate(2024, 3, 1), 31, "202402", "2", 29},   {QDate(2024, 3, 1), 30, "202402", "1", 29},
        {QDate(2024, 3, 2), 30, "202402", "1", 29}, // a day chosen in the same period
        {QDate(2024, 3, 31), 31, "202403", "31", 32}, {QDate(2024, 3, 1), 31, "202402", "2", 29},
        {QDate(2023, 3, 1), 29, "202302", "1", 28},   {QDate(2023, 2, 28), 29, "202301", "29", 32},
        {QDate(2023, 3, 1), 1, "202303", "1", 31},    {QDate(), 1, nullptr, "", 0}, // no date: no days, no period
        {QDate(2023, 3, 1), 1, "202303", "1", 31},
    };
    for (const Ask &a : asks) {
        const Period p = PeriodOf(a.date, a.S);
        const QByteArray where = a.date.toString(Qt::ISODate).toLatin1() + " S" + QByteArray::number(a.S);
        QVERIFY2(a.key ? p.key == QLatin1String(a.key) : !p.inRange, where);
        // value(0) gives an empty string for an empty list, which is what the entry without a date
        // expects; at(0) would not be allowed there.
        QVERIFY2(p.labels.value(0) == QLatin1String(a.first), where);
        QVERIFY2(p.days.size() == a.count, where);
    }
}

void TestPeriod::dayBoxDate_data()
{
    QTest::addColumn<int>("S");
    QTest::addColumn<QDate>("current");
    QTest::addColumn<int>("label");
    QTest::addColumn<QDate>("date");
    QTest::newRow("S1 same month") << 1 << QDate(2024, 2, 15) << 29 << QDate(2024, 2, 29);
    // Label 28 is not below the start day 25, so it means the month the period began in: December,
    // and thus the year before.
    QTest::newRow("S25 back across the start day") << 25 << QDate(2024, 1, 10) << 28 << QDate(2023, 12, 28);
    QTest::newRow("S25 on across the start day") << 25 << QDate(2023, 12, 28) << 10 << QDate(2024, 1, 10);
    QTest::newRow("S25 the start day itself") << 25 << QDate(2024, 1, 24) << 25 << QDate(2023, 12, 25);
    QTest::newRow("S25 the day before it") << 25 << QDate(2023, 12, 25) << 24 << QDate(2024, 1, 24);
    QTest::newRow("S25 across the year, same side") << 25 << QDate(2023, 12, 26) << 31 << QDate(2023, 12, 31);
    // The period is named February but its start was carried into March, so label 30 means 30
    // March.
    QTest::newRow("S31 period beginning in March") << 31 << QDate(2024, 3, 5) << 30 << QDate(2024, 3, 30);
    QTest::newRow("S31 32 labels, a day of April") << 31 << QDate(2024, 3, 31) << 15 << QDate(2024, 4, 15);
    // The label 1 stands for two days in this list, and the earlier one, 1 April, is chosen.
    QTest::newRow("S31 32 labels, the label 1 twice") << 31 << QDate(2024, 4, 20) << 1 << QDate(2024, 4, 1);
    // 29 is not among the labels of this period, because February 2023 ends on the 28th. The
    // current date is then returned unchanged.
    QTest::newRow("S30 a day February lacks: kept") << 30 << QDate(2023, 1, 31) << 29 << QDate(2023, 1, 31);
}

void TestPeriod::dayBoxDate()
{
    QFETCH(int, S);
    QFETCH(QDate, current);
    QFETCH(int, label);
    QFETCH(QDate, date);
    QCOMPARE(DayBoxDate(current, S, label), date);
    // A label of the period's list stays in the period.
    if (PeriodOf(current, S).labels.contains(QString::number(label)))
        QCOMPARE(PeriodOf(date, S).key, PeriodOf(current, S).key);
}

void TestPeriod::keyStartDate()
{
    QCOMPARE(KeyStartDate(QStringLiteral("202401"), 25), QDate(2024, 1, 25));
    // The start day is carried here as well: the 31st of February 2024 becomes 2 March.
    QCOMPARE(KeyStartDate(QStringLiteral("202402"), 31), QDate(2024, 3, 2));
    QCOMPARE(KeyStartDate(QStringLiteral("999912"), 1), QDate(9999, 12, 1));
    // Refused are keys that are too short or too long, months 00 and 13, year 0000, a character
    // that is no digit, and full-width digits even though there are six of them.
    for (const char *notKey : {"", "20241", "2024011", "202413", "202400", "000012", "2024-1", "２０２４０１"})
        QVERIFY2(!KeyStartDate(QString::fromUtf8(notKey), 1).isValid(), notKey);
}

QTEST_APPLESS_MAIN(TestPeriod)
#include "test_period.moc"
