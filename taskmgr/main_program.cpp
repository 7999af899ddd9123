// Entry point of dolvan-i and dolvan: the runtime's application, the desktop services, and
// ProgramMain on the first logical thread.
#include "platform/threads/Scheduler.h"
#include "platform/ui/WindowMessages.h"
#include "taskmgr/ProgramMain.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // Message boxes as windows; the other desktop services are the real ones by default.
    dlv::setMessages(std::make_shared<dlv::WindowMessages>());
    const int code = dlv::scheduler().runProgram([] { ProgramMain(); });
    // A halt ends the program without ProgramMain's own end: the user's setting comes back here.
    restoreFullWindowDrag();
    return code;
}
