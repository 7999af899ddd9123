// Windows built from descriptions: widgets, placement in dialog units, and the translation of
// what the user does into numbered events on the window's queue.
#include "platform/ui/Window.h"

#include "platform/threads/Scheduler.h"
#include "platform/threads/TimerService.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Images.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/ListWidget.h"
#include "platform/ui/PictureSpin.h"
#include "platform/ui/StandardActions.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace dlv {

namespace {
// Windows in the order they were opened, not owned, from open() until close(). Membership in this
// list is the test that a remembered Window pointer may still be called through, and searches that
// want the latest window walk it from the back.
std::vector<Window*>& openWindows() {
    static std::vector<Window*> w;
    return w;
}
Window*& frameWindow() {
    static Window* f = nullptr;
    return f;
}
// The window last passed to setActive(); close() empties it when it holds the window being closed.
Window*& activeWindowSlot() {
    static Window* a = nullptr;
    return a;
}

// Moves the activation and tells the old window of its loss before the new one of its gain.
// Setting the same window again does nothing, so an activation reported by several paths (the
// sub-window signal, a focus change, activate()) gives one pair of events.
void setActive(Window* w) {
    Window* old = activeWindowSlot();
    if (old == w)
        return;
    activeWindowSlot() = w;
    // Until the pointer is found in the open list only its address is compared; the window behind
    // it may have been destroyed.
    if (old && std::find(openWindows().begin(), openWindows().end(), old) != openWindows().end())
        old->windowActivated(false);
    if (w)
        w->windowActivated(true);
}

// Connects once for the whole process, at the first open(). The flag stays unset while there is no
// application object, so that a later call can still connect.
void watchFocus() {
    static bool connected = false;
    if (connected || !qApp)
        return;
    connected = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        if (!now)
            return;
        if (Window* w = Window::ofWidget(now)) {
            w->focusChangedTo(now);
            // A click into a child window that the area already holds as its active one
            // activates it again after a top-level window (a tip) had the focus.
            Window* was = activeWindowSlot();
            // The remembered window is checked against the open list before its kind is read
            // below.
            if (std::find(openWindows().begin(), openWindows().end(), was) == openWindows().end())
                was = nullptr;
            // Dialogs become active through the focus. A child window does so only when a dialog
            // was active before it; moves between children are reported by the area's
            // subWindowActivated signal.
            if (w->kind() == WindowKind::Dialog || (w->kind() == WindowKind::MdiChild && was &&
                                                    was != w && was->kind() == WindowKind::Dialog))
                setActive(w);
        }
    });
}
} // namespace

// Watches the window's widgets: keys, closing, resizing, clicks on regions and trees.
class WindowFilter : public QObject {
public:
    // No QObject parent is given, because Impl owns the filter through a unique_ptr; the window
    // pointer is not owned.
    explicit WindowFilter(Window* w) : QObject(nullptr), w_(w) {}
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Window* w_;
};

// The frame's menu accelerators act ahead of everything else in every window of the program,
// as a keyboard accelerator does: the mnemonics of menus, tabs, prompts and buttons never take
// them, and no key is ambiguous between the frame and a child window.
class AcceleratorFilter : public QObject {
public:
    explicit AcceleratorFilter(Window* frame) : QObject(nullptr), frame_(frame) {}
    // Installed on the application, so it sees a key before the receiving widget does. Qt asks
    // with ShortcutOverride first; accepting that makes Qt deliver the key as a plain key press
    // instead of a shortcut, and the key press then triggers the action here.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress)
            return false;
        // Qt hands a key to the native window object as well as to the widget, so receivers that
        // are not widgets are passed over. An open popup or modal widget keeps all its keys.
        if (!o->isWidgetType() || QApplication::activePopupWidget() ||
            QApplication::activeModalWidget())
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        QAction* a = match(QKeySequence(k->keyCombination()));
        if (!a)
            return false;
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept(); // the key comes as a key press, to us first
            return true;
        }
        // Holding the key down triggers the action once; the repeats are swallowed and reach no
        // widget.
        if (!k->isAutoRepeat())
            a->trigger();
        return true;
    }

private:
    // Returns the first enabled, visible menu entry whose key text, in Qt's portable form such as
    // "Ctrl+S", equals the pressed combination in full; null when there is none or the frame is
    // not open.
    QAction* match(const QKeySequence& pressed) const {
        if (!frame_->isOpen() || !frame_->mainWindow())
            return nullptr;
        // open() disables the menu bar while another window on the frame's thread has taken over
        // the input, and the accelerators rest with it.
        if (QMenuBar* bar = frame_->mainWindow()->menuBar(); bar && !bar->isEnabled())
            return nullptr;
        for (int n : frame_->menuNumbers()) {
            Control& c = frame_->control(n);
            if (c.desc().key.isEmpty() || !c.action() || !c.action()->isEnabled() ||
                !c.action()->isVisible())
                continue;
            if (QKeySequence(c.desc().key, QKeySequence::PortableText).matches(pressed) ==
                QKeySequence::ExactMatch)
                return c.action();
        }
        return nullptr;
    }
    Window* frame_;
};

// The Qt side of a Window. build() fills the widget pointers and close() clears them, while the
// Control objects and the description live on in Window itself.
struct Window::Impl {
    // Guarded: a frame that closes first takes its children's sub-windows with it.
    QPointer<QMainWindow> main;
    // Set for the frame only; child windows reach the area through frameWindow().
    QPointer<QMdiArea> mdi;
    QPointer<QMdiSubWindow> sub;
    QPointer<QWidget> top; // what is shown: main, sub, or a dialog window
    // The widget that the controls are children of and that dialog units are measured in; for the
    // frame it is the MDI area.
    QPointer<QWidget> client;
    QFont font;
    // Pixels for four horizontal and for eight vertical dialog units. These defaults hold until
    // open() measures the window's font.
    int baseX = 6, baseY = 13;
    // One label per status bar section; section 1 is index 0.
    std::vector<QLabel*> status;
    QToolBar* toolbar = nullptr;
    QMenu* windowMenu = nullptr;
    std::vector<QAction*> windowListActions;
    std::unique_ptr<WindowFilter> filter;
    std::unique_ptr<AcceleratorFilter> accelerators;
    // Every connection to the window's widgets lives as long as this: closing the window cuts
    // them, so nothing reaches it from widgets that are still waiting to be deleted.
    std::unique_ptr<QObject> context;
    // Both maps are keyed by the lower-case name, so a parent is found however its case is
    // written.
    std::map<QString, QButtonGroup*> optionGroups;
    std::map<QString, QMenu*> menus;
    bool sizedPending = false;
    bool closing = false;
    QSize minimum;
};

// Numbers the controls, wraps each description in a Control and registers it; no widget exists
// before open(). The window belongs to the logical thread that constructs it, and open() and
// close() use that thread to decide which other windows give up or regain input.
Window::Window(WindowDesc desc, QString procedure)
    : desc_(std::move(desc)), procedure_(std::move(procedure)),
      thread_(Scheduler::instance().current()), queue_(thread_), impl_(std::make_unique<Impl>()) {
    // Numbers follow declaration order where not given.
    int next = 1;
    // The counter moves past the highest number seen, so controls declared with 0, 10 and 0 become
    // 1, 10 and 11.
    for (auto& c : desc_.controls) {
        if (c.number == 0)
            c.number = next;
        next = std::max(next, c.number + 1);
    }
    // Menu and toolbar entries share one falling count: two menu entries and a tool button without
    // numbers get -1, -2 and -3, apart from the positive numbers of the fields.
    int neg = -1;
    for (auto* list : {&desc_.menu, &desc_.toolbar})
        for (auto& c : *list) {
            if (c.number == 0)
                c.number = neg--;
        }
    for (auto* list : {&desc_.controls, &desc_.menu, &desc_.toolbar})
        for (auto& c : *list) {
            // controls_ owns the Control and byNumber_ points to it, so a control needs an entry
            // in both. The order built here (fields, menu, toolbar) is the one that later walks
            // over controls_ follow.
            auto ctl = std::make_unique<Control>(this, c);
            byNumber_[c.number] = ctl.get();
            controls_.push_back(std::move(ctl));
        }
    timer_ = desc_.timer;
    placeRadios();
}

void Window::placeRadios() {
    // Radios declared without a place stand inside their option box, one under another, below
    // its caption.
    std::map<QString, int> count;
    for (auto& c : controls_) {
        if (c->kind() != ControlKind::Radio || !c->desc_.at.isNull())
            continue;
        Control* opt = find(c->desc_.parent);
        if (!opt)
            continue;
        const QRect o = opt->desc_.at;
        // Counted per option name, so the radios of several option boxes may be mixed in the
        // description. Only radios without a place of their own are counted.
        const int i = count[c->desc_.parent.toLower()]++;
        // In dialog units: an option at (10, 20) with a width of 80 puts its first two radios at
        // (16, 30) and (16, 42), each 68 wide and 10 high.
        c->desc_.at = QRect(o.x() + 6, o.y() + 10 + i * 12, std::max(10, o.width() - 12), 10);
    }
}

// Takes down the widgets, the timer and the list entries of a window still open; on a closed one
// close() returns at once.
Window::~Window() {
    close();
}

bool Window::has(int number) const {
    return byNumber_.count(number) != 0;
}

bool Window::has(const QString& use) const {
    return number(use) != 0;
}

Control* Window::find(int number) {
    auto it = byNumber_.find(number);
    return it == byNumber_.end() ? nullptr : it->second;
}

Control* Window::find(const QString& use) {
    const int n = number(use);
    return n ? find(n) : nullptr;
}

// For callers that know the control exists: a missing one ends the program through qFatal. Use
// find() where it may be absent.
Control& Window::control(int number) {
    Control* c = find(number);
    if (!c)
        qFatal("window %s has no control %d", qPrintable(procedure_), number);
    return *c;
}

Control& Window::control(const QString& use) {
    Control* c = find(use);
    if (!c)
        qFatal("window %s has no control %s", qPrintable(procedure_), qPrintable(use));
    return *c;
}

// Names are compared without regard to case, and the first match in declaration order wins. The
// result 0 means not found, which is why the constructor and create() replace a number of 0.
int Window::number(const QString& use) const {
    if (use.isEmpty())
        return 0;
    for (const auto& c : controls_)
        if (c->use().compare(use, Qt::CaseInsensitive) == 0)
            return c->number();
    return 0;
}

// The positively numbered controls other than menu entries and anything that holds an action, such
// as toolbar buttons. firstField() and lastField() are taken from this list.
std::vector<int> Window::numbers() const {
    std::vector<int> out;
    for (const auto& c : controls_)
        if (c->number() > 0 && c->kind() != ControlKind::Item && c->kind() != ControlKind::Menu &&
            c->kind() != ControlKind::Separator && !c->action())
            out.push_back(c->number());
    return out;
}

