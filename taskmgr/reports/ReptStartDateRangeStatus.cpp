// The report ReptStartDateRangeStatus: what it selects and how it is presented.
#include "taskmgr/reports/ReptStartDateRangeStatus.h"

#include "common/data/Tables.h"

using namespace dlv;

// Walks KEYDATEENTERED between the same two days that the due-date range uses; the key named here
// is what makes them limit the entry date. Two chosen statuses then filter the tasks, and either
// one is enough.
const TaskReportDef& ReptStartDateRangeStatus::definition() {
    static const TaskReportDef d{
        "ReptStartDateRangeStatus",
        "Start Date and Status Report",
        Tod::KEYDATEENTERED,
        "",
        TaskReportDef::Range::DateEntered,
        "tod:status = VarStatusListBox1 or tod:status = VarStatusListBox2",
        Tod::DateEntered,
        0,
        false,
    };
    return d;
}

ReptStartDateRangeStatus::ReptStartDateRangeStatus() : TaskReport(definition()) {}

void ReptStartDateRangeStatusProc() {
    ReptStartDateRangeStatus report;
    report.run();
}
