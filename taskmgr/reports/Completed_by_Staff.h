// The report Completed_by_Staff: Every complete task, grouped by the staff member assigned.
#pragma once

#include "taskmgr/reports/TaskReport.h"

class Completed_by_Staff : public TaskReport {
public:
    Completed_by_Staff();
    static const TaskReportDef& definition();
};

void Completed_by_StaffProc();
