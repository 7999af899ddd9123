// How a task's row is painted in the task browse: past due, cell colours and icons. Computed
// once per row when the row is filled.
#pragma once

#include "platform/base/Dates.h"

#include <QString>

struct TaskCellColours {
    int normalFg = -1;
    int normalBg = -1;
    int selectedFg = -1;
    int selectedBg = -1;
    bool operator==(const TaskCellColours&) const = default;
};

// Pending, with a due date on or before today. ShowOverDue plays no part here.
bool taskIsPastDue(const QString& status, dlv::DayNumber dueDate, dlv::DayNumber today);
// Every cell but the priority: red text when past due.
TaskCellColours taskCellColours(bool pastDue);
TaskCellColours taskPriorityColours(const QString& priority, bool pastDue);
constexpr int TaskAlarmIcon = 2;
constexpr int TaskNoteIcon = 3;
int taskAlarmIcon(const QString& activeAlarm);
int taskNoteIcon(const QString& isNote);
// TOD:PRIORITY123: 1 High, 2 Medium, 3 anything else.
int taskPriorityNumber(const QString& priority);
