// The report Filter_Status_Priority_Sort: what it selects and how it is presented.
#include "taskmgr/reports/Filter_Status_Priority_Sort.h"

#include "common/data/Tables.h"

using namespace dlv;

// Describes a report that walks KEYPRIORITY and groups on PRIORITY123; neither range nor filter
// names a staff member, so tasks of all staff appear if their status matches either choice.
const TaskReportDef& Filter_Status_Priority_Sort::definition() {
    static const TaskReportDef d{
        "Filter_Status_Priority_Sort",
        "Assigned Staff and Status Task Report",
        Tod::KEYPRIORITY,
        "",
        TaskReportDef::Range::None,
        "TOD:status = VarStatusListBox1 or TOD:status = VarStatusListBox2",
        Tod::PRIORITY123,
        0,
        false,
    };
    return d;
}

Filter_Status_Priority_Sort::Filter_Status_Priority_Sort() : TaskReport(definition()) {}

void Filter_Status_Priority_SortProc() {
    Filter_Status_Priority_Sort report;
    report.run();
}
