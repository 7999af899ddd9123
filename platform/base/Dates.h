// Day numbers, clock times and their packed forms, shared by every layer of the program.
#pragma once

#include <cstdint>

namespace dlv {

// A date as a count of days: 4 is 1 January 1801, 0 means no date.
using DayNumber = std::int32_t;
// Hundredths of a second since midnight plus one: 1 is midnight, 0 means no time.
using ClockTime = std::int32_t;
// Day in the low byte, month in the next, year in the high 16 bits.
using PackedDate = std::uint32_t;
// Hundredths in the lowest byte, then seconds, minutes, hours: a 32-bit compare is chronological.
using PackedTime = std::uint32_t;

constexpr DayNumber kFirstDay = 4;          // 1 January 1801
constexpr ClockTime kClockPerDay = 8640000; // hundredths in one day
constexpr ClockTime kClockPerHour = 360000;
constexpr ClockTime kClockPerMinute = 6000;
constexpr ClockTime kClockPerSecond = 100;

struct CivilDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

struct CivilTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;
};

// Converts a calendar date to its day number; an impossible date gives 0.
DayNumber dayNumberOf(int year, int month, int day);
// Converts a day number to a calendar date; 0 and negative numbers give {0,0,0}.
CivilDate civilOf(DayNumber day);
bool isValidCivil(int year, int month, int day);
int daysInMonth(int year, int month);
bool isLeapYear(int year);
// 0 Sunday .. 6 Saturday; -1 for no date.
int dayOfWeek(DayNumber day);
DayNumber lastSupportedDay(); // 31 December 9999

PackedDate packDate(DayNumber day);
DayNumber unpackDate(PackedDate packed);

ClockTime clockOf(int hour, int minute, int second = 0, int hundredths = 0);
CivilTime civilTimeOf(ClockTime time); // 0 gives all zero
PackedTime packTime(ClockTime time);   // 0 and midnight (1) both pack to 0
ClockTime unpackTime(PackedTime packed);

} // namespace dlv
