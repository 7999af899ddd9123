// The task tree procedure and its window.
#include "taskmgr/TaskTreeWindow.h"

#include "common/data/DataLayer.h"
#include "platform/classlib/Resizer.h"
#include "platform/ui/Ctl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Window.h"
#include "taskmgr/UpdateDept.h"
#include "taskmgr/Updatestaff.h"
#include "taskmgr/Updatetodo.h"

#include <utility>

using namespace dlv;

namespace {

// One tab of the sheet: its tree list and the five buttons beneath it.
void addTreeTab(WindowDesc& w, const RelTreeKind& k, const char* tab, const char* text,
                const char* tabTip, const char* listTip, const char* expandTip) {
    // The tab goes in first and the list and five buttons name it as their parent. That makes
    // seven controls a call, in the order that the numbers noted in treeWindow() count: 2 to 8 for
    // the staff tab, 9 to 15 for the department tab.
    const QString t = QString::fromLatin1(tab);
    w.add(Ctl(ControlKind::Tab, tab, {}, text).in("?Sheet1").tip(tabTip));
    w.add(Ctl::list(k.list, {8, 20, 239, 146})
              .attrs(AttrTree | AttrVScroll)
              .in(t)
              .columns({ListColumn{.width = 800, .colours = true, .icon = true, .tree = true}})
              .font("Arial", 10)
              .tip(listTip)
              .msg("Task Tree"));
    w.add(Ctl::iconButton(k.insert, {8, 170, 18, 14}, "NOTE16.ICO")
              .in(t)
              .tip("Insert a new Record")
              .msg("Insert"));
    w.add(Ctl::iconButton(k.change, {28, 170, 18, 14}, "TASK2.ICO")
              .in(t)
              .tip("Update or View the selected Record")
              .msg("Change"));
    w.add(Ctl::iconButton(k.remove, {48, 170, 18, 14}, "TRASH01.ICO")
              .in(t)
              .tip("Delete the selected Record")
              .msg("Delete"));
    w.add(Ctl::iconButton(k.expand, {76, 170, 18, 14}, "FileTree-sm.ICO")
              .in(t)
              .tip(expandTip)
              .msg("Expand All"));
    w.add(Ctl::iconButton(k.contract, {96, 170, 18, 14}, "Folder-c.ico")
              .in(t)
              .tip("Contract the entire Task Tree")
              .msg("Contract All"));
}

} // namespace

// Both trees get this window while it is still being constructed and not yet open; their lists are
// set up and filled later, in init().
TaskTreeWindow::TaskTreeWindow()
    : WindowProcedure(QStringLiteral("TaskTree")), staff_(*this, staffTreeKind()),
      dept_(*this, deptTreeKind()) {
    keepPosition = true;
}

TaskTreeWindow::~TaskTreeWindow() = default;

// The separators take no number, so "Expand All" is 4 although it is the fifth part of the text.
// The cases in takeNewSelection() rely on this order and change with it.
const QString& TaskTreeWindow::popupText() {
    static const QString t =
        QStringLiteral("&Insert|&Change|&Delete|-|&Expand All|C&ontract All|-|&What's This?");
    return t;
}

WindowDesc TaskTreeWindow::treeWindow() {
    WindowDesc w;
    w.caption = QStringLiteral("Task Tree");
    w.at = {-1, -1, 255, 211};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.icon = QStringLiteral("Filetree.ico");
    w.msg = QStringLiteral("Active Task Tree");
    w.kind = WindowKind::MdiChild;
    w.attrs = WinResizable;
    w.add(Ctl::sheet("?Sheet1", {2, 2, 251, 188})); // 1
    addTreeTab(w, staffTreeKind(), "?Tab1", "&Staff Task Tree",
               "Display the Task Tree by Staff Name",
               "Tree view for Active tasks, sorted\nby Staff Assigned.",
               "Expand entire Task Tree"); // 2-8
    addTreeTab(w, deptTreeKind(), "?Tab2", "&Dept/Category Task Tree",
               "Display the Task Tree by Department \nor Category",
               "Tree view for Active Tasks, sorted \nby Department/Category",
               "Expand the entire Task Tree"); // 9-15
    w.add(Ctl::iconButton("?Close", {233, 192, 18, 17}, "Exit.ico")
              .tip("Close this window")
              .msg("Close")); // 16
    return w;
}

