// The headless test driver.
#include "platform/testkit/TestDriver.h"

#include "platform/profile/ProfileFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/ListWidget.h"
#include "platform/ui/WindowMessages.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOption>
#include <QWheelEvent>
#include <QWindow>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace dlv {

// Runs a program headless: fake clock, timers, help, shell and dialogs replace the real services,
// and mouse and key events go to real Qt widgets. An input call finds the control, works out a
// point in its widget and sends the event there, then runs Qt's events and the scheduler's threads
// in turn until both are quiet, so a test can look at the result at once. Dialogs are answered
// from a script as they come up, or later by the answer methods. The services are global, so one
// driver at a time can be in use, and the destructor puts them back.
TestDriver::TestDriver() : TestDriver(Options{}) {}

// The folders are set up before install(), so whatever the services or the program read first
// already comes from the temporary ones.
TestDriver::TestDriver(Options o) : options_(o) {
    if (options_.ownFolders) {
        dir_ = std::make_unique<QTemporaryDir>();
        QDir(dir_->path()).mkpath(QStringLiteral("work"));
        QDir(dir_->path()).mkpath(QStringLiteral("config"));
        oldCwd_ = QDir::currentPath();
        // The program starts in "work" while its settings go to "config", so files it writes by
        // relative path do not mix with its profile.
        QDir::setCurrent(dir_->path() + QStringLiteral("/work"));
        // Whether the variable was set is kept apart from its value, since qgetenv gives an empty
        // array both for an unset variable and for an empty one.
        hadConfig_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (dir_->path() + QStringLiteral("/config")).toLocal8Bit());
        // Profile data cached under the previous folder would otherwise still be used after the
        // switch.
        clearProfileCache();
    }
    install();
}

// Puts fresh fakes in place of the global services. The clock, timers, help and shell are also
// kept as members, because the driver moves or reads them later.
void TestDriver::install() {
    Scheduler::instance().reset();
    // A day or time of zero counts as not given: the test then runs on 21 December 2026 at 12:00,
    // the same on every run.
    const DayNumber day = options_.today ? options_.today : dayNumberOf(2026, 12, 21);
    const ClockTime now = options_.now ? options_.now : clockOf(12, 0);
    clock_ = std::make_shared<FakeClock>(day, now);
    setClock(clock_);
    timers_ = std::make_shared<ManualTimers>();
    setTimers(timers_);
    help_ = std::make_shared<RecordingHelp>();
    setHelp(help_);
    shell_ = std::make_shared<RecordingShell>();
    setShell(shell_);
    setDragSetting(std::make_shared<FakeDragSetting>(false));
    setMessages(std::make_shared<WindowMessages>());
    setDialogs(nullptr);
    // The dialog history is global and outlives a driver; clearing it keeps the dialogs of an
    // earlier test out of shown() and lastMessage().
    PendingDialogs::instance().history.clear();
    // The callback holds a bare pointer to this driver, so the destructor must take it away before
    // anything else.
    PendingDialogs::instance().onAdded = [this](const PendingDialog& d) { onDialog(d); };
}

// Winds the program down in a fixed order: dialogs first, so that threads waiting on them can go
// on, then the windows, then the scheduler, and the fake services last, since code run on the way
// out may still use them.
TestDriver::~TestDriver() {
    PendingDialogs::instance().onAdded = nullptr;
    for (const PendingDialog& d : PendingDialogs::instance().all())
        PendingDialogs::instance().answer(d.id, QVariant());
    // The limit of 200 rounds keeps a thread that never comes to rest from hanging the end of the
    // test.
    runUntilIdle(200);
    for (Window* w : Window::all())
        w->close();
    // Qt does not deliver deleteLater() requests on a plain processEvents() call at this level, so
    // they are sent by name here, as in the run loops.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Scheduler::instance().reset();
    setClock(nullptr);
    setTimers(nullptr);
    setHelp(nullptr);
    setShell(nullptr);
    setDragSetting(nullptr);
    setMessages(nullptr);
    if (options_.ownFolders) {
        QDir::setCurrent(oldCwd_);
        if (hadConfig_)
            qputenv("XDG_CONFIG_HOME", oldConfig_);
        else
            qunsetenv("XDG_CONFIG_HOME");
        // The profile folder has just changed back, so what was cached from the temporary one must
        // go.
        clearProfileCache();
    }
}

// The current folder is asked for, not the temporary one, so the answer also holds when the driver
// was told not to make its own folders.
QString TestDriver::workFolder() const {
    return QDir::currentPath();
}

QString TestDriver::profileFolder() const {
    return dlv::profileFolder();
}

// On return the new thread has run as far as it can without input: it has ended or it waits,
// normally with its window open.
ThreadId TestDriver::start(std::function<void()> body, std::size_t stackSize) {
    const ThreadId t = Scheduler::instance().start(std::move(body), stackSize);
    runUntilIdle();
    return t;
}

ThreadId TestDriver::startMain(std::function<void()> programMain) {
    const ThreadId t = Scheduler::instance().startMain(std::move(programMain));
    runUntilIdle();
    return t;
}