// Everything that holds an action, toolbar buttons included. The list is empty until
// buildFrameParts() attaches the actions; AcceleratorFilter searches it at each key.
std::vector<int> Window::menuNumbers() const {
    std::vector<int> out;
    for (const auto& c : controls_)
        if (c->action())
            out.push_back(c->number());
    return out;
}

// The lowest number, which need not be the first control declared; 0 when there are no fields.
int Window::firstField() const {
    auto n = numbers();
    return n.empty() ? 0 : *std::min_element(n.begin(), n.end());
}

int Window::lastField() const {
    auto n = numbers();
    return n.empty() ? 0 : *std::max_element(n.begin(), n.end());
}

// Positive numbers go one above the highest in use and do not refill gaps: after 1, 2 and 9 comes
// 10. Negative ones take the first free number going down from -1.
int Window::nextNumber(bool negative) const {
    if (negative) {
        int n = -1;
        while (has(n))
            --n;
        return n;
    }
    int n = 1;
    for (const auto& [k, v] : byNumber_)
        n = std::max(n, k + 1);
    return n;
}

// The control is registered before it is built, because signal handlers and updateTabVisibility()
// find controls through these two collections. On a window that is not open it is only registered,
// without a widget.
Control& Window::create(ControlDesc d) {
    if (d.number == 0)
        d.number = nextNumber(false);
    auto ctl = std::make_unique<Control>(this, d);
    Control& ref = *ctl;
    byNumber_[d.number] = ctl.get();
    controls_.push_back(std::move(ctl));
    if (open_) {
        buildControl(ref);
        ref.display();
        updateTabVisibility();
    }
    return ref;
}

// The widget is deleted later from the event loop, so the call may come from a handler of one of
// its own signals. The Control itself goes at once: pointers and references obtained earlier from
// find() or create() are dead after this.
void Window::destroy(int number) {
    Control* c = find(number);
    if (!c)
        return;
    if (c->widget_)
        c->widget_->deleteLater();
    byNumber_.erase(number);
    std::erase_if(controls_, [c](const auto& p) { return p.get() == c; });
}

// ---- units -------------------------------------------------------------------------------

int Window::pixelsX(int du) const {
    // Rounded to the nearest pixel: with baseX 6, 10 units are (60 + 2) / 4 = 15 pixels.
    return (du * impl_->baseX + 2) / 4;
}
int Window::pixelsY(int du) const {
    // With baseY 13, 14 units are (182 + 4) / 8 = 23 pixels.
    return (du * impl_->baseY + 4) / 8;
}
int Window::unitsX(int px) const {
    // The rounded inverse of pixelsX(): 15 pixels with baseX 6 are (60 + 3) / 6 = 10 units. A base
    // of 0 passes the pixels through instead of dividing by it.
    return impl_->baseX ? (px * 4 + impl_->baseX / 2) / impl_->baseX : px;
}
int Window::unitsY(int px) const {
    return impl_->baseY ? (px * 8 + impl_->baseY / 2) / impl_->baseY : px;
}

// ---- building ------------------------------------------------------------------------------

