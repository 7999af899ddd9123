// The texts of the staff and department windows and the descriptions of their lists.
#include "common/StaffDeptPair.h"

#include "common/data/DataLayer.h"
#include "platform/ui/Ctl.h"

using namespace dlv;

namespace {

// The pair stores the address of this function, not the handler, so each call reads the pointer as
// it stands then. The three getters below work the same way.
FileHandler* staffFh() {
    return staffHandler;
}
FileHandler* deptFh() {
    return deptHandler;
}
RelationHandler* staffRel() {
    return staffRelation;
}
RelationHandler* deptRel() {
    return deptRelation;
}

// The runtime's standard tick icon.
constexpr const char* kTickIcon = "Tick.ico";

} // namespace

// Built once, on the first call, and shared by reference from then on. The values are matched to
// the members by position, and neighbouring texts have the same form, so a swapped or missing line
// could compile and show the wrong text.
const StaffDeptPair& staffPair() {
    static const StaffDeptPair p{
        "lookupName",
        "Updatestaff",
        "Selectstaff",
        &staffFile,
        &staffFh,
        &staffRel,
        "STA:KeyStaffname",
        "STA:STAFFNAME",
        "Browse Staff ",
        "Browse Staff Names",
        "Staff Names",
        "91L(2)|M~Staff Name~@s35@",
        "Accept the Selected Staff Name",
        "Add a new Staff Name",
        "Modify Selected Staff Name",
        "Delete Selected Staff Name",
        "Close This Window",
        "Add a Staff Name",
        "Update Staff Name",
        "View Record",
        "Select a Staff Name",
        "Select a Staff Name",
        "Select a Staff Names",
        "80L(2)|M~Staff Name~@s35@",
        "Select This Staff Name",
        "Exit From This Window",
    };
    return p;
}

// Follows the same order of values as staffPair; a member added to StaffDeptPair needs a value at
// the same place in both.
const StaffDeptPair& deptPair() {
    static const StaffDeptPair p{
        "lookupDept",
        "UpdateDept",
        "SelectDept",
        &deptFile,
        &deptFh,
        &deptRel,
        "DEP:KeyDept",
        "DEP:DEPTNAME",
        "Browse Departments/Categories",
        "Browse Departments/Categories",
        "Browse Departments/Categories",
        "117L(2)|M~Department/Category Name~@s35@",
        "Accept the Selected Department/Category",
        "Add a New Department/Category",
        "Edit the Selected Dept/Category",
        "Delete the Selected Dept/Category",
        "Close This Window",
        "Add Dept/Category",
        "Update Dept/Category",
        "View Record",
        "Select Department or Category",
        "Select Department/Category",
        "Select a Department/Category",
        // As wide as the maintenance list's column, so that the heading shows whole.
        "117L(2)|M~Department/Category Name~@s35@",
        "Select This Department/Category Name",
        "Exit From This Window",
    };
    return p;
}

// Builds a fresh description on each call, with all wording taken from the pair. The controls are
// added in the order of the numbers beside them. The list ends at 126 and the buttons start at
// 132; the Close button ends at 185, in line with the list's right edge.
WindowDesc staffDeptListWindow(const StaffDeptPair& pair) {
    WindowDesc w;
    w.caption = QString::fromUtf8(pair.listTitle);
    w.at = {0, 0, 189, 152};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.icon = QStringLiteral("Check3.ico");
    w.msg = QString::fromUtf8(pair.listMsg);
    w.help = QString::fromLatin1(pair.listProcedure);
    w.kind = WindowKind::MdiChild;
    w.attrs = WinResizable;
    w.add(Ctl::list("?Browse:1", {4, 4, 181, 122}, pair.listFormat)
              .attrs(AttrPaged | AttrVScroll)
              .msg(pair.listColumnMsg)); // 1
    // Hidden until the list is set up to select.
    w.add(Ctl::iconButton("?Select:2", {4, 132, 18, 16}, kTickIcon)
              .hidden()
              .disabled()
              .tip(pair.tipSelect));                                                   // 2
    w.add(Ctl::button("?Insert:3", {28, 132, 40, 14}, "&Insert").tip(pair.tipInsert)); // 3
    // As the default button, this is the one that Enter presses.
    w.add(Ctl::button("?Change:3", {72, 132, 40, 14}, "&Update")
              .defaultButton()
              .tip(pair.tipChange));                                                     // 4
    w.add(Ctl::button("?Delete:3", {116, 132, 40, 14}, "&Delete").tip(pair.tipDelete));  // 5
    w.add(Ctl::iconButton("?Close", {167, 132, 18, 16}, "Exit.ico").tip(pair.tipClose)); // 6
    return w;
}

// The smaller sibling of the list window: without the edit buttons it is 137 high instead of 152,
// with the list ending at 112 and the buttons at 117. An empty selectText gives a button with the
// icon alone.
WindowDesc staffDeptSelectWindow(const StaffDeptPair& pair, const QString& selectText) {
    WindowDesc w;
    w.caption = QString::fromUtf8(pair.selectTitle);
    w.at = {0, 0, 189, 137};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.icon = QStringLiteral("Check3.ico");
    w.msg = QString::fromUtf8(pair.selectMsg);
    w.help = QString::fromLatin1(pair.selectProcedure);
    w.kind = WindowKind::MdiChild;
    w.attrs = WinResizable;
    w.add(Ctl::list("?Browse:1", {4, 4, 181, 108}, pair.selectFormat)
              .attrs(AttrPaged | AttrVScroll)
              .msg(pair.selectListMsg)); // 1
    // A text beside the icon, when there is one, is grey and has room of its own.
    const bool withText = !selectText.isEmpty();
    // The button is 24 wide with a text and 18 without, the width of the Close button. It starts
    // hidden but, unlike its counterpart in the list window, not disabled.
    Ctl select = Ctl::button("?Select:2", {4, 117, withText ? 24 : 18, 16}, selectText)
                     .icon(kTickIcon)
                     .hidden()
                     .tip(pair.selectTip); // 2
    // The grey is set before the control is added to the window, so the description receives the
    // finished button.
    if (withText)
        select.colors(0x808080);
    w.add(select);
    w.add(Ctl::button("?Close", {167, 117, 18, 16}).icon("Exit.ico").tip(pair.selectCloseTip)); // 3
    return w;
}

// Blanks alone do not count as a name: three spaces are refused, while a name with spaces around
// it passes. The typed text itself is not trimmed for the caller.
bool staffDeptNameAcceptable(const QString& typed) {
    return !typed.trimmed().isEmpty();
}
