// The report Department_Report: what it selects and how it is presented.
#include "taskmgr/reports/Department_Report.h"

#include "common/data/Tables.h"

using namespace dlv;

// Describes a report that limits the department through the range on KEYTASKDEPT and the status
// through the filter, where a task passes if it matches either chosen status.
const TaskReportDef& Department_Report::definition() {
    static const TaskReportDef d{
        "Department_Report",
        "Dept/Category and Status Task Report",
        Tod::KEYTASKDEPT,
        "",
        TaskReportDef::Range::Department,
        "tod:status = VarStatusListBox1 or tod:status = VarStatusListBox2",
        Tod::Assigned,
        0,
        false,
    };
    return d;
}

Department_Report::Department_Report() : TaskReport(definition()) {}

void Department_ReportProc() {
    Department_Report report;
    report.run();
}