bool Window::open() {
    if (open_)
        return true;
    if (!qApp)
        return false;
    watchFocus();
    // The order from here matters. The font and the base units come first, since build() converts
    // every position with them; the widgets follow, then the registration, the queue and the
    // values shown, and the window appears last.
    impl_->font = windowFont(desc_.font);
    {
        // The average width over 52 letters, taken in two divisions so that a half rounds up: a
        // width of 338 gives 338 / 26 = 13 and (13 + 1) / 2 = 7 pixels. The lower limit of 1 keeps
        // the divisors in the unit conversions above zero.
        const QFontMetrics fm(impl_->font);
        const int w = fm.horizontalAdvance(
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        impl_->baseX = std::max(1, (w / 26 + 1) / 2);
        impl_->baseY = std::max(1, fm.height());
    }
    // A window called on a thread that has one open already takes over its input.
    for (Window* w : openWindows())
        if (w->thread_ == thread_ && w->open_) {
            // The frame gives up only its menu and toolbar: its client is the MDI area, and
            // disabling that would disable the child windows inside it. Any other window is
            // disabled as a whole.
            if (w->kind() == WindowKind::Frame) {
                if (w->impl_->main && w->impl_->main->menuBar())
                    w->impl_->main->menuBar()->setEnabled(false);
                if (w->impl_->toolbar)
                    w->impl_->toolbar->setEnabled(false);
            } else if (w->impl_->client) {
                w->impl_->client->setEnabled(false);
            }
        }
    build();
    // Set only after build(): controlEvent(), tabChanged(), sized() and windowActivated() drop
    // what arrives while this is false, so signals raised by building the widgets never reach the
    // queue.
    open_ = true;
    openWindows().push_back(this);
    if (desc_.kind == WindowKind::Frame)
        frameWindow() = this;
    queue_.activate();
    // Put at the head, so that the program gets the opening event before anything else in the
    // queue.
    queue_.postFront(Event{EventOpenWindow, 0, 0});
    display();
    updateTabVisibility();
    // The interval may have been set before opening, when setTimer() only keeps the number; the
    // timer starts here.
    if (timer_ > 0)
        setTimer(timer_);
    // Show last, so that activation finds the window registered.
    if (!(desc_.attrs & WinHidden)) {
        if (desc_.attrs & WinMaximized)
            impl_->top->showMaximized();
        else if (desc_.attrs & WinIconized)
            impl_->top->showMinimized();
        else
            impl_->top->show();
        if (impl_->sub && impl_->mdi)
            impl_->mdi->setActiveSubWindow(impl_->sub);
        else if (desc_.kind != WindowKind::Frame) {
            impl_->top->activateWindow();
            // Set directly, without waiting for a signal from Qt. Should Qt report the same window
            // afterwards, setActive() finds nothing to change.
            setActive(this);
        }
    }
    impl_->sizedPending = false;
    return true;
}

// Makes the widgets for one opening. The frame gets a main window with an MDI area, menus, toolbar
// and status bar; a child window gets a sub-window in the frame's area if there is one; anything
// else becomes a top-level window. The context and the filter come first because the later steps
// connect to one and install the other.
void Window::build() {
    Impl& m = *impl_;
    m.context = std::make_unique<QObject>();
    QObject* ctx = m.context.get();
    m.filter = std::make_unique<WindowFilter>(this);
    const QRect& at = desc_.at;
    if (desc_.kind == WindowKind::Frame) {
        m.main = new QMainWindow;
        // The widgets are destroyed by Window::close() alone. A close by the user only becomes an
        // event, so Qt must not delete anything by itself.
        m.main->setAttribute(Qt::WA_DeleteOnClose, false);
        m.main->setContextMenuPolicy(Qt::NoContextMenu);
        m.main->setFont(m.font);
        m.mdi = new QMdiArea(m.main);
        m.mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
        m.main->setCentralWidget(m.mdi);
        m.client = m.mdi;
        m.top = m.main;
        m.main->setWindowTitle(desc_.caption);
        if (!desc_.icon.isEmpty()) {
            m.main->setWindowIcon(imageIcon(desc_.icon));
            // The frame's picture is the program's: message boxes and dialogs show it too.
            QApplication::setWindowIcon(imageIcon(desc_.icon));
        } else {
            m.main->setWindowIcon(programIcon());
        }
        buildFrameParts();
        // The description is in dialog units, the lower limits are in pixels: a frame described
        // smaller still opens at 200 by 150.
        m.main->resize(std::max(200, pixelsX(at.width())), std::max(150, pixelsY(at.height())));
        // Finds the Window that belongs to the sub-window. Qt reports null when no child is
        // active; that is passed over, so the last active window keeps its place.
        QObject::connect(m.mdi, &QMdiArea::subWindowActivated, ctx, [](QMdiSubWindow* s) {
            if (!s)
                return;
            for (Window* w : openWindows())
                if (w->impl_->sub == s) {
                    setActive(w);
                    return;
                }
        });
        m.main->installEventFilter(m.filter.get());
        // It sits on the application to see the keys of every window. close() destroys it, and Qt
        // then drops it from the application's filters.
        m.accelerators = std::make_unique<AcceleratorFilter>(this);
        qApp->installEventFilter(m.accelerators.get());
    } else {
        m.client = new QWidget;
        m.client->setFont(m.font);
        m.client->setAttribute(Qt::WA_DeleteOnClose, false);
        if (desc_.backColor >= 0) {
            QPalette p = m.client->palette();
            p.setColor(QPalette::Window, colorOf(desc_.backColor));
            m.client->setPalette(p);
            m.client->setAutoFillBackground(true);
        }
        // Set after the background colour and on the same palette role, so a window described with
        // both shows the picture.
        if (!desc_.wallpaper.isEmpty()) {
            QPalette p = m.client->palette();
            p.setBrush(QPalette::Window, QBrush(imagePixmap(desc_.wallpaper)));
            m.client->setPalette(p);
            m.client->setAutoFillBackground(true);
        }
        m.client->resize(pixelsX(at.width()), pixelsY(at.height()));
        Window* f = frameWindow();
        // A child window opened while there is no frame takes the other branch and becomes a
        // top-level window.
        if (desc_.kind == WindowKind::MdiChild && f && f->impl_->mdi) {
            m.mdi = nullptr;
            m.sub = new QMdiSubWindow;
            m.sub->setWidget(m.client);
            m.sub->setAttribute(Qt::WA_DeleteOnClose, false);
            m.sub->setContextMenuPolicy(Qt::NoContextMenu); // its menu would run a nested loop
            f->impl_->mdi->addSubWindow(m.sub);
            Qt::WindowFlags flags = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
            if (desc_.attrs & (WinMaximize | WinResizable))
                flags |= Qt::WindowMaximizeButtonHint;
            const bool bare = desc_.attrs & WinNoTitle; // no title bar, no frame
            if (bare)
                flags = Qt::SubWindow | Qt::FramelessWindowHint;
            m.sub->setWindowFlags(flags);
            // The described size is the client's, so the frame and the title bar are added around
            // it: a client of 300 by 200 with a 4-pixel frame and a 24-pixel title makes a
            // sub-window of 308 by 228. The title bar stands in for the upper edge, hence one
            // frame width in the height.
            const int fw =
                bare ? 0 : m.sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
            const int th = bare ? 0 : m.sub->style()->pixelMetric(QStyle::PM_TitleBarHeight);
            m.sub->resize(m.client->width() + 2 * fw, m.client->height() + th + fw);
            // A position of -1 (or the centre attribute) centres the window in the frame.
            const QSize area = f->impl_->mdi->viewport()->size();
            const bool centre = desc_.attrs & WinCenter;
            // Each axis is decided by itself, so x may be fixed while y is centred. A child wider
            // than the area starts at 0, which keeps its left edge in view.
            const int x = (at.x() < 0 || centre) ? std::max(0, (area.width() - m.sub->width()) / 2)
                                                 : pixelsX(at.x());
            const int y = (at.y() < 0 || centre)
                              ? std::max(0, (area.height() - m.sub->height()) / 2)
                              : pixelsY(at.y());
            m.sub->move(x, y);
            m.top = m.sub;
        } else {
            Qt::WindowFlags flags = Qt::Window | Qt::Dialog | Qt::WindowTitleHint |
                                    Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;
            if (desc_.attrs & WinToolWindow)
                flags = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
            if (desc_.attrs & WinNoTitle)
                flags |= Qt::FramelessWindowHint;
            m.client->setWindowFlags(flags);
            m.top = m.client;
            // A position of -1 (or the centre attribute) centres the window over the frame,
            // or over the screen when there is no frame to be seen.
            const bool centre = desc_.attrs & WinCenter;
            if (at.x() < 0 || at.y() < 0 || centre) {
                QRect area;
                if (f && f != this && f->impl_->top && f->impl_->top->isVisible())
                    area = f->impl_->top->frameGeometry();
                else if (const QScreen* screen = QGuiApplication::primaryScreen())
                    area = screen->availableGeometry();
                // With neither a visible frame nor a screen the rectangle stays empty, and the
                // position is left to the window system.
                if (area.isValid()) {
                    const QSize size = m.client->size();
                    // A centred position is offset by the area's origin: over a frame at x 100 and
                    // 800 wide, a 300-pixel dialog goes to 100 + 250 = 350. A given coordinate is
                    // used as it is, without that origin.
                    const int x = (at.x() < 0 || centre)
                                      ? area.x() + std::max(0, (area.width() - size.width()) / 2)
                                      : pixelsX(at.x());
                    const int y = (at.y() < 0 || centre)
                                      ? area.y() + std::max(0, (area.height() - size.height()) / 2)
                                      : pixelsY(at.y());
                    m.client->move(x, y);
                }
            } else {
                m.client->move(pixelsX(at.x()), pixelsY(at.y()));
            }
        }
        // Pinned at the pixel size just set. Only dialogs are treated so; child windows are
        // limited by their missing maximize button instead.
        if (!(desc_.attrs & WinResizable) && desc_.kind == WindowKind::Dialog)
            m.client->setFixedSize(m.client->size());
        m.top->setWindowTitle(desc_.caption);
        // A window without a picture of its own shows the program's, never the toolkit's.
        m.top->setWindowIcon(desc_.icon.isEmpty() ? programIcon() : imageIcon(desc_.icon));
        m.top->installEventFilter(m.filter.get());
        // For a top-level window both are the same widget. Qt keeps a filter once per object, so
        // it still runs once for each event.
        m.client->installEventFilter(m.filter.get());
        // Declaration order counts here: Qt's tab order follows the order of creation, and a radio
        // looks up its option's button group by name, so the option has to be built before it.
        for (auto& c : controls_)
            if (!c->action())
                buildControl(*c);
        // A region only catches clicks: it lies over the texts and pictures it marks.
        for (auto& c : controls_)
            if (c->kind() == ControlKind::Region && c->widget())
                c->widget()->raise();
        // Done after the loop, because the control that a prompt leads to is built after the
        // prompt.
        linkPrompts();
    }
}

// The first control with a widget declared after the prompt, passing over further prompts and
// tabs; null when nothing follows. linkPrompts() and select() share this rule, so moving a control
// within the description changes what a mnemonic selects.
Control* Window::afterPrompt(const Control& prompt) const {
    bool after = false;
    for (const auto& n : controls_) {
        if (after && n->widget() && n->kind() != ControlKind::Prompt &&
            n->kind() != ControlKind::Tab)
            return n.get();
        if (n.get() == &prompt)
            after = true;
    }
    return nullptr;
}

void Window::linkPrompts() {
    // The label shows and takes its mnemonic once it has a buddy; the shortcut itself is
    // handled as the selection of the prompt (WindowFilter), which never presses a button.
    for (const auto& c : controls_) {
        if (c->kind() != ControlKind::Prompt)
            continue;
        auto* l = qobject_cast<QLabel*>(c->widget());
        Control* next = afterPrompt(*c);
        if (l && next && c->desc().text.contains(u'&')) {
            QWidget* target = next->widget();
            // The focus of a list lies in the table inside it, so the table has to be the buddy.
            if (auto* lw = dynamic_cast<ListWidget*>(target))
                target = lw->view();
            l->setBuddy(target);
        }
    }
}

QIcon Window::programIcon() {
    const QIcon app = QApplication::windowIcon();
    // An icon can be non-null and still hold no picture, so its sizes are asked for as well before
    // it is used.
    if (!app.isNull() && !app.availableSizes().isEmpty())
        return app;
    return imageIcon(QStringLiteral("Dolvan.ico"));
}

static QString firstLineOf(const QString& s) {
    return s;
}

// Builds the menus, the toolbar and the status bar. A menu item or tool button that is pressed
// first has pending typing read back, and then either runs its standard action or queues an
// accepted event under its number.
void Window::buildFrameParts() {
    Impl& m = *impl_;
    QObject* ctx = m.context.get();
    // Menus: items name their menu by use equate; a menu without parent is on the bar.
    for (auto& c : controls_) {
        const ControlDesc& d = c->desc();
        if (d.kind != ControlKind::Menu && d.kind != ControlKind::Item &&
            d.kind != ControlKind::Separator)
            continue;
        QMenu* parent = d.parent.isEmpty() ? nullptr : m.menus[d.parent.toLower()];
        if (d.kind == ControlKind::Menu) {
            QMenu* menu = parent ? parent->addMenu(d.text) : m.main->menuBar()->addMenu(d.text);
            // Children look their menu up under this name, so a menu has to stand before its items
            // in the description. A menu without a use name goes under its text.
            if (!d.use.isEmpty())
                m.menus[d.use.toLower()] = menu;
            else
                m.menus[d.text.toLower()] = menu;
            QAction* a = menu->menuAction();
            a->setStatusTip(d.msg);
            c->attach(nullptr, a);
            QObject::connect(a, &QAction::hovered, ctx,
                             [this, msg = d.msg] { setStatusText(1, msg); });
            // Hovering puts an entry's message in the first section; closing the menu brings back
            // the window's own.
            QObject::connect(menu, &QMenu::aboutToHide, ctx,
                             [this] { setStatusText(1, desc_.msg); });
            continue;
        }
        if (!parent)
            parent =
                m.menus.empty() ? m.main->menuBar()->addMenu(QString()) : m.menus.begin()->second;
        if (d.kind == ControlKind::Separator) {
            QAction* a = parent->addSeparator();
            c->attach(nullptr, a);
            continue;
        }
        QString text = d.text;
        QAction* a = parent->addAction(text);
        if (!d.icon.isEmpty())
            a->setIcon(imageIcon(d.icon));
        if (d.attrs & AttrChecked) {
            a->setCheckable(true);
        }
        a->setStatusTip(d.msg);
        c->attach(nullptr, a);
        const int number = d.number;
        QObject::connect(a, &QAction::hovered, ctx, [this, msg = d.msg] { setStatusText(1, msg); });
        QObject::connect(a, &QAction::triggered, ctx, [this, number] {
            // The handlers keep the number rather than the Control, which destroy() may have
            // removed since; the lookup then gives null and the press is ignored.
            Control* ctl = find(number);
            if (!ctl)
                return;
            acceptPendingEverywhere();
            if (ctl->desc().std != StdAction::None)
                performStandardAction(*this, ctl->desc().std);
            else
                controlEvent(EventAccepted, number);
        });
        // The menu that holds Tile or Cascade is also the one that lists the open child windows.
        if (d.std == StdAction::Tile || d.std == StdAction::Cascade)
            m.windowMenu = parent;
    }
    if (m.windowMenu) {
        QMenu* wm = m.windowMenu;
        // The list is made anew each time the menu opens: the entries of the last time are taken
        // out, then a separator and one entry for each visible child are added, so titles and the
        // check mark are current.
        QObject::connect(wm, &QMenu::aboutToShow, ctx, [this, wm] {
            for (QAction* a : impl_->windowListActions)
                wm->removeAction(a), a->deleteLater();
            impl_->windowListActions.clear();
            const auto subs = impl_->mdi->subWindowList();
            if (subs.isEmpty())
                return;
            impl_->windowListActions.push_back(wm->addSeparator());
            int i = 1;
            // Only visible children use up a number: with the second of three hidden, the others
            // are listed as 1 and 2, and the digit is the entry's mnemonic.
            for (QMdiSubWindow* s : subs) {
                if (!s->isVisible())
                    continue;
                QAction* a = wm->addAction(QStringLiteral("&%1 %2").arg(i++).arg(s->windowTitle()));
                a->setCheckable(true);
                a->setChecked(s == impl_->mdi->activeSubWindow());
                // The entry is its own context, so this connection goes with it at the next
                // rebuild instead of staying on ctx until the window closes.
                QObject::connect(a, &QAction::triggered, a,
                                 [this, s] { impl_->mdi->setActiveSubWindow(s); });
                impl_->windowListActions.push_back(a);
            }
        });
    }
    // Toolbar: flat icon buttons with their tips.
    bool anyTool = false;
    for (auto& c : controls_)
        if (std::any_of(desc_.toolbar.begin(), desc_.toolbar.end(),
                        [&](const ControlDesc& t) { return t.number == c->number(); }))
            anyTool = true;
    if (anyTool) {
        m.toolbar = m.main->addToolBar(QStringLiteral("Toolbar"));
        m.toolbar->setMovable(false);
        m.toolbar->setContextMenuPolicy(Qt::NoContextMenu);
        m.toolbar->toggleViewAction()->setEnabled(false);
        m.toolbar->setIconSize(QSize(16, 16));
        for (const ControlDesc& t : desc_.toolbar) {
            Control* c = find(t.number);
            auto* b = new QToolButton(m.toolbar);
            b->setAutoRaise(true);
            if (!t.icon.isEmpty())
                b->setIcon(imageIcon(t.icon));
            if (!t.text.isEmpty() && t.icon.isEmpty())
                b->setText(t.text);
            b->setToolTip(firstLineOf(t.tip));
            b->setStatusTip(t.msg);
            // Qt shows and hides a widget in a toolbar through this action, so the control is
            // given both the button and the action.
            QAction* a = m.toolbar->addWidget(b);
            c->attach(b, a);
            const int number = t.number;
            b->installEventFilter(m.filter.get());
            QObject::connect(b, &QToolButton::clicked, ctx, [this, number] {
                Control* ctl = find(number);
                if (!ctl)
                    return;
                acceptPendingEverywhere();
                if (ctl->desc().std != StdAction::None)
                    performStandardAction(*this, ctl->desc().std);
                else
                    controlEvent(EventAccepted, number);
            });
        }
    }
    // Status bar sections: the first (or a -1) takes the rest of the width.
    QStatusBar* sb = m.main->statusBar();
    // Widths are in dialog units. A description without sections still gets one that stretches, so
    // section 1 exists for the messages.
    std::vector<int> widths = desc_.statusWidths;
    if (widths.empty())
        widths = {-1};
    for (int w : widths) {
        auto* l = new QLabel(sb);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Qt sets permanent widgets at the right and does not cover them with temporary messages;
        // the stretching sections share the space that is left.
        if (w > 0) {
            l->setFixedWidth(pixelsX(w));
            sb->addPermanentWidget(l, 0);
        } else {
            sb->addWidget(l, 1);
        }
        m.status.push_back(l);
    }
}

// Makes the widget of one control as a child of the client, turns its signals into events on the
// queue and attaches it to the Control. The handlers look the control up by number at each call
// and hang on ctx, so closing the window cuts them. Tabs and menu entries return early; the rest
// go on to the common steps after the switch.
void Window::buildControl(Control& c) {
    Impl& m = *impl_;
    QObject* ctx = m.context.get();
    const ControlDesc& d = c.desc();
    QWidget* parent = m.client;
    QWidget* w = nullptr;
    const int number = d.number;
    switch (d.kind) {
    case ControlKind::Entry: {
        auto* e = new QLineEdit(parent);
        e->setReadOnly(d.attrs & AttrReadOnly);
        if (d.attrs & AttrPassword)
            e->setEchoMode(QLineEdit::Password);
        if (d.attrs & AttrRight)
            e->setAlignment(Qt::AlignRight);
        else if (d.attrs & AttrCenter)
            e->setAlignment(Qt::AlignHCenter);
        if (d.attrs & AttrTransparent)
            e->setFrame(false);
        // Qt sends textEdited for typing but not for setText(), so text put in by the program does
        // not count as a change.
        QObject::connect(e, &QLineEdit::textEdited, ctx, [this, number] {
            if (Control* ctl = find(number)) {
                ctl->setChanged(true);
                if (ctl->desc().attrs & AttrImmediate)
                    controlEvent(EventNewSelection, number);
            }
        });
        // This comes on Enter and on loss of focus even when nothing was typed; the changed flag
        // holds those back. Text that update() refuses is reported as rejected.
        QObject::connect(e, &QLineEdit::editingFinished, ctx, [this, number] {
            Control* ctl = find(number);
            if (!ctl || !ctl->changed())
                return;
            if (ctl->update())
                controlEvent(EventAccepted, number);
            else
                controlEvent(EventRejected, number);
        });
        w = e;
        break;
    }
    case ControlKind::Text: {
        auto* t = new QPlainTextEdit(parent);
        t->setReadOnly(d.attrs & AttrReadOnly);
        t->setVerticalScrollBarPolicy((d.attrs & AttrVScroll) ? Qt::ScrollBarAsNeeded
                                                              : Qt::ScrollBarAlwaysOff);
        // The multi-line editor has no signal for finished editing. WindowFilter reads it back
        // when it loses the focus, through commitTyping().
        QObject::connect(t, &QPlainTextEdit::textChanged, ctx, [this, number] {
            if (Control* ctl = find(number))
                ctl->setChanged(true);
        });
        w = t;
        break;
    }
    case ControlKind::Prompt:
    case ControlKind::String: {
        auto* l = new QLabel(parent);
        l->setText(d.kind == ControlKind::Prompt ? d.text : d.text);
        l->setTextFormat(Qt::PlainText);
        if (d.kind == ControlKind::Prompt)
            l->setTextFormat(Qt::PlainText);
        if (d.attrs & AttrRight)
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        else if (d.attrs & AttrCenter)
            l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        else
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // A prompt's "&" marks its mnemonic: linkPrompts() gives it the control it selects.
        // A transparent text lets clicks through to what lies under it (a region).
        if (d.attrs & AttrTransparent)
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        w = l;
        break;
    }
    case ControlKind::Button: {
        QAbstractButton* b;
        // A flat button, or one with only an icon, becomes a tool button; such a button cannot
        // show itself as the default.
        if ((d.attrs & AttrFlat) || (d.text.isEmpty() && !d.icon.isEmpty())) {
            auto* tb = new QToolButton(parent);
            tb->setAutoRaise(d.attrs & AttrFlat);
            tb->setToolButtonStyle(d.text.isEmpty() ? Qt::ToolButtonIconOnly
                                                    : Qt::ToolButtonTextBesideIcon);
            b = tb;
        } else {
            auto* pb = new QPushButton(parent);
            // Auto-default would let Qt mark whichever button has the focus as the default. Here
            // the mark follows the description, and keyPressed() picks the button that Enter
            // presses.
            pb->setAutoDefault(false);
            pb->setDefault(d.attrs & AttrDefault);
            b = pb;
        }
        b->setText(d.text);
        if (!d.icon.isEmpty())
            b->setIcon(imageIcon(d.icon));
        QObject::connect(b, &QAbstractButton::clicked, ctx, [this, number] {
            // Text still being typed is read back first, so its accepted or rejected event stands
            // in the queue ahead of the button's.
            acceptPending();
            Control* ctl = find(number);
            if (ctl && ctl->desc().std != StdAction::None)
                performStandardAction(*this, ctl->desc().std);
            else
                controlEvent(EventAccepted, number);
        });
        w = b;
        break;
    }
    case ControlKind::Check: {
        QAbstractButton* b;
        if ((d.attrs & AttrIconButton) || (d.text.isEmpty() && !d.icon.isEmpty())) {
            auto* tb = new QToolButton(parent);
            tb->setCheckable(true);
            tb->setAutoRaise(d.attrs & AttrFlat);
            if (!d.icon.isEmpty())
                tb->setIcon(imageIcon(d.icon));
            b = tb;
        } else {
            b = new QCheckBox(d.text, parent);
        }
        QObject::connect(b, &QAbstractButton::clicked, ctx, [this, number] {
            acceptPending();
            // Read back before the event is queued, so the new state is in place when the program
            // handles it.
            if (Control* ctl = find(number))
                ctl->update();
            controlEvent(EventAccepted, number);
        });
        w = b;
        break;
    }
    case ControlKind::Option:
    case ControlKind::Group: {
        auto* g = new QGroupBox(d.text, parent);
        if (d.kind == ControlKind::Option) {
            // All radios of a window are children of the client, where Qt would make them exclude
            // one another as one set. The button group limits that to the radios of one option.
            auto* bg = new QButtonGroup(g);
            bg->setExclusive(true);
            m.optionGroups[d.use.toLower()] = bg;
        }
        w = g;
        break;
    }
    case ControlKind::Radio: {
        auto* r = new QRadioButton(d.text, parent);
        auto it = m.optionGroups.find(d.parent.toLower());
        if (it != m.optionGroups.end())
            it->second->addButton(r);
        const QString option = d.parent;
        QObject::connect(r, &QAbstractButton::clicked, ctx, [this, option, number] {
            acceptPending();
            Control* opt = find(option);
            // The option holds the value, so it is updated and named in the event; a radio without
            // an option reports its own number.
            if (opt) {
                opt->update();
                controlEvent(EventAccepted, opt->number());
            } else {
                controlEvent(EventAccepted, number);
            }
        });
        w = r;
        break;
    }
    case ControlKind::Spin: {
        auto* s = new PictureSpin(parent, d.picture, d.low, d.high, d.step);
        s->setReadOnly(d.attrs & AttrReadOnly);
        if (d.attrs & AttrRight)
            s->setAlignment(Qt::AlignRight);
        // A step is read back and reported at once, while typed text waits for editingFinished
        // below.
        s->stepped = [this, number] {
            if (Control* ctl = find(number)) {
                ctl->setChanged(true);
                ctl->update();
            }
            controlEvent(EventNewSelection, number);
        };
        QObject::connect(s, &QAbstractSpinBox::editingFinished, ctx, [this, number] {
            Control* ctl = find(number);
            if (!ctl || !ctl->changed())
                return;
            controlEvent(ctl->update() ? EventAccepted : EventRejected, number);
        });
        // Typing shows in the spin box's own line edit. Steps write with setText(), which does not
        // send this signal, so they are marked as changes in the handler above.
        QObject::connect(s->findChild<QLineEdit*>(), &QLineEdit::textEdited, ctx, [this, number] {
            if (Control* ctl = find(number))
                ctl->setChanged(true);
        });
        w = s;
        break;
    }
    case ControlKind::List: {
        auto* lw = new ListWidget(parent, d.attrs & AttrPaged, d.attrs & AttrTree);
        QTableView* v = lw->view();
        // Rows ask for their icons at every paint: each name is looked up once per list.
        lw->model()->icon = [this, number, seen = QHash<QString, QIcon>()](int n) mutable {
            Control* ctl = find(number);
            QString name = ctl ? ctl->iconName(n) : QString();
            // These names mean no icon and are not kept in the cache. The cache lives in the
            // lambda itself, which is why the lambda is mutable.
            if (name.isEmpty() || name == u"~")
                return QIcon();
            auto it = seen.constFind(name);
            if (it == seen.constEnd())
                it = seen.insert(name, imageIcon(name));
            return *it;
        };
        const QFontMetrics fm(d.font.face.isEmpty() && d.font.size == 0 ? m.font
                                                                        : makeFont(d.font, m.font));
        // Rows follow the font but are at least 18 pixels high: a font 14 high gives 18, one 20
        // high gives 22.
        v->verticalHeader()->setDefaultSectionSize(std::max(fm.height() + 2, 18));
        // Keys arrive at the table and mouse events at its viewport, so both are watched; the
        // outer list widget is left out of the common installation further down.
        v->installEventFilter(m.filter.get());
        v->viewport()->installEventFilter(m.filter.get());
        // Any change of the current row counts, by mouse, key or program. An invalid index means
        // that there is no current row and gives no event.
        QObject::connect(v->selectionModel(), &QItemSelectionModel::currentRowChanged, ctx,
                         [this, number](const QModelIndex& now, const QModelIndex&) {
                             if (now.isValid())
                                 controlEvent(EventNewSelection, number);
                         });
        QObject::connect(v, &QAbstractItemView::doubleClicked, ctx,
                         [this, number](const QModelIndex&) {
                             controlEvent(EventAccepted, number, MouseLeft2);
                         });
        QObject::connect(v->horizontalHeader(), &QHeaderView::sectionResized, ctx,
                         [this, number](int, int, int) {
                             if (!impl_->closing)
                                 controlEvent(EventColumnResize, number);
                         });
        if (QScrollBar* bar = lw->bar()) {
            // Each action of the bar becomes a numbered event, and the program does the paging.
            // Movement while the thumb is dragged falls to the default case and is left out.
            QObject::connect(bar, &QAbstractSlider::actionTriggered, ctx,
                             [this, number, bar](int a) {
                                 switch (a) {
                                 case QAbstractSlider::SliderSingleStepAdd:
                                     controlEvent(EventScrollDown, number);
                                     break;
                                 case QAbstractSlider::SliderSingleStepSub:
                                     controlEvent(EventScrollUp, number);
                                     break;
                                 case QAbstractSlider::SliderPageStepAdd:
                                     controlEvent(EventPageDown, number);
                                     break;
                                 case QAbstractSlider::SliderPageStepSub:
                                     controlEvent(EventPageUp, number);
                                     break;
                                 case QAbstractSlider::SliderToMinimum:
                                     controlEvent(EventScrollTop, number);
                                     break;
                                 case QAbstractSlider::SliderToMaximum:
                                     controlEvent(EventScrollBottom, number);
                                     break;
                                 default:
                                     break;
                                 }
                                 (void)bar;
                             });
            // A drag is reported once, when the thumb is let go, with the position kept in thumb_
            // before the event is queued.
            QObject::connect(bar, &QAbstractSlider::sliderReleased, ctx, [this, number, bar] {
                if (Control* ctl = find(number))
                    ctl->thumb_ = bar->value();
                controlEvent(EventScrollDrag, number);
            });
        }
        w = lw;
        break;
    }
    case ControlKind::Combo: {
        auto* cb = new QComboBox(parent);
        cb->setEditable(!(d.attrs & AttrDropList));
        if (!d.items.isEmpty())
            cb->addItems(d.items.split(u'|'));
        // Qt sends this for a choice by the user, not for an index set by the program. The value
        // is read back before the two events are queued, new selection first.
        QObject::connect(cb, &QComboBox::activated, ctx, [this, number](int) {
            if (Control* ctl = find(number)) {
                ctl->setChanged(true);
                ctl->update();
            }
            controlEvent(EventNewSelection, number);
            controlEvent(EventAccepted, number);
        });
        w = cb;
        break;
    }
    case ControlKind::Sheet: {
        auto* bar = new QTabBar(parent);
        bar->setExpanding(false);
        bar->setDrawBase(true);
        if (d.attrs & AttrNoSheet)
            bar->hide();
        // A frame under the tabs shows the page.
        auto* page = new QFrame(parent);
        page->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
        page->setObjectName(QStringLiteral("sheetpage"));
        page->lower();
        // The tab bar draws only the tabs; its page is a sibling widget. This property is the link
        // by which updateTabVisibility() shows and hides the page together with its bar.
        bar->setProperty("dlvPage", QVariant::fromValue<QObject*>(page));
        // The tabs are gathered by their parent's name. The tab data holds the control number,
        // since a tab's index on the bar says nothing about its number.
        for (auto& t : controls_)
            if (t->kind() == ControlKind::Tab &&
                t->desc().parent.compare(d.use, Qt::CaseInsensitive) == 0) {
                const int i = bar->addTab(t->desc().text);
                bar->setTabData(i, t->number());
                if (!t->desc().tip.isEmpty())
                    bar->setTabToolTip(i, t->desc().tip);
            }
        // Connected after the tabs are in place, because adding the first one already changes the
        // current tab and would look like a switch by the user.
        QObject::connect(bar, &QTabBar::currentChanged, ctx, [this, number](int i) {
            if (Control* sheet = find(number))
                tabChanged(*sheet, i);
        });
        w = bar;
        break;
    }
    case ControlKind::Tab:
        return; // drawn by its sheet
    case ControlKind::Region: {
        auto* r = new QWidget(parent);
        r->setAttribute(Qt::WA_TranslucentBackground);
        r->installEventFilter(m.filter.get());
        // WindowFilter knows a region by this property and turns a left press on it into an
        // accepted event.
        r->setProperty("dlvRegion", number);
        w = r;
        break;
    }
    case ControlKind::Panel:
    case ControlKind::Box:
    case ControlKind::Line: {
        auto* f = new QFrame(parent);
        if (d.kind == ControlKind::Line)
            f->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        else if (d.kind == ControlKind::Panel)
            f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        else
            f->setFrameStyle(QFrame::Box | QFrame::Plain);
        // Frames go to the back, so that controls built earlier and standing inside them are still
        // seen and still get the mouse.
        f->lower();
        w = f;
        break;
    }
    case ControlKind::Image: {
        auto* l = new QLabel(parent);
        l->setScaledContents(true);
        showPicture(l, d.text.isEmpty() ? d.icon : d.text);
        l->installEventFilter(m.filter.get());
        w = l;
        break;
    }
    case ControlKind::Progress: {
        auto* p = new QProgressBar(parent);
        // The upper end counts only when it exceeds the lower; with 0 and 0 given, the range is 0
        // to 100.
        p->setRange(int(d.low), int(d.high > d.low ? d.high : 100));
        p->setTextVisible(false);
        w = p;
        break;
    }
    case ControlKind::Menu:
    case ControlKind::Item:
    case ControlKind::Separator:
        return;
    }
    if (!w)
        return;
    // controlOfWidget() climbs from any inner widget to this property to learn which control a key
    // or the focus belongs to.
    w->setProperty("dlvControl", number);
    // The text widgets' own context menus run a nested event loop; right clicks there are the
    // program's. Other widgets have no menu of their own and keep Qt's policy.
    auto noMenu = [](QWidget* x) {
        if (qobject_cast<QLineEdit*>(x) || qobject_cast<QPlainTextEdit*>(x) ||
            qobject_cast<QAbstractSpinBox*>(x))
            x->setContextMenuPolicy(Qt::NoContextMenu);
    };
    noMenu(w);
    for (QWidget* inner : w->findChildren<QWidget*>())
        noMenu(inner);
    if (auto* pt = qobject_cast<QPlainTextEdit*>(w))
        pt->viewport()->setContextMenuPolicy(Qt::NoContextMenu);
    // The Tab key passes the control by, while a click can still give it the focus.
    if (d.attrs & AttrSkip)
        w->setFocusPolicy(Qt::ClickFocus);
    if (d.kind != ControlKind::List) {
        w->installEventFilter(m.filter.get());
        // A spin box's or combo's own line edit takes the mouse before its control sees it;
        // its clicks are the control's (alerts), nothing else of it is filtered twice.
        for (QLineEdit* inner : w->findChildren<QLineEdit*>()) {
            inner->setProperty("dlvInner", number);
            inner->installEventFilter(m.filter.get());
        }
    }
    c.attach(w);
    if (d.kind == ControlKind::List)
        c.setColumns(c.desc_.columns);
    c.applyGeometry();
    if (d.kind == ControlKind::Sheet)
        if (auto* page = qobject_cast<QWidget*>(w->property("dlvPage").value<QObject*>()))
            page->setVisible(!c.hidden());
}

// ---- closing -------------------------------------------------------------------------------

void Window::close() {
    if (!open_)
        return;
    // Both flags change before anything is taken down, so events raised by hiding and disabling
    // widgets are dropped by the checks in sized(), controlEvent() and their like.
    impl_->closing = true;
    open_ = false;
    if (timerHandle_)
        timers().cancel(timerHandle_);
    timerHandle_ = 0;
    // The window leaves the list and the two slots before the activation is handed on below, so
    // none of those searches can come back to it.
    std::erase(openWindows(), this);
    if (frameWindow() == this)
        frameWindow() = nullptr;
    if (activeWindowSlot() == this)
        activeWindowSlot() = nullptr;
    queue_.deactivate();
    // The window outwards on this thread takes input again.
    for (auto it = openWindows().rbegin(); it != openWindows().rend(); ++it) {
        Window* w = *it;
        if (w->thread_ != thread_)
            continue;
        if (w->kind() == WindowKind::Frame) {
            if (w->impl_->main && w->impl_->main->menuBar())
                w->impl_->main->menuBar()->setEnabled(true);
            if (w->impl_->toolbar)
                w->impl_->toolbar->setEnabled(true);
        } else if (w->impl_->client) {
            w->impl_->client->setEnabled(true);
            // Taking its input away took the focus too; it goes back to the control that had
            // it, which is still the selected one (so no second selected event).
            if (Control* c = w->find(w->lastFocused_); c && c->widget()) {
                QWidget* fw = c->widget();
                if (auto* lw = dynamic_cast<ListWidget*>(fw))
                    fw = lw->view();
                if (fw->isEnabled() && fw->isVisibleTo(w->impl_->client))
                    fw->setFocus(Qt::OtherFocusReason);
            }
        }
        // Only the newest remaining window on the thread is given back its input. With A, B and C
        // opened in turn, closing C frees B; A stays disabled until B closes.
        break;
    }
    Impl& m = *impl_;
    // The connections go before the widgets are hidden, since losing the focus makes an entry send
    // editingFinished, which would otherwise still reach the handlers.
    m.context.reset();
    m.accelerators.reset();
    // The Control objects outlive the widgets, so they let go of them before the deletion is
    // scheduled.
    for (auto& c : controls_)
        c->attach(nullptr, nullptr);
    if (m.sub) {
        // Removed from the area at once: deleteLater() waits for the event loop, and until then
        // the sub-window would still be in the area's list and could be its active one.
        if (QMdiArea* area = m.sub->mdiArea())
            area->removeSubWindow(m.sub);
        m.sub->hide();
        m.sub->deleteLater();
    } else if (m.main) {
        m.main->hide();
        m.main->deleteLater();
    } else if (m.client) {
        // Only a top-level window's client is deleted by itself; a child's belongs to its
        // sub-window, and the frame's to the main window.
        m.client->hide();
        m.client->deleteLater();
    }
    m.main = nullptr;
    m.mdi = nullptr;
    m.sub = nullptr;
    m.top = nullptr;
    m.client = nullptr;
    m.status.clear();
    m.toolbar = nullptr;
    m.windowMenu = nullptr;
    m.windowListActions.clear();
    m.optionGroups.clear();
    m.menus.clear();
    // Activation moves on to what Qt shows next; make sure someone is active.
    if (!activeWindowSlot()) {
        // Reached when the closed window was the active one and Qt has named no other meanwhile.
        // The area's active child comes first; with none, the window opened last is taken.
        Window* f = frameWindow();
        if (f && f->impl_->mdi && f->impl_->mdi->activeSubWindow()) {
            for (Window* w : openWindows())
                if (w->impl_->sub == f->impl_->mdi->activeSubWindow())
                    setActive(w);
        } else if (!openWindows().empty()) {
            setActive(openWindows().back());
        }
    }
    impl_->closing = false;
}

// ---- events --------------------------------------------------------------------------------

Event Window::nextEvent() {
    event_ = queue_.next();
    return event_;
}

void Window::post(int code, int control, int keyCode) {
    queue_.post(Event{code, control, keyCode});
}

void Window::postFront(int code, int control, int keyCode) {
    queue_.postFront(Event{code, control, keyCode});
}

// The entry point for widget signals and the filter. Unlike post(), it drops the event when the
// window is not open.
void Window::controlEvent(int code, int control, int keyCode) {
    if (!open_)
        return;
    queue_.post(Event{code, control, keyCode});
}

void Window::windowActivated(bool gained) {
    if (!open_)
        return;
    queue_.post(Event{gained ? EventGainFocus : EventLoseFocus, 0, 0});
    // The text goes to the frame's status bar even when the window is a child or a dialog;
    // setStatusText() finds the frame.
    if (gained && !desc_.msg.isEmpty())
        setStatusText(1, desc_.msg);
}

// A request to close is only an event, and the window stays open until the program closes it.
// While one request waits in the queue, further ones are dropped, so repeated clicks count once.
void Window::userClose() {
    if (!open_)
        return;
    for (const auto& e : queue_.pending())
        if (e.code == EventCloseWindow)
            return;
    queue_.post(Event{EventCloseWindow, 0, 0});
}

// Dragging an edge brings many resize events. One waiting event is enough, because geometry() and
// clientSize() give the size at the time they are asked.
void Window::sized() {
    if (!open_ || impl_->closing)
        return;
    for (const auto& e : queue_.pending())
        if (e.code == EventSized)
            return;
    queue_.post(Event{EventSized, 0, 0});
}

// Climbs from the widget to the first one that carries a control number, so a list's viewport or a
// combo's line edit counts as its control. The climb ends at the client, with null when nothing
// was found.
Control* Window::controlOfWidget(QWidget* w) const {
    for (QWidget* p = w; p; p = p->parentWidget()) {
        const QVariant v = p->property("dlvControl");
        if (v.isValid()) {
            auto it = byNumber_.find(v.toInt());
            return it == byNumber_.end() ? nullptr : it->second;
        }
        if (p == impl_->client)
            break;
    }
    return nullptr;
}

void Window::focusChangedTo(QWidget* w) {
    if (!open_)
        return;
    Control* c = controlOfWidget(w);
    if (!c)
        return;
    // Coming back to the control that had the focus last, for example from another window, is no
    // new selection.
    if (c->number() == lastFocused_)
        return;
    lastFocused_ = c->number();
    if (!c->msg().isEmpty())
        setStatusText(1, c->msg());
    queue_.post(Event{EventSelected, c->number(), 0});
}

// Offers a key in a fixed order: alerted keys, F1, the Escape button, Enter for the default
// button, then the keys of lists. True means that the key is used up; false lets the widget have
// it, even where an event was queued for it.
bool Window::keyPressed(int keyCode, QWidget* target, const QString& text) {
    // A key with no code of its own (a letter of another script) may still type a character.
    if (!open_ || (keyCode == 0 && text.isEmpty()))
        return false;
    Control* c = target ? controlOfWidget(target) : nullptr;
    // A key pressed where there is no control, such as on the bare window, counts for the control
    // that has the focus or had it last.
    const int field = c ? c->number() : focused();
    if (alerted(keyCode, field)) {
        acceptPending();
        queue_.post(Event{EventAlertKey, field, keyCode});
        return true;
    }
    if (keyCode == KeyF1) {
        dlv::help().showHelp(helpFile(), desc_.help, false);
        return true;
    }
    if (keyCode == KeyEsc && escape_) {
        // An Escape button that is missing, disabled, hidden or without a widget is passed over,
        // and the key goes on to the steps below.
        if (Control* b = find(escape_); b && b->widget() && !b->disabled() && !b->hidden()) {
            acceptPending();
            queue_.post(Event{EventAccepted, escape_, KeyEsc});
            return true;
        }
    }
    if (keyCode == KeyEnter && !(c && c->kind() == ControlKind::Text)) {
        // Enter presses the default button (a text control takes it as a new line).
        for (auto& ctl : controls_)
            if (ctl->isDefault() && ctl->widget() && !ctl->disabled()) {
                acceptPending();
                queue_.post(Event{EventAccepted, ctl->number(), KeyEnter});
                return true;
            }
        // With no usable default button, Enter accepts the row of a list. In other controls it
        // goes to the widget, where an entry then finishes its editing.
        if (c && c->kind() == ControlKind::List) {
            queue_.post(Event{EventAccepted, c->number(), KeyEnter});
            return true;
        }
        return false;
    }
    if (c && c->kind() == ControlKind::List && (c->desc().attrs & AttrMarkKeys)) {
        // Queued now, handled once the list has moved its selection for the key.
        queue_.post(Event{EventAccepted, c->number(), keyCode});
        return false;
    }
    if (c && c->kind() == ControlKind::List) {
        auto* lw = static_cast<ListWidget*>(c->widget());
        const int rows = lw->model()->rowCount();
        const int sel = c->selected();
        if (lw->paged()) {
            // Rows are counted from 1. Inside the page the table moves its own selection; only at
            // the edge does the program have to scroll: with 10 rows, Down on row 9 goes to the
            // table, and on row 10 it becomes EventScrollDown.
            int code = 0;
            if (keyCode == KeyDown && sel >= rows)
                code = EventScrollDown;
            else if (keyCode == KeyUp && sel <= 1)
                code = EventScrollUp;
            else if (keyCode == KeyPageDown)
                code = EventPageDown;
            else if (keyCode == KeyPageUp)
                code = EventPageUp;
            else if (keyCode == (KeyCtrl | KeyHome) || keyCode == KeyHome)
                code = EventScrollTop;
            else if (keyCode == (KeyCtrl | KeyEnd) || keyCode == KeyEnd)
                code = EventScrollBottom;
            if (code) {
                queue_.post(Event{code, c->number(), keyCode});
                return true;
            }
        }
        // Typed characters go to the list's locator: any printable one (punctuation, letters
        // of any script), and Backspace.
        const int vk = keyCode & 0xFF;
        // Counted in whole code points, so a character that takes two UTF-16 units is still one
        // character and not refused as two.
        const QList<uint> chars = text.toUcs4();
        const bool printable = chars.size() == 1 && QChar::isPrint(chars.front());
        if (!(keyCode & (KeyCtrl | KeyAlt)) && (printable || vk == KeyBackspace)) {
            // Backspace travels with the character 0 and is told by its key code; a typed
            // character travels as itself.
            queue_.post(Event{EventLocate, c->number(), keyCode,
                              printable && vk != KeyBackspace ? char32_t(chars.front()) : 0});
            // A paged list's owner locates; a plain list searches its rows itself.
            return lw->paged();
        }
    }
    return false;
}

// The controls of the new page are shown before the events are queued, so the program finds the
// switch already made when it handles them.
void Window::tabChanged(Control& sheet, int) {
    if (!open_)
        return;
    updateTabVisibility();
    queue_.post(Event{EventTabChanging, sheet.number(), 0});
    queue_.post(Event{EventNewSelection, sheet.number(), 0});
}

void Window::updateTabVisibility() {
    if (!open_ && !impl_->client)
        return;
    // A control is shown when it and every container holding it are shown and, on a tab, the
    // tab is its sheet's current one.
    auto shownByContainers = [this](const Control& c) {
        const Control* cur = &c;
        // Parents are found by name and could name each other in a circle; the climb gives up
        // after 16 levels.
        int guard = 0;
        while (cur && !cur->desc().parent.isEmpty() && guard++ < 16) {
            Control* p = find(cur->desc().parent);
            // A name that matches no control ends the climb, and the control counts as shown.
            if (!p)
                return true;
            if (p->hidden())
                return false;
            if (p->kind() == ControlKind::Tab) {
                // The tab is in front when its sheet's current tab has the same number; a tab
                // without a known sheet hides nothing.
                Control* sheet = find(p->desc().parent);
                if (sheet && sheet->currentTab() != p->number())
                    return false;
            }
            // The climb goes on from the tab to its sheet and beyond, so a sheet standing on
            // another sheet's page disappears with that page.
            cur = p;
        }
        return true;
    };
    for (auto& c : controls_) {
        if (!c->widget() || c->action())
            continue;
        const bool show = shownByContainers(*c);
        // Only controls whose state differs are touched, so a switch of tabs leaves the rest of
        // the window alone.
        if (c->hiddenByTab_ == !show)
            continue;
        c->setHiddenByTab(!show);
    }
    for (auto& c : controls_)
        if (c->kind() == ControlKind::Sheet && c->widget()) {
            // isVisible() is false for everything in a window not yet shown, which is the case
            // when open() first calls this; the control's own flags then decide.
            auto* page = qobject_cast<QWidget*>(c->widget()->property("dlvPage").value<QObject*>());
            if (page)
                page->setVisible(c->widget()->isVisible() || (!c->hidden() && !c->hiddenByTab_));
        }
}

// ---- variables -----------------------------------------------------------------------------

void Window::display(int number) {
    // The number 0 stands for all controls, here as in update().
    if (number) {
        if (Control* c = find(number))
            c->display();
        return;
    }
    for (auto& c : controls_)
        c->display();
}

// Reads controls back into their variables. The result is 0 when all were accepted, otherwise the
// number of the refused one; an unknown number also gives 0.
int Window::update(int number) {
    if (number) {
        if (Control* c = find(number))
            return c->update() ? 0 : number;
        return 0;
    }
    // A refusal does not end the loop: update() stands first in the test, so the remaining
    // controls are read back too, and only the first refusal is remembered.
    int refused = 0;
    for (auto& c : controls_)
        if (!c->update() && !refused)
            refused = c->number();
    return refused;
}

// Reads back the control in use if its text has changed, and queues accepted or rejected. It is
// called before a click or a key is acted on, because that may happen without the entry losing the
// focus, and so before its editingFinished has come.
void Window::acceptPending() {
    const int f = focused();
    Control* c = f ? find(f) : nullptr;
    if (!c || !c->changed())
        return;
    // Only controls that hold unfinished typing are read here; buttons, checks and lists report
    // through their own signals.
    if (c->kind() == ControlKind::Entry || c->kind() == ControlKind::Text ||
        c->kind() == ControlKind::Spin || c->kind() == ControlKind::Combo) {
        if (c->update())
            queue_.post(Event{EventAccepted, c->number(), 0});
        else
            queue_.post(Event{EventRejected, c->number(), 0});
    }
}

void Window::acceptPendingEverywhere() {
    // A menu or toolbar press takes no focus: the entry being typed in the active window is
    // read back first, so that what the press does sees it.
    if (Window* a = active(); a && a != this)
        a->acceptPending();
    acceptPending();
}

// Reads the control back whether or not it has changed; the focus-out case in WindowFilter asks
// changed() before it calls this.
void Window::commitTyping(int number) {
    Control* c = find(number);
    if (!c || !open_)
        return;
    queue_.post(Event{c->update() ? EventAccepted : EventRejected, number, 0});
}

// Selects a control for the program or for a prompt's mnemonic. A prompt hands over to the control
// after it, the tabs that hold the control come to the front, and then the widget gets the focus.
// Selecting a tab itself only brings it forward.
void Window::select(int number) {
    Control* c = find(number);
    if (!c)
        return;
    if (c->kind() == ControlKind::Prompt) {
        // The control after the prompt takes the focus.
        if (Control* next = afterPrompt(*c))
            c = next;
    }
    // Bring its tab to the front.
    const Control* cur = c;
    // The tabs are switched before setFocus(), since Qt does not give the focus to a hidden
    // widget. The climb is limited to 16 levels, as in updateTabVisibility().
    int guard = 0;
    while (cur && !cur->desc().parent.isEmpty() && guard++ < 16) {
        Control* p = find(cur->desc().parent);
        if (p && p->kind() == ControlKind::Tab) {
            if (Control* sheet = find(p->desc().parent))
                sheet->setCurrentTab(p->number());
        }
        cur = p;
    }
    if (c->kind() == ControlKind::Tab) {
        if (Control* sheet = find(c->desc().parent))
            sheet->setCurrentTab(c->number());
        return;
    }
    if (!c->widget())
        return;
    QWidget* w = c->widget();
    if (auto* lw = dynamic_cast<ListWidget*>(w))
        w = lw->view();
    w->setFocus(Qt::OtherFocusReason);
    // In a window that has the input, setFocus() has already run focusChangedTo(), which set
    // lastFocused_ and queued the event. The event is queued here only where that did not happen,
    // so there is one in either case.
    if (lastFocused_ != c->number()) {
        lastFocused_ = c->number();
        queue_.post(Event{EventSelected, c->number(), 0});
    }
}

// The flag in the description is changed even without a widget, and buildControl() reads it later.
// A number that is no button, such as 0, leaves the window without a default.
void Window::setDefaultButton(int number) {
    // One default button at a time: Enter presses it, and it shows so.
    for (auto& c : controls_) {
        if (c->kind() != ControlKind::Button)
            continue;
        const bool on = c->number() == number;
        if (on)
            c->desc_.attrs |= AttrDefault;
        else
            c->desc_.attrs &= ~AttrDefault;
        if (auto* pb = qobject_cast<QPushButton*>(c->widget()))
            pb->setDefault(on);
    }
}

int Window::defaultButton() const {
    for (const auto& c : controls_)
        if (c->kind() == ControlKind::Button && c->isDefault())
            return c->number();
    return 0;
}

// When no widget has the focus, or the one that has it belongs to no control, the control focused
// last still counts; 0 is possible before anything was focused.
int Window::focused() const {
    QWidget* w = QApplication::focusWidget();
    if (w) {
        if (Control* c = controlOfWidget(w))
            return c->number();
    }
    return lastFocused_;
}

// ---- window properties ---------------------------------------------------------------------

QString Window::caption() const {
    return desc_.caption;
}

// Takes effect at once for a top-level window other than the frame. For a child window only the
// attribute changes, and build() reads that.
void Window::setTitleBar(bool on) {
    if (on)
        desc_.attrs &= ~WinNoTitle;
    else
        desc_.attrs |= WinNoTitle;
    QWidget* t = impl_->top;
    if (!t || impl_->sub || impl_->main)
        return;
    // Changing the flag hides the window and may make it anew, so its place and its visibility are
    // noted before and restored after.
    const bool shown = t->isVisible();
    const QPoint at = t->pos();
    t->setWindowFlag(Qt::FramelessWindowHint, !on);
    t->move(at);
    if (shown)
        t->show(); // changing the flags of a shown window hides it
}

void Window::setCaption(const QString& c) {
    desc_.caption = c;
    if (impl_->top)
        impl_->top->setWindowTitle(c);
}

void Window::setIcon(const QString& name) {
    desc_.icon = name;
    if (impl_->top)
        impl_->top->setWindowIcon(name.isEmpty() ? programIcon() : imageIcon(name));
}

// Replaces a running timer; 0 or less stops it. On a closed window the number is only kept, and
// open() starts the timer from it.
void Window::setTimer(int hundredths) {
    timer_ = hundredths;
    if (timerHandle_)
        timers().cancel(timerHandle_);
    timerHandle_ = 0;
    if (hundredths > 0 && open_)
        timerHandle_ = timers().schedule(hundredths, [this] {
            // Covers a call that comes after the window was closed.
            if (open_)
                queue_.post(Event{EventTimer, 0, 0});
        });
}

// The attribute is kept in step with the widget, because open() reads it: a window hidden before
// opening is built and registered but not shown.
void Window::hide() {
    desc_.attrs |= WinHidden;
    if (impl_->top)
        impl_->top->hide();
}

void Window::show() {
    desc_.attrs &= ~WinHidden;
    if (impl_->top && !impl_->top->isVisible()) {
        impl_->top->show();
    }
}

// A child is activated through the area, whose signal then calls setActive(); a top-level window
// has no such signal, and setActive() is called here.
void Window::activate() {
    if (!open_ || !impl_->top)
        return;
    if (impl_->sub) {
        if (QMdiArea* area = impl_->sub->mdiArea())
            area->setActiveSubWindow(impl_->sub);
        return;
    }
    impl_->top->activateWindow();
    setActive(this);
}

bool Window::hidden() const {
    return impl_->top ? !impl_->top->isVisible() : (desc_.attrs & WinHidden);
}

void Window::minimize() {
    if (impl_->top)
        impl_->top->showMinimized();
}

void Window::maximize() {
    if (impl_->top)
        impl_->top->showMaximized();
}

void Window::restore() {
    if (impl_->top)
        impl_->top->showNormal();
}

bool Window::minimized() const {
    return impl_->top && impl_->top->isMinimized();
}

bool Window::maximized() const {
    return impl_->top && impl_->top->isMaximized();
}

// The position is that of the outer widget, the size that of the client, so title bar and borders
// do not count. The main frame uses its own size for both. setPixelGeometry() takes the same
// mixture.
QRect Window::pixelGeometry() const {
    if (!impl_->top)
        return {};
    const QWidget* inner = impl_->client ? impl_->client : impl_->top;
    if (impl_->main)
        return QRect(impl_->main->pos(), impl_->main->size());
    return QRect(impl_->top->pos(), inner->size());
}

void Window::setPixelGeometry(const QRect& r) {
    if (!impl_->top)
        return;
    impl_->top->move(r.topLeft());
    if (impl_->main) {
        impl_->main->resize(r.size());
    } else if (impl_->sub) {
        // The difference is what surrounds the client. With a sub-window of 308 by 228 around a
        // client of 300 by 200 it is 8 by 28, so a request for 400 by 300 makes the sub-window 408
        // by 328.
        const QSize extra = impl_->sub->size() - impl_->client->size();
        impl_->sub->resize(r.size() + extra);
    } else {
        impl_->top->resize(r.size());
    }
}

// Rounding to units loses pixels: with baseX 6, a width of 16 pixels is given as 11 units, and
// setGeometry() turns those into 17 pixels.
QRect Window::geometry() const {
    const QRect p = pixelGeometry();
    return QRect(unitsX(p.x()), unitsY(p.y()), unitsX(p.width()), unitsY(p.height()));
}

void Window::setGeometry(const QRect& r) {
    setPixelGeometry(
        QRect(pixelsX(r.x()), pixelsY(r.y()), pixelsX(r.width()), pixelsY(r.height())));
}

// Before opening and after closing there is no client, and the described size answers, which is in
// units already.
QSize Window::clientSize() const {
    if (!impl_->client)
        return desc_.at.size();
    return QSize(unitsX(impl_->client->width()), unitsY(impl_->client->height()));
}

void Window::setMinimumSize(int width, int height) {
    impl_->minimum = QSize(pixelsX(width), pixelsY(height));
    if (impl_->client && !impl_->main)
        impl_->client->setMinimumSize(impl_->minimum);
    else if (impl_->main)
        impl_->main->setMinimumSize(impl_->minimum);
}

void Window::setCursor(CursorKind k) {
    cursor_ = k;
    QWidget* t = impl_->top;
    if (!t)
        return;
    switch (k) {
    case CursorKind::Wait:
        t->setCursor(Qt::WaitCursor);
        break;
    case CursorKind::IBeam:
        t->setCursor(Qt::IBeamCursor);
        break;
    case CursorKind::Cross:
        t->setCursor(Qt::CrossCursor);
        break;
    case CursorKind::Hand:
        t->setCursor(Qt::PointingHandCursor);
        break;
    case CursorKind::Arrow:
        t->unsetCursor();
        break;
    }
}

// Sections count from 1. Any window writes to the frame's status bar; without a frame, or with a
// section that does not exist, nothing happens.
void Window::setStatusText(int section, const QString& text) {
    Window* f = kind() == WindowKind::Frame ? this : frameWindow();
    if (!f || section < 1 || section > int(f->impl_->status.size()))
        return;
    f->impl_->status[section - 1]->setText(text);
}

QString Window::statusText(int section) const {
    const Window* f = kind() == WindowKind::Frame ? this : frameWindow();
    if (!f || section < 1 || section > int(f->impl_->status.size()))
        return {};
    return f->impl_->status[section - 1]->text();
}

void Window::alert(int keyCode) {
    alertOn(0, keyCode);
}

// Control 0 stands for the whole window. A window-wide alert is not entered twice, while a
// control's own is entered even when a window-wide one covers the key, so it remains after
// unalertOn(0, keyCode).
void Window::alertOn(int control, int keyCode) {
    if (!alerted(keyCode, control) || control != 0)
        alerts_.emplace_back(control, keyCode);
}

// Takes the key off the window and off every control that alerted it; the code 0 clears all
// alerts.
void Window::unalert(int keyCode) {
    if (keyCode == 0)
        alerts_.clear();
    else
        std::erase_if(alerts_, [keyCode](const auto& p) { return p.second == keyCode; });
}

void Window::unalertOn(int control, int keyCode) {
    std::erase_if(alerts_, [control, keyCode](const auto& p) {
        return p.first == control && p.second == keyCode;
    });
}

bool Window::alerted(int keyCode, int control) const {
    for (const auto& [c, k] : alerts_)
        if (k == keyCode && (c == 0 || c == control))
            return true;
    return false;
}

// Works on whatever widget has the focus in the application, not only on one of this window;
// widgets other than the two text kinds are left alone. copy() and paste() follow the same rule.
void Window::cut() {
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        e->cut();
    else if (auto* t = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()))
        t->cut();
}

