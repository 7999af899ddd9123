// The list of staff names or of departments: maintained by editing its rows in place, and
// called with the select request to hand one row back to its caller.
#pragma once

#include "helptips/WindowHelp.h"
#include "platform/classlib/EditInPlace.h"
#include "platform/classlib/WindowProcedure.h"
#include "common/StaffDeptBrowse.h"
#include "common/StaffDeptPair.h"

#include <memory>

class StaffDeptList : public dlv::WindowProcedure {
public:
    explicit StaffDeptList(const StaffDeptPair& pair);
    ~StaffDeptList() override;

    dlv::Reply init() override;
    dlv::Reply kill() override;
    dlv::Reply takeWindowEvent() override;
    dlv::Reply takeFieldEvent() override;

    StaffDeptBrowse& list() { return list_; }
    dlv::EditInPlace* editor() { return editor_.get(); }

private:
    // The keys by which the in-place editor saves its row.
    bool savesRow(int keyCode) const;

    const StaffDeptPair& pair_;
    StaffDeptBrowse list_;
    std::unique_ptr<dlv::EditInPlace> editor_;
    std::unique_ptr<WindowHelp> help_;
    bool tablesOpen_ = false;
};
