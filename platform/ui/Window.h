// A window of a logical thread, built from its description, with its own queue of numbered
// events. The class library's WindowProcedure runs the loop; system code rarely uses this
// directly except through the procedure's `window()`.
//
//   Window w(desc, "Updatetodo");
//   w.open();                       // posts the open-window event; first event is EventOpenWindow
//   for (;;) { Event e = w.nextEvent(); ... if (e.code == EventCloseWindow) break; }
//   w.control("?TOD:TASK").hide();  // by use equate, or w.control(3) by number
//   w.close();
//
// The user's actions become events on this window's queue; the thread's fiber is woken for
// them. Menus and toolbar buttons of the frame are controls with (usually negative) numbers.
#pragma once

#include "platform/threads/Event.h"
#include "platform/threads/EventQueue.h"
#include "platform/ui/Control.h"
#include "platform/ui/WindowDesc.h"

#include <QIcon>
#include <QPoint>
#include <QRect>
#include <QString>
#include <map>
#include <memory>
#include <vector>

class QWidget;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;

namespace dlv {

class WindowFilter;

enum class CursorKind { Arrow, Wait, IBeam, Cross, Hand };

class Window {
public:
    explicit Window(WindowDesc desc, QString procedure = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Builds the widgets and shows the window; the first event is EventOpenWindow.
    bool open();
    // Takes the widgets down; the thread's next window outwards gets its events again.
    void close();
    bool isOpen() const { return open_; }

    // Waits on the calling thread until an event is queued; the event becomes current.
    Event nextEvent();
    const Event& event() const { return event_; }
    // Queues an event to this window (posting to another thread: Scheduler::post).
    void post(int code, int control = 0, int keyCode = 0);
    void postFront(int code, int control = 0, int keyCode = 0);
    EventQueue& queue() { return queue_; }

    ThreadId thread() const { return thread_; }
    const QString& procedure() const { return procedure_; }
    const WindowDesc& desc() const { return desc_; }
    WindowKind kind() const { return desc_.kind; }

    // Controls.
    bool has(int number) const;
    bool has(const QString& use) const;
    Control& control(int number);
    Control& control(const QString& use);
    Control* find(int number);
    Control* find(const QString& use);
    int number(const QString& use) const; // 0 when none
    std::vector<int> numbers() const;     // field order (declaration order)
    std::vector<int> menuNumbers() const; // menu items and toolbar buttons
    int firstField() const;
    int lastField() const;
    Control& create(ControlDesc desc); // at run time; number 0 takes the next free one
    void destroy(int number);

    // Bound variables: display shows them, update reads the controls back (0: all) and returns
    // the first control whose text could not be read (its variable kept its value), or 0.
    void display(int number = 0);
    int update(int number = 0);
    // The entry being edited, read back now (before a button's accepted event runs).
    void acceptPending();
    // The same for the active window too (menu items and toolbar buttons take no focus).
    void acceptPendingEverywhere();
    // What was typed into control `number` is read back: accepted, or rejected when it does not
    // fit (the user leaving the field, or the test driver).
    void commitTyping(int number);

    // Focus.
    void select(int number); // a prompt selects the control after it; its tab comes to front
    int focused() const;     // 0 none
    // The button Enter presses (0: none); moving it clears the one before.
    void setDefaultButton(int number);
    int defaultButton() const;

    // Window properties.
    QString caption() const;
    void setCaption(const QString& c);
    // Top-level windows only: with or without the title bar (and the frame the window
    // manager draws).
    void setTitleBar(bool on);
    QString icon() const { return desc_.icon; }
    void setIcon(const QString& name);
    void setTimer(int hundredths);
    int timer() const { return timer_; }
    void hide();
    void show();
    // Brings the window to the front and gives it the keyboard (it becomes the active one).
    void activate();
    bool hidden() const;
    void minimize();
    void maximize();
    void restore();
    bool minimized() const;
    bool maximized() const;
    QRect geometry() const; // dialog units: position in the frame (or screen) and size
    void setGeometry(const QRect& r);
    QRect pixelGeometry() const;
    void setPixelGeometry(const QRect& r);
    QSize designSize() const { return desc_.at.size(); }
    QSize clientSize() const;                   // dialog units: the area the controls stand in
    void setMinimumSize(int width, int height); // dialog units
    void setCursor(CursorKind k);
    CursorKind cursor() const { return cursor_; }
    QString help() const { return desc_.help; }
    void setHelp(const QString& id) { desc_.help = id; }
    void setStatusText(int section, const QString& text); // the frame's status bar
    QString statusText(int section) const;

    // Alert keys: pressed anywhere in the window they become EventAlertKey with the key code.
    void alert(int keyCode);
    void alertOn(int control, int keyCode); // on one control only
    void unalert(int keyCode = 0);          // 0: all
    void unalertOn(int control, int keyCode);
    bool alerted(int keyCode, int control = 0) const;

    // Standard actions.
    void cut();
    void copy();
    void paste();

    // Dialog units of this window's font.
    int pixelsX(int du) const;
    int pixelsY(int du) const;
    int unitsX(int px) const;
    int unitsY(int px) const;

    QWidget* widget() const;         // the top-level or MDI sub-window
    QWidget* client() const;         // where the controls are placed
    QMainWindow* mainWindow() const; // frame only
    QMdiArea* mdiArea() const;       // frame only

    // All open windows, the frame, the active MDI child (or active window).
    static std::vector<Window*> all();
    static Window* frame();
    static Window* active();
    // This window is the one the user works in now (the last activated, top-level or child).
    bool isActive() const;
    // Where the last mouse button went down in this window, in pixels of its client area.
    QPoint lastClick() const { return lastClick_; }
    static Window* findByProcedure(const QString& procedure); // innermost open one
    static Window* ofWidget(QWidget* w);
    // The program's picture: the frame's, else the project's own.
    static QIcon programIcon();

    // Runtime use (widget signals become events).
    void controlEvent(int code, int control, int keyCode = 0);
    void windowActivated(bool gained);
    void userClose();
    void sized();
    // `text` is what the key types, if anything (a list's locator takes any printable one).
    bool keyPressed(int keyCode, QWidget* target, const QString& text = QString());
    // Escape presses this button (a window's Cancel or Close), when no alert takes the key.
    void setEscapeControl(int number) { escape_ = number; }
    // Where the mouse was at its last press or release in the window, in dialog units of the
    // client area. A region with AttrImmediate reports its left button's release as
    // EventMouseUp, for which this is the point released at.
    QPoint mouse() const { return mouse_; }
    void setMouse(QPoint unitsInClient) { mouse_ = unitsInClient; }
    void focusChangedTo(QWidget* w);
    void tabChanged(Control& sheet, int index);
    void updateTabVisibility();
    std::vector<std::unique_ptr<Control>>& controlList() { return controls_; }

private:
    void build();
    void buildControl(Control& c);
    void buildFrameParts();
    void placeRadios();
    Control* afterPrompt(const Control& prompt) const; // the control a prompt selects
    void linkPrompts();
    int nextNumber(bool negative) const;
    Control* controlOfWidget(QWidget* w) const;

    WindowDesc desc_;
    QString procedure_;
    ThreadId thread_;
    EventQueue queue_;
    Event event_;
    bool open_ = false;
    int timer_ = 0;
    QPoint mouse_;
    int escape_ = 0;
    int timerHandle_ = 0;
    CursorKind cursor_ = CursorKind::Arrow;
    std::vector<std::unique_ptr<Control>> controls_;
    std::map<int, Control*> byNumber_;
    std::vector<std::pair<int, int>> alerts_; // (control or 0, key)
    int lastFocused_ = 0;
    QPoint lastClick_;
    friend class WindowFilter;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace dlv
