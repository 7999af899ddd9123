// The report ReptDueDateRange: The tasks due within a date range in the chosen statuses.
#pragma once

#include "taskmgr/reports/TaskReport.h"

class ReptDueDateRange : public TaskReport {
public:
    ReptDueDateRange();
    static const TaskReportDef& definition();
};

void ReptDueDateRangeProc();
