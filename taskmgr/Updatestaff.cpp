// The staff form procedure and its window.
#include "taskmgr/Updatestaff.h"

#include "common/DataLayer.h"

using namespace dlv;

Updatestaff::Updatestaff()
    : StaffDeptForm(staffPair(), &Updatestaff::formWindow, QStringLiteral("?STA:STAFFNAME")) {}

WindowDesc Updatestaff::formWindow() {
    WindowDesc w;
    w.caption = QStringLiteral("Update Staff Names");
    w.at = {0, 0, 213, 72};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.icon = QStringLiteral("Folder05.ico");
    w.help = QStringLiteral("Updatestaff");
    w.kind = WindowKind::MdiChild;
    w.add({.use = "?PANEL1", .kind = ControlKind::Panel, .at = {4, 4, 205, 40}}); // 1
    w.add({.use = "?STA:STAFFNAME:PROMPT",
           .kind = ControlKind::Prompt,
           .text = "&Name:",
           .at = {12, 19, 28, 10}}); // 2
    w.add({.use = "?STA:STAFFNAME",
           .kind = ControlKind::Entry,
           .at = {44, 19, 156, 10},
           .attrs = AttrRequired,
           .tip = "Staff Member's Name",
           .msg = "Name of Staff Member",
           .picture = "@s35",
           .bind = bind(staffRecord().STAFFNAME)}); // 3
    w.add({.use = "?OK",
           .kind = ControlKind::Button,
           .text = "OK",
           .at = {112, 52, 45, 14},
           .attrs = AttrDefault,
           .tip = "Close & Save"}); // 4
    w.add({.use = "?CANCEL",
           .kind = ControlKind::Button,
           .text = "Cancel",
           .at = {162, 52, 45, 14},
           .tip = "Close Without Saving"}); // 5
    return w;
}

void UpdatestaffProc() {
    Updatestaff p;
    p.run();
}
