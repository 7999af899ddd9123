// The Letter build, dolvan: its picture and name (its report settings stand beside them).
#include "taskmgr/variant/Variant.h"

const char* const StartUpPictureName = "About32.gif";
const char* const ProgramBuildName = "dolvan";

// Reports of this build: Letter paper with the US build's completion dates and date pictures.
#include "taskmgr/reports/ReportVariant.h"

const ReportVariant& buildReportVariant() {
    static const ReportVariant v{dlv::Paper::Letter, true};
    return v;
}
