// The window procedure: the generic life of one window (set-up, event loop, clean-up) with the
// steps a procedure of the system overrides. Other class-library parts (browse list, update
// form, tree list, report procedure) derive from it or plug in as WindowComponents.
//
// Where things are:
//   platform/threads/Scheduler.h   logical threads (fibers): start, post, close-down, halt
//   platform/threads/Event.h       event numbers (EventAccepted ... EventUser) and key codes
//   platform/ui/WindowDesc.h       a window as data: WindowDesc, ControlDesc, ListColumn, StdAction
//   platform/ui/ControlBinding.h   bind(variable) for entries, checks, options, spins
//   platform/ui/Window.h           an open window: controls, display/update, select, timer, alerts
//   platform/ui/Control.h          one control's properties; lists take a ListSource
//   platform/ui/Dialogs.h          askMessage (own buttons), askSaveFile, popupMenu, printer, font
//   platform/base/Services.h       message()/messages() for the standard boxes (and the stop box)
//   platform/ui/Desktop.h          help, shell open/run, session notices, drag setting, beep
//   platform/ui/WindowRuntime.h    runWindowProgram(ProgramMain) for a program's main()
//   platform/classlib/Resizer.h, WindowStateStore.h   resizing rules; positions in the INI file
//   platform/testkit/TestDriver.h  driving all of it from a test
//
// Writing a procedure:
//
//   class AboutDolvan : public WindowProcedure {
//   public:
//       AboutDolvan() : WindowProcedure("AboutDolvan") { keepPosition = true; }
//       Reply init() override {
//           if (Reply r = WindowProcedure::init(); r != Reply::GoOn) return r;
//           open(aboutWindow());          // a WindowDesc; window() is usable from here on
//           window().setTimer(3000);
//           setCloseControl("?CLOSE");    // accepting it closes with response cancelled
//           return Reply::GoOn;
//       }
//       Reply takeAccepted() override {
//           if (field() == window().number("?INTERNETLINK")) { window().update(); ... }
//           return WindowProcedure::takeAccepted();
//       }
//       Reply takeWindowEvent() override {
//           if (event().code == EventTimer || event().code == EventLoseFocus)
//               post(EventCloseWindow);
//           return WindowProcedure::takeWindowEvent();
//       }
//   };
//   void AboutDolvanProc() { AboutDolvan p; p.run(); }
//   ThreadId t = WindowProcedure::start([] { AboutDolvanProc(); }, 25000); // 0: none free
//
// Calling a form on this thread (the caller waits): response = run(3, ChangeRecord), which
// sets the thread's request, runs the update procedure registered as number 3
// (setUpdateProcedure) and returns the thread's response (RequestCompleted/RequestCancelled).
// Inside the form, request() is what the caller set; setResponse() is handed back by run().
// A procedure that is simply called reads globalRequest() at its start (run() does it) and
// leaves its response in globalResponse() at its end (run() does that too).
//
// The loop: run() = init(); while ((e = nextEvent)) takeEvent(); kill(). takeEvent() hands
// window events to takeWindowEvent() and field events to
// takeAccepted()/takeRejected()/takeSelected()/takeNewSelection() and takeFieldEvent(), then to
// every component, and asks the help hook last, unless the handling ended the loop. A step answers Reply::GoOn, Reply::Cycle (skip the rest of this event) or
// Reply::Break (end the loop). Closing: EventCloseWindow and EventCloseDown end the loop unless
// a step answers Cycle first; a frame first closes down every other thread and stays open when
// one refuses. EventCompleted (posted by a form's accept pass) ends it with RequestCompleted.
// The default open-window handling selects the first field (setFirstField, or the first
// enterable control); gain-focus resets the window when resetOnGainFocus or a component asks.
//
// Dialogs (messages, file save, popups) wait on the calling thread without a nested event loop;
// other windows keep working meanwhile. Never call QDialog::exec and the like.
#pragma once

#include "platform/classlib/WindowComponent.h"
#include "platform/classlib/data/ErrorReporter.h" // the procedure-name hooks
#include "platform/classlib/WindowReply.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowDesc.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace dlv {

class Resizer;

// The thread's request and response values, handed between a list and its update form.
int& globalRequest();
int& globalResponse();

class WindowProcedure {
public:
    explicit WindowProcedure(QString procedureName);
    virtual ~WindowProcedure();
    WindowProcedure(const WindowProcedure&) = delete;
    WindowProcedure& operator=(const WindowProcedure&) = delete;

