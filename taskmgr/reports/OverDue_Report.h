// The report OverDue_Report: The pending tasks past their due date that are marked to show as
// overdue.
#pragma once

#include "taskmgr/reports/TaskReport.h"

class OverDue_Report : public TaskReport {
public:
    OverDue_Report();
    static const TaskReportDef& definition();
};

void OverDue_ReportProc();
