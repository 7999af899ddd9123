// Calendar arithmetic on the proleptic Gregorian calendar.
#include "platform/base/Dates.h"

namespace dlv {
namespace {

// Days since 1970-01-01 (H. Hinnant's civil algorithm).
constexpr long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and the
    // leap day comes last.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first: year -1 gives era -1,
    // and yoe stays within 0 to 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days before the month, with March as 0: April gives (153 + 2) / 5 = 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of daysFromCivil, with the same 400-year eras and March-based years.
constexpr CivilDate civilFromDays(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 cannot reach 400: the era's
    // last day, 146096, gives 145999 / 365 = 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return CivilDate{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// 1 January 1801 is -61726 days from 1970, so the offset is -61730 and 1 January 1970 is day
// 61730.
constexpr long long kEpochOffset = daysFromCivil(1801, 1, 1) - kFirstDay;

} // namespace

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

bool isValidCivil(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month);
}

DayNumber dayNumberOf(int year, int month, int day) {
    if (!isValidCivil(year, month, day))
        return 0;
    const long long n = daysFromCivil(year, static_cast<unsigned>(month),
                                      static_cast<unsigned>(day)) - kEpochOffset;
    // Valid dates too early for a positive number also give 0. The three days before 1 January
    // 1801 still get 1 to 3, so 29 December 1800 is the earliest.
    return n > 0 ? static_cast<DayNumber>(n) : 0;
}

CivilDate civilOf(DayNumber day) {
    if (day <= 0)
        return {};
    return civilFromDays(static_cast<long long>(day) + kEpochOffset);
}

int dayOfWeek(DayNumber day) {
    if (day <= 0)
        return -1;
    const long long z = static_cast<long long>(day) + kEpochOffset; // days since 1970-01-01
    // The remainder is negative for days before 1970, hence the + 7. Day 4 has z = -61726,
    // remainder 0, and gives 4, Thursday.
    return static_cast<int>(((z % 7) + 7 + 4) % 7);                   // 1970-01-01 was a Thursday
}

DayNumber lastSupportedDay() {
    return dayNumberOf(9999, 12, 31);
}

PackedDate packDate(DayNumber day) {
    if (day <= 0)
        return 0;
    const CivilDate c = civilOf(day);
    // The year sits highest, so packed dates compare in calendar order: 1 January 1801 is
    // 0x07090101.
    return static_cast<PackedDate>(c.day) | (static_cast<PackedDate>(c.month) << 8) |
           (static_cast<PackedDate>(c.year) << 16);
}

DayNumber unpackDate(PackedDate packed) {
    if (packed == 0)
        return 0;
    // Impossible parts, such as month 13, give 0 through dayNumberOf.
    return dayNumberOf(static_cast<int>(packed >> 16), static_cast<int>((packed >> 8) & 0xFF),
                       static_cast<int>(packed & 0xFF));
}

ClockTime clockOf(int hour, int minute, int second, int hundredths) {
    // Parts are not range checked. 12:30 gives 4320000 + 180000 + 1 = 4500001.
    return hour * kClockPerHour + minute * kClockPerMinute + second * kClockPerSecond +
           hundredths + 1;
}

CivilTime civilTimeOf(ClockTime time) {
    if (time <= 0)
        return {};
    // Takes off the one that keeps midnight apart from no time; values past one day wrap, so
    // 8640001 is midnight again.
    int t = (time - 1) % kClockPerDay;
    CivilTime c;
    c.hour = t / kClockPerHour;
    t %= kClockPerHour;
    c.minute = t / kClockPerMinute;
    t %= kClockPerMinute;
    c.second = t / kClockPerSecond;
    c.hundredths = t % kClockPerSecond;
    return c;
}

PackedTime packTime(ClockTime time) {
    if (time <= 0)
        return 0;
    const CivilTime c = civilTimeOf(time);
    return static_cast<PackedTime>(c.hundredths) | (static_cast<PackedTime>(c.second) << 8) |
           (static_cast<PackedTime>(c.minute) << 16) | (static_cast<PackedTime>(c.hour) << 24);
}

ClockTime unpackTime(PackedTime packed) {
    // Midnight packs to 0 as well, so it comes back from a round trip as no time.
    if (packed == 0)
        return 0;
    const int h = static_cast<int>(packed >> 24);
    const int m = static_cast<int>((packed >> 16) & 0xFF);
    const int s = static_cast<int>((packed >> 8) & 0xFF);
    const int cs = static_cast<int>(packed & 0xFF);
    if (h > 23 || m > 59 || s > 59 || cs > 99)
        return 0;
    return clockOf(h, m, s, cs);
}

} // namespace dlv
