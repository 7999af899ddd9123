// The real program's services and loop.
#include "platform/ui/WindowRuntime.h"

#include "platform/base/Services.h"
#include "platform/threads/Scheduler.h"
#include "platform/threads/TimerService.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowMessages.h"

#include <QGuiApplication>

namespace dlv {

void installWindowServices() {
    // The program ends when its threads have ended, not when a last window goes.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setQuitOnLastWindowClosed(false);
    setMessages(std::make_shared<WindowMessages>());
    setDialogs(nullptr);
    setTimers(nullptr);
    setHelp(nullptr);
    setShell(nullptr);
    setDragSetting(nullptr);
}

int runWindowProgram(std::function<void()> programMain) {
    installWindowServices();
    return Scheduler::instance().runProgram(std::move(programMain));
}

} // namespace dlv