void Window::copy() {
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        e->copy();
    else if (auto* t = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()))
        t->copy();
}

void Window::paste() {
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        e->paste();
    else if (auto* t = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()))
        t->paste();
}

QWidget* Window::widget() const {
    return impl_->top;
}
QWidget* Window::client() const {
    return impl_->client;
}
QMainWindow* Window::mainWindow() const {
    return impl_->main;
}
QMdiArea* Window::mdiArea() const {
    return impl_->mdi;
}

// The result is a copy, so opening or closing a window does not disturb a walk over it, though a
// pointer in it can outlive its window.
std::vector<Window*> Window::all() {
    return openWindows();
}

Window* Window::frame() {
    return frameWindow();
}

// The active child in the frame's area comes first, then the window last set active if it is still
// open, then the frame, which may be null. isActive() looks at the slot alone, so the two can
// differ while a dialog has the input above a child.
Window* Window::active() {
    Window* f = frameWindow();
    if (f && f->impl_->mdi) {
        QMdiSubWindow* s = f->impl_->mdi->activeSubWindow();
        if (s)
            for (Window* w : openWindows())
                if (w->impl_->sub == s)
                    return w;
    }
    Window* a = activeWindowSlot();
    if (a && std::find(openWindows().begin(), openWindows().end(), a) != openWindows().end())
        return a;
    return f;
}

