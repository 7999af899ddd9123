// Staff and department selection of the task browses.
#include "taskmgr/BrowseSelections.h"

#include "common/DataLayer.h"
#include "platform/classlib/WindowProcedure.h"

using namespace dlv;

void selectBrowseStaff(WindowProcedure& browse, int number, FixedText<35>& name,
                       bool onlyWhenUnknown) {
    staffRecord().STAFFNAME = name.str();
    bool known = false;
    if (onlyWhenUnknown && staffHandler && staffHandler->useFile() == ErrorLevel::Benign)
        known = staffHandler->tryFetch(Sta::KeyStaffname) == 0;
    if (!known && browse.run(number, SelectRecord) == RequestCompleted)
        name = staffRecord().STAFFNAME.str();
}

void selectBrowseDept(WindowProcedure& browse, int number, FixedText<35>& name,
                      bool onlyWhenUnknown) {
    deptRecord().DEPTNAME = name.str();
    bool known = false;
    if (onlyWhenUnknown && deptHandler && deptHandler->useFile() == ErrorLevel::Benign)
        known = deptHandler->tryFetch(Dep::KeyDept) == 0;
    if (!known && browse.run(number, SelectRecord) == RequestCompleted)
        name = deptRecord().DEPTNAME.str();
}
