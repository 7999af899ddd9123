// The report ReptSimpleText: Every task in Courier, for the text-only printer, grouped by staff
// member.
#pragma once

#include "taskmgr/reports/TaskReport.h"

class ReptSimpleText : public TaskReport {
public:
    ReptSimpleText();
    static const TaskReportDef& definition();
};

void ReptSimpleTextProc();
