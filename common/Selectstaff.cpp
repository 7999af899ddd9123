// The staff names select list procedure.
#include "common/Selectstaff.h"

StaffSelectWindow::StaffSelectWindow() : StaffDeptSelectWindow(staffPair(), browse_) {}

void SelectstaffProc() {
    StaffSelectWindow p;
    p.run();
}
