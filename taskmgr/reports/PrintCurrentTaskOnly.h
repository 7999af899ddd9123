// The report PrintCurrentTaskOnly: The stored task whose description the calling form's record
// holds, on one sheet.
#pragma once

#include "taskmgr/reports/TaskReport.h"

class PrintCurrentTaskOnly : public TaskReport {
public:
    PrintCurrentTaskOnly();
    static const TaskReportDef& definition();
};

void PrintCurrentTaskOnlyProc();
