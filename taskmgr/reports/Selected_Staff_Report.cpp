// The report Selected_Staff_Report: what it selects and how it is presented.
#include "taskmgr/reports/Selected_Staff_Report.h"

#include "common/data/Tables.h"

using namespace dlv;

// Narrows KEYASSIGNED to one staff name, then keeps tasks whose status equals either chosen one.
// With Pending in the first box and On Hold in the second, for example, a Recurring task of that
// person is left out.
const TaskReportDef& Selected_Staff_Report::definition() {
    static const TaskReportDef d{
        "Selected_Staff_Report",
        "Assigned Staff and Status Task Report",
        Tod::KEYASSIGNED,
        "",
        TaskReportDef::Range::Assigned,
        "TOD:status = VarStatusListBox1 or TOD:status = VarStatusListBox2",
        Tod::TaskDept,
        0,
        false,
    };
    return d;
}

Selected_Staff_Report::Selected_Staff_Report() : TaskReport(definition()) {}

void Selected_Staff_ReportProc() {
    Selected_Staff_Report report;
    report.run();
}
