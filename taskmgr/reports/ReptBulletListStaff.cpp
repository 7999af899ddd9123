// The report ReptBulletListStaff: what it selects and how it is presented.
#include "taskmgr/reports/ReptBulletListStaff.h"

#include "common/data/Tables.h"

using namespace dlv;

// Narrows the KEYASSIGNED order to one staff name, which is read from the filter globals when
// run() sets up the walk. The name must therefore be in place before ReptBulletListStaffProc
// starts; the statuses are fixed.
const TaskReportDef& ReptBulletListStaff::definition() {
    static const TaskReportDef d{
        "ReptBulletListStaff",
        "Assigned Staff and Status Task Report",
        Tod::KEYASSIGNED,
        "",
        TaskReportDef::Range::Assigned,
        "tod:status = 'Pending' or tod:status = 'Recurring'",
        Tod::TaskDept,
        0,
        false,
    };
    return d;
}

ReptBulletListStaff::ReptBulletListStaff() : TaskReport(definition()) {}

void ReptBulletListStaffProc() {
    ReptBulletListStaff report;
    report.run();
}
