// The report ReptOnHoldByDept: Every task on hold, grouped by department.
#pragma once

#include "taskmgr/reports/TaskReport.h"

class ReptOnHoldByDept : public TaskReport {
public:
    ReptOnHoldByDept();
    static const TaskReportDef& definition();
};

void ReptOnHoldByDeptProc();
