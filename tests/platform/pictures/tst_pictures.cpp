// Display pictures: formatting each kind, reading typed text back, and refusing bad pictures.
#include "platform/base/Dates.h"
#include "platform/base/Services.h"
#include "platform/pictures/Picture.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace dlv;

namespace {

// "t:" text, "m:" decimal, else an integer.
Value valueOf(const QString& spec) {
    // The rest is taken unchanged, blanks included, so "t: 12.5 " really tests text with blanks
    // around the number.
    if (spec.startsWith("t:"))
        return Value(spec.mid(2));
    // The number of places comes from the digits after the point: "1234.5" has six characters with
    // the point at index 4, so 6 - 4 - 1 = 1 place. With no point it is 0. The parse result is
    // dereferenced at once, so the spec must be a well-formed number.
    if (spec.startsWith("m:")) {
        const QString num = spec.mid(2);
        const qsizetype point = num.indexOf('.');
        return Value(*Decimal::parse(num, point < 0 ? 0 : int(num.size() - point - 1)));
    }
    // toLongLong gives 0 for text it can't read, so a mistyped spec would quietly test zero.
    return Value(spec.toLongLong());
}

// Returns the day number as text, because the tables hold values as strings; valueOf turns it back
// into an integer. For 15 January 2002 it gives "73432".
QString day(int y, int m, int d) {
    return QString::number(dayNumberOf(y, m, d));
}
// The same for times of day. There is no parameter for hundredths, so the row that needs them
// calls clockOf itself.
QString clock(int h, int m, int s = 0) {
    return QString::number(clockOf(h, m, s));
}

PictureLocale us() {
    return PictureLocale{};
}

// Built by hand rather than from QLocale, so tests using it don't depend on Qt's locale data.
// Fields not set here, such as the time separator, keep their defaults.
PictureLocale gb() {
    PictureLocale p;
    p.shortDateFormat = "dd/MM/yyyy";
    p.longDateFormat = "dd MMMM yyyy";
    p.twelveHour = false;
    p.hourLeadingZero = true;
    return p;
}

} // namespace

// Qt Test calls each _data slot first and then runs the slot of the same name once for every row.
// The locale and the clock set in initTestCase are shared by all slots, so a slot that needs
// another locale passes it as an argument instead of replacing the shared one.
class TestPictures : public QObject {
    Q_OBJECT
private slots:
    // The clock stands still on 21 December 2026 because reading a date without a year, or with a
    // two-digit one, depends on today. With the real clock, "1/2" would give a different day each
    // year.
    void initTestCase() {
        setPictureLocale(us());
        setClock(std::make_shared<FakeClock>(dayNumberOf(2026, 12, 21), clockOf(9, 0)));
    }

