// The task browse: every task in seven sort orders with a status filter, past-due rows in red,
// priority colours, alarm and note icons, and counters of the listed and past-due tasks.
#pragma once

#include "common/WindowTables.h"
#include "helptips/WindowHelp.h"
#include "platform/base/Fields.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/WindowProcedure.h"
#include "taskmgr/BrowseSelections.h"

#include <memory>

class KVViewToo : public dlv::WindowProcedure {
public:
    KVViewToo();
    ~KVViewToo() override;

    static dlv::WindowDesc browseWindow();
    // The design-time list format (also the stored layout's default).
    static const QString& designFormat();

    dlv::Reply init() override;
    dlv::Reply kill() override;
    dlv::Reply takeWindowEvent() override;
    dlv::Reply takeAccepted() override;
    dlv::Reply takeSelected() override;
    dlv::Reply takeNewSelection() override;
    dlv::Reply takeCloseEvent() override;

    // Procedure state.
    dlv::FixedText<12> TaskStatusFilter{};
    dlv::FixedText<35> MEMSelectStaff{};
    dlv::FixedText<35> MEMSelectDept{};
    std::int32_t VarCountAll = 0;
    std::int32_t VarCountPastDue = 0;

    dlv::BrowseList& list() { return list_; }
    // The tab in front, 1..7 left to right; 0 when none.
    int currentTab();

private:
    int countingWalk();
    void fillRow(const char* image, dlv::BrowseList::Entry& e);
    void statusButton(int index);
    void blankLocators();
    void startWindow(const QString& procedure);

    dlv::BrowseList list_;
    std::unique_ptr<WindowHelp> help_;
    WindowTables tables_{WindowTables::DeptRelation};
    QString previousName_;
    const BrowseSelectionTabs selectionTabs_{"?CallLookup",   "?MEMSelectStaff", &MEMSelectStaff,
                                             "?CallLookup:2", "?MEMSelectDept",  &MEMSelectDept};
};

void KVViewTooProc();