// The order matters: the tables must be open before the trees read them, and the window must be
// open before anything asks it for a control or its number. A failed step returns at once, which
// leaves help_ null for kill() to find.
Reply TaskTreeWindow::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    setFirstField(QStringLiteral("?RelTree"));
    // Cleared after the base init has run, so that no request or answer of the caller is left
    // standing while this window works.
    globalRequest() = 0;
    globalResponse() = 0;
    if (!tables_.open())
        return Reply::Break;
    open(treeWindow());
    setCloseControl(QStringLiteral("?Close"));
    // The numbers tie a tree's rows to their forms: each kind names the form of its own top rows,
    // while both trees share one number for the task form. They are registered before the trees
    // are set up.
    setUpdateProcedure(staffTreeKind().nodeForm, [] { UpdatestaffProc(); });
    setUpdateProcedure(deptTreeKind().nodeForm, [] { UpdateDeptProc(); });
    setUpdateProcedure(TaskFormNumber, [] { UpdatetodoProc(); });
    staff_.init();
    dept_.init();
    // Both trees are filled before the window shows.
    staff_.ContractAll();
    dept_.ContractAll();
    // Tells takeWindowEvent() that the trees are up to date, so the first gain of focus does not
    // load them a second time.
    freshTrees_ = true;
    help_ = std::make_unique<WindowHelp>(*this,
                                         std::vector<HelpControl>{{"?Sheet1", "SHEET"},
                                                                  {"?Tab1", "TAB"},
                                                                  {"?RelTree", "LIST"},
                                                                  {"?Insert", "BUTTON"},
                                                                  {"?Change", "BUTTON"},
                                                                  {"?Delete", "BUTTON"},
                                                                  {"?Expand", "BUTTON"},
                                                                  {"?Contract", "BUTTON"},
                                                                  {"?Tab2", "TAB"},
                                                                  {"?RelTree:2", "LIST"},
                                                                  {"?Insert:2", "BUTTON"},
                                                                  {"?Change:2", "BUTTON"},
                                                                  {"?Delete:2", "BUTTON"},
                                                                  {"?Expand:2", "BUTTON"},
                                                                  {"?Contract:2", "BUTTON"},
                                                                  {"?Close", "BUTTON"}},
                                         QStringLiteral("|"), 1);
    help_->prepare();
    // A tree's own right-click menu ends with the tree's tip, so one click shows one menu.
    for (RelTree* t : {&staff_, &dept_})
        window().unalertOn(t->list().listControl(), MouseRight);
    window().setMinimumSize(255, 200);
    auto r = std::make_unique<Resizer>(window(), ResizeStrategy::Spread);
    // The sheet and its trees grow with the window; the buttons keep to the edges they stand by.
    constexpr unsigned edges = Resizer::LockPosition | Resizer::Resize;
    r->setRule(window().number("?Sheet1"), edges);
    r->setRule(window().number("?Close"),
               Resizer::FixRight | Resizer::FixBottom | Resizer::LockSize);
    for (RelTree* t : {&staff_, &dept_}) {
        // The names come from each tree's kind, so both tabs get the same rules: the list
        // stretches, and the five buttons keep their size and their distance from the left and
        // bottom edges.
        const RelTreeKind& k = t->kind();
        r->setRule(t->list().listControl(), edges);
        for (const char* use : {k.insert, k.change, k.remove, k.expand, k.contract})
            r->setRule(window().number(QString::fromLatin1(use)),
                       Resizer::FixLeft | Resizer::FixBottom | Resizer::LockSize);
    }
    setResizer(std::move(r));
    // Comes after the resizer and its rules are set, so that they are already in place when a kept
    // position is applied.
    restorePosition();
    staff_.list().select(1);
    dept_.list().select(1);
    return Reply::GoOn;
}

// The help object was built on this window, so it is released before the base class ends the
// window; the tables close last, when nothing here reads them any more. When init() stopped early
// there is no help object to release.
Reply TaskTreeWindow::kill() {
    if (help_)
        help_->release();
    WindowProcedure::kill();
    tables_.close();
    return Reply::GoOn;
}

// Returns null for a control that is neither tree's list, which callers use as the test for "not a
// tree event". Control 0 never matches, even against a list that has no number.
RelTree* TaskTreeWindow::treeOfList(int control) {
    for (RelTree* t : {&staff_, &dept_})
        if (control != 0 && control == t->list().listControl())
            return t;
    return nullptr;
}

