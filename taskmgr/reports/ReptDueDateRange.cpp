// The report ReptDueDateRange: what it selects and how it is presented.
#include "taskmgr/reports/ReptDueDateRange.h"

#include "common/data/Tables.h"

using namespace dlv;

// Walks KEYDUEDATEDEPT between the two days of the filter values and keeps two chosen statuses.
// The VarStatusListBox names in the filter text must match those that TaskReport::setUpProcess
// binds, or the expression cannot find its values.
const TaskReportDef& ReptDueDateRange::definition() {
    static const TaskReportDef d{
        "ReptDueDateRange",
        "Due Date and Status Report",
        Tod::KEYDUEDATEDEPT,
        "",
        TaskReportDef::Range::DueDate,
        "tod:status = VarStatusListBox1 or tod:status = VarStatusListBox2",
        Tod::DueDate,
        0,
        false,
    };
    return d;
}

ReptDueDateRange::ReptDueDateRange() : TaskReport(definition()) {}

void ReptDueDateRangeProc() {
    ReptDueDateRange report;
    report.run();
}
