// The main program's start-up and close-down order around the frame.
#include "taskmgr/ProgramMain.h"

#include "common/data/DataLayer.h"
#include "helptips/Kelvor.h"
#include "platform/classlib/WindowProcedure.h"
#include "platform/classlib/WindowStateStore.h"
#include "platform/ui/Desktop.h"
#include "taskmgr/Main.h"
#include "taskmgr/Settings.h"
#include "taskmgr/StaffDeptCalls.h"
#include "taskmgr/export/ExportProcedures.h"
#include "taskmgr/reports/TaskReport.h"

using namespace dlv;

void restoreFullWindowDrag() {
    if (!FullDragWasOn)
        return;
    FullDragWasOn = false;
    dragSetting().setFullWindowDrag(true);
}

void ProgramMain() {
    setHelpFile(QStringLiteral("dlv23.HLP"));
    // Every procedure tells the program's error reporter its name while it runs.
    setProcedureNameHooks(
        [](const QString& name) { return globalErrors().setProcedureName(name); },
        [](const QString& previous) { globalErrors().restoreProcedureName(previous); });
    DataLayerInit();
    // Procedures that windows call on their own thread by name (lists, the task print).
    registerStaffDeptCalls();
    registerTaskReports();
    registerExportProcedures();
    setWindowStateStore(std::make_shared<WindowStateStore>(QString::fromLatin1(SettingsFileName)));
    SetTipEditMode(2);
    SetWhatsThisText(QStringLiteral("&What's This?"));
    if (dragSetting().fullWindowDrag()) {
        dragSetting().setFullWindowDrag(false);
        FullDragWasOn = true;
    }

    MainProc();

    restoreFullWindowDrag();
    setWindowStateStore(nullptr);
    DataLayerKill();
    setProcedureNameHooks(nullptr, nullptr);
}
