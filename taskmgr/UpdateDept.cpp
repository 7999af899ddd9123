// The department form procedure and its window.
#include "taskmgr/UpdateDept.h"

#include "common/data/DataLayer.h"
#include "platform/ui/Ctl.h"

using namespace dlv;

// Supplies the shared staff and department form with what is particular to departments: the table
// pair, the function that builds the window, and the name of the entry to edit. Everything else
// the form does comes from its base class, which calls for the window when it needs it.
UpdateDept::UpdateDept()
    : StaffDeptForm(deptPair(), &UpdateDept::formWindow, QStringLiteral("?DEP:DEPTNAME")) {}

// Call it on the thread that runs the form, since the entry is tied to that thread's record.
WindowDesc UpdateDept::formWindow() {
    WindowDesc w;
    w.caption = QStringLiteral("Update Department/Category");
    w.at = {0, 0, 217, 85};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.icon = QStringLiteral("Folder05.ico");
    w.help = QStringLiteral("UpdateDept");
    w.kind = WindowKind::MdiChild;
    w.add(Ctl::sheet("?CURRENTTAB", {4, 4, 209, 56}).number(1));
    // The tab is numbered after the form's own controls, which keep 1 to 4.
    w.add(Ctl::tab("?Tab:1", "Department or Category", "?CURRENTTAB").number(5));
    w.add(Ctl::entry("?DEP:DEPTNAME", {14, 30, 190, 10}, "@s35")
              .number(2)
              .in("?Tab:1")
              .required()
              .tip("Department or Category Name ")
              .bind(bind(deptRecord().DEPTNAME)));
    w.add(
        Ctl::button("?OK", {116, 66, 45, 14}, "OK").number(3).defaultButton().tip("Close & Save"));
    w.add(
        Ctl::button("?CANCEL", {166, 66, 45, 14}, "Cancel").number(4).tip("Close Without Saving"));
    return w;
}

void UpdateDeptProc() {
    UpdateDept p;
    p.run();
}