// Alternates Qt's events with the scheduler's threads, because each can make work for the other.
// Three quiet rounds in a row count as idle, and a round in which a thread ran or is ready starts
// the count again: with threads running in rounds 1 and 2, rounds 3, 4 and 5 must be quiet and the
// fifth returns true. False means the rounds ran out first.
bool TestDriver::runUntilIdle(int maxRounds) {
    int quiet = 0;
    for (int i = 0; i < maxRounds; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool ran = Scheduler::instance().runReady();
        if (!ran && !Scheduler::instance().anyReady()) {
            if (++quiet >= 3)
                return true;
        } else {
            quiet = 0;
        }
    }
    return false;
}

// Unlike runUntilIdle() this does not stop when things are quiet, only when the condition holds or
// the rounds are used up. The condition is tested before each round and once more after the last,
// so work done in the last round still counts.
bool TestDriver::runUntil(const std::function<bool()>& done, int maxRounds) {
    for (int i = 0; i < maxRounds; ++i) {
        if (done())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scheduler::instance().runReady();
    }
    return done();
}

bool TestDriver::allEnded() const {
    return Scheduler::instance().aliveCount() == 0;
}

int TestDriver::aliveCount() const {
    return Scheduler::instance().aliveCount();
}

Window* TestDriver::findWindow(const QString& procedure) const {
    return Window::findByProcedure(procedure);
}

// For tests that cannot go on without the window: a missing one ends the whole test process
// through qFatal. findWindow() gives null instead.
Window& TestDriver::window(const QString& procedure) {
    Window* w = findWindow(procedure);
    if (!w)
        qFatal("no open window of procedure %s", qPrintable(procedure));
    return *w;
}

Window* TestDriver::activeWindow() const {
    return Window::active();
}

Window* TestDriver::frame() const {
    return Window::frame();
}

std::vector<Window*> TestDriver::windows() const {
    return Window::all();
}

Control& TestDriver::control(Window& w, const QString& use) {
    return w.control(use);
}

Control& TestDriver::control(Window& w, int number) {
    return w.control(number);
}

// A list control's widget is a wrapper; the table view inside it holds the rows, so that is what
// the list methods and the focus test need.
QWidget* TestDriver::widgetOf(Control& c) const {
    QWidget* wd = c.widget();
    if (auto* lw = dynamic_cast<ListWidget*>(wd))
        return lw->view();
    return wd;
}

// ---- input as the user gives it ----------------------------------------------------------

void TestDriver::fail(const QString& what) const {
    // A user could not do it: the test fails here, saying what could not be reached.
    QTest::qFail(qPrintable(what), __FILE__, __LINE__);
}

// The other click methods end here. `local` is in the target's own coordinates. True means the
// click was sent, not that the target received it: another widget on top only causes a warning,
// and the test goes on with what that click did.
bool TestDriver::clickWidget(QWidget* target, QPoint local, Qt::MouseButton button, bool twice) {
    if (!target || !target->isVisible()) {
        fail(QStringLiteral("not on screen: %1").arg(target ? target->metaObject()->className()
                                                            : "no widget"));
        return false;
    }
    QWidget* top = target->window();
    QWindow* handle = top->windowHandle();
    if (!handle) {
        fail(QStringLiteral("no window to click in"));
        return false;
    }
    // The window manager activates a window the user clicks in.
    if (top->windowType() != Qt::Popup && QApplication::activeWindow() != top)
        activateTop(top);
    // The event goes to the native window, so the point must be in the top-level widget's
    // coordinates, and Qt itself then finds the widget below it.
    const QPoint at = target->mapTo(top, local);
    // Whatever lies on top at that point receives the click; say so when it is not the target,
    // which is what a user clicking there would meet.
    QWidget* hit = top->childAt(at);
    // childAt() gives null where no child lies at the point; the click then belongs to the
    // top-level widget itself.
    if (!hit)
        hit = top;
    if (hit != target && !(hit && target->isAncestorOf(hit)))
        qWarning("click at (%d,%d) of %s lands on %s", at.x(), at.y(),
                 target->metaObject()->className(), hit ? hit->metaObject()->className() : "-");
    if (twice)
        QTest::mouseDClick(handle, button, Qt::NoModifier, at);
    else
        QTest::mouseClick(handle, button, Qt::NoModifier, at);
    runUntilIdle();
    return true;
}

void TestDriver::activateTop(QWidget* top) {
    // What the window manager does: the window becomes the system's active one.
    top->activateWindow();
    if (QWindow* h = top->windowHandle())
        h->requestActivate();
    runUntilIdle();
    // A headless platform may have no window manager to grant the request, so the active window is
    // then set within Qt directly.
    if (QApplication::activeWindow() != top) {
        QApplication::setActiveWindow(top);
        runUntilIdle();
    }
}

