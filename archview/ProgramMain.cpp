// The archive viewer's program body: data layer, window-state store, drag setting, frame.
#include "archview/ProgramMain.h"

#include "archview/Main.h"
#include "archview/Settings.h"
#include "common/data/DataLayer.h"
#include "common/StaffDeptSelect.h"
#include "platform/classlib/WindowProcedure.h"
#include "platform/classlib/WindowStateStore.h"
#include "platform/threads/Scheduler.h"
#include "platform/ui/Desktop.h"

using namespace dlv;

namespace {

// Closes down every thread but this one and waits until each has ended, so that none still
// runs when the data layer and the window-state store go.
void endOtherThreads() {
    Scheduler& s = scheduler();
    for (;;) {
        std::vector<ThreadId> others = s.aliveThreads();
        std::erase(others, s.current());
        if (others.empty())
            return;
        for (ThreadId t : others)
            s.closeDown(t);
    }
}

} // namespace

void restoreFullWindowDrag() {
    if (!FullDragWasOn)
        return;
    FullDragWasOn = false;
    dragSetting().setFullWindowDrag(true);
}

void ProgramMain() {
    // Every procedure tells the program's error reporter its name while it runs.
    setProcedureNameHooks(
        [](const QString& name) { return globalErrors().setProcedureName(name); },
        [](const QString& previous) { globalErrors().restoreProcedureName(previous); });
    DataLayerInit();
    // The select lists register no help tips and label their select button.
    setSelectListStyle({false, QStringLiteral("."), false});
    setWindowStateStore(std::make_shared<WindowStateStore>(QString::fromLatin1(PositionsFileName)));
    if (dragSetting().fullWindowDrag()) {
        dragSetting().setFullWindowDrag(false);
        FullDragWasOn = true;
    }

    MainProc();
    endOtherThreads();

    restoreFullWindowDrag();
    setWindowStateStore(nullptr);
    DataLayerKill();
    setProcedureNameHooks(nullptr, nullptr);
}
