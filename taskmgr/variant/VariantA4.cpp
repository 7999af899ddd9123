// The A4 build, dolvan-i: its picture and name (its report settings stand beside them).
#include "taskmgr/variant/Variant.h"

const char* const StartUpPictureName = "about32i.gif";
const char* const ProgramBuildName = "dolvan-i";

// Reports of this build: A4 paper.
#include "taskmgr/reports/ReportVariant.h"

const ReportVariant& buildReportVariant() {
    static const ReportVariant v{dlv::Paper::A4, false};
    return v;
}
