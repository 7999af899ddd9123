// The report ReptBulletListDept: what it selects and how it is presented.
#include "taskmgr/reports/ReptBulletListDept.h"

#include "common/data/Tables.h"

using namespace dlv;

// Narrows the KEYTASKDEPT order to the department held in the filter values, then keeps the
// Pending and Recurring tasks. The statuses are fixed in the filter text, so the two status list
// boxes do not affect it.
const TaskReportDef& ReptBulletListDept::definition() {
    static const TaskReportDef d{
        "ReptBulletListDept",
        "Dept/Category and Status Task Report",
        Tod::KEYTASKDEPT,
        "",
        TaskReportDef::Range::Department,
        "tod:status = 'Pending' or tod:status = 'Recurring'",
        Tod::Assigned,
        0,
        false,
    };
    return d;
}

ReptBulletListDept::ReptBulletListDept() : TaskReport(definition()) {}

void ReptBulletListDeptProc() {
    ReptBulletListDept report;
    report.run();
}
