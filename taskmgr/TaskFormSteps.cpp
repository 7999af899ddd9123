// The task form's record steps.
#include "taskmgr/TaskFormSteps.h"

#include "taskmgr/TaskRowStyle.h"

using namespace dlv;

// Changes a task record in place and touches neither the window nor the file; today's date and the
// time come from the caller. The form primes once, on insert. At each save it asks for the date
// check first and runs the save steps only when that check passes.
void taskPrimeNew(TodoRecord& task, const QString& defaultName, const QString& defaultDept) {
    if (task.Assigned.isBlank())
        task.Assigned = defaultName;
    if (task.TaskDept.isBlank())
        task.TaskDept = defaultDept;
    task.ShowOverDue = "Show";
}

bool taskDueBeforeStart(const TodoRecord& task) {
    return task.DueDate.get() != 0 && task.DueDate.get() < task.DateEntered.get();
}

void taskSaveSteps(TodoRecord& task, const QString& memo, DayNumber today, ClockTime now) {
    task.ISNOTE = memo.isEmpty() ? QString() : QStringLiteral("*");

    if (task.Status.str() == QLatin1String("Complete")) {
        task.ActiveAlarm = QString();
        if (task.DateComplete.get() == 0)
            task.DateComplete = today;
    } else {
        task.DateComplete = 0;
        // An alarm without a date is switched off here; one with a date but no time gets the time
        // of the save.
        if (task.AlarmDate.get() == 0)
            task.ActiveAlarm = QString();
        else if (task.AlarmTime.get() == 0)
            task.AlarmTime = now;
    }

    task.PRIORITY123 = std::int16_t(taskPriorityNumber(task.Priority.str()));

    const DayNumber stamped = task.UpdateDate.get();
    if (stamped < today) {
        task.UpdateDate = today;
        task.UpdateTime = now;
    } else if (stamped == today && task.UpdateTime.get() < now) {
        task.UpdateTime = now;
    }
}

ClockTime taskAlarmStepped(ClockTime time, int direction) {
    if (time == 0)
        return TaskNoonTime;
    // From 180001 a step down gives 1, which is kept; from 180000 it gives 0, the empty time, and
    // the next press starts again at noon.
    const ClockTime t = time + (direction < 0 ? -TaskHalfHour : TaskHalfHour);
    if (t > kClockPerDay || t < 1)
        return 0;
    return t;
}

void taskAlarmSwitchedOn(TodoRecord& task, DayNumber today) {
    if (task.AlarmDate.get() == 0)
        task.AlarmDate = today + 1;
    if (task.AlarmTime.get() == 0)
        task.AlarmTime = TaskNoonTime;
}
