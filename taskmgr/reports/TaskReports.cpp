// The task reports made known to the frame's table of procedures and the table of calls.
#include "taskmgr/Main.h"
#include "taskmgr/TaskCalls.h"
#include "taskmgr/reports/All_Staff_Assigned_Rept.h"
#include "taskmgr/reports/CompletedDateRept.h"
#include "taskmgr/reports/Completed_by_Staff.h"
#include "taskmgr/reports/Department_Report.h"
#include "taskmgr/reports/ExportDataForm.h"
#include "taskmgr/reports/Filter_Status_Priority_Sort.h"
#include "taskmgr/reports/Filtered_Rept_Window.h"
#include "taskmgr/reports/OverDue_Report.h"
#include "taskmgr/reports/PrintCurrentTaskOnly.h"
#include "taskmgr/reports/ReportPendingRecurringByDept.h"
#include "taskmgr/reports/ReptBulletListDept.h"
#include "taskmgr/reports/ReptBulletListStaff.h"
#include "taskmgr/reports/ReptDueDateRange.h"
#include "taskmgr/reports/ReptOnHoldByDept.h"
#include "taskmgr/reports/ReptSimpleText.h"
#include "taskmgr/reports/ReptStartDateRangeStatus.h"
#include "taskmgr/reports/Selected_Staff_Report.h"
#include "taskmgr/reports/TaskReport.h"

// The other reports are started by their windows (the custom-report window, the overdue browse,
// the instruction window) through their ...Proc functions on threads of their own.
void registerTaskReports() {
    setProcedureBody(QStringLiteral("Completed_by_Staff"), &Completed_by_StaffProc);
    setProcedureBody(QStringLiteral("All_Staff_Assigned_Rept"), &All_Staff_Assigned_ReptProc);
    setProcedureBody(QStringLiteral("ReportPendingRecurringByDept"),
                     &ReportPendingRecurringByDeptProc);
    setProcedureBody(QStringLiteral("ReptOnHoldByDept"), &ReptOnHoldByDeptProc);
    setProcedureBody(QStringLiteral("OverDue_Report"), &OverDue_ReportProc);
    setProcedureBody(QStringLiteral("Filtered_Rept_Window"), &Filtered_Rept_WindowProc);
    setProcedureBody(QStringLiteral("ExportDataForm"), &ExportDataFormProc);
    setTaskCall(QStringLiteral("PrintCurrentTaskOnly"), &PrintCurrentTaskOnlyProc);
}
