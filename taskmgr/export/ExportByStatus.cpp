// The export of tasks by status.
#include "taskmgr/export/ExportByStatus.h"

#include "platform/classlib/data/RecordProcess.h"
#include "platform/ui/Ctl.h"

using namespace dlv;

// Adds two status filters to the export window and limits the export to tasks that match either of
// them. init() sets the default choices, describe() inserts the two lists bound to the same
// fields, and setUpExport() binds those fields by name into the filter expression. The fields thus
// carry the user's choice from the window to the walk.
ExportByStatus::ExportByStatus()
    : TaskExport(QStringLiteral("ExportByStatus"), {{"?AllFieldsList", "LIST"},
                                                    {"?AddButton", "BUTTON"},
                                                    {"?RemoveButton", "BUTTON"},
                                                    {"?ShiftUpButton", "BUTTON"},
                                                    {"?ShiftDownButton", "BUTTON"},
                                                    {"?PictureButton", "BUTTON"},
                                                    {"?ExportFieldsList", "LIST"},
                                                    {"?IncludeHeaderRecord", "CHECK"},
                                                    {"?VarStatusEx1", "LIST"},
                                                    {"?VarStatusEx2", "LIST"},
                                                    {"?OkButton", "BUTTON"},
                                                    {"?CancelButton", "BUTTON"}}) {}

// The defaults are set before the base init(), so they are in place for whatever it builds from
// the bound fields.
Reply ExportByStatus::init() {
    VarStatusEx1 = QStringLiteral("Pending");
    VarStatusEx2.clear();
    return TaskExport::init();
}

WindowDesc ExportByStatus::describe() {
    WindowDesc w = chooserWindow(269, 204);
    // The status filters stand between the check box and OK.
    auto at = w.controls.begin() + 10;
    // insert() can move the vector's storage, so its returned iterator replaces the old one. The
    // prompt lands at index 10, the first list at 11 and the second at 12.
    at = w.controls.insert(
        at, Ctl::prompt("?VARSTATUSEX1:PROMPT", {6, 168, 52, 10}, "&Status Filters:"));
    at = w.controls.insert(at + 1, Ctl(ControlKind::Combo, "?VarStatusEx1", {60, 166, 70, 12})
                                       .attrs(AttrDropList)
                                       .tip("Task Status -- select a Status value to filter\n"
                                            "the Exported records")
                                       .msg("Task Status Filter")
                                       .bind(bind(VarStatusEx1))
                                       .items("Pending|Complete|On Hold|Recurring"));
    w.controls.insert(at + 1, Ctl(ControlKind::Combo, "?VarStatusEx2", {136, 166, 70, 12})
                                  .attrs(AttrDropList)
                                  .tip("Task Status -- Select this as an optional Status\n"
                                       "filter for the Export records")
                                  .msg("Task Status")
                                  .bind(bind(VarStatusEx2))
                                  .items("|Pending|Complete|On Hold|Recurring"));
    return w;
}

void ExportByStatus::setUpExport(RecordProcess& p) {
    // The symbols hold the addresses of this object's fields, and their names must match those in
    // the filter text below.
    p.symbols().bindText(QStringLiteral("VarStatusEx1"), &VarStatusEx1);
    p.symbols().bindText(QStringLiteral("VarStatusEx2"), &VarStatusEx2);
    p.setOrder(QStringLiteral("Tod:Status,Tod:DueDate, Tod:Priority,Tod:Task"));
    // With the defaults, Pending and blank, the first half passes the pending tasks and the second
    // could add only tasks whose status is blank.
    p.setFilter(QStringLiteral("Tod:Status = VarStatusEx1 or Tod:Status = VarStatusEx2"));
    p.setStepByCount(10000);
}

void ExportByStatusProc() {
    ExportByStatus p;
    p.run();
}
