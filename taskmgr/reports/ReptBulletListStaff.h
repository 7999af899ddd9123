// The report ReptBulletListStaff: A check list of one staff member's pending and recurring tasks.
#pragma once

#include "taskmgr/reports/TaskReport.h"

class ReptBulletListStaff : public TaskReport {
public:
    ReptBulletListStaff();
    static const TaskReportDef& definition();
};

void ReptBulletListStaffProc();
