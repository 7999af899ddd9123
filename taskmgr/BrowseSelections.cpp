// Staff and department selection of the task browses.
#include "taskmgr/BrowseSelections.h"

#include "common/data/DataLayer.h"
#include "platform/classlib/WindowProcedure.h"
#include "platform/ui/Window.h"
#include "taskmgr/TaskCalls.h"

using namespace dlv;

namespace {

// Lets a browse pick the staff member or department it is limited to. Both paths put the present
// name into the shared record buffer, run the select list as update procedure 1 or 2 of the
// browse, and copy the name back from the buffer only when a choice was completed.
// setBrowseSelectLists() has to register the two procedures before a button or entry can offer a
// list.
constexpr int StaffList = 1;
constexpr int DeptList = 2;

// Runs the staff select list for `name`; with `onlyWhenUnknown` only when no staff member has
// that name. A completed choice becomes the name.
void selectBrowseStaff(WindowProcedure& browse, FixedText<35>& name, bool onlyWhenUnknown) {
    staffRecord().STAFFNAME = name.str();
    bool known = false;
    // The fetch looks for the name just put into the record. A null handler or a file that cannot
    // be used leaves `known` false, so the list is offered as for an unknown name.
    if (onlyWhenUnknown && staffHandler && staffHandler->useFile() == ErrorLevel::Benign)
        known = staffHandler->tryFetch(Sta::KeyStaffname) == 0;
    if (!known && browse.run(StaffList, SelectRecord) == RequestCompleted)
        name = staffRecord().STAFFNAME.str();
}

// The same with the department list.
void selectBrowseDept(WindowProcedure& browse, FixedText<35>& name, bool onlyWhenUnknown) {
    deptRecord().DEPTNAME = name.str();
    bool known = false;
    if (onlyWhenUnknown && deptHandler && deptHandler->useFile() == ErrorLevel::Benign)
        known = deptHandler->tryFetch(Dep::KeyDept) == 0;
    if (!known && browse.run(DeptList, SelectRecord) == RequestCompleted)
        name = deptRecord().DEPTNAME.str();
}

} // namespace

void setBrowseSelectLists(WindowProcedure& browse) {
    browse.setUpdateProcedure(StaffList, [] { runTaskCall(QStringLiteral("Selectstaff")); });
    browse.setUpdateProcedure(DeptList, [] { runTaskCall(QStringLiteral("SelectDept")); });
}

bool acceptBrowseSelection(WindowProcedure& browse, const BrowseSelectionTabs& tabs, int field) {
    Window& w = browse.window();
    if (field == w.number(QString::fromLatin1(tabs.staffLookup))) {
        w.update();
        selectBrowseStaff(browse, *tabs.staff, false);
    } else if (field == w.number(QString::fromLatin1(tabs.deptLookup))) {
        w.update();
        selectBrowseDept(browse, *tabs.dept, false);
    } else {
        return false;
    }
    // Both buttons end here, also after a cancelled list, so the browse is reset whether or not
    // the name changed.
    browse.reset(true);
    return true;
}

bool selectBrowseSelection(WindowProcedure& browse, int listControl,
                           const BrowseSelectionTabs& tabs, int field) {
    Window& w = browse.window();
    if (field == w.number(QString::fromLatin1(tabs.staffEntry))) {
        w.select(listControl);
        selectBrowseStaff(browse, *tabs.staff, true);
    } else if (field == w.number(QString::fromLatin1(tabs.deptEntry))) {
        w.select(listControl);
        selectBrowseDept(browse, *tabs.dept, true);
    } else {
        return false;
    }
    browse.reset(false);
    return true;
}