Reply TaskTreeWindow::takeAccepted() {
    const int f = field();
    if (RelTree* t = treeOfList(f)) {
        // A double click that reaches the list as its accepted event.
        if (keyCode() == MouseLeft2)
            t->EditEntry();
        return WindowProcedure::takeAccepted();
    }
    // The buttons do the same work on either tab, so the loop finds the tree that owns the pressed
    // one. If neither owns it, as with the close button, only the base class handles it.
    for (RelTree* t : {&staff_, &dept_}) {
        const RelTreeKind& k = t->kind();
        const auto is = [&](const char* use) {
            return f == window().number(QString::fromLatin1(use));
        };
        if (!(is(k.insert) || is(k.change) || is(k.remove) || is(k.expand) || is(k.contract)))
            continue;
        window().update();
        if (is(k.insert))
            t->AddEntry();
        else if (is(k.change))
            t->EditEntry();
        else if (is(k.remove))
            t->RemoveEntry();
        else if (is(k.expand))
            t->ExpandAll();
        else
            t->ContractAll();
        // A button belongs to one tree, so the other need not be tried once it has been handled.
        break;
    }
    return WindowProcedure::takeAccepted();
}

Reply TaskTreeWindow::takeFieldEvent() {
    RelTree* t = treeOfList(field());
    if (t && event().code == EventAlertKey) {
        // The keys only post an event. The row opens or closes when that event comes back through
        // this method, so a key and an expansion reported by the list itself end in the same
        // ExpandRow() or ContractRow() call.
        if (keyCode() == KeyCtrlRight)
            post(EventExpanded, field());
        else if (keyCode() == KeyCtrlLeft)
            post(EventContracted, field());
        else if (keyCode() == MouseLeft2)
            t->EditEntry();
    }
    // The base class sees the event before the tree changes its rows, and its reply is what the
    // caller gets whatever the tree does.
    const Reply r = WindowProcedure::takeFieldEvent();
    if (!t)
        return r;
    if (event().code == EventExpanded)
        t->ExpandRow();
    else if (event().code == EventContracted)
        t->ContractRow();
    return r;
}

Reply TaskTreeWindow::takeNewSelection() {
    // The base class handles the new selection first; the menu then acts on the tree's current
    // row. Other selections, by key or left button, return without a menu.
    const Reply r = WindowProcedure::takeNewSelection();
    RelTree* t = treeOfList(field());
    if (!t || keyCode() != MouseRightUp)
        return r;
    // The answer is the item's number as counted in popupText(). Any other answer falls to the
    // default and changes nothing.
    switch (popupMenu(popupText())) {
    case 1:
        t->AddEntry();
        break;
    case 2:
        t->EditEntry();
        break;
    case 3:
        t->RemoveEntry();
        break;
    case 4:
        t->ExpandAll();
        break;
    case 5:
        t->ContractAll();
        break;
    case 6:
        if (help_)
            help_->showListTip(QString::fromLatin1(t->kind().list));
        break;
    default:
        break;
    }
    return r;
}

Reply TaskTreeWindow::takeWindowEvent() {
    // Once the focus has been lost, other windows may have changed the tables, so the trees no
    // longer count as fresh.
    if (event().code == EventLoseFocus)
        freshTrees_ = false;
    if (event().code == EventGainFocus) {
        // Changes made in other windows show, with the same rows expanded and selected; the
        // trees just loaded for the opening window are shown as they are.
        const Reply r = WindowProcedure::takeWindowEvent();
        // Reads the flag and clears it in one step: the first gain after opening returns here, and
        // the next one finds false and rebuilds both trees.
        if (std::exchange(freshTrees_, false))
            return r;
        for (RelTree* t : {&staff_, &dept_}) {
            // The current row has to be noted before the rebuild, which replaces the rows it would
            // be looked up in.
            t->keepCurrentRow();
            t->RebuildTree();
        }
        return r;
    }
    return WindowProcedure::takeWindowEvent();
}

// The window object lives on this stack frame, so its trees, help and table holder last exactly as
// long as run() and its event loop.
void TaskTreeProc() {
    TaskTreeWindow p;
    p.run();
}
