// The counting and layout steps of the task browses.
#include "taskmgr/TaskBrowseSteps.h"

#include "common/ListTipItem.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/WindowProcedure.h"
#include "platform/ui/Window.h"
#include "taskmgr/BrowseSelections.h"
#include "taskmgr/Settings.h"
#include "taskmgr/Updatetodo.h"

using namespace dlv;

namespace {

constexpr int TaskForm = 3;

} // namespace

void finishTaskBrowseInit(WindowProcedure& browse, BrowseList& list,
                          const std::unique_ptr<WindowHelp>& help, const QString& insertUse,
                          const QString& changeUse, const QString& deleteUse,
                          const QString& section) {
    setBrowseSelectLists(browse);
    // The form is registered with the window and chosen for the list by the same number; if the
    // two differed, the list would not reach this form.
    browse.setUpdateProcedure(TaskForm, [] { UpdatetodoProc(); });
    list.setUpdateProcedure(TaskForm);
    list.setControls(insertUse, changeUse, deleteUse);
    list.setToolbarTarget(true);
    addListTipItem(list, help, QStringLiteral("?Browse:1"));
    browse.setCloseControl(QStringLiteral("?Close"));
    restoreListLayout(list, section);
}

// Counts by walking the list's view, so the cost grows with the rows it holds. Returns 0 or the
// walk's error; after an error both the count and the counter on screen keep their former values.
int countListed(WindowProcedure& browse, BrowseList& list, std::int32_t& count,
                const char* counterUse) {
    std::int32_t n = 0;
    const int e = list.view().walk([&](const char*, RecordPosition) {
        ++n;
        return true;
    });
    if (e != 0)
        return e;
    count = n;
    browse.window().display(browse.window().number(QString::fromLatin1(counterUse)));
    return 0;
}

void restoreListLayout(BrowseList& list, const QString& section) {
    list.restoreFormat(QString::fromLatin1(SettingsFileName), section);
}

// Does nothing unless the current event is the window's closing. The section must be the one given
// to restoreListLayout, or the stored layout is not the one read back.
void keepListLayoutOnClose(const WindowProcedure& browse, BrowseList& list,
                           const QString& section) {
    if (browse.event().code == EventCloseWindow)
        list.storeFormat(QString::fromLatin1(SettingsFileName), section);
}
