// The report ReportPendingRecurringByDept: what it selects and how it is presented.
#include "taskmgr/reports/ReportPendingRecurringByDept.h"

#include "common/data/Tables.h"

using namespace dlv;

const TaskReportDef& ReportPendingRecurringByDept::definition() {
    static const TaskReportDef d{
        "ReportPendingRecurringByDept",
        "All Pending/Recurring Tasks by Dept/Category",
        Tod::KEYTASKDEPT,
        "",
        TaskReportDef::Range::None,
        "tod:status = 'Pending' or tod:status = 'Recurring' ",
        Tod::TaskDept,
        0,
        false,
    };
    return d;
}

ReportPendingRecurringByDept::ReportPendingRecurringByDept() : TaskReport(definition()) {}

void ReportPendingRecurringByDeptProc() {
    ReportPendingRecurringByDept report;
    report.run();
}
