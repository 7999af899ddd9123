// Window procedures kept per widget, and the application-wide filter that turns the toolkit's
// events for subclassed windows into messages.
#include "helptips/WindowSubclass.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimerEvent>
#include <QWhatsThis>
#include <QWidget>
#include <unordered_map>
#include <vector>

namespace {

struct Dispatch {
    bool reachedDefault = false;
};

std::vector<Dispatch>& dispatchStack() {
    static std::vector<Dispatch> s;
    return s;
}

std::unordered_map<WindowHandle, WndProc>& procs() {
    static std::unordered_map<WindowHandle, WndProc> p;
    return p;
}

std::vector<std::function<void(WindowHandle)>>& destroyedCallbacks() {
    static std::vector<std::function<void(WindowHandle)>> c;
    return c;
}

bool hasOwnProc(WindowHandle w) {
    const auto it = procs().find(w);
    return it != procs().end() && it->second != &DefaultWindowProc;
}

std::uint32_t buttonMessage(Qt::MouseButton b, bool down) {
    switch (b) {
    case Qt::LeftButton:
        return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case Qt::RightButton:
        return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case Qt::MiddleButton:
        return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default:
        return 0;
    }
}

// Sees every event of the application; does work only while some window is subclassed.
class MessageFilter : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (procs().empty() || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        switch (e->type()) {
        case QEvent::WhatsThis: {
            // The control clicked in help mode is the receiver; the request climbs to its window.
            auto* he = static_cast<QHelpEvent*>(e);
            HelpInfo info;
            info.hItemHandle = w;
            info.MousePos = he->globalPos();
            bool passedOn = true;
            SendWindowMessage(w, WM_HELP, 0, reinterpret_cast<std::intptr_t>(&info), &passedOn);
            if (passedOn)
                return false;
            e->accept();
            // The request has been delivered: help mode ends as it would with a text shown. Left
            // from the loop, since the help mode's own filter is still on the stack here.
            if (QWhatsThis::inWhatsThisMode())
                QMetaObject::invokeMethod(
                    qApp, [] { QWhatsThis::leaveWhatsThisMode(); }, Qt::QueuedConnection);
            return true;
        }
        case QEvent::QueryWhatsThis:
            // Help mode's cursor: a control of a hooked window can take a request.
            for (QWidget* x = w; x; x = x->parentWidget()) {
                if (hasOwnProc(x)) {
                    e->accept();
                    return true;
                }
            }
            return false;
        case QEvent::Close:
            return deliver(w, e, WM_CLOSE, 0, 0);
        case QEvent::Timer:
            return deliver(w, e, WM_TIMER, std::uintptr_t(static_cast<QTimerEvent*>(e)->timerId()),
                           0);
        case QEvent::MouseMove:
            return deliver(w, e, WM_MOUSEMOVE, 0, 0);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease: {
            const auto* me = static_cast<QMouseEvent*>(e);
            const std::uint32_t m =
                buttonMessage(me->button(), e->type() != QEvent::MouseButtonRelease);
            return m ? deliver(w, e, m, 0, 0) : false;
        }
        default:
            return false;
        }
    }

private:
    // Messages other than help go to the window they happen on, never to its parents.
    static bool deliver(QWidget* w, QEvent* e, std::uint32_t m, std::uintptr_t wp,
                        std::intptr_t lp) {
        if (!hasOwnProc(w))
            return false;
        bool passedOn = true;
        SendWindowMessage(w, m, wp, lp, &passedOn);
        if (passedOn)
            return false;
        if (e->type() == QEvent::Close)
            e->ignore();
        return true;
    }
};

void ensureFilter() {
    static QPointer<QObject> filter;
    if (!filter && qApp) {
        filter = new MessageFilter;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
}

} // namespace

std::intptr_t DefaultWindowProc(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam) {
    if (message == WM_HELP && window && window->parentWidget())
        return SendWindowMessage(window->parentWidget(), message, wParam, lParam, nullptr);
    if (!dispatchStack().empty())
        dispatchStack().back().reachedDefault = true;
    // Agreeing to the end of the session is the toolkit's answer when nobody else decides.
    return message == WM_QUERYENDSESSION ? 1 : 0;
}

WndProc GetWindowProc(WindowHandle window) {
    if (!window)
        return nullptr;
    const auto it = procs().find(window);
    return it == procs().end() ? &DefaultWindowProc : it->second;
}

WndProc SetWindowProc(WindowHandle window, WndProc proc) {
    if (!window || !proc)
        return nullptr;
    ensureFilter();
    auto [it, added] = procs().try_emplace(window, &DefaultWindowProc);
    if (added) {
        QObject::connect(window, &QObject::destroyed, [window] {
            procs().erase(window);
            for (const auto& cb : destroyedCallbacks())
                cb(window);
        });
    }
    const WndProc previous = it->second;
    it->second = proc;
    return previous;
}

std::intptr_t CallWindowProc(WndProc proc, WindowHandle window, std::uint32_t message,
                             std::uintptr_t wParam, std::intptr_t lParam) {
    if (!proc)
        proc = &DefaultWindowProc;
    return proc(window, message, wParam, lParam);
}

std::intptr_t SendWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam, bool* passedOn) {
    dispatchStack().push_back({});
    const std::intptr_t answer =
        CallWindowProc(GetWindowProc(window), window, message, wParam, lParam);
    const bool reached = dispatchStack().back().reachedDefault;
    dispatchStack().pop_back();
    // A message passed on to a parent that reached the toolkit counts for the sender too.
    if (reached && !dispatchStack().empty())
        dispatchStack().back().reachedDefault = true;
    if (passedOn)
        *passedOn = reached;
    return answer;
}

void onWindowDestroyed(std::function<void(WindowHandle)> callback) {
    destroyedCallbacks().push_back(std::move(callback));
}
