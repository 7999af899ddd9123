// The report Selected_Staff_Report: The tasks of one staff member in the chosen statuses, grouped
// by department.
#pragma once

#include "taskmgr/reports/TaskReport.h"

class Selected_Staff_Report : public TaskReport {
public:
    Selected_Staff_Report();
    static const TaskReportDef& definition();
};

void Selected_Staff_ReportProc();
