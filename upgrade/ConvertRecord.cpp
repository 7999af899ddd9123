// The record mappings of the two upgraders.
#include "upgrade/ConvertRecord.h"

#include "platform/records/RecordImage.h"

namespace dlv {
namespace {

// Fields 1 to 16 of every task layout since 1.5 have the same names, types and widths; dates,
// times and decimals go across as values.
template <typename In, typename Out> void copyCommonFields(const In& in, Out& out) {
    out.TASK = in.TASK.str();
    out.ASSIGNED = in.ASSIGNED.str();
    out.TASKDEPT = in.TASKDEPT.str();
    out.DATEENTERED = in.DATEENTERED.get();
    out.DUEDATE = in.DUEDATE.get();
    out.PRIORITY = in.PRIORITY.str();
    out.STATUS = in.STATUS.str();
    out.SHOWOVERDUE = in.SHOWOVERDUE.str();
    out.ALARMTIME = in.ALARMTIME.get();
    out.ACTIVEALARM = in.ACTIVEALARM.str();
    out.ALARMDATE = in.ALARMDATE.get();
    out.DATECOMPLETE = in.DATECOMPLETE.get();
    out.ESTIMATEDCOST = in.ESTIMATEDCOST.get();
    out.PERCENTCOMPLETE = in.PERCENTCOMPLETE.get();
    out.ISNOTE = in.ISNOTE.str();
    out.OTHER = in.OTHER.str();
}

} // namespace

short priorityNumber(const QString& priority) {
    if (priority == QLatin1String("High"))
        return 1;
    if (priority == QLatin1String("Medium"))
        return 2;
    return 3;
}

void ConvertRecord15(const TaskRecord15& in, TaskRecord20& out, DayNumber today) {
    RecordImage::clear(taskRecord20Layout(), reinterpret_cast<char*>(&out));
    copyCommonFields(in, out);
    if (out.STATUS.str() == QLatin1String("Complete") && out.DATECOMPLETE.get() == 0)
        out.DATECOMPLETE = today;
    out.PRIORITY123 = priorityNumber(out.PRIORITY.str());
    out.OTHER2 = in.OTHER2.str();
}

void ConvertRecord22(const TaskRecord20& in, TodoRecord& out) {
    RecordImage::clear(todoLayout(), reinterpret_cast<char*>(&out));
    // The current record spells its fields in mixed case; the image is the same up to OTHER2.
    out.Task = in.TASK.str();
    out.Assigned = in.ASSIGNED.str();
    out.TaskDept = in.TASKDEPT.str();
    out.DateEntered = in.DATEENTERED.get();
    out.DueDate = in.DUEDATE.get();
    out.Priority = in.PRIORITY.str();
    out.Status = in.STATUS.str();
    out.ShowOverDue = in.SHOWOVERDUE.str();
    out.AlarmTime = in.ALARMTIME.get();
    out.ActiveAlarm = in.ACTIVEALARM.str();
    out.AlarmDate = in.ALARMDATE.get();
    out.DateComplete = in.DATECOMPLETE.get();
    out.ESTIMATEDCOST = in.ESTIMATEDCOST.get();
    out.PERCENTCOMPLETE = in.PERCENTCOMPLETE.get();
    out.ISNOTE = in.ISNOTE.str();
    out.OTHER = in.OTHER.str();
    out.PRIORITY123 = in.PRIORITY123.get();
    out.OTHER2 = in.OTHER2.str();
}

} // namespace dlv
