// The departments and categories list procedure.
#include "taskmgr/lookupDept.h"

lookupDept::lookupDept() : StaffDeptList(deptPair()) {}

void lookupDeptProc() {
    lookupDept p;
    p.run();
}
