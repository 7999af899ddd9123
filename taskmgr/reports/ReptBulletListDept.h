// The report ReptBulletListDept: A check list of one department's pending and recurring tasks.
#pragma once

#include "taskmgr/reports/TaskReport.h"

class ReptBulletListDept : public TaskReport {
public:
    ReptBulletListDept();
    static const TaskReportDef& definition();
};

void ReptBulletListDeptProc();
