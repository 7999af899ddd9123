// The report ReportPendingRecurringByDept: Every pending or recurring task, grouped by department.
#pragma once

#include "taskmgr/reports/TaskReport.h"

class ReportPendingRecurringByDept : public TaskReport {
public:
    ReportPendingRecurringByDept();
    static const TaskReportDef& definition();
};

void ReportPendingRecurringByDeptProc();
