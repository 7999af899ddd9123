// The generic window procedure: set-up, the event loop with its dispatch, clean-up, threads.
#include "platform/classlib/WindowProcedure.h"

#include "platform/classlib/data/ErrorReporter.h"
#include "platform/classlib/Resizer.h"
#include "platform/classlib/WindowStateStore.h"
#include "platform/threads/Scheduler.h"
#include "platform/ui/PictureText.h"

#include <algorithm>

namespace dlv {

namespace {
// The pair through which a caller and the procedure it calls exchange a request and its outcome.
// It is kept per thread, so procedures on different threads do not disturb each other.
struct RequestState {
    int request = 0;
    int response = 0;
};
ThreadLocal<RequestState>& requestState() {
    static ThreadLocal<RequestState> s;
    return s;
}
// The innermost procedure running on this thread. run() keeps the one before it in outer_ and puts
// it back at the end, which lets procedures nest.
ThreadLocal<WindowProcedure*>& currentProcedure() {
    static ThreadLocal<WindowProcedure*> p;
    return p;
}
// Unlike the two above, this is one hook for all threads.
std::function<Reply(WindowProcedure&)>& helpHook() {
    static std::function<Reply(WindowProcedure&)> h;
    return h;
}
// What the user calls an entry: its status-bar message, else the text of the prompt before it.
QString entryName(Window& w, Control& c) {
    if (!c.msg().trimmed().isEmpty())
        return c.msg().trimmed();
    QString prompt;
    // Walks the controls in window order up to c. Strings and buttons leave the last prompt
    // standing, while any other control uses it up: after a prompt and two entries, the second
    // entry has no prompt and falls back to its use name.
    for (int n : w.numbers()) {
        if (n == c.number())
            break;
        Control& p = w.control(n);
        if (p.kind() == ControlKind::Prompt)
            prompt = p.text();
        else if (p.kind() != ControlKind::Prompt && p.kind() != ControlKind::String &&
                 p.kind() != ControlKind::Button)
            prompt.clear();
    }
    // The shortcut mark and one closing colon are dropped, so "&Name:" is reported as "Name".
    prompt.remove(u'&');
    prompt = prompt.trimmed();
    if (prompt.endsWith(u':'))
        prompt.chop(1);
    return prompt.isEmpty() ? c.use() : prompt;
}
} // namespace

// Returns a reference, so callers assign to it; it is valid for the calling thread's own value.
int& globalRequest() {
    return requestState().get().request;
}

int& globalResponse() {
    return requestState().get().response;
}

void WindowProcedure::setHelpHook(std::function<Reply(WindowProcedure&)> hook) {
    helpHook() = std::move(hook);
}

WindowProcedure* WindowProcedure::current() {
    return currentProcedure().get();
}

WindowProcedure::WindowProcedure(QString procedureName)
    : name_(std::move(procedureName)), thread_(currentThreadId()) {}

// Covers a procedure that is destroyed without having gone through kill().
WindowProcedure::~WindowProcedure() {
    if (window_)
        window_->close();
}

ThreadId WindowProcedure::start(std::function<void()> body, std::size_t stackSize) {
    return Scheduler::instance().start(std::move(body), stackSize);
}

ThreadId WindowProcedure::start(std::function<std::unique_ptr<WindowProcedure>()> factory,
                                std::size_t stackSize) {
    // The factory is called inside the thread's body, so the procedure is built, run and destroyed
    // there. A factory that returns null ends the thread without running anything.
    return Scheduler::instance().start(
        [f = std::move(factory)] {
            auto p = f();
            if (p)
                p->run();
        },
        stackSize);
}

// Takes the request, runs init(), loops over events until something ends the loop, then cleans up
// and publishes the response. kill() runs however init() or the loop ended, so clean-up belongs
// there.
int WindowProcedure::run() {
    // Set again because the object may have been constructed on another thread than the one that
    // runs it.
    thread_ = currentThreadId();
    outer_ = currentProcedure().get();
    currentProcedure().get() = this;
    previousName_ = enterProcedureName(name_);
    // Must come before init(), which clears the global request.
    request_ = originalRequest_ = globalRequest();
    response_ = ResponseNone;
    Reply r = init();
    // A procedure whose init() opened no window, or did not answer GoOn, goes straight to
    // clean-up.
    if (r == Reply::GoOn && window_ && window_->isOpen() && !ending_) {
        if (keepPosition)
            restorePosition();
        for (;;) {
            // A refusal is told once per user action: what one action queued has been
            // handled when the window waits with nothing left.
            if (window_->queue().empty())
                refusedInAction_ = 0;
            event_ = window_->nextEvent();
            const Reply x = takeEvent();
            // Cycle and GoOn both carry on with the next event. ending_ and the window are tested
            // as well, since a handler may end the procedure without answering Break.
            if (x == Reply::Break || ending_ || !window_->isOpen())
                break;
            // Close-down taken and the window stayed: it refused.
            if (event_.code == EventCloseDown)
                Scheduler::instance().closeDownRefused(thread_);
        }
    }
    kill();
    // Filled in after kill(), so an override can still set the response; a procedure that never
    // chose one counts as cancelled.
    if (response_ == ResponseNone)
        response_ = RequestCancelled;
    globalResponse() = response_;
    currentProcedure().get() = outer_;
    leaveProcedureName(previousName_);
    return response_;
}

// Calls the update procedure registered under the number, handing over the request through the
// thread's globals. A number with nothing registered leaves the response unset and so returns
// RequestCancelled.
int WindowProcedure::run(int number, int request) {
    globalRequest() = request;
    globalResponse() = ResponseNone;
    auto it = updateProcedures_.find(number);
    if (it != updateProcedures_.end() && it->second)
        it->second();
    const int response = globalResponse();
    // Cleared even if the called procedure never took it, so that the next one run on this thread
    // does not inherit it.
    globalRequest() = RequestNone;
    return response == ResponseNone ? RequestCancelled : response;
}

void WindowProcedure::setUpdateProcedure(int number, std::function<void()> procedure) {
    updateProcedures_[number] = std::move(procedure);
}

Reply WindowProcedure::init() {
    // The request is taken; the values are clear for the procedures this one calls.
    globalRequest() = RequestNone;
    globalResponse() = ResponseNone;
    return Reply::GoOn;
}

Reply WindowProcedure::kill() {
    // Components close while the window still exists, because some detach from their controls
    // here, as TreeList does. The position is likewise saved before the window closes.
    for (WindowComponent* c : items_)
        c->kill();
    if (opened() && keepPosition)
        savePosition();
    if (window_)
        window_->close();
    return Reply::GoOn;
}

// The procedure owns the window; opening another replaces it, and references to the earlier one
// are then invalid.
Window& WindowProcedure::open(const WindowDesc& desc) {
    window_ = std::make_unique<Window>(desc, name_);
    window_->open();
    return *window_;
}

Window& WindowProcedure::window() {
    if (!window_)
        qFatal("procedure %s has no window", qPrintable(name_));
    return *window_;
}

void WindowProcedure::post(int code, int control) {
    // Without a window there is no queue, and the event is dropped.
    if (window_)
        window_->post(code, control);
}

void WindowProcedure::setCloseControl(const QString& use) {
    closeControl_ = window_ ? window_->number(use) : 0;
}

void WindowProcedure::setEscapeControl(const QString& use) {
    if (window_)
        window_->setEscapeControl(window_->number(use));
}

void WindowProcedure::setFirstField(const QString& use) {
    firstField_ = window_ ? window_->number(use) : 0;
}

void WindowProcedure::addItem(WindowComponent* c) {
    // Added twice, a component would see each event twice. The list holds bare pointers, in the
    // order components are offered events.
    if (c && std::find(items_.begin(), items_.end(), c) == items_.end())
        items_.push_back(c);
}

void WindowProcedure::removeItem(WindowComponent* c) {
    std::erase(items_, c);
}

void WindowProcedure::restorePosition() {
    // positionSection, when set, replaces the procedure name as the key. savePosition() has to use
    // the same rule, or the stored place would not be found again.
    if (WindowStateStore* s = windowStateStore(); s && opened())
        s->restore(*window_, positionSection.isEmpty() ? name_ : positionSection);
}

void WindowProcedure::savePosition() {
    if (WindowStateStore* s = windowStateStore(); s && opened())
        s->save(*window_, positionSection.isEmpty() ? name_ : positionSection);
}

void WindowProcedure::setResizer(std::unique_ptr<Resizer> r) {
    resizer_ = std::move(r);
}

void WindowProcedure::reset(bool force) {
    // Components read again before the display, so the window shows their new contents.
    for (WindowComponent* c : items_)
        c->reset(force);
    if (window_)
        window_->display();
}

Reply WindowProcedure::takeHelpEvent() {
    return helpHook() ? helpHook()(*this) : Reply::GoOn;
}

Reply WindowProcedure::takeEvent() {
    Reply r = dispatchEvent();
    // A registered window asks whether a tip was wanted once it has handled the event itself,
    // unless that ended its loop.
    if (r != Reply::Break && opened()) {
        const Reply h = takeHelpEvent();
        // The hook's answer takes the place of the event's own when it is not GoOn, so a hook that
        // answers Break ends the loop.
        if (h != Reply::GoOn)
            return h;
    }
    return r;
}

// Offers a field event to its own handler, then to takeFieldEvent(), then to the components, and
// stops at the first answer other than GoOn. An override that returns Cycle therefore hides the
// event from whatever comes after it.
Reply WindowProcedure::dispatchEvent() {
    Reply r = Reply::GoOn;
    if (isFieldEvent(event_.code)) {
        switch (event_.code) {
        case EventAccepted:
            r = takeAccepted();
            break;
        case EventRejected:
            r = takeRejected();
            break;
        case EventSelected:
            r = takeSelected();
            break;
        case EventNewSelection:
            r = takeNewSelection();
            break;
        default:
            break;
        }
        if (r == Reply::GoOn)
            r = takeFieldEvent();
    } else {
        r = takeWindowEvent();
    }
    if (r != Reply::GoOn)
        return r;
    // Loops over a copy, because a component may add or remove items while handling the event,
    // which would invalidate iterators into items_.
    for (WindowComponent* c : std::vector<WindowComponent*>(items_)) {
        r = c->takeEvent(*this, event_);
        if (r != Reply::GoOn)
            return r;
    }
    return Reply::GoOn;
}

Reply WindowProcedure::takeWindowEvent() {
    switch (event_.code) {
    case EventOpenWindow: {
        // A field set by setFirstField() wins. Otherwise it is the first control in window order
        // that can take input and is not hidden, disabled or marked skip.
        int first = firstField_;
        if (!first && window_) {
            for (int n : window_->numbers()) {
                Control& c = window_->control(n);
                switch (c.kind()) {
                case ControlKind::Entry:
                case ControlKind::Text:
                case ControlKind::List:
                case ControlKind::Button:
                case ControlKind::Check:
                case ControlKind::Spin:
                case ControlKind::Combo:
                    if (!c.hidden() && !c.disabled() && !c.skip() && !first)
                        first = n;
                    break;
                default:
                    break;
                }
            }
        }
        if (first && window_)
            window_->select(first);
        return Reply::GoOn;
    }
    case EventCloseWindow:
    case EventCloseDown:
        return takeCloseEvent();
    case EventGainFocus: {
        bool again = resetOnGainFocus;
        // One component asking is enough, and the forced reset then covers all of them.
        for (WindowComponent* c : items_)
            again = again || c->resetOnGainFocus();
        if (again)
            reset(true);
        return Reply::GoOn;
    }
    case EventSized:
        if (resizer_)
            resizer_->resize();
        return Reply::GoOn;
    case EventCompleted:
        return takeCompleted();
    default:
        return Reply::GoOn;
    }
}

Reply WindowProcedure::takeCloseEvent() {
    if (window_ && window_->kind() == WindowKind::Frame) {
        // Every other thread closes first, one at a time; one that refuses keeps us open.
        auto& s = Scheduler::instance();
        for (;;) {
            // Read afresh on each round, since closing one thread may have ended or started
            // others. This thread is taken out, or the frame would wait for itself.
            std::vector<ThreadId> others = s.aliveThreads();
            std::erase(others, thread_);
            if (others.empty())
                break;
            if (!s.closeDown(others.front()))
                return Reply::Cycle;
        }
    }
    // A response set earlier, such as by an update form that has saved, is kept.
    if (response_ == ResponseNone)
        response_ = RequestCancelled;
    return Reply::Break;
}

Reply WindowProcedure::takeCompleted() {
    response_ = RequestCompleted;
    return Reply::Break;
}

Reply WindowProcedure::takeFieldEvent() {
    return Reply::GoOn;
}

Reply WindowProcedure::takeAccepted() {
    // closeControl_ is 0 when none was set, and the test keeps that from matching. The window does
    // not close here: the posted event goes through takeCloseEvent(), which may still refuse.
    if (closeControl_ && event_.control == closeControl_) {
        response_ = RequestCancelled;
        post(EventCloseWindow);
        return Reply::Cycle;
    }
    return Reply::GoOn;
}

Reply WindowProcedure::takeRejected() {
    // The typed text does not fit: the user is told, and the cursor goes back to it.
    if (window_ && event_.control)
        refuseEntry(event_.control);
    // GoOn lets takeFieldEvent() and the components see the rejection too.
    return Reply::GoOn;
}

void WindowProcedure::refuseEntry(int control, bool saving) {
    if (!window_ || !window_->has(control))
        return;
    Control& c = window_->control(control);
    const QString text = c.screenText();
    // Leaving a field, the user is told again only if the control or its text differs from the
    // last refusal. Saving, the message is held back only if this action has already shown it for
    // that control: if "12x" is refused as the user clicks OK, the save stays silent, but a later
    // click tells them again.
    const bool tell = saving ? refusedInAction_ != control
                             : refusedControl_ != control || refusedText_ != text;
    if (tell) {
        refusedControl_ = refusedInAction_ = control;
        refusedText_ = text;
        static ErrorReporter errors; // the class library's own message
        errors.setField(entryName(*window_, c));
        errors.setMessage(expectedEntry(c.picture()));
        errors.show(Msg::EntryRefused);
    }
    // Checked after the message, since the window may have closed while it was showing. The cursor
    // returns to the entry even when no message was due.
    if (window_->isOpen())
        window_->select(control);
}

Reply WindowProcedure::takeSelected() {
    return Reply::GoOn;
}

Reply WindowProcedure::takeNewSelection() {
    return Reply::GoOn;
}

} // namespace dlv
