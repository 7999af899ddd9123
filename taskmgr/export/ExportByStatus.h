// The export of the tasks of one or two statuses, ordered by status, due date, priority text
// and description.
#pragma once

#include "platform/base/Fields.h"
#include "taskmgr/export/TaskExport.h"

class ExportByStatus : public TaskExport {
public:
    ExportByStatus();

    dlv::Reply init() override;

    dlv::FixedText<12> VarStatusEx1{};
    dlv::FixedText<12> VarStatusEx2{};

protected:
    dlv::WindowDesc describe() override;
    void setUpExport(dlv::RecordProcess& p) override;
};

void ExportByStatusProc();