// Gives the point in the widget's coordinates where a click works the control. For a radio 200
// pixels wide with a short caption, the middle at x = 100 would lie past the text and do nothing,
// so the centre of the mark is taken.
QPoint TestDriver::pointOf(Control& c) const {
    QWidget* wd = c.widget();
    if (!wd)
        return {};
    // Radios and checks answer a click on their mark or text only.
    if (auto* r = qobject_cast<QRadioButton*>(wd)) {
        QStyleOptionButton o;
        o.initFrom(r);
        o.text = r->text();
        return r->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &o, r).center();
    }
    if (auto* cb = qobject_cast<QCheckBox*>(wd)) {
        QStyleOptionButton o;
        o.initFrom(cb);
        o.text = cb->text();
        return cb->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, cb).center();
    }
    return wd->rect().center();
}

// The tests made here repeat those of clickWidget() so that the failure can name the control and
// its window, where clickWidget() knows just a widget class.
bool TestDriver::clickControl(Window& w, Control& c, Qt::MouseButton button, bool twice) {
    QWidget* wd = c.widget();
    if (!wd) {
        fail(QStringLiteral("%1 of %2 has no widget to click").arg(c.use(), w.procedure()));
        return false;
    }
    if (!wd->isVisible()) {
        fail(QStringLiteral("%1 of %2 is not on screen").arg(c.use(), w.procedure()));
        return false;
    }
    return clickWidget(wd, pointOf(c), button, twice);
}

void TestDriver::click(Window& w, const QString& use, Qt::MouseButton button) {
    clickControl(w, w.control(use), button, false);
}

// A negative x asks for the default point. If a widget 100 pixels wide shows just its left 40, the
// click goes to x = 19, the middle of that part, and not to x = 50, which is covered or clipped.
void TestDriver::click(QWidget* widget, QPoint local) {
    if (!widget) {
        fail(QStringLiteral("no widget to click"));
        return;
    }
    // By default the middle of what shows of it.
    const QRect shown = widget->visibleRegion().boundingRect();
    clickWidget(widget, local.x() >= 0 ? local
                                       : (shown.isEmpty() ? widget->rect() : shown).center());
}

