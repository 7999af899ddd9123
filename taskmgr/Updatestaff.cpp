// The staff form procedure and its window.
#include "taskmgr/Updatestaff.h"

#include "common/data/DataLayer.h"
#include "platform/ui/Ctl.h"

using namespace dlv;

// Fits the shared staff and department form to staff names by passing it the staff table pair, the
// window builder and the entry that holds the name. The base class does the rest, so this form
// adds no steps of its own.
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
    // Controls are numbered in the order they are added, as the figures at the line ends show; one
    // put in between would shift the numbers of those after it.
    w.add(Ctl(ControlKind::Panel, "?PANEL1", {4, 4, 205, 40}));              // 1
    w.add(Ctl::prompt("?STA:STAFFNAME:PROMPT", {12, 19, 28, 10}, "&Name:")); // 2
    w.add(Ctl::entry("?STA:STAFFNAME", {44, 19, 156, 10}, "@s35")
              .required()
              .tip("Staff Member's Name")
              .msg("Name of Staff Member")
              .bind(bind(staffRecord().STAFFNAME)));                                        // 3
    w.add(Ctl::button("?OK", {112, 52, 45, 14}, "OK").defaultButton().tip("Close & Save")); // 4
    w.add(Ctl::button("?CANCEL", {162, 52, 45, 14}, "Cancel").tip("Close Without Saving")); // 5
    return w;
}

void UpdatestaffProc() {
    Updatestaff p;
    p.run();
}
