// The texts of the staff and department windows and the descriptions of their lists.
#include "common/StaffDeptPair.h"

#include "common/DataLayer.h"

using namespace dlv;

namespace {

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

ControlDesc button(const char* use, QRect at, const char* text, const char* tip,
                   unsigned attrs = AttrNone) {
    ControlDesc c;
    c.use = QString::fromLatin1(use);
    c.kind = ControlKind::Button;
    c.at = at;
    c.text = QString::fromUtf8(text);
    c.tip = QString::fromUtf8(tip);
    c.attrs = attrs;
    return c;
}

ControlDesc iconButton(const char* use, QRect at, const char* icon, const char* tip,
                       unsigned attrs = AttrNone) {
    ControlDesc c = button(use, at, "", tip, attrs);
    c.icon = QString::fromLatin1(icon);
    return c;
}

ControlDesc listControl(QRect at, const char* format, const char* msg) {
    ControlDesc c;
    c.use = QStringLiteral("?Browse:1");
    c.kind = ControlKind::List;
    c.at = at;
    c.attrs = AttrPaged | AttrVScroll;
    c.format = QString::fromUtf8(format);
    c.msg = QString::fromUtf8(msg);
    return c;
}

// The runtime's standard tick icon.
constexpr const char* kTickIcon = "Tick.ico";

} // namespace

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
    w.add(listControl({4, 4, 181, 122}, pair.listFormat, pair.listColumnMsg)); // 1
    // Hidden until the list is set up to select.
    w.add(iconButton("?Select:2", {4, 132, 18, 16}, kTickIcon, pair.tipSelect,
                     AttrFlat | AttrHidden | AttrDisabled));                  // 2
    w.add(button("?Insert:3", {28, 132, 40, 14}, "&Insert", pair.tipInsert)); // 3
    w.add(button("?Change:3", {72, 132, 40, 14}, "&Update", pair.tipChange,
                 AttrDefault));                                                           // 4
    w.add(button("?Delete:3", {116, 132, 40, 14}, "&Delete", pair.tipDelete));            // 5
    w.add(iconButton("?Close", {167, 132, 18, 16}, "Exit.ico", pair.tipClose, AttrFlat)); // 6
    return w;
}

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
    w.add(listControl({4, 4, 181, 108}, pair.selectFormat, pair.selectListMsg)); // 1
    ControlDesc select = iconButton("?Select:2", {4, 117, 18, 16}, kTickIcon, pair.selectTip,
                                    AttrHidden); // 2
    select.text = selectText;
    if (!selectText.isEmpty()) {
        select.textColor = 0x808080;
        select.at.setWidth(24); // room for the text beside the icon
    }
    w.add(select);
    w.add(iconButton("?Close", {167, 117, 18, 16}, "Exit.ico", pair.selectCloseTip)); // 3
    return w;
}

bool staffDeptNameAcceptable(const QString& typed) {
    return !typed.trimmed().isEmpty();
}
