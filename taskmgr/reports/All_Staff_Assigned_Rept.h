// The report All_Staff_Assigned_Rept: Every pending or recurring task, grouped by the staff member
// assigned.
#pragma once

#include "taskmgr/reports/TaskReport.h"

class All_Staff_Assigned_Rept : public TaskReport {
public:
    All_Staff_Assigned_Rept();
    static const TaskReportDef& definition();
};

void All_Staff_Assigned_ReptProc();
