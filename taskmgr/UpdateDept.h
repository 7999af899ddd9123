// The form of one department or category, called by the task tree with insert, change or
// delete.
#pragma once

#include "taskmgr/StaffDeptForm.h"

class UpdateDept : public StaffDeptForm {
public:
    UpdateDept();
    // The entry is bound to this thread's department buffer.
    static dlv::WindowDesc formWindow();
};

void UpdateDeptProc();
