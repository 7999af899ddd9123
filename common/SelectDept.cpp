// The departments and categories select list procedure.
#include "common/SelectDept.h"

DeptSelectWindow::DeptSelectWindow() : StaffDeptSelectWindow(deptPair(), browse_) {}

void SelectDeptProc() {
    DeptSelectWindow p;
    p.run();
}
