// The department form procedure and its window.
#include "taskmgr/UpdateDept.h"

#include "common/DataLayer.h"

using namespace dlv;

UpdateDept::UpdateDept()
    : StaffDeptForm(deptPair(), &UpdateDept::formWindow, QStringLiteral("?DEP:DEPTNAME")) {}

WindowDesc UpdateDept::formWindow() {
    WindowDesc w;
    w.caption = QStringLiteral("Update Department/Category");
    w.at = {0, 0, 217, 85};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.icon = QStringLiteral("Folder05.ico");
    w.help = QStringLiteral("UpdateDept");
    w.kind = WindowKind::MdiChild;
    w.add({.number = 1, .use = "?CURRENTTAB", .kind = ControlKind::Sheet, .at = {4, 4, 209, 56}});
    // The tab is numbered after the form's own controls, which keep 1 to 4.
    w.add({.number = 5,
           .use = "?Tab:1",
           .kind = ControlKind::Tab,
           .text = "Department or Category",
           .parent = "?CURRENTTAB"});
    w.add({.number = 2,
           .use = "?DEP:DEPTNAME",
           .kind = ControlKind::Entry,
           .at = {14, 30, 190, 10},
           .attrs = AttrRequired,
           .tip = "Department or Category Name ",
           .parent = "?Tab:1",
           .picture = "@s35",
           .bind = bind(deptRecord().DEPTNAME)});
    w.add({.number = 3,
           .use = "?OK",
           .kind = ControlKind::Button,
           .text = "OK",
           .at = {116, 66, 45, 14},
           .attrs = AttrDefault,
           .tip = "Close & Save"});
    w.add({.number = 4,
           .use = "?CANCEL",
           .kind = ControlKind::Button,
           .text = "Cancel",
           .at = {166, 66, 45, 14},
           .tip = "Close Without Saving"});
    return w;
}

void UpdateDeptProc() {
    UpdateDept p;
    p.run();
}
