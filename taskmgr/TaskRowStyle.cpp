// Row colours and icons of the task browse.
#include "taskmgr/TaskRowStyle.h"

namespace {
// The stored texts are compared exactly, but trailing blanks are padding.
QString cut(const QString& s) {
    // Only blanks at the end go: "High  " matches "High", but " High" does not and counts as an
    // unknown priority.
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}
} // namespace

bool taskIsPastDue(const QString& status, dlv::DayNumber dueDate, dlv::DayNumber today) {
    return cut(status) == QLatin1String("Pending") && dueDate != 0 && dueDate <= today;
}

TaskCellColours taskCellColours(bool pastDue) {
    TaskCellColours c;
    if (pastDue)
        c.normalFg = 0x0000FF;
    return c;
}

// Colour numbers hold red in the lowest byte, so 0x0000FF is red and 0xFF0000 blue. Past due
// changes only the selected pair here; the normal pair keeps telling the priority.
TaskCellColours taskPriorityColours(const QString& priority, bool pastDue) {
    const QString p = cut(priority);
    TaskCellColours c;
    if (p == QLatin1String("High")) {
        c.normalFg = 0xFFFFFF;
        c.normalBg = 0x0000FF;
    } else if (p == QLatin1String("Medium")) {
        c.normalFg = 0x000000;
        c.normalBg = 0xFFFF00;
    } else if (p == QLatin1String("Low")) {
        c.normalFg = 0x000000;
        c.normalBg = 0xC0C0C0;
    } else {
        // An unknown or blank priority leaves before the past-due step, so all four colours stay
        // at -1 even on a late row.
        return c;
    }
    if (pastDue) {
        c.selectedFg = 0x80FFFF;
        c.selectedBg = 0xFF0000;
    }
    return c;
}

int taskAlarmIcon(const QString& activeAlarm) {
    return cut(activeAlarm) == QLatin1String("Yes") ? TaskAlarmIcon : 0;
}

int taskNoteIcon(const QString& isNote) {
    return cut(isNote).isEmpty() ? 0 : TaskNoteIcon;
}

int taskPriorityNumber(const QString& priority) {
    const QString p = cut(priority);
    if (p == QLatin1String("High"))
        return 1;
    if (p == QLatin1String("Medium"))
        return 2;
    // Low, blank and unknown texts share 3, so the number cannot be turned back into the text.
    return 3;
}
