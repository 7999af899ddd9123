// The select-only list of staff names, called by the browses and the custom-report window
// with the select request for their ranges and filters.
#pragma once

#include "common/StaffDeptSelect.h"

class StaffSelectBrowse : public StaffDeptSelectBrowse {};

class StaffSelectWindow : public StaffDeptSelectWindow {
public:
    StaffSelectWindow();

private:
    StaffSelectBrowse browse_;
};

void SelectstaffProc();
