// The select-only list of staff names or of departments: the callers' ranges and filters pick
// one name from it; it neither inserts, changes nor deletes.
#pragma once

#include "common/StaffDeptBrowse.h"
#include "common/StaffDeptPair.h"
#include "helptips/WindowHelp.h"
#include "platform/classlib/WindowProcedure.h"

#include <QString>
#include <memory>

// How a program shows its select lists, set once at start-up: the main program's register with
// the help-tip facility; the archive viewer's do not, label their select button and open only
// their own table (opening the relation would bring in the task file, which the archive viewer
// never opens).
struct SelectListStyle {
    bool helpTips = true;
    QString selectText; // the select button's text beside its icon (shown grey)
    bool openRelated = true;
};
const SelectListStyle& selectListStyle();
void setSelectListStyle(const SelectListStyle& style);

// The list of the window: the select button is the list's select control, hidden unless the
// list was called to select.
class StaffDeptSelectBrowse : public StaffDeptBrowse {
public:
    void setUp(dlv::WindowProcedure& proc, const StaffDeptPair& pair, bool selecting);
    // The locator takes up to this many typed characters; Backspace always.
    static constexpr int kLocatorChars = 40;
    dlv::Reply takeEvent(dlv::WindowProcedure& proc, const dlv::Event& e) override;
};

class StaffDeptSelectWindow : public dlv::WindowProcedure {
public:
    StaffDeptSelectWindow(const StaffDeptPair& pair, StaffDeptSelectBrowse& list);
    ~StaffDeptSelectWindow() override;

    dlv::Reply init() override;
    dlv::Reply kill() override;
    dlv::Reply takeWindowEvent() override;

    StaffDeptSelectBrowse& list() { return list_; }

private:
    const StaffDeptPair& pair_;
    StaffDeptSelectBrowse& list_;
    std::unique_ptr<WindowHelp> help_;
    bool tablesOpen_ = false;
};