bool Window::isActive() const {
    return activeWindowSlot() == this;
}

// Searched from the back, so when a procedure has several windows open the one opened last is
// returned.
Window* Window::findByProcedure(const QString& procedure) {
    auto& w = openWindows();
    for (auto it = w.rbegin(); it != w.rend(); ++it)
        if ((*it)->procedure_.compare(procedure, Qt::CaseInsensitive) == 0)
            return *it;
    return nullptr;
}

// Climbs from the widget for each open window until its client or outer widget is met; null when
// the widget lies in none of them.
Window* Window::ofWidget(QWidget* widget) {
    for (Window* w : openWindows()) {
        for (QWidget* p = widget; p; p = p->parentWidget())
            if (p == w->impl_->client || p == w->impl_->top) {
                // The frame's client holds other windows: prefer the innermost match.
                if (w->kind() == WindowKind::Frame && p == w->impl_->client) {
                    // A child's widgets also lie inside the frame's client. When the widget is
                    // inside some sub-window, the frame's climb is broken off here, since one step
                    // further it would match the main window, and the search goes on to the child.
                    bool inner = false;
                    for (Window* o : openWindows())
                        if (o != w && o->impl_->sub)
                            for (QWidget* q = widget; q; q = q->parentWidget())
                                if (q == o->impl_->sub)
                                    inner = true;
                    if (inner)
                        break;
                }
                return w;
            }
    }
    return nullptr;
}