void TestDriver::wheel(QWidget* widget, int steps) {
    if (!widget || !widget->isVisible()) {
        fail(QStringLiteral("no widget on screen to scroll"));
        return;
    }
    // To whatever lies on top at the widget's middle; unhandled, it goes to what holds that.
    QWidget* top = widget->window();
    const QRect shown = widget->visibleRegion().boundingRect();
    const QPoint at = widget->mapTo(top, (shown.isEmpty() ? widget->rect() : shown).center());
    QWidget* hit = top->childAt(at);
    if (!hit)
        hit = top;
    // Qt counts 120 for one notch of the wheel, negative towards the user: 3 steps give -360 and
    // scroll down, and negative steps scroll up.
    QWheelEvent e(hit->mapFrom(top, at), top->mapToGlobal(at), QPoint(), QPoint(0, -120 * steps),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(hit, &e);
    runUntilIdle();
}

void TestDriver::doubleClick(Window& w, const QString& use) {
    clickControl(w, w.control(use), Qt::LeftButton, true);
}

// The point is in the window's own units, counted from the control's corner. Half a unit is added
// to land inside the unit and not on its edge: if a unit were 2 pixels wide, x = 10 would give 20
// + 1 = 21.
void TestDriver::clickAt(Window& w, const QString& use, QPoint units) {
    Control& c = w.control(use);
    QWidget* wd = c.widget();
    if (!wd || !wd->isVisible()) {
        fail(QStringLiteral("%1 of %2 is not on screen").arg(use, w.procedure()));
        return;
    }
    // Whatever lies on top at that point of the window receives the click.
    clickWidget(wd, QPoint(w.pixelsX(units.x()) + w.pixelsX(1) / 2,
                           w.pixelsY(units.y()) + w.pixelsY(1) / 2));
    runUntilIdle();
}

// Works in two passes: up from the item to the menu bar to learn the way, then down again with a
// click on each step. It returns false when the item cannot be reached, and true for a disabled or
// invisible item, which is left alone.
bool TestDriver::triggerMenuItem(QAction* a) {
    // The menus that hold the item, outermost first, each opened by a click as the user does.
    std::vector<QAction*> path{a};
    QMenuBar* bar = nullptr;
    // Each turn finds the menu that holds the current action and goes on with that menu's own
    // action. For an item Open in a menu File, the path grows from {Open} to {File, Open}, and the
    // bar that holds File ends the climb.
    for (QAction* cur = a; cur;) {
        QMenu* holder = nullptr;
        for (QObject* o : cur->associatedObjects()) {
            if (auto* m = qobject_cast<QMenu*>(o))
                holder = m;
            else if (auto* b = qobject_cast<QMenuBar*>(o))
                bar = b;
        }
        if (bar || !holder)
            break;
        cur = holder->menuAction();
        path.insert(path.begin(), cur);
    }
    if (!bar) {
        fail(QStringLiteral("menu item %1 is on no menu bar").arg(a->text()));
        return false;
    }
    if (!a->isEnabled() || !a->isVisible())
        return true; // the item cannot be chosen: nothing happens
    QWidget* from = bar;
    for (QAction* step : path) {
        // The geometry is in the coordinates of the bar or menu now in `from`, and it is valid
        // only for an action laid out there.
        QRect r;
        if (auto* b = qobject_cast<QMenuBar*>(from))
            r = b->actionGeometry(step);
        else if (auto* m = qobject_cast<QMenu*>(from))
            r = m->actionGeometry(step);
        if (!r.isValid() || !from->isVisible()) {
            fail(QStringLiteral("menu item %1 cannot be reached").arg(step->text()));
            return false;
        }
        QTest::mouseMove(from->window()->windowHandle(), from->mapTo(from->window(), r.center()));
        // The item itself, or a step with no menu below it, is the end of the way; there is
        // nothing further to open.
        if (step == a || !step->menu()) {
            clickWidget(from, r.center());
            break;
        }
        // Moving the pointer may already have opened the menu, and a second click on an open
        // menu's title in the bar would close it again.
        if (!step->menu()->isVisible())
            clickWidget(from, r.center());
        from = step->menu();
        if (!from->isVisible()) {
            fail(QStringLiteral("menu %1 did not open").arg(step->text()));
            return false;
        }
    }
    runUntilIdle();
    return true;
}

// The focused widget takes the keys even when it belongs to another window than `w`; the window
// counts only when nothing has the focus. A caller that needs a certain field must focus it first.
QWidget* TestDriver::keyTarget(Window& w) const {
    if (QWidget* f = QApplication::focusWidget())
        return f;
    QWidget* top = w.widget() ? w.widget()->window() : nullptr;
    return top;
}

// The program's key code carries its modifiers in the same number, so it is split into Qt's key
// and modifiers before it is sent.
void TestDriver::sendKey(Window& w, int keyCode) {
    int k = 0, m = 0;
    qtKeyOf(keyCode, &k, &m);
    QWidget* target = keyTarget(w);
    if (!target) {
        fail(QStringLiteral("no window takes keys"));
        return;
    }
    // Through the window as the system delivers keys: accelerators and shortcuts first, then
    // the focused widget.
    if (QWindow* handle = target->window()->windowHandle())
        QTest::keyClick(handle, Qt::Key(k), Qt::KeyboardModifiers(m));
    else
        QTest::keyClick(target, Qt::Key(k), Qt::KeyboardModifiers(m));
}

// Types into whatever has the focus, one press and release a character. Without a focused widget
// the rest of the text is dropped with no failure, so callers focus the field first.
void TestDriver::sendText(const QString& text) {
    for (const QChar ch : text) {
        // Looked up anew for each character, because a character such as a tab can move the focus
        // to the next field.
        QWidget* target = QApplication::focusWidget();
        if (!target)
            return;
        QWindow* handle = target->window()->windowHandle();
        const QString one(ch);
        // Plain ASCII gets its real key, so shortcuts and key handlers see it: 'a' and 'A' both
        // give Key_A. Others, such as 'é', keep the unknown key and arrive through the event's
        // text alone.
        Qt::Key k = Qt::Key_unknown;
        if (ch == u'\n')
            k = Qt::Key_Return;
        else if (ch == u'\t')
            k = Qt::Key_Tab;
        else if (ch.isLetter() && ch.unicode() < 128)
            k = Qt::Key(ch.toUpper().unicode());
        else if (ch.unicode() >= 32 && ch.unicode() < 127)
            k = Qt::Key(ch.unicode());
        // Shift is reported for capitals only; a '!' goes without it, and its text still says what
        // was typed.
        const Qt::KeyboardModifiers mod = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        // Qt's Return key carries a carriage return as its text, not the line feed found in the
        // string.
        const QString t = (k == Qt::Key_Return) ? QStringLiteral("\r") : one;
        if (handle) {
            QTest::sendKeyEvent(QTest::Press, handle, k, t, mod);
            QTest::sendKeyEvent(QTest::Release, handle, k, t, mod);
        } else {
            QTest::sendKeyEvent(QTest::Press, target, k, t, mod);
            QTest::sendKeyEvent(QTest::Release, target, k, t, mod);
        }
    }
}

// Gives the control the focus with as little side effect as it can, since a plain click might
// press a button or change a list's selection. It returns whether the focus or the click worked
// out.
bool TestDriver::focusControl(Window& w, Control& c) {
    QWidget* wd = widgetOf(c);
    if (wd && wd->hasFocus())
        return true;
    if (auto* lw = dynamic_cast<ListWidget*>(c.widget())) {
        // A click on the row already selected, or on the list's empty part below its rows.
        QTableView* v = lw->view();
        const int rows = v->model()->rowCount();
        // The selection counts from 1, with 0 or less for none, while the view counts rows from 0.
        const int sel = c.selected();
        // The empty part is used when more than 4 pixels are free below the last row: with its
        // bottom at 90 in a view 100 high, 94 < 100 and the click goes to y = 97. With no
        // selection and no room, the first row is clicked.
        QPoint p;
        if (sel > 0 && sel <= rows)
            p = rowPoint(v, sel - 1);
        else if (rows == 0 || v->visualRect(v->model()->index(rows - 1, 0)).bottom() + 4 <
                                  v->viewport()->height())
            p = QPoint(4, v->viewport()->height() - 3);
        else
            p = rowPoint(v, 0);
        return clickWidget(v->viewport(), p);
    }
    if (qobject_cast<QAbstractButton*>(wd)) {
        // A click would press it: the user reaches it with the Tab key.
        for (int i = 0; i < 64 && !wd->hasFocus(); ++i) {
            // The limit of 64 ends the walk when the Tab order never comes to this button.
            sendKey(w, KeyTab);
            runUntilIdle();
        }
        if (!wd->hasFocus())
            fail(QStringLiteral("%1 of %2 takes no focus").arg(c.use(), w.procedure()));
        return wd->hasFocus();
    }
    return clickControl(w, c);
}

void TestDriver::focus(Window& w, const QString& use) {
    focusControl(w, w.control(use));
    runUntilIdle();
}

// Brings a window to the front as a user would. An MDI child needs a visible point to click, which
// is searched for on its caption first and then on its bare area; a top-level window is activated
// directly.
void TestDriver::activate(Window& w) {
    // A click on the window's caption bar, or on the window itself where it has none.
    QWidget* top = w.widget();
    if (!top) {
        fail(QStringLiteral("%1 is not open").arg(w.procedure()));
        return;
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(top)) {
        QStyleOptionTitleBar o;
        o.initFrom(sub);
        const int th = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, sub);
        // A part of its caption that no other window covers.
        QWidget* outer = sub->window();
        // A negative x means no point found yet, and the loops below also stop on it, so the first
        // fitting point wins.
        QPoint at(-1, -1);
        // (Past the window's icon, which opens its system menu, and before its buttons.)
        for (int x = std::max(2 * th, 30); x < sub->width() - 3 * th && at.x() < 0; x += 8) {
            // About half way down the caption. With a caption 20 high and a window 200 wide, y is
            // 10 and x runs from 40 in steps of 8 while it stays below 140.
            const QPoint p(x, std::max(2, th / 2));
            // The hit test starts from the outermost window, so that sibling windows lying over
            // this one are found too.
            QWidget* hit = outer->childAt(sub->mapTo(outer, p));
            if (hit == sub || (hit && sub->isAncestorOf(hit)))
                at = p;
        }
        // Else a bare part of the window (its border or background, no control).
        for (int y = th + 4; y < sub->height() - 2 && at.x() < 0; y += 6)
            for (int x = 2; x < sub->width() - 2 && at.x() < 0; x += 6) {
                const QPoint p(x, y);
                QWidget* hit = outer->childAt(sub->mapTo(outer, p));
                // Here a child of the window does not count, unlike on the caption: a click on a
                // control would work that control.
                if (hit == sub || hit == w.client())
                    at = p;
            }
        if (at.x() < 0) {
            fail(QStringLiteral("%1 is covered by other windows").arg(w.procedure()));
            return;
        }
        clickWidget(sub, at);
    } else {
        // The window manager activates a window clicked on its caption.
        activateTop(top);
        if (QApplication::activeWindow() != top)
            fail(QStringLiteral("%1 cannot be activated").arg(w.procedure()));
        // The runtime follows the activation of its MDI children only; a window of its own
        // is told here.
        w.windowActivated(true);
    }
    runUntilIdle();
}

