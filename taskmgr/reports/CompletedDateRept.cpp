// The report CompletedDateRept: what it selects and how it is presented.
#include "taskmgr/reports/CompletedDateRept.h"

#include "common/data/Tables.h"

using namespace dlv;

// Describes a report sorted by an order string instead of a key, hence the -1, with its date
// limits in the filter.
const TaskReportDef& CompletedDateRept::definition() {
    static const TaskReportDef d{
        "CompletedDateRept",
        "Complete Date Report",
        -1,
        "Tod:DateComplete,Tod:Assigned,Tod:Task",
        TaskReportDef::Range::None,
        "Tod:status = 'Complete' and (Tod:DateComplete >= VarDueDate1 and Tod:DateComplete =< "
        "VarDueDate2)",
        -1,
        0,
        true,
    };
    return d;
}

CompletedDateRept::CompletedDateRept() : TaskReport(definition()) {}

void CompletedDateReptProc() {
    CompletedDateRept report;
    report.run();
}
