// Opening and closing a window's relation.
#include "common/WindowTables.h"

#include "common/data/DataLayer.h"

using namespace dlv;

WindowTables::WindowTables(Relation relation)
    : relation_(relation == TodoRelation ? todoRelation : deptRelation) {}

bool WindowTables::open(int files) {
    // A missing relation counts as success but leaves open_ false, so close() has nothing to undo.
    if (!relation_)
        return true;
    if (relation_->open() != ErrorLevel::Benign)
        return false;
    open_ = true;
    if ((files & StaffFile) && staffHandler)
        staffHandler->useFile();
    if ((files & DeptFile) && deptHandler)
        deptHandler->useFile();
    return true;
}

void WindowTables::close() {
    if (open_ && relation_)
        relation_->close();
    // Cleared so that the destructor's close() after an earlier one does not close the relation
    // twice.
    open_ = false;
}