// Leaves the new text in the field without reading it back into the program; type() does that
// afterwards, and typeKeys() does not.
bool TestDriver::enterText(Window& w, Control& c, const QString& text) {
    if (!focusControl(w, c))
        return false;
    // Everything in the field is replaced by what is typed.
    sendKey(w, KeyCtrl | 'A');
    // The first character typed replaces the selection; with no text to type, Delete has to remove
    // it.
    if (!text.isEmpty())
        sendText(text);
    else
        sendKey(w, KeyDelete);
    return true;
}

// Leaves the field in the middle of editing, for tests of what happens before the user moves on.
void TestDriver::typeKeys(Window& w, const QString& use, const QString& text) {
    enterText(w, w.control(use), text);
    runUntilIdle();
}

// The idle run comes before the field is read back, so that handlers of the keys have done their
// work on the text by then.
void TestDriver::type(Window& w, const QString& use, const QString& text) {
    Control& c = w.control(use);
    if (enterText(w, c, text)) {
        runUntilIdle();
        // Leaving the field reads it back.
        w.commitTyping(c.number());
    }
    runUntilIdle();
}

void TestDriver::press(Window& w, const QString& use) {
    press(w, w.number(use));
}

// A control is either a widget, which is clicked, or a menu item, which has an action and is
// reached through its menus.
void TestDriver::press(Window& w, int number) {
    Control& c = w.control(number);
    if (c.widget())
        clickControl(w, c);
    else if (QAction* a = c.action())
        triggerMenuItem(a);
    else
        fail(QStringLiteral("%1 of %2 cannot be pressed").arg(c.use(), w.procedure()));
    runUntilIdle();
}

// A click turns the state over, so it is sent only when the state differs from the one wanted. A
// checked radio in a group is not cleared by a click on itself: another radio of the group has to
// be chosen.
void TestDriver::setChecked(Window& w, const QString& use, bool on) {
    Control& c = w.control(use);
    if (auto* b = qobject_cast<QAbstractButton*>(c.widget()); b && b->isChecked() != on)
        clickControl(w, c);
    runUntilIdle();
}

