// The list control of the staff and department windows: the class library's browse list in the
// order of the pair's name.
#pragma once

#include "platform/classlib/BrowseList.h"
#include "common/StaffDeptPair.h"

class StaffDeptBrowse : public dlv::BrowseList {
public:
    // One order by the pair's key with an incremental locator on its name that ignores case,
    // alphabetic thumb steps, and the name as the one shown field.
    void addNameOrder(const StaffDeptPair& pair);
};
