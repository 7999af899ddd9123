// The archive browse: every archived task in six sort orders, the staff and department tabs
// narrowed by filters, a note icon and the count of the current view; it changes nothing.
#pragma once

#include "archview/ViewerTables.h"
#include "platform/base/Fields.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/WindowProcedure.h"

#include <cstdint>

class KVViewArchive : public dlv::WindowProcedure {
public:
    KVViewArchive();
    ~KVViewArchive() override;

    static dlv::WindowDesc browseWindow();

    dlv::Reply init() override;
    dlv::Reply kill() override;
    dlv::Reply takeWindowEvent() override;
    dlv::Reply takeAccepted() override;
    dlv::Reply takeSelected() override;
    dlv::Reply takeNewSelection() override;
    int run(int number, int request) override;
    using dlv::WindowProcedure::run;

    // Procedure state.
    dlv::FixedText<35> MEMSelectStaff{};
    dlv::FixedText<35> MEMSelectDept{};
    std::uint32_t COUNTARCRECS = 0;

    dlv::BrowseList& list() { return list_; }
    // The tab in front, 1..6 left to right; 0 when none.
    int currentTab();
    // The sort order of a tab (1..6).
    static int orderOfTab(int tab);

private:
    int countingWalk();
    // Returns whether the selection changed.
    bool selectStaff(bool onlyWhenUnknown);
    bool selectDept(bool onlyWhenUnknown);

    dlv::BrowseList list_;
    ViewerTables tables_;
};

void KVViewArchiveProc();
