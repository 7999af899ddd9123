// The report ReptSimpleText: what it selects and how it is presented.
#include "taskmgr/reports/ReptSimpleText.h"

#include "common/data/Tables.h"

using namespace dlv;

const TaskReportDef& ReptSimpleText::definition() {
    static const TaskReportDef d{
        "ReptSimpleText",
        "",
        Tod::KEYASSIGNED,
        "",
        TaskReportDef::Range::None,
        "",
        Tod::Assigned,
        0,
        true,
        "Simple Text Report",
    };
    return d;
}

ReptSimpleText::ReptSimpleText() : TaskReport(definition()) {}

void ReptSimpleTextProc() {
    ReptSimpleText report;
    report.run();
}
