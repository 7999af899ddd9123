// The report descriptions of the five archive reports (Letter paper): page frames and bands over
// this thread's archive record and notes; the page headers read the report's copy of the
// filter values.
#pragma once

#include "common/ReportFilters.h"
#include "platform/report/ReportDesc.h"

#include <QString>

// `report` is the procedure's name; an unknown name gives an empty description. `filters` must
// outlive the report.
dlv::ReportDesc archiveReportLayout(const QString& report, const ReportFilterValues& filters);
