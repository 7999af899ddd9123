// The report ReptStartDateRangeStatus: The tasks started within a date range in the chosen
// statuses.
#pragma once

#include "taskmgr/reports/TaskReport.h"

class ReptStartDateRangeStatus : public TaskReport {
public:
    ReptStartDateRangeStatus();
    static const TaskReportDef& definition();
};

void ReptStartDateRangeStatusProc();
