// The staff and department lists in the table of called procedures.
#include "taskmgr/StaffDeptCalls.h"

#include "common/SelectDept.h"
#include "common/Selectstaff.h"
#include "taskmgr/TaskCalls.h"
#include "taskmgr/lookupDept.h"
#include "taskmgr/lookupName.h"

void registerStaffDeptCalls() {
    setTaskCall(QStringLiteral("Selectstaff"), &SelectstaffProc);
    setTaskCall(QStringLiteral("SelectDept"), &SelectDeptProc);
    setTaskCall(QStringLiteral("lookupName"), &lookupNameProc);
    setTaskCall(QStringLiteral("lookupDept"), &lookupDeptProc);
}
