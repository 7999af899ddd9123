// The export of every task, in the order of status, department, staff member and priority.
#pragma once

#include "taskmgr/export/TaskExport.h"

class Export : public TaskExport {
public:
    Export();

protected:
    void setUpExport(dlv::RecordProcess& p) override;
};

void ExportProc();
