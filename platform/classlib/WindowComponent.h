// A part of a window that takes part in its event handling: the browse list, the toolbar
// handler, a tree list. The window procedure offers every event to each component after its
// own handling, resets them with the window, and asks them to read back and close.
#pragma once

#include "platform/classlib/WindowReply.h"
#include "platform/threads/Event.h"

namespace dlv {

class WindowProcedure;

class WindowComponent {
public:
    virtual ~WindowComponent() = default;
    // Every event of the window, after the procedure's window and field handling.
    virtual Reply takeEvent(WindowProcedure& proc, const Event& e) {
        (void)proc;
        (void)e;
        return Reply::GoOn;
    }
    // The window is reset: read again when forced or when what it shows changed.
    virtual void reset(bool force) { (void)force; }
    // Bring the variables behind the component up to date (before a save or a call).
    virtual void update() {}
    // The window closes.
    virtual void kill() {}
    // A component that wants the window reset when it gains the focus says so here.
    virtual bool resetOnGainFocus() const { return false; }
};

} // namespace dlv