// The sheet is found through the tab's described parent. Each tab of the bar carries its control's
// number as data, and the match goes by that, so it does not depend on the tab's position.
void TestDriver::chooseTab(Window& w, const QString& tabUse) {
    Control& tab = w.control(tabUse);
    Control& sheet = w.control(tab.desc().parent);
    auto* bar = qobject_cast<QTabBar*>(sheet.widget());
    if (!bar) {
        fail(QStringLiteral("%1 has no tabs").arg(sheet.use()));
        return;
    }
    for (int i = 0; i < bar->count(); ++i)
        if (bar->tabData(i).toInt() == tab.number()) {
            clickWidget(bar, bar->tabRect(i).center());
            break;
        }
    runUntilIdle();
}

void TestDriver::chooseItem(Window& w, const QString& comboUse, const QString& text) {
    Control& c = w.control(comboUse);
    auto* cb = qobject_cast<QComboBox*>(c.widget());
    if (!cb) {
        fail(QStringLiteral("%1 is no drop-down list").arg(comboUse));
        return;
    }
    // The text must match exactly, capitals included, and the first of several equal items is
    // taken.
    const int i = cb->findText(text);
    if (i < 0) {
        fail(QStringLiteral("%1 offers no \"%2\"").arg(comboUse, text));
        return;
    }
    // Open the list with a click on its arrow, then click the item.
    QStyleOptionComboBox o;
    o.initFrom(cb);
    // The style places the arrow by this setting, so it must be the combo's own.
    o.editable = cb->isEditable();
    const QRect arrow =
        cb->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxArrow, cb);
    clickWidget(cb, arrow.isValid() ? arrow.center() : cb->rect().center());
    QAbstractItemView* v = cb->view();
    if (!v || !v->isVisible()) {
        fail(QStringLiteral("%1's list did not open").arg(comboUse));
        return;
    }
    // The index is built from the combo's column and root, since a combo may show another column
    // than the model's first.
    const QModelIndex idx = cb->model()->index(i, cb->modelColumn(), cb->rootModelIndex());
    // An item further down a long list has its rectangle outside the viewport until the list is
    // scrolled to it.
    v->scrollTo(idx);
    clickWidget(v->viewport(), v->visualRect(idx).center());
    runUntilIdle();
}

// `row` counts from 0 here. The point is at most 40 pixels into the first column: 200 wide gives x
// = 40 and 30 wide gives x = 15. A row that shows in part is clicked in the middle of that part,
// and (-1,-1) means that nothing of it shows.
QPoint TestDriver::rowPoint(QTableView* v, int row) const {
    const QModelIndex i = v->model()->index(row, 0);
    QRect r = v->visualRect(i);
    // The row's first column, within what shows of the list.
    r = r.intersected(v->viewport()->rect());
    return r.isValid() ? QPoint(std::min(r.left() + r.width() / 2, r.left() + 40), r.center().y())
                       : QPoint(-1, -1);
}

// `row` counts from 1, as the program counts. The list is scrolled to the row before the click, so
// the row need not be in view.
bool TestDriver::clickRow(Window& w, const QString& listUse, int row, Qt::MouseButton b,
                          bool twice) {
    auto* v = qobject_cast<QTableView*>(widgetOf(w.control(listUse)));
    if (!v) {
        fail(QStringLiteral("%1 is no list").arg(listUse));
        return false;
    }
    const int rows = v->model()->rowCount();
    if (row > rows && rows == 0) {
        // Where the row would be: the empty list.
        const int h = v->verticalHeader()->defaultSectionSize();
        // With rows 20 high, row 1 gives y = 10 and row 2 gives y = 30, so clicks on an empty list
        // land where those rows would be.
        return clickWidget(v->viewport(), QPoint(20, (row - 1) * h + h / 2), b, twice);
    }
    if (row < 1 || row > rows) {
        fail(QStringLiteral("%1 has no row %2").arg(listUse).arg(row));
        return false;
    }
    v->scrollTo(v->model()->index(row - 1, 0)); // as with the scroll bar
    const QPoint p = rowPoint(v, row - 1);
    // The row can still be out of sight after scrolling, for instance in a view with no height
    // left for it.
    if (p.x() < 0) {
        fail(QStringLiteral("row %1 of %2 does not show").arg(row).arg(listUse));
        return false;
    }
    return clickWidget(v->viewport(), p, b, twice);
}

void TestDriver::selectRow(Window& w, const QString& listUse, int row) {
    clickRow(w, listUse, row, Qt::LeftButton, false);
    runUntilIdle();
}

void TestDriver::doubleClickRow(Window& w, const QString& listUse, int row) {
    clickRow(w, listUse, row, Qt::LeftButton, true);
    runUntilIdle();
}

void TestDriver::rightClickRow(Window& w, const QString& listUse, int row) {
    clickRow(w, listUse, row, Qt::RightButton, false);
    runUntilIdle();
}

