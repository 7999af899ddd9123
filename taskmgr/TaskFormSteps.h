// What the task form does to a task's record besides editing it: priming a new task, the
// steps that keep the derived fields consistent on every save, and the 30-minute buttons.
#pragma once

#include "common/data/Tables.h"

#include <QString>

// A new task (insert only): the browse's selections where the caller left the names blank,
// shown in the overdue list. Emptying the notes is the caller's (they live beside the record).
void taskPrimeNew(dlv::TodoRecord& task, const QString& defaultName, const QString& defaultDept);

// Step 1 of every save: a due date before the start date.
bool taskDueBeforeStart(const dlv::TodoRecord& task);

// Steps 2 to 5 of every save, in order: note flag, completion and alarm, priority number and
// the change stamp, which never moves backwards.
void taskSaveSteps(dlv::TodoRecord& task, const QString& memo, dlv::DayNumber today,
                   dlv::ClockTime now);

// The alarm time after a 30-minute button (direction +1 or -1): an empty time becomes 12:00; a
// result outside the day leaves it empty.
dlv::ClockTime taskAlarmStepped(dlv::ClockTime time, int direction);

// Switching the alarm on: an empty alarm date becomes tomorrow, an empty time 12:00.
void taskAlarmSwitchedOn(dlv::TodoRecord& task, dlv::DayNumber today);

constexpr dlv::ClockTime TaskNoonTime = 4320001;
constexpr dlv::ClockTime TaskHalfHour = 180000;
