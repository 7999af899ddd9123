// The list control of the staff and department windows: the class library's browse list,
// with the row found by the locator selected where the page around it was filled from above.
#pragma once

#include "platform/classlib/BrowseList.h"
#include "common/StaffDeptPair.h"

class StaffDeptBrowse : public dlv::BrowseList {
public:
    // One order by the pair's key with an incremental locator on its name that ignores case,
    // alphabetic thumb steps, and the name as the one shown field.
    void addNameOrder(const StaffDeptPair& pair);

    dlv::Reply takeEvent(dlv::WindowProcedure& proc, const dlv::Event& e) override;

private:
    // Near the end of a short table the located page starts above the located row; the
    // selection belongs on that row, not on the page's first.
    void selectLocated();
};