    // Runs the whole procedure on the calling thread; returns the response.
    int run();
    // The numbered update procedure: request in, response out through the thread's values.
    virtual int run(int number, int request);
    void setUpdateProcedure(int number, std::function<void()> procedure);

    // Starts a procedure on a new thread; 0 when no thread is free.
    static ThreadId start(std::function<void()> body, std::size_t stackSize = 25000);
    static ThreadId start(std::function<std::unique_ptr<WindowProcedure>()> factory,
                          std::size_t stackSize);

    // Overridable steps.
    virtual Reply init();                   // set-up; Break skips the loop (kill still runs)
    virtual Reply kill();                   // clean-up
    virtual Reply takeEvent();              // every event
    virtual Reply takeHelpEvent();          // the help hook, after the handling of every event
    virtual Reply takeWindowEvent();        // events without a control
    virtual Reply takeFieldEvent();         // every field event, per control, after the specific
    virtual Reply takeAccepted();           // EventAccepted
    virtual Reply takeRejected();           // EventRejected
    virtual Reply takeSelected();           // EventSelected
    virtual Reply takeNewSelection();       // EventNewSelection
    virtual Reply takeCloseEvent();         // EventCloseWindow / EventCloseDown
    virtual Reply takeCompleted();          // EventCompleted (forms)
    virtual void reset(bool force = false); // components reset, window redisplayed

    // The window.
    Window& open(const WindowDesc& desc); // builds and opens it (usually inside init)
    Window& window();
    bool opened() const { return window_ && window_->isOpen(); }
    bool hasWindow() const { return window_ != nullptr; }
    const Event& event() const { return event_; }
    int field() const { return event_.control; }
    int keyCode() const { return event_.keyCode; }
    void post(int code, int control = 0);
    // An entry whose text its picture cannot read: "Invalid Entry" names the field and the form
    // it expects, and the cursor goes back to it. Leaving the entry tells it once for the same
    // text; a save (`saving`) tells it again, unless the same user action told it already.
    void refuseEntry(int control, bool saving = false);
    // Ends the procedure once the event being handled is done (or, during set-up, before its
    // loop starts), without the close handling: the road of a table that cannot be used.
    void endProcedure() { ending_ = true; }
    bool ending() const { return ending_; }

    // Accepting this control closes the window with the response cancelled.
    void setCloseControl(const QString& use);
    void setCloseControl(int number) { closeControl_ = number; }
    // Escape presses this button (the window's Cancel or Close) unless an alert takes it.
    void setEscapeControl(const QString& use);
    // Selected when the window opens.
    void setFirstField(const QString& use);
    void setFirstField(int number) { firstField_ = number; }

    // Request and response of this call.
    int request() const { return request_; }
    void setRequest(int r) { request_ = r; }
    int originalRequest() const { return originalRequest_; }
    int response() const { return response_; }
    void setResponse(int r) { response_ = r; }

    // Components take part in every event in the order added; not owned.
    void addItem(WindowComponent* c);
    void removeItem(WindowComponent* c);
    const std::vector<WindowComponent*>& items() const { return items_; }
    bool resetOnGainFocus = false;

    // Window position kept in the window-state store under the procedure's name (or
    // `positionSection` when set): restored after open(), saved by kill() when it was opened.
    bool keepPosition = false;
    QString positionSection;
    void restorePosition();
    void savePosition();

    // The resizer, when the procedure gives the window one (owned).
    void setResizer(std::unique_ptr<Resizer> r);
    Resizer* resizer() const { return resizer_.get(); }

    const QString& procedureName() const { return name_; }
    ThreadId thread() const { return thread_; }

    // The help-tip facility installs this; it runs after the window's own handling of each event.
    static void setHelpHook(std::function<Reply(WindowProcedure&)> hook);
    // The window procedure running innermost on the current thread.
    static WindowProcedure* current();

protected:
    Event event_;

private:
    Reply dispatchEvent(); // the steps and components of one event
    QString name_;
    QString previousName_;
    ThreadId thread_;
    std::unique_ptr<Window> window_;
    std::vector<WindowComponent*> items_;
    std::map<int, std::function<void()>> updateProcedures_;
    std::unique_ptr<Resizer> resizer_;
    int request_ = 0;
    int originalRequest_ = 0;
    int response_ = 0;
    int closeControl_ = 0;
    int firstField_ = 0;
    bool ending_ = false;
    int refusedControl_ = 0; // the refusal last told, and its text
    QString refusedText_;
    int refusedInAction_ = 0; // told while the events of this user action are handled
    WindowProcedure* outer_ = nullptr;
};

} // namespace dlv
