// The staff names list procedure.
#include "taskmgr/lookupName.h"

lookupName::lookupName() : StaffDeptList(staffPair()) {}

void lookupNameProc() {
    lookupName p;
    p.run();
}
