// The report OverDue_Report: what it selects and how it is presented.
#include "taskmgr/reports/OverDue_Report.h"

#include "common/data/Tables.h"

using namespace dlv;

const TaskReportDef& OverDue_Report::definition() {
    // Built once, on the first call. With Range::None the filter text alone selects: =< also takes
    // tasks due today, and the <> '' test keeps out tasks that have no due date.
    static const TaskReportDef d{
        "OverDue_Report",
        "Due Date and Status Report",
        Tod::KEYDUEDATEDEPT,
        "",
        TaskReportDef::Range::None,
        "tod:status = 'Pending' and tod:ShowOverDue = 'Show' and tod:duedate =< Today() and "
        "tod:duedate <> ''",
        Tod::DueDate,
        0,
        false,
    };
    return d;
}

OverDue_Report::OverDue_Report() : TaskReport(definition()) {}

void OverDue_ReportProc() {
    OverDue_Report report;
    report.run();
}
