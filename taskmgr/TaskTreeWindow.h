// The task tree: a sheet of two trees of the active tasks, one under each staff member and one
// under each department or category, with insert, change, delete, expand and contract.
#pragma once

#include "common/WindowTables.h"
#include "helptips/WindowHelp.h"
#include "platform/classlib/WindowProcedure.h"
#include "taskmgr/RelTree.h"

#include <memory>

class TaskTreeWindow : public dlv::WindowProcedure {
public:
    TaskTreeWindow();
    ~TaskTreeWindow() override;

    static dlv::WindowDesc treeWindow();
    // The right-click menu of either tree; its items run 1 insert, 2 change, 3 delete,
    // 4 expand all, 5 contract all, 6 the tree's tip.
    static const QString& popupText();

    dlv::Reply init() override;
    dlv::Reply kill() override;
    dlv::Reply takeAccepted() override;
    dlv::Reply takeFieldEvent() override;
    dlv::Reply takeNewSelection() override;
    dlv::Reply takeWindowEvent() override;

    RelTree& staffTree() { return staff_; }
    RelTree& deptTree() { return dept_; }

private:
    RelTree* treeOfList(int control);

    RelTree staff_;
    RelTree dept_;
    std::unique_ptr<WindowHelp> help_;
    WindowTables tables_{WindowTables::DeptRelation};
    bool freshTrees_ = false; // loaded at open, before the window first gains the focus
};

void TaskTreeProc();
