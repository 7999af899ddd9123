// The alarm clock's rules.
#include "taskmgr/AlarmClock.h"

namespace {

// The snooze period of each answer.
constexpr dlv::ClockTime Periods[5] = {15000, 90000, 180000, 360000, LongestSnooze};
// "&OK" on the last minutes of a day asks again shortly after midnight.
constexpr dlv::ClockTime AfterMidnight = 10000;

QString withoutTrailingBlanks(QString s) {
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

} // namespace

std::optional<SnoozeUntil> snoozeAnswer(int answer, dlv::ClockTime now, dlv::DayNumber today) {
    if (answer < 1 || answer > 5)
        return std::nullopt;
    const dlv::ClockTime period = Periods[answer - 1];
    SnoozeUntil s;
    // Tomorrow exactly when the snooze would reach or pass midnight.
    if (now >= ClockDay - period) {
        s.time = answer == 1 ? AfterMidnight : now + period - ClockDay;
        s.date = today + 1;
    } else {
        s.time = now + period;
        s.date = today;
    }
    return s;
}

bool alarmQuestionDue(int dueAlarms, dlv::ClockTime now, dlv::DayNumber today,
                      dlv::ClockTime snoozeTime, dlv::DayNumber snoozeDate) {
    if (dueAlarms <= 0)
        return false;
    return snoozeDate < today || (snoozeDate == today && now > snoozeTime);
}

AlarmScope alarmScope(const QString& nameFilter) {
    const QString scope = withoutTrailingBlanks(nameFilter);
    if (scope == QLatin1String("All Staff"))
        return {QStringLiteral("Alarms for All Staff"), QStringLiteral("AlarmAll.ico"), 3};
    if (scope == QLatin1String("Alarms Off"))
        return {QStringLiteral("Alarms Disabled!"), QStringLiteral("AlarmOff.ico"), 1};
    return {QStringLiteral("Alarms for ") + scope, QStringLiteral("OneAlarm.ico"), 2};
}
