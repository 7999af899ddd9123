// The report CompletedDateRept: The complete tasks completed within a date range, by completion
// date, staff and description.
#pragma once

#include "taskmgr/reports/TaskReport.h"

class CompletedDateRept : public TaskReport {
public:
    CompletedDateRept();
    static const TaskReportDef& definition();
};

void CompletedDateReptProc();
