// The report PrintCurrentTaskOnly: what it selects and how it is presented.
#include "taskmgr/reports/PrintCurrentTaskOnly.h"

#include "common/data/DataLayer.h"
#include "common/data/Tables.h"

using namespace dlv;

const TaskReportDef& PrintCurrentTaskOnly::definition() {
    static const TaskReportDef d{
        "PrintCurrentTaskOnly",
        "",
        Tod::KEYTASK,
        "",
        TaskReportDef::Range::CurrentTask,
        "",
        -1,
        1,
        true,
        "Task Detail Summary Sheet",
    };
    return d;
}

PrintCurrentTaskOnly::PrintCurrentTaskOnly() : TaskReport(definition()) {}

void PrintCurrentTaskOnlyProc() {
    // Runs on the calling form's thread: the form's task record, notes, position and the
    // record as read for change detection are what they were when the report has closed.
    dlv::RecordProcess::StateGuard keep(dlv::todoFile());
    PrintCurrentTaskOnly report;
    report.run();
}
