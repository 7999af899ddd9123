// The report Department_Report: The tasks of one department in the chosen statuses, grouped by
// staff member.
#pragma once

#include "taskmgr/reports/TaskReport.h"

class Department_Report : public TaskReport {
public:
    Department_Report();
    static const TaskReportDef& definition();
};

void Department_ReportProc();
