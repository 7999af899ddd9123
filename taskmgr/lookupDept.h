// The list of departments and categories: maintained in place from the frame's menu, or called with
// the select request by the task form and the options window.
#pragma once

#include "taskmgr/StaffDeptList.h"

class lookupDept : public StaffDeptList {
public:
    lookupDept();
};

void lookupDeptProc();
