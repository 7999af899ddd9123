// The report Completed_by_Staff: what it selects and how it is presented.
#include "taskmgr/reports/Completed_by_Staff.h"

#include "common/data/Tables.h"

using namespace dlv;

// Describes a report of complete tasks with no date or staff limit, walking KEYASSIGNED so that
// the grouping on Assigned meets each name in one run.
const TaskReportDef& Completed_by_Staff::definition() {
    static const TaskReportDef d{
        "Completed_by_Staff",
        "All Complete Tasks Sorted By Staff Assigned",
        Tod::KEYASSIGNED,
        "",
        TaskReportDef::Range::None,
        "tod:status = 'Complete'",
        Tod::Assigned,
        0,
        false,
    };
    return d;
}

Completed_by_Staff::Completed_by_Staff() : TaskReport(definition()) {}

void Completed_by_StaffProc() {
    Completed_by_Staff report;
    report.run();
}
