// The report ReptOnHoldByDept: what it selects and how it is presented.
#include "taskmgr/reports/ReptOnHoldByDept.h"

#include "common/data/Tables.h"

using namespace dlv;

// Sets no range, so the walk follows the whole KEYTASKDEPT order and the filter picks out the On
// Hold tasks. The filter values play no part in what is selected.
const TaskReportDef& ReptOnHoldByDept::definition() {
    static const TaskReportDef d{
        "ReptOnHoldByDept",
        "All On Hold Tasks Sorted By Dept/Category",
        Tod::KEYTASKDEPT,
        "",
        TaskReportDef::Range::None,
        "tod:status = 'On Hold'",
        Tod::TaskDept,
        0,
        false,
    };
    return d;
}

ReptOnHoldByDept::ReptOnHoldByDept() : TaskReport(definition()) {}

void ReptOnHoldByDeptProc() {
    ReptOnHoldByDept report;
    report.run();
}
