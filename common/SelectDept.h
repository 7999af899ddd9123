// The select-only list of departments and categories, called by the browses and the custom-report
// window with the select request for their ranges and filters.
#pragma once

#include "common/StaffDeptSelect.h"

class DeptSelectBrowse : public StaffDeptSelectBrowse {};

class DeptSelectWindow : public StaffDeptSelectWindow {
public:
    DeptSelectWindow();

private:
    DeptSelectBrowse browse_;
};

void SelectDeptProc();
