// The staff member and department of a task browse's two limited tabs, picked through the
// select lists that the browse runs as its update procedures.
#pragma once

#include "platform/base/Fields.h"

namespace dlv {
class WindowProcedure;
}

// The controls of a browse's two limited tabs and the names they limit the list to.
struct BrowseSelectionTabs {
    const char* staffLookup; // the button that offers the staff list
    const char* staffEntry;  // the read-only entry that shows the staff member
    dlv::FixedText<35>* staff;
    const char* deptLookup;
    const char* deptEntry;
    dlv::FixedText<35>* dept;
};

// Makes the staff select list update procedure 1 of `browse` and the department list 2.
void setBrowseSelectLists(dlv::WindowProcedure& browse);
// A lookup button of `tabs` accepted: the window's controls read back, the select list offered
// and the list read again. False when `field` is neither button.
bool acceptBrowseSelection(dlv::WindowProcedure& browse, const BrowseSelectionTabs& tabs,
                           int field);
// A name entry of `tabs` selected: the list control `listControl` takes the focus, the select
// list is offered when no record has the name, and the list is reset. False when `field` is
// neither entry.
bool selectBrowseSelection(dlv::WindowProcedure& browse, int listControl,
                           const BrowseSelectionTabs& tabs, int field);
