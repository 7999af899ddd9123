// Day numbers, clock times and their packed images at the edges of their ranges.
#include "platform/base/Dates.h"
#include "platform/base/Decimal.h"
#include "platform/base/Fields.h"

#include <QtTest>

using namespace dlv;

// Checks day numbers, clock times, packed decimals and fixed text by converting values there and
// back at the limits of their ranges. In both dates and times 0 means no value, so real values
// start above it and impossible input turns into 0. Packed images are also checked byte by byte or
// by comparison, as they must keep their layout and their order.
class TestDates : public QObject {
    Q_OBJECT
private slots:
    void dayNumbers_data() {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("m");
        QTest::addColumn<int>("d");
        QTest::addColumn<int>("day");
        QTest::newRow("first day") << 1801 << 1 << 1 << 4;
        QTest::newRow("second day") << 1801 << 1 << 2 << 5;
        QTest::newRow("leap day 2000") << 2000 << 2 << 29 << 72746;
        QTest::newRow("last day") << 9999 << 12 << 31 << 2994626;
    }
    // The packed date holds the day in the lowest byte, the month in the next and the year above
    // them, so packed dates compare in calendar order.
    void dayNumbers() {
        QFETCH(int, y);
        QFETCH(int, m);
        QFETCH(int, d);
        QFETCH(int, day);
        QCOMPARE(dayNumberOf(y, m, d), day);
        const CivilDate c = civilOf(day);
        QCOMPARE(c.year, y);
        QCOMPARE(c.month, m);
        QCOMPARE(c.day, d);
        QCOMPARE(unpackDate(packDate(day)), day);
        const PackedDate p = packDate(day);
        QCOMPARE(int(p & 0xFF), d);
        QCOMPARE(int((p >> 8) & 0xFF), m);
        QCOMPARE(int(p >> 16), y);
    }
    void impossibleDates() {
        QCOMPARE(dayNumberOf(1900, 2, 29), 0);
        QCOMPARE(dayNumberOf(2001, 13, 1), 0);
        QCOMPARE(packDate(0), 0u);
        QCOMPARE(unpackDate(0), 0);
    }
    void weekday() {
        QCOMPARE(dayOfWeek(dayNumberOf(2026, 12, 21)), 1); // a Monday
    }
    void times_data() {
        QTest::addColumn<int>("clock");
        QTest::addColumn<uint>("packed");
        QTest::newRow("no time") << 0 << 0u;
        QTest::newRow("midnight packs to zero") << 1 << 0u;
        // Clock values count hundredths of a second from 1, so noon is 12 * 360000 + 1 = 4320001.
        // The packed form holds the hour in its top byte.
        QTest::newRow("noon") << 4320001 << (12u << 24);
        QTest::newRow("last hundredth") << 8640000 << ((23u << 24) | (59u << 16) | (59u << 8) | 99u);
    }
    void times() {
        QFETCH(int, clock);
        QFETCH(uint, packed);
        QCOMPARE(packTime(clock), packed);
        // Midnight is clock 1 but packs to 0, the same as no time, so it comes back as 0.
        QCOMPARE(unpackTime(packed), clock == 1 ? 0 : clock);
    }
    void packedTimeIsChronological() {
        QVERIFY(packTime(clockOf(9, 59, 59, 99)) < packTime(clockOf(10, 0)));
        // One hundredth must sort before one full second, which holds because hundredths fill the
        // lowest byte and seconds the next.
        QVERIFY(packTime(clockOf(0, 0, 0, 1)) < packTime(clockOf(0, 0, 1, 0)));
    }
    void decimals_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("back");
        QTest::addColumn<bool>("fits");
        QTest::newRow("hundred") << "100" << 3 << 2 << "100.00" << true;
        QTest::newRow("hundredth") << "100.01" << 3 << 2 << "100.01" << true;
        QTest::newRow("negative") << "-0.01" << 3 << 2 << "-0.01" << true;
        QTest::newRow("max 5 digits") << "999.99" << 3 << 2 << "999.99" << true;
        // Three bytes hold five digits, two of them after the point here, so 999.99 is the largest
        // value. 1000.00 would need six.
        QTest::newRow("too big") << "1000" << 3 << 2 << "" << false;
        QTest::newRow("seven digits") << "9999999" << 4 << 0 << "9999999" << true;
        QTest::newRow("eight digits") << "10000000" << 4 << 0 << "" << false;
    }
    void decimals() {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QFETCH(int, scale);
        QFETCH(QString, back);
        QFETCH(bool, fits);
        unsigned char buf[8] = {};
        const auto v = Decimal::parse(text, scale);
        QVERIFY(v.has_value());
        // A value that does not fit is refused by the return value, and the buffer is then not
        // read back.
        QCOMPARE(writePackedDecimal(buf, bytes, scale, *v), fits);
        if (fits)
            QCOMPARE(readPackedDecimal(buf, bytes, scale).toString(), back);
    }
    void fixedTextNeverCutsACharacter() {
        FixedText<5> t;
        QVERIFY(!t.set(QStringLiteral("abcdé"))); // é takes two bytes: only "abcd" fits
        QCOMPARE(t.str(), QStringLiteral("abcd"));
        // The same object is set again with a shorter text. The unused bytes must be filled with
        // blanks, and str() drops blanks at the end, including the one that was passed in.
        QVERIFY(t.set(QStringLiteral("ab ")));
        QCOMPARE(t.str(), QStringLiteral("ab"));
        QCOMPARE(t.bytes[4], ' ');
    }
    void dateAndTimeFieldsConvert() {
        DateField d;
        d = dayNumberOf(2000, 2, 29);
        QCOMPARE(d.get(), dayNumberOf(2000, 2, 29));
        TimeField t;
        t = 1;
        // Clock 1 is midnight, and the field stores the packed form, so it reads back as 0.
        QCOMPARE(t.get(), 0);
        t = clockOf(23, 59, 59, 99);
        QCOMPARE(t.get(), clockOf(23, 59, 59, 99));
    }
};

QTEST_GUILESS_MAIN(TestDates)
#include "tst_dates.moc"
