// The list of staff names: maintained in place from the frame's menu, or called with the
// select request by the task form and the options window.
#pragma once

#include "taskmgr/StaffDeptList.h"

class lookupName : public StaffDeptList {
public:
    lookupName();
};

void lookupNameProc();
