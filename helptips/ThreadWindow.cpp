// Finds the calling thread's innermost open window through the scheduler's receivers.
#include "helptips/ThreadWindow.h"

#include "platform/threads/Scheduler.h"
#include "platform/ui/Window.h"

dlv::Window* threadWindow() {
    const dlv::ThreadId me = dlv::currentThreadId();
    dlv::EventQueue* inner = dlv::scheduler().innermost(me);
    dlv::Window* last = nullptr;
    for (dlv::Window* w : dlv::Window::all()) {
        if (!w->isOpen() || w->thread() != me)
            continue;
        // Windows can be nested on one thread; the one whose queue is innermost wins.
        if (&w->queue() == inner)
            return w;
        last = w;
    }
    // When no open window owns the innermost queue, the thread's last one in list order serves;
    // null if it has none.
    return last;
}

QWidget* threadWindowWidget() {
    dlv::Window* w = threadWindow();
    return w ? w->widget() : nullptr;
}
