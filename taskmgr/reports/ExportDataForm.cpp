// The task manager's ExportDataForm.
#include "taskmgr/reports/ExportDataForm.h"

#include "common/ExportDataForm.h"
#include "taskmgr/reports/ReptSimpleText.h"

// Runs the instruction window, whose callback launches the plain-text report through
// WindowProcedure::start() instead of calling it directly.
void ExportDataFormProc() {
    ExportDataForm p([] { dlv::WindowProcedure::start([] { ReptSimpleTextProc(); }, 25000); },
                     true);
    p.run();
}
