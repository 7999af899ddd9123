// Standard actions run by the runtime without an accepted event to the program.
#include "platform/ui/StandardActions.h"

#include "platform/threads/Scheduler.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Window.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace dlv {

void performStandardAction(Window& w, StdAction a) {
    Window* f = Window::frame();
    switch (a) {
    case StdAction::None:
        return;
    case StdAction::Close:
        w.userClose();
        return;
    case StdAction::Cut:
        if (Window* t = Window::active())
            t->cut();
        return;
    case StdAction::Copy:
        if (Window* t = Window::active())
            t->copy();
        return;
    case StdAction::Paste:
        if (Window* t = Window::active())
            t->paste();
        return;
    case StdAction::Tile:
        if (f && f->mdiArea())
            f->mdiArea()->tileSubWindows();
        return;
    case StdAction::Cascade:
        if (f && f->mdiArea())
            f->mdiArea()->cascadeSubWindows();
        return;
    case StdAction::ArrangeIcons:
        if (f && f->mdiArea()) {
            // Minimised children line up along the bottom edge.
            int x = 0;
            const int h = f->mdiArea()->viewport()->height();
            for (QMdiSubWindow* s : f->mdiArea()->subWindowList())
                if (s->isMinimized()) {
                    s->move(x, h - s->height());
                    x += s->width();
                }
        }
        return;
    case StdAction::PrintSetup:
        // A dialog waits on a logical thread; this one gets its own so the frame keeps going.
        Scheduler::instance().start([] { dialogs().printerSetup(); }, 0);
        return;
    case StdAction::HelpIndex:
        help().showHelp(helpFile(), QString(), false);
        return;
    case StdAction::HelpSearch:
        help().showHelp(helpFile(), QString(), true);
        return;
    case StdAction::HelpOnHelp:
        help().showHelp(helpFile(), QStringLiteral("help"), false);
        return;
    }
}

} // namespace dlv
