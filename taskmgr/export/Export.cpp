// The export of all tasks.
#include "taskmgr/export/Export.h"

#include "common/data/Tables.h"
#include "platform/classlib/data/RecordProcess.h"

using namespace dlv;

// Supplies the control list for the help tips and the walk order to TaskExport, which provides the
// columns and the table; no filter is set, so tasks of each status are written.
Export::Export()
    : TaskExport(QStringLiteral("Export"), {{"?AllFieldsList", "LIST"},
                                            {"?AddButton", "BUTTON"},
                                            {"?RemoveButton", "BUTTON"},
                                            {"?ShiftUpButton", "BUTTON"},
                                            {"?ShiftDownButton", "BUTTON"},
                                            {"?PictureButton", "BUTTON"},
                                            {"?ExportFieldsList", "LIST"},
                                            {"?IncludeHeaderRecord", "CHECK"},
                                            {"?OkButton", "BUTTON"},
                                            {"?CancelButton", "BUTTON"}}) {}

// Status is the first part of KEYSTATUS, so the step field advances in the same order as the walk.
void Export::setUpExport(RecordProcess& p) {
    p.setKeyOrder(Tod::KEYSTATUS);
    p.setStepField(Tod::Status);
}

void ExportProc() {
    Export p;
    p.run();
}
