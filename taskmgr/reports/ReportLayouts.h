// The report descriptions of the fifteen task reports, for either build: paper, page frames
// and bands. Field items read this thread's task record and notes when a band prints; the
// page headers read the report's own copy of the filter values.
#pragma once

#include "platform/report/ReportDesc.h"
#include "common/ReportFilters.h"
#include "taskmgr/reports/ReportVariant.h"

#include <QString>

// `report` is the procedure's name ("Selected_Staff_Report"); an unknown name gives an empty
// description. `filters` must outlive the report.
dlv::ReportDesc taskReportLayout(const QString& report, const ReportVariant& variant,
                                 const ReportFilterValues& filters);
