// The form of one staff name, called by the task tree with insert, change or delete.
#pragma once

#include "taskmgr/StaffDeptForm.h"

class Updatestaff : public StaffDeptForm {
public:
    Updatestaff();
    // The entry is bound to this thread's staff buffer.
    static dlv::WindowDesc formWindow();
};

void UpdatestaffProc();
