// The report All_Staff_Assigned_Rept: what it selects and how it is presented.
#include "taskmgr/reports/All_Staff_Assigned_Rept.h"

#include "common/data/Tables.h"

using namespace dlv;

// Describes a report over all staff that walks KEYASSIGNED, so that each staff member's tasks come
// together for the grouping on Assigned.
const TaskReportDef& All_Staff_Assigned_Rept::definition() {
    // Built on the first call and kept, so the reference handed to TaskReport stays valid.
    static const TaskReportDef d{
        "All_Staff_Assigned_Rept",
        "Pending/Recurring Tasks By Staff ",
        Tod::KEYASSIGNED,
        "",
        TaskReportDef::Range::None,
        "tod:status = 'Pending' or tod:status = 'Recurring' ",
        Tod::Assigned,
        0,
        false,
    };
    return d;
}

All_Staff_Assigned_Rept::All_Staff_Assigned_Rept() : TaskReport(definition()) {}

void All_Staff_Assigned_ReptProc() {
    All_Staff_Assigned_Rept report;
    report.run();
}