    // All three columns are strings, so one table can serve every kind of picture; valueOf
    // rebuilds the typed value. Blanks in the expected text are part of the result.
    void format_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        // text
        QTest::newRow("s cuts") << "@s5"
                                << "t:abcdefg"
                                << "abcde";
        // The at sign is optional for Picture, which formats both spellings alike. Short text is
        // padded on the right to the full size.
        QTest::newRow("s pads, no @") << "s5"
                                      << "t:ab"
                                      << "ab   ";
        QTest::newRow("S upper") << "@S3"
                                 << "t:xyz"
                                 << "xyz";
        QTest::newRow("s of a number") << "@s6"
                                       << "42"
                                       << "42    ";
        // numbers
        QTest::newRow("n3") << "@n3"
                            << "5"
                            << "  5";
        QTest::newRow("n3 zero") << "@n3"
                                 << "0"
                                 << "  0";
        // A number that doesn't fit is replaced by number signs over the whole width instead of
        // being cut, so a shortened figure can't pass for a real one.
        QTest::newRow("n3 overflow") << "@n3"
                                     << "1234"
                                     << "###";
        // Grouping commas count toward the size: "12,345" takes six characters, leaving two blanks
        // in front.
        QTest::newRow("n8 grouping") << "@n8"
                                     << "12345"
                                     << "  12,345";
        QTest::newRow("n8 no @") << "n8"
                                 << "100"
                                 << "     100";
        QTest::newRow("n-14") << "@n-14"
                              << "-1234567"
                              << "    -1,234,567";
        QTest::newRow("n-14 positive") << "@n-14"
                                       << "27"
                                       << "            27";
        QTest::newRow("n-7") << "@n-7"
                             << "-1234"
                             << " -1,234";
        // A negative value shows its minus even though the picture has none; the sign simply uses
        // up one of the three places.
        QTest::newRow("n3 negative") << "@n3"
                                     << "-5"
                                     << " -5";
        QTest::newRow("n7.2") << "@n7.2"
                              << "m:12.5"
                              << "  12.50";
        // Rounding to the picture's places takes this half upward: 0.005 becomes 0.01.
        QTest::newRow("n7.2 rounds") << "@n7.2"
                                     << "m:0.005"
                                     << "   0.01";
        // The value has only six digits at two places, but "1,234.50" needs eight characters and
        // the picture offers seven.
        QTest::newRow("n7.2 too wide") << "@n7.2"
                                       << "m:1234.5"
                                       << "#######";
        QTest::newRow("n7.2 from text") << "@n7.2"
                                        << "t: 12.5 "
                                        << "  12.50";
        // Formatting treats text that is no number as zero. Reading is stricter: deformat refuses
        // the same "abc".
        QTest::newRow("n from other text") << "@n5"
                                           << "t:abc"
                                           << "    0";
        // The underscore before the size turns grouping off. With a comma the number would need
        // five characters and overflow the four.
        QTest::newRow("n_4") << "@n_4"
                             << "1234"
                             << "1234";
        QTest::newRow("n_6 no grouping") << "@n_6"
                                         << "1234"
                                         << "  1234";
        QTest::newRow("n06 zero fill") << "@n06"
                                       << "42"
                                       << "000042";
        // The sign takes one of the six characters, so five are left for digits: -00042.
        QTest::newRow("n-06 zero fill negative") << "@n-06"
                                                 << "-42"
                                                 << "-00042";
        QTest::newRow("n*8") << "@n*8"
                             << "1234"
                             << "***1,234";
        QTest::newRow("trailing minus") << "@n9.2-"
                                        << "m:-1234.5"
                                        << "1,234.50-";
        // A positive value keeps a blank where the minus would stand, so digits line up in a
        // column of mixed signs. The parentheses rows below do the same.
        QTest::newRow("trailing minus positive") << "@n9.2-"
                                                 << "m:1234.5"
                                                 << "1,234.50 ";
        QTest::newRow("parens negative") << "@n(10.2)"
                                         << "m:-1234.5"
                                         << "(1,234.50)";
        QTest::newRow("parens positive") << "@n(10.2)"
                                         << "12"
                                         << "    12.00 ";
        QTest::newRow("currency") << "@n$10.2"
                                  << "m:1234.5"
                                  << " $1,234.50";
        // The text between the tildes counts toward the size, its leading blank included: four
        // characters for " EUR", four for "3.00" and two blanks make ten.
        QTest::newRow("currency text after") << "@n10.2~ EUR~"
                                             << "3"
                                             << "  3.00 EUR";
        // The period after the size selects grouping by periods, and the apostrophe makes the
        // decimal sign a comma. The result fills exactly twelve characters.
        QTest::newRow("period grouping comma point") << "@n12.'2"
                                                     << "m:1234567.5"
                                                     << "1.234.567,50";
        // The second underscore, after the size, brings grouping back with a blank as the
        // separator.
        QTest::newRow("blank grouping") << "@n_9_"
                                        << "1234567"
                                        << "1 234 567";
        // With v the two decimals are printed without a point, so 12.34 appears as 1234. The
        // deformat row of the same name reverses this.
        QTest::newRow("implied point") << "@n12v2"
                                       << "m:12.34"
                                       << "        1234";
        // Without a size the result is as wide as the number needs, so there is neither padding
        // nor overflow.
        QTest::newRow("no size") << "@n"
                                 << "1234"
                                 << "1,234";
        QTest::newRow("B zero") << "@n3B"
                                << "0"
                                << "   ";
        // B looks at the rounded value: 0.001 becomes 0.00 at two places and is blanked, although
        // the stored value isn't zero.
        QTest::newRow("B rounds to zero") << "@n6.2B"
                                          << "m:0.001"
                                          << "      ";
        QTest::newRow("B nonzero") << "@n3b"
                                   << "7"
                                   << "  7";
        // The value needs 19 digits, six commas and a sign, 26 characters together. So size 20
        // overflows here and size 26 in the next row is an exact fit.
        QTest::newRow("too large") << "@n-20"
                                   << "-9223372036854775807"
                                   << "####################";
        QTest::newRow("largest") << "@n-26"
                                 << "-9223372036854775807"
                                 << "-9,223,372,036,854,775,807";
        // Width isn't the obstacle, as 28 characters would do. Bringing the largest 64-bit integer
        // to two places multiplies it by 100, which no longer fits in 64 bits, and the result must
        // be number signs rather than a wrapped figure.
        QTest::newRow("too large for places") << "@n30.2"
                                              << "9223372036854775807" << QString(30, '#');
        // dates
        QTest::newRow("d2 pads month with blank") << "@d2" << day(2002, 1, 15) << " 1/15/2002";
        // The zero before the style number pads the first part with a zero instead of a blank. The
        // second part has two digits either way, as the next row shows with day 05.
        QTest::newRow("d02 pads with zero") << "@d02" << day(2002, 1, 15) << "01/15/2002";
        QTest::newRow("D2 day zero-padded") << "@D2" << day(2026, 11, 5) << "11/05/2026";
        // Day 0 means no date. The separators stay in place and the digits turn to blanks; with B,
        // as in the next row, the separators go too but the width of ten remains.
        QTest::newRow("d2 no date") << "@d2"
                                    << "0"
                                    << "  /  /    ";
        QTest::newRow("D2B no date") << "D2B"
                                     << "0"
                                     << "          ";
        QTest::newRow("D6") << "@D6" << day(2002, 1, 15) << "15/01/2002";
        QTest::newRow("D6 one-digit day") << "D6" << day(2026, 3, 5) << " 5/03/2026";
        QTest::newRow("D6B no date") << "D6B"
                                     << "0"
                                     << "          ";
        QTest::newRow("D6 leap day") << "@D6" << day(2000, 2, 29) << "29/02/2000";
        // D17 follows the locale's short format, here M/d/yyyy, so there is no padding and the
        // result can be shorter than the nominal width of ten.
        QTest::newRow("D17") << "@D17" << day(2002, 1, 15) << "1/15/2002";
        QTest::newRow("D17B date") << "@D17B" << day(2026, 12, 21) << "12/21/2026";
        QTest::newRow("D17B no date") << "D17B"
                                      << "0"
                                      << "          ";
        QTest::newRow("D17 no date") << "D17"
                                     << "0"
                                     << "  /  /    ";
        QTest::newRow("D1") << "@D1" << day(2002, 1, 15) << " 1/15/02";
        QTest::newRow("D3") << "@D3" << day(2002, 1, 15) << "Jan 15, 2002";
        QTest::newRow("d4") << "d4" << day(2002, 1, 15) << "January 15, 2002";
        QTest::newRow("d4 one-digit day") << "d4" << day(2026, 9, 5) << "September 5, 2026";
        QTest::newRow("D5") << "@D5" << day(2002, 1, 15) << "15/01/02";
        QTest::newRow("D8") << "@D8" << day(2002, 1, 15) << "15 Jan 2002";
        QTest::newRow("D10") << "@D10" << day(2002, 1, 15) << "2002/01/15";
        QTest::newRow("D12") << "@D12" << day(2002, 1, 15) << "20020115";
        QTest::newRow("D14") << "@D14" << day(2002, 1, 15) << " 1/2002";
        QTest::newRow("D18") << "@D18" << day(2026, 12, 21) << "Monday, December 21, 2026";
        // A character after the style number replaces the separator. The underscore, two rows
        // down, stands for a blank.
        QTest::newRow("D6 hyphen") << "@D6-" << day(2002, 1, 15) << "15-01-2002";
        QTest::newRow("D6 period") << "@D6." << day(2002, 1, 15) << "15.01.2002";
        QTest::newRow("D2 blank sep") << "@D2_" << day(2002, 1, 15) << " 1 15 2002";
        QTest::newRow("first day") << "@D2"
                                   << "4"
                                   << " 1/01/1801";
        QTest::newRow("last day") << "@D2" << QString::number(lastSupportedDay()) << "12/31/9999";
        // Day numbers outside the supported range are shown as no date. The next row checks the
        // same for a negative number, where B blanks everything.
        QTest::newRow("beyond last day")
            << "@D2" << QString::number(lastSupportedDay() + 1) << "  /  /    ";
        QTest::newRow("negative day") << "@D6B"
                                      << "-5"
                                      << "          ";
        // Text that holds a number is taken as a day number, not as a written date.
        QTest::newRow("date from text") << "@D6" << ("t:" + day(2002, 1, 15)) << "15/01/2002";
        // times
        QTest::newRow("T3 afternoon") << "@T3" << clock(14, 30) << " 2:30PM";
        QTest::newRow("T3 midnight") << "@T3" << clock(0, 0) << "12:00AM";
        QTest::newRow("T3 noon") << "@T3" << clock(12, 0) << "12:00PM";
        // Without B, value 0 and midnight look the same. Only the B form in the next row tells
        // them apart, by showing seven blanks.
        QTest::newRow("T3 no time") << "@T3"
                                    << "0"
                                    << "12:00AM";
        QTest::newRow("T3B no time") << "T3B"
                                     << "0"
                                     << "       ";
        QTest::newRow("T3B morning") << "T3B" << clock(9, 5) << " 9:05AM";
        QTest::newRow("T03") << "@T03" << clock(9, 5) << "09:05AM";
        // The hyphen replaces the colon, and B comes after it.
        QTest::newRow("T3-B hyphen") << "@T3-B" << clock(10, 30) << "10-30AM";
        QTest::newRow("T3-B no time") << "@T3-B"
                                      << "0"
                                      << "       ";
        QTest::newRow("T1") << "@T1" << clock(14, 30) << "14:30";
        QTest::newRow("T1 morning") << "@T1" << clock(9, 5) << " 9:05";
        QTest::newRow("T2") << "@T2" << clock(14, 30) << "1430";
        QTest::newRow("T4") << "@T4" << clock(14, 30, 15) << "14:30:15";
        QTest::newRow("T6") << "@T6" << clock(23, 59, 59) << "11:59:59PM";
        QTest::newRow("t7") << "@t7" << clock(14, 30) << "2:30 PM";
        QTest::newRow("t7 no time is midnight") << "@t7"
                                                << "0"
                                                << "12:00 AM";
        QTest::newRow("T7B no time") << "@T7B"
                                     << "0"
                                     << "        ";
        QTest::newRow("T7B time") << "@T7B" << clock(9, 5) << "9:05 AM";
        QTest::newRow("T8") << "@T8" << clock(14, 30, 15) << "2:30:15 PM";
        // Hundredths are dropped, not rounded: 99 of them still leave the seconds at 3.
        QTest::newRow("hundredths ignored")
            << "@T4" << QString::number(clockOf(1, 2, 3, 99)) << " 1:02:03";
        // patterns
        QTest::newRow("page 7") << "pPage <<<#p"
                                << "7"
                                << "Page    7";
        // Inside the p delimiters, each < is a digit position that turns blank for a leading zero,
        // and # shows its digit even then. Other characters are copied. So 7 in the four positions
        // gives three blanks and a 7.
        QTest::newRow("page 7 with @") << "@pPage <<<#p"
                                       << "7"
                                       << "Page    7";
        QTest::newRow("page 1234") << "pPage <<<#p"
                                   << "1234"
                                   << "Page 1234";
        // Patterns differ from numbers on overflow: the fifth digit is kept and the result grows
        // by one character, with no number signs.
        QTest::newRow("page 12345 keeps digits") << "pPage <<<#p"
                                                 << "12345"
                                                 << "Page 12345";
        QTest::newRow("page 0") << "pPage <<<#p"
                                << "0"
                                << "Page    0";
        QTest::newRow("page 105") << "pPage <<<#p"
                                  << "105"
                                  << "Page  105";
        // Ten digits fill ten positions, and the brackets and the hyphen stay where the pattern
        // puts them.
        QTest::newRow("phone") << "@P(###)###-####P"
                               << "2125551234"
                               << "(212)555-1234";
        QTest::newRow("pattern B zero") << "@P<<#PB"
                                        << "0"
                                        << "   ";
        QTest::newRow("pattern B nonzero") << "@P<<#Pb"
                                           << "5"
                                           << "  5";
    }
    // Validity is checked first because an invalid picture prints the plain value, which would
    // hide the real cause of a mismatch. Both routes, a parsed Picture and the one-call
    // formatPicture, must give the same text.
    void format() {
        QFETCH(QString, picture);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        const Picture p = Picture::parse(picture);
        QVERIFY2(p.isValid(), qPrintable(p.error()));
        QCOMPARE(p.format(valueOf(value)), expected);
        QCOMPARE(formatPicture(picture, valueOf(value)), expected);
    }

    // The width is the room a picture needs, not the length of one result: D17B reports 10
    // although 1/15/2002 takes 9. For the page pattern the delimiters don't count, so "Page " and
    // four positions make 9.
    void widths_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("width");
        QTest::newRow("s20") << "@s20" << 20;
        QTest::newRow("n-14") << "@n-14" << 14;
        QTest::newRow("d2") << "@d2" << 10;
        QTest::newRow("D17B") << "@D17B" << 10;
        QTest::newRow("T3") << "@T3" << 7;
        QTest::newRow("t7") << "@t7" << 8;
        QTest::newRow("page") << "pPage <<<#p" << 9;
    }
    void widths() {
        QFETCH(QString, picture);
        QFETCH(int, width);
        QCOMPARE(Picture::parse(picture).width(), width);
    }

    // The locale is chosen per call, not at parse time, so one parsed picture has to switch
    // between us and gb without keeping anything from the previous call.
    void otherLocale() {
        const Picture d17 = Picture::parse("@D17B");
        QCOMPARE(d17.format(Value(dayNumberOf(2002, 1, 5)), gb()), QString("05/01/2002"));
        QCOMPARE(d17.format(Value(0), gb()), QString("          "));
        // The same picture follows each locale it is given, back and forth.
        QCOMPARE(d17.format(Value(dayNumberOf(2002, 1, 5)), us()), QString("1/5/2002"));
        QCOMPARE(d17.format(Value(dayNumberOf(2002, 1, 5)), gb()), QString("05/01/2002"));
        const Picture t7 = Picture::parse("@T7");
        QCOMPARE(t7.format(Value(clockOf(14, 30)), gb()), QString("14:30"));
        QCOMPARE(t7.format(Value(clockOf(9, 5)), gb()), QString("09:05"));
        // The blanks match the width of a 24-hour time, five characters as in 14:30, not the eight
        // of the 12-hour form.
        QCOMPARE(Picture::parse("T7B").format(Value(0), gb()), QString("     "));
        // Reading follows the locale as well: with the day first, 1/2/2026 is 1 February.
        QCOMPARE(d17.deformat("1/2/2026", gb()).value, Value(dayNumberOf(2026, 2, 1)));
        // D18 uses the locale's long format. The one in gb has no weekday, so none appears.
        QCOMPARE(Picture::parse("@D18").format(Value(dayNumberOf(2026, 12, 21)), gb()),
                 QString("21 December 2026"));
        // The fixed styles do not follow the locale.
        QCOMPARE(Picture::parse("@D2").format(Value(dayNumberOf(2002, 1, 15)), gb()),
                 QString(" 1/15/2002"));
    }

    // Checks how a QLocale is turned into a PictureLocale, so the result depends on Qt's own
    // locale data. Within this slot the variables us and gb hide the helper functions of the same
    // names.
    void systemLocaleSettings() {
        const PictureLocale us =
            PictureLocale::fromQLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(us.shortDateFormat, QString("M/d/yyyy"));
        QVERIFY(us.twelveHour);
        QCOMPARE(us.timeSeparator, QChar(':'));
        QCOMPARE(Picture::parse("@t7").format(Value(clockOf(14, 30)), us), QString("2:30 PM"));
        const PictureLocale gb =
            PictureLocale::fromQLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QCOMPARE(gb.shortDateFormat, QString("dd/MM/yyyy"));
        QVERIFY(!gb.twelveHour);
        QCOMPARE(Picture::parse("@t7").format(Value(clockOf(14, 30)), gb), QString("14:30"));
        QCOMPARE(Picture::parse("@D17").format(Value(dayNumberOf(2002, 1, 5)), gb),
                 QString("05/01/2002"));
    }

    // Rows that must be refused leave the expected text empty, since deformat doesn't look at it
    // when ok is false.
    void deformat_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expected");
        // dates (today is 21 December 2026)
        QTest::newRow("D17 us") << "@D17"
                                << "1/2/2026" << true << day(2026, 1, 2);
        QTest::newRow("D6") << "@D6"
                            << "1/2/2026" << true << day(2026, 2, 1);
        QTest::newRow("d2") << "d2"
                            << "12/31/9999" << true << QString::number(lastSupportedDay());
        // The leading blank that format adds for a one-digit month has to be accepted, or shown
        // text could not be read back.
        QTest::newRow("d2 padded") << "@d2"
                                   << " 1/15/2002" << true << day(2002, 1, 15);
        QTest::newRow("other separators") << "@D2"
                                          << "1-15-2002" << true << day(2002, 1, 15);
        // With no separators the digits are split in the picture's order: 01, 15 and 2002.
        QTest::newRow("no separators") << "@D2"
                                       << "01152002" << true << day(2002, 1, 15);
        // The missing year is taken from the clock, fixed at 2026.
        QTest::newRow("no year") << "@D2"
                                 << "1/2" << true << day(2026, 1, 2);
        QTest::newRow("two-digit year") << "@D2"
                                        << "1/2/26" << true << day(2026, 1, 2);
        // Two-digit years fall in a window around today: with the clock in 2026, 45 is read as
        // 2045 while 50, in the next row, goes back to 1950.
        QTest::newRow("two-digit year ahead") << "@D2"
                                              << "1/2/45" << true << day(2045, 1, 2);
        QTest::newRow("two-digit year back") << "@D2"
                                             << "1/2/50" << true << day(1950, 1, 2);
        QTest::newRow("month name") << "@d4"
                                    << "January 5, 2026" << true << day(2026, 1, 5);
        QTest::newRow("short month name") << "@D3"
                                          << "jan 5 2026" << true << day(2026, 1, 5);
        // Month names are accepted even by a picture that shows months as digits.
        QTest::newRow("month name into D17") << "@D17"
                                             << "Jan 2 2026" << true << day(2026, 1, 2);
        QTest::newRow("weekday ignored")
            << "@D18"
            << "Monday, December 21, 2026" << true << day(2026, 12, 21);
        // D14 shows no day, so the first of the month is filled in.
        QTest::newRow("month and year") << "@D14"
                                        << "3/2026" << true << day(2026, 3, 1);
        // Blank input is not an error. It reads as 0, no date; empty times and numbers are treated
        // alike further down.
        QTest::newRow("empty date") << "@D17B"
                                    << "  " << true << "0";
        QTest::newRow("first day") << "@D2"
                                   << "1/1/1801" << true << "4";
        QTest::newRow("before first day") << "@D2"
                                          << "12/31/1800" << false << "";
        // A day missing from the calendar is refused, not carried over into March.
        QTest::newRow("Feb 30") << "@D2"
                                << "2/30/2026" << false << "";
        // 1900 is not a leap year, being a century not divisible by 400. The D6 row in format_data
        // covers 2000, which is.
        QTest::newRow("not leap") << "@D6"
                                  << "29/2/1900" << false << "";
        QTest::newRow("month 13") << "@D2"
                                  << "13/1/2026" << false << "";
        QTest::newRow("letters") << "@D2"
                                 << "abc" << false << "";
        QTest::newRow("too many parts") << "@D17"
                                        << "1/2/2026/5" << false << "";
        // The first number is far too large for 32 bits and must be refused, not wrapped into a
        // plausible month.
        QTest::newRow("huge number") << "@D17"
                                     << "99999999999999/1/1" << false << "";
        // times
        QTest::newRow("pm") << "@T3"
                            << "2:30PM" << true << clock(14, 30);
        QTest::newRow("pm lower spaced") << "@T3"
                                         << "2:30 pm" << true << clock(14, 30);
        // At 12 the marker works differently: 12 AM is hour 0, while 12 PM in the next row stays
        // 12 instead of becoming 24.
        QTest::newRow("midnight am") << "@T3"
                                     << "12:00AM" << true << clock(0, 0);
        QTest::newRow("noon pm") << "@T3"
                                 << "12:15PM" << true << clock(12, 15);
        QTest::newRow("hour only pm") << "@T3"
                                      << "2pm" << true << clock(14, 0);
        // A 12-hour picture accepts a 24-hour time if no marker is typed. With one, as in 13:00PM
        // below, it is refused.
        QTest::newRow("24-hour") << "@T3"
                                 << "14:30" << true << clock(14, 30);
        QTest::newRow("digits only") << "@T1"
                                     << "1430" << true << clock(14, 30);
        QTest::newRow("seconds") << "@T4"
                                 << "10:30:15" << true << clock(10, 30, 15);
        QTest::newRow("empty time") << "@T3B"
                                    << "" << true << "0";
        QTest::newRow("13 pm") << "@T3"
                               << "13:00PM" << false << "";
        // Hours end at 23, so 24:00 isn't taken as midnight.
        QTest::newRow("24:00") << "@T1"
                               << "24:00" << false << "";
        QTest::newRow("minute 60") << "@T1"
                                   << "2:60" << false << "";
        QTest::newRow("letters time") << "@T7"
                                      << "noon" << false << "";
        // numbers
        QTest::newRow("grouped") << "@n-14"
                                 << "1,234" << true << "1234";
        QTest::newRow("minus") << "@n-14"
                               << "-5" << true << "-5";
        QTest::newRow("parens") << "@n(8)"
                                << "(5)" << true << "-5";
        QTest::newRow("trailing minus") << "@n8-"
                                        << "5-" << true << "-5";
        QTest::newRow("empty number") << "@n5"
                                      << "" << true << "0";
        QTest::newRow("not a number") << "@n5"
                                      << "abc" << false << "";
        QTest::newRow("two points") << "@n7.2"
                                    << "1.2.3" << false << "";
        // Extra decimals are rounded to the picture's places, not refused: 12.345 becomes 12.35.
        QTest::newRow("places round") << "@n7.2"
                                      << "12.345" << true << "m:12.35";
        QTest::newRow("currency typed") << "@n$10.2"
                                        << "$1,234.50" << true << "m:1234.50";
        QTest::newRow("implied point") << "@n12v2"
                                       << "1234" << true << "m:12.34";
        // The separators swap roles here: the period groups and the comma marks the decimals, so
        // 1.234,5 is 1234.50.
        QTest::newRow("comma point") << "@n12.'2"
                                     << "1.234,5" << true << "m:1234.50";
        // text and patterns
        QTest::newRow("text cut") << "@s5"
                                  << "abcdefg" << true << "t:abcde";
        // The fixed text is skipped and the digits alone form the value.
        QTest::newRow("pattern digits") << "pPage <<<#p"
                                        << "Page 12" << true << "12";
    }
    // A refused input has to come with an error text; its value is not examined.
    void deformat() {
        QFETCH(QString, picture);
        QFETCH(QString, input);
        QFETCH(bool, ok);
        QFETCH(QString, expected);
        const Picture::Reading r = deformatPicture(picture, input);
        QCOMPARE(r.ok, ok);
        if (ok)
            QCOMPARE(r.value, valueOf(expected));
        else
            QVERIFY(!r.error.isEmpty());
    }

    // A picture belongs here only if its text holds the whole date. D14 would fail, because it
    // drops the day and reads back the first of the month.
    void roundTrip_data() {
        QTest::addColumn<QString>("picture");
        QTest::newRow("D17") << "@D17";
        QTest::newRow("d2") << "@d2";
        QTest::newRow("D6") << "@D6";
        QTest::newRow("D1") << "@D1";
        QTest::newRow("d4") << "@d4";
        QTest::newRow("D8") << "@D8";
        QTest::newRow("D12") << "@D12";
    }
    void roundTrip() {
        QFETCH(QString, picture);
        const Picture p = Picture::parse(picture);
        // The years 1999 to 2030 lie inside the two-digit window, so "@D1" can restore the century
        // too. Adding a date such as 1940 would break that row.
        for (const DayNumber d : {dayNumberOf(2002, 1, 15), dayNumberOf(2026, 12, 21),
                                  dayNumberOf(2030, 2, 28), dayNumberOf(1999, 9, 9)}) {
            const Picture::Reading r = p.deformat(p.format(Value(d)));
            QVERIFY2(r.ok, qPrintable(p.format(Value(d)) + ": " + r.error));
            QCOMPARE(r.value, Value(d));
        }
        // This loop doesn't use the row's picture, so it repeats for each date row. The times are
        // whole minutes because several of these pictures show no seconds, which would be lost on
        // the way back.
        for (const char* tp : {"@T3", "@T7", "@T1", "@T6", "@T8", "@T2"}) {
            const Picture t = Picture::parse(tp);
            for (const ClockTime c :
                 {clockOf(0, 0), clockOf(9, 5), clockOf(12, 30), clockOf(23, 59)}) {
                const Picture::Reading r = t.deformat(t.format(Value(c)));
                QVERIFY2(r.ok, qPrintable(QString(tp) + " " + t.format(Value(c))));
                QCOMPARE(r.value, Value(c));
            }
        }
    }

    void invalidPictures_data() {
        QTest::addColumn<QString>("picture");
        // Among the cases are a missing or zero size, decimals that don't fit the size, styles
        // beyond the last one (d19, t9), a doubled B, an unclosed pattern and a pattern with no
        // digit position. The empty picture gets a label so its row can be recognized in the
        // output.
        for (const char* bad :
             {"",      "@",      " @ ",    "@x5",   "@s",    "@s0",    "@s5x",  "@s99999999999999",
              "@n5q",  "@n~$",   "@n(5",   "@n999", "@n1.2", "@n3.99", "@d19",  "@d0",
              "@dx",   "@d",     "@t9",    "@t",    "@T3BB", "@D17BB", "@p###", "@pp",
              "@P PB", "@e12.2", "@k###k", "@n--5"})
            QTest::newRow(bad[0] ? bad : "(empty)") << QString(bad);
    }
    // The message from pictureError must equal the one stored in the parsed picture, so callers
    // may use either.
    void invalidPictures() {
        QFETCH(QString, picture);
        const Picture p = Picture::parse(picture);
        QVERIFY(!p.isValid());
        QVERIFY(!p.error().isEmpty());
        QCOMPARE(pictureError(picture), p.error());
        // Formatting by an invalid picture shows the plain value; reading reports the error.
        QCOMPARE(p.format(Value("abc")), QString("abc"));
        QCOMPARE(p.format(Value(42)), QString("42"));
        QVERIFY(!p.deformat("1").ok);
    }

    // Blanks around a picture are accepted, as the last entry shows, although csvColumnClass
    // treats a leading blank as Formatted.
    void validPictures_data() {
        QTest::addColumn<QString>("picture");
        for (const char* good : {"@s20",     "s20",   "@S255",   "@D17B",        "D17B",
                                 "d2",       "@d02",  "@n-14",   "n8",           "@N_4",
                                 "@n(10.2)", "@n7.2", "@n$10.2", "@n10.2~ EUR~", "@T3-B",
                                 "T3B",      "@t7",   "T7B",     "pPage <<<#p",  "@P###-##-####PB",
                                 "  @s35  "})
            QTest::newRow(good) << QString(good);
    }
    void validPictures() {
        QFETCH(QString, picture);
        QVERIFY2(pictureError(picture).isEmpty(), qPrintable(pictureError(picture)));
    }

    // Whatever is typed into an entry is read or refused, never more.
    void randomInputsNeverCrash() {
        // The characters come from dates, times and amounts, including the letters of AM, PM, Jan
        // and Dec, so some strings get past the first checks instead of failing at once.
        const QString alphabet = QStringLiteral("0123456789/:-., ()$apmAPMJanuryebDc'~#");
        // A fixed seed repeats the same inputs on every run, so a failure can be reproduced.
        QRandomGenerator rng(99);
        const char* pictures[] = {"@D17",    "@d2",    "@D6",      "@d4",         "@D18",  "@D14",
                                  "@D12",    "@T3",    "@T7",      "@T5",         "@n-14", "@n7.2",
                                  "@n$10.2", "@n12v2", "@n(10.2)", "pPage <<<#p", "@s5"};
        for (int n = 0; n < 20000; ++n) {
            QString input;
            // The upper bound is exclusive: lengths run from 0 to 15, so empty input is covered.
            const int len = int(rng.bounded(16));
            for (int i = 0; i < len; ++i)
                input += alphabet[int(rng.bounded(int(alphabet.size())))];
            // One input goes through all 17 pictures, making 340,000 readings in total.
            for (const char* pic : pictures) {
                const Picture::Reading r = deformatPicture(pic, input);
                QVERIFY(r.ok || !r.error.isEmpty());
            }
        }
    }

    // What users type into the picture dialog must never bring the program down.
    void randomPicturesNeverCrash() {
        // Built from kind letters, digits, signs and separators of the picture syntax, so that
        // random strings sometimes form a valid picture or nearly one.
        const QString alphabet = QStringLiteral("@sndtpSNDTPbB0123456789.-_*'()$~vV<#xX ");
        QRandomGenerator rng(12345);
        // The values cover zero, a negative integer, a date, text that is no number, a decimal of
        // three places (-123.456) and the largest 64-bit integer, which strains scaling and
        // grouping.
        const Value values[] = {Value(0),
                                Value(-7),
                                Value(dayNumberOf(2026, 1, 2)),
                                Value("a\"b"),
                                Value(Decimal{-123456, 3}),
                                Value(std::int64_t(9223372036854775807LL))};
        for (int n = 0; n < 20000; ++n) {
            QString pic;
            const int len = int(rng.bounded(14));
            for (int i = 0; i < len; ++i)
                pic += alphabet[int(rng.bounded(int(alphabet.size())))];
            const Picture p = Picture::parse(pic);
            // A picture is valid exactly when its error text is empty. Callers can therefore test
            // either one.
            QVERIFY(p.isValid() == p.error().isEmpty());
            // Invalid pictures go through these calls too. The results are discarded, as it only
            // matters that each call returns.
            for (const Value& v : values)
                (void)p.format(v);
            (void)p.deformat(QStringLiteral("1/2/2026"));
            (void)p.deformat(QStringLiteral("-1,234.5"));
            (void)p.width();
        }
    }
};

// No GUI is started, since a picture turns values into text and back without a window.
QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
