// The alarm clock's rules as plain functions: when the alarm question is due, where each answer
// puts the next question, and how the alarm scope shows in the alarm window.
#pragma once

#include "platform/base/Dates.h"

#include <QString>
#include <optional>

// A day of clock values (hundredths of a second).
inline constexpr dlv::ClockTime ClockDay = 8640000;
// How far ahead a pending snooze may lie before the clock drops it (four hours).
inline constexpr dlv::ClockTime LongestSnooze = 1440000;

// The next question time set by an answer of the alarm question.
struct SnoozeUntil {
    dlv::ClockTime time = 1;
    dlv::DayNumber date = 0;
};

// Answers 1 ("&OK") to 5 ("Snoo&ze 4hrs"); any other answer (the box closed without a button)
// sets nothing.
std::optional<SnoozeUntil> snoozeAnswer(int answer, dlv::ClockTime now, dlv::DayNumber today);

// Whether the question is asked now: alarms are due and the snooze has run out, that is its date
// lies before today, or is today and its time has passed. A snooze from an earlier day never
// holds back today's alarms.
bool alarmQuestionDue(int dueAlarms, dlv::ClockTime now, dlv::DayNumber today,
                      dlv::ClockTime snoozeTime, dlv::DayNumber snoozeDate);

// The caption, the options button's icon and the list's sort order for an alarm scope
// ("All Staff", "Alarms Off" or a staff name, blank included); trailing blanks are ignored.
struct AlarmScope {
    QString caption;
    QString icon;
    int order = 0;
};
AlarmScope alarmScope(const QString& nameFilter);
