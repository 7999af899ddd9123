// The report Filter_Status_Priority_Sort: The tasks in the chosen statuses by priority, grouped by
// the priority's text.
#pragma once

#include "taskmgr/reports/TaskReport.h"

class Filter_Status_Priority_Sort : public TaskReport {
public:
    Filter_Status_Priority_Sort();
    static const TaskReportDef& definition();
};

void Filter_Status_Priority_SortProc();