// The row must already be in view, since nothing here scrolls to it.
void TestDriver::clickTreeBox(Window& w, const QString& listUse, int row) {
    Control& c = w.control(listUse);
    auto* lw = dynamic_cast<ListWidget*>(c.widget());
    if (!lw) {
        fail(QStringLiteral("%1 is no list").arg(listUse));
        return;
    }
    QTableView* v = lw->view();
    const QModelIndex i = v->model()->index(row - 1, 0);
    // The model gives the row's tree level under this role; the box moves with the level, so both
    // have to come from the list's own model and delegate.
    const int level = i.data(Qt::UserRole + 1).toInt();
    const QRect box = lw->delegate()->boxRect(v->visualRect(i), level);
    clickWidget(v->viewport(), box.center());
    runUntilIdle();
}

// With a control named, that control is focused first. Without one, the window is activated unless
// the focus is already inside it, because sendKey() follows the focus and not `w`. The frame is
// left out, so its keys go to the child window in use.
void TestDriver::key(Window& w, int keyCode, const QString& use) {
    if (!use.isEmpty())
        focusControl(w, w.control(use));
    else if (QWidget* top = w.widget(); top && !top->isAncestorOf(QApplication::focusWidget()) &&
                                        QApplication::focusWidget() != top &&
                                        w.kind() != WindowKind::Frame)
        activate(w); // the keys go to the window the user is in
    sendKey(w, keyCode);
    runUntilIdle();
}

void TestDriver::closeBox(Window& w) {
    // The close box closes the window as the system does: its close event.
    if (QWidget* top = w.widget())
        top->close();
    else
        w.userClose(); // its frame took it off the screen: what remains is the close request
    runUntilIdle();
}

// Sets the size in the window's own units and keeps its position. The geometry is set directly,
// with no dragging of a border.
void TestDriver::resize(Window& w, int widthUnits, int heightUnits) {
    QRect g = w.geometry();
    g.setSize(QSize(widthUnits, heightUnits));
    w.setGeometry(g);
    runUntilIdle();
}

std::vector<PendingDialog> TestDriver::pendingDialogs() const {
    return PendingDialogs::instance().all();
}

// Answers the first dialog in the pending list, whatever its kind. False means that none was
// pending or that the answer was not taken.
bool TestDriver::answer(int choice) {
    auto all = pendingDialogs();
    if (all.empty())
        return false;
    const bool ok = PendingDialogs::instance().answer(all.front().id, choice);
    runUntilIdle();
    return ok;
}

