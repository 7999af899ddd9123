// The overdue browse: the pending tasks marked to show as overdue whose due date has come, in
// four sort orders, with their count, a siren picture the user switches and the overdue report.
#pragma once

#include "common/WindowTables.h"
#include "helptips/WindowHelp.h"
#include "platform/base/Fields.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/WindowProcedure.h"
#include "taskmgr/BrowseSelections.h"

#include <memory>

class BrowseOverDueTasks : public dlv::WindowProcedure {
public:
    BrowseOverDueTasks();
    ~BrowseOverDueTasks() override;

    static dlv::WindowDesc browseWindow();
    // The design-time list format (also the stored layout's default).
    static const QString& designFormat();
    // Every order carries it: pending, shown as overdue, due on or before today.
    static const QString& overdueFilter();
    // The order for the tab in front, by its use equate ("?Tab:3" order 1 ... any other 4).
    static int orderOfTab(const QString& tabUse);
    // The siren's next picture after `shown`.
    static QString nextSiren(const QString& shown);

    dlv::Reply init() override;
    dlv::Reply kill() override;
    dlv::Reply takeWindowEvent() override;
    dlv::Reply takeAccepted() override;
    dlv::Reply takeSelected() override;
    dlv::Reply takeNewSelection() override;
    dlv::Reply takeCloseEvent() override;

    // Procedure state.
    dlv::FixedText<35> MEMSelectStaff1{};
    dlv::FixedText<35> MEMSelectDept1{};
    std::int32_t VarCountOverDue = 0;

    dlv::BrowseList& list() { return list_; }

private:
    void switchSiren();

    dlv::BrowseList list_;
    std::unique_ptr<WindowHelp> help_;
    WindowTables tables_{WindowTables::DeptRelation};
    QString siren_;
    const BrowseSelectionTabs selectionTabs_{"?CallLookup:2", "?MEMSelectStaff1", &MEMSelectStaff1,
                                             "?CallLookup",   "?MEMSelectDept1",  &MEMSelectDept1};
};

void BrowseOverDueTasksProc();