// ---- filter --------------------------------------------------------------------------------

bool WindowFilter::eventFilter(QObject* o, QEvent* e) {
    // True keeps an event from the widget, false lets it through. The cases below mostly turn what
    // happened into queued events on the window and leave the reaction to the program.
    const QVariant inner = o->property("dlvInner");
    if (inner.isValid()) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
            break;
        default:
            return false; // keys and focus reach the control itself
        }
    }
    switch (e->type()) {
    case QEvent::Shortcut: {
        // A prompt's mnemonic selects the prompt: the focus goes to the control after it and
        // brings its tab to the front.
        const QVariant ctl = o->property("dlvControl");
        Control* c = ctl.isValid() ? w_->find(ctl.toInt()) : nullptr;
        if (c && c->kind() == ControlKind::Prompt) {
            // Swallowed, because the label would otherwise hand the focus to its buddy by itself.
            w_->select(c->number());
            return true;
        }
        break;
    }
    case QEvent::ContextMenu: {
        // The right click is the program's where it alerts it: no menu of the control's own.
        const QVariant ctl = inner.isValid() ? inner : o->property("dlvControl");
        if (ctl.isValid() && w_->alerted(MouseRight, ctl.toInt()))
            return true;
        break;
    }
    case QEvent::Close:
        // Ignoring the event keeps Qt from closing the widget. The program gets its close event
        // and ends the window through Window::close().
        if (o == w_->widget()) {
            e->ignore();
            w_->userClose();
            return true;
        }
        break;
    case QEvent::Resize:
        if (o == w_->client() || (o == w_->widget() && w_->kind() == WindowKind::Frame))
            w_->sized();
        break;
    case QEvent::FocusOut: {
        auto* widget = qobject_cast<QWidget*>(o);
        if (widget && qobject_cast<QPlainTextEdit*>(widget)) {
            const int n = widget->property("dlvControl").toInt();
            if (Control* c = w_->find(n); c && c->changed())
                w_->commitTyping(n);
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        const int code = keyCodeOf(k);
        auto* widget = qobject_cast<QWidget*>(o);
        if (const int alias = keyAlias(code); alias != code && widget) {
            // The key acts as its alias: the alias is pressed in its place.
            int qk = 0, qm = 0;
            qtKeyOf(alias, &qk, &qm);
            // The window has the first say on the alias. If it does not take it, the widget is
            // sent a made-up press of that key, and the real key is swallowed in both cases.
            if (w_->keyPressed(alias, widget, QString()))
                return true;
            QKeyEvent stand(QEvent::KeyPress, qk, Qt::KeyboardModifiers(qm));
            QCoreApplication::sendEvent(widget, &stand);
            return true;
        }
        if (w_->keyPressed(code, widget, k->text()))
            return true;
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(e);
        auto* widget = qobject_cast<QWidget*>(o);
        // Kept in pixels of the client and taken from the global position, while the mouse
        // position set below is in dialog units.
        if (widget && w_->client() && e->type() == QEvent::MouseButtonPress)
            w_->lastClick_ = w_->client()->mapFromGlobal(me->globalPosition().toPoint());
        if (QWidget* client = w_->client();
            widget && client && (widget == client || client->isAncestorOf(widget))) {
            // The dialog unit the pointer lies in (not the nearest one).
            const QPoint p = widget->mapTo(client, me->position().toPoint());
            // Pixels for 4 and for 8 units, at least 1 to divide by. Rounding goes down: with 6
            // pixels to 4 units, x = 11 gives 44 / 6 = 7.
            const int ux = std::max(1, w_->pixelsX(4)), uy = std::max(1, w_->pixelsY(8));
            w_->setMouse(QPoint(p.x() * 4 / ux, p.y() * 8 / uy));
        }
        int key = 0;
        const bool right = me->button() == Qt::RightButton;
        if (e->type() == QEvent::MouseButtonPress)
            key = right ? MouseRight : MouseLeft;
        else if (e->type() == QEvent::MouseButtonDblClick)
            key = right ? MouseRight2 : MouseLeft2;
        else
            key = right ? MouseRightUp : MouseLeftUp;
        // Lists: right clicks select the row; tree boxes expand and contract.
        auto* view = widget ? qobject_cast<QTableView*>(widget->parentWidget()) : nullptr;
        // A click on a row arrives at the viewport; its parent is the table, and the table's
        // parent is the ListWidget that carries the control number.
        if (view && widget == view->viewport()) {
            auto* lw = dynamic_cast<ListWidget*>(view->parentWidget());
            const int number = lw ? lw->property("dlvControl").toInt() : 0;
            if (lw && e->type() == QEvent::MouseButtonPress && !right) {
                int level = 0;
                const int row = lw->boxHit(me->position().toPoint(), &level);
                // boxHit() counts rows from 0 and gives -1 off the boxes, while the control counts
                // from 1. A negative level belongs to a contracted row, which the click expands.
                if (row >= 0) {
                    w_->control(number).setSelected(row + 1);
                    w_->controlEvent(level < 0 ? EventExpanded : EventContracted, number, key);
                    return true;
                }
            }
            if (lw && !right && e->type() == QEvent::MouseButtonPress &&
                (w_->control(number).desc().attrs & AttrMarkKeys)) {
                // The program marks rows itself: the click selects one row and tells which
                // modifiers were held.
                const QModelIndex i = view->indexAt(me->position().toPoint());
                // The press is swallowed below, so the table cannot take the focus or select the
                // row by itself; both are done here.
                view->setFocus(Qt::MouseFocusReason);
                if (i.isValid()) {
                    w_->control(number).setSelected(i.row() + 1);
                    int code = MouseLeft;
                    if (me->modifiers() & Qt::ShiftModifier)
                        code |= KeyShift;
                    if (me->modifiers() & Qt::ControlModifier)
                        code |= KeyCtrl;
                    w_->controlEvent(EventAccepted, number, code);
                }
                return true;
            }
            // Done before the alert test, so that the row under the pointer is already selected
            // when the program handles the right click.
            if (lw && right && e->type() == QEvent::MouseButtonPress) {
                const QModelIndex i = view->indexAt(me->position().toPoint());
                if (i.isValid())
                    w_->control(number).setSelected(i.row() + 1);
            }
            if (lw && w_->alerted(key, number)) {
                w_->controlEvent(EventAlertKey, number, key);
                return true;
            }
            // A right release that nobody alerted is still reported, as a new selection with the
            // mouse code that tells it from a change of row.
            if (lw && right && e->type() == QEvent::MouseButtonRelease) {
                w_->controlEvent(EventNewSelection, number, MouseRightUp);
                return true;
            }
            break;
        }
        if (widget) {
            const QVariant region = widget->property("dlvRegion");
            if (region.isValid() && e->type() == QEvent::MouseButtonPress && !right) {
                w_->controlEvent(EventAccepted, region.toInt(), key);
                return true;
            }
            // Each left release on a region ends here, with an event only for immediate regions.
            if (region.isValid() && e->type() == QEvent::MouseButtonRelease && !right) {
                Control* rc = w_->find(region.toInt());
                // Released over the region it was pressed in.
                if (rc && (rc->desc().attrs & AttrImmediate) &&
                    widget->rect().contains(me->position().toPoint()))
                    w_->controlEvent(EventMouseUp, region.toInt(), key);
                return true;
            }
            const QVariant ctl = inner.isValid() ? inner : widget->property("dlvControl");
            // A widget without a control number gives 0, which only window-wide alerts match.
            const int number = ctl.isValid() ? ctl.toInt() : 0;
            if (w_->alerted(key, number)) {
                w_->controlEvent(EventAlertKey, number, key);
                return true;
            }
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace dlv