// Finds a standard button among the dialog's own choices by its text, without regard to '&' or
// capitals. With the choices "&Yes" and "&No", a button named "No" gives 2, since choices count
// from 1; 0 means that the dialog has no such button.
static int choiceOfButton(const PendingDialog& d, int standardButton) {
    std::vector<int> flags;
    const QStringList texts = standardButtonTexts(standardButton, &flags);
    for (int i = 0; i < d.choices.size(); ++i)
        if (QString(d.choices[i])
                .remove(u'&')
                .compare(QString(texts.value(0)).remove(u'&'), Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

// Dialogs of other kinds ahead of the message are passed over and stay pending, and so they do in
// answerFile() and answerPrinter().
bool TestDriver::answerButton(int standardButton) {
    for (const PendingDialog& d : pendingDialogs())
        if (d.kind == PendingDialog::Message) {
            const bool ok =
                PendingDialogs::instance().answer(d.id, choiceOfButton(d, standardButton));
            runUntilIdle();
            return ok;
        }
    return false;
}

bool TestDriver::answerFile(const QString& path) {
    for (const PendingDialog& d : pendingDialogs())
        if (d.kind == PendingDialog::FileSave) {
            const bool ok = PendingDialogs::instance().answer(d.id, path);
            runUntilIdle();
            return ok;
        }
    return false;
}

bool TestDriver::answerPrinter(bool ok) {
    for (const PendingDialog& d : pendingDialogs())
        if (d.kind == PendingDialog::PrinterSetup) {
            const bool r = PendingDialogs::instance().answer(d.id, ok);
            runUntilIdle();
            return r;
        }
    return false;
}

// Script entries must be added before the step that raises the dialog: they are looked at once,
// when a dialog is added, and one that is already waiting needs an answer method.
void TestDriver::scriptChoice(int choice) {
    script_.push_back({Scripted::Choice, choice});
}
void TestDriver::scriptButton(int standardButton) {
    script_.push_back({Scripted::Button, standardButton});
}
void TestDriver::scriptPopup(int item) {
    script_.push_back({Scripted::Popup, item});
}
void TestDriver::scriptFile(const QString& path) {
    script_.push_back({Scripted::File, path});
}
void TestDriver::scriptPrinter(bool ok) {
    script_.push_back({Scripted::Printer, ok});
}

// Runs while the dialog is being added. Entries that do not fit are skipped and kept: with a popup
// entry followed by a button entry, a message takes the button and the popup entry waits for its
// menu. When none fits, the dialog stays pending.
void TestDriver::onDialog(const PendingDialog& d) {
    // The first script entry that fits this kind of dialog answers it.
    for (auto it = script_.begin(); it != script_.end(); ++it) {
        QVariant v;
        bool fits = false;
        switch (it->kind) {
        case Scripted::Choice:
            // A plain choice fits a message and a popup alike, so the first of either uses it up.
            fits = d.kind == PendingDialog::Message || d.kind == PendingDialog::Popup;
            v = it->value;
            break;
        case Scripted::Button:
            fits = d.kind == PendingDialog::Message;
            // The choice number depends on this dialog's buttons, so it is worked out now and not
            // when the entry was added.
            v = choiceOfButton(d, it->value.toInt());
            break;
        case Scripted::Popup:
            fits = d.kind == PendingDialog::Popup;
            v = it->value;
            break;
        case Scripted::File:
            fits = d.kind == PendingDialog::FileSave;
            v = it->value;
            break;
        case Scripted::Printer:
            fits = d.kind == PendingDialog::PrinterSetup;
            v = it->value;
            break;
        }
        if (!fits)
            continue;
        // The entry is used up before the answer is given, so it cannot serve a second dialog. The
        // iterator is invalid from here on, which is why `v` was taken first and the loop is left
        // by a return.
        script_.erase(it);
        // Answered before the dialog shows: its thread goes on without waiting.
        d.answer(v);
        return;
    }
}

// A reference into the global history, which the next driver clears; shownMessages() gives a copy
// that stays as it is.
const std::vector<PendingDialog>& TestDriver::shown() const {
    return PendingDialogs::instance().history;
}

std::vector<PendingDialog> TestDriver::shownMessages() const {
    std::vector<PendingDialog> out;
    for (const PendingDialog& d : shown())
        if (d.kind == PendingDialog::Message)
            out.push_back(d);
    return out;
}

// Ends the test process when there was no message, as there is nothing to return.
PendingDialog TestDriver::lastMessage() const {
    auto m = shownMessages();
    if (m.empty())
        qFatal("no message box was shown");
    return m.back();
}

// Moves the clock and the timers together. With a timer due every 40, an advance of 100 goes in
// steps of 40, 40 and 20, with the program run to idle after each, so a timer started by a handler
// is seen in the next step.
void TestDriver::advance(ClockTime hundredths) {
    // Tick by tick, so that each timer event is handled at its own time.
    long long left = hundredths;
    while (left > 0) {
        const long long due = timers_->nextDue();
        // A negative due time means no timer is running, so the rest is taken in one step. A timer
        // already due would give a step of zero or less, and the minimum of 1 keeps the loop
        // moving.
        long long step = due < 0 ? left : std::min(left, std::max(1LL, due - timers_->now()));
        // The clock goes first, so that a handler of the timer event reads the time at which it is
        // due.
        clock_->advance(static_cast<ClockTime>(step));
        timers_->advance(step);
        runUntilIdle();
        left -= step;
    }
    runUntilIdle();
}

// Sets off the timers while the clock stands still, for tests that care about the event and not
// about when it comes.
void TestDriver::fireTimers() {
    timers_->fireAll();
    runUntilIdle();
}

// Puts the event straight into the thread's queue, past widgets and focus, for events that have no
// user input behind them.
void TestDriver::post(ThreadId thread, int code, int control) {
    Scheduler::instance().post(thread, Event{code, control, 0});
    runUntilIdle();
}

QString TestDriver::text(Window& w, const QString& use) {
    return w.control(use).text();
}

// Goes by the hidden flags of the control and the controls around it, not by what Qt shows: a
// field in a hidden group is not visible even when its own flag is clear. The limit of 16 levels
// ends the walk if the parents form a loop.
bool TestDriver::visible(Window& w, const QString& use) {
    const Control* c = &w.control(use);
    for (int guard = 0; c && guard < 16; ++guard) {
        if (c->hidden())
            return false;
        c = c->desc().parent.isEmpty() ? nullptr : w.find(c->desc().parent);
    }
    return true;
}

// Asks Qt, so the window itself must be showing as well. A menu item has no widget and answers
// through its action.
bool TestDriver::onScreen(Window& w, const QString& use) {
    Control& c = w.control(use);
    if (c.action())
        return c.action()->isVisible();
    return c.widget() && c.widget()->isVisible();
}

bool TestDriver::enabled(Window& w, const QString& use) {
    return !w.control(use).disabled();
}

// A control that is no list also gives 0, so a test for an empty list does not prove that the list
// is there.
int TestDriver::rowCount(Window& w, const QString& listUse) {
    if (auto* v = qobject_cast<QTableView*>(widgetOf(w.control(listUse))))
        return v->model()->rowCount();
    return 0;
}

// `r` counts from 1. The texts are the ones the model gives for display, column by column, so they
// come formatted as the user sees them.
QStringList TestDriver::row(Window& w, const QString& listUse, int r) {
    QStringList out;
    if (auto* v = qobject_cast<QTableView*>(widgetOf(w.control(listUse))))
        for (int c = 0; c < v->model()->columnCount(); ++c)
            out << v->model()->index(r - 1, c).data(Qt::DisplayRole).toString();
    return out;
}

QList<QStringList> TestDriver::rows(Window& w, const QString& listUse) {
    QList<QStringList> out;
    const int n = rowCount(w, listUse);
    for (int r = 1; r <= n; ++r)
        out << row(w, listUse, r);
    return out;
}

} // namespace dlv
