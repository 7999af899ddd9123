// The frame hook and the window hooks, over the window procedures of WindowSubclass.
#include "helptips/wmhook.h"

#include "helptips/SessionSource.h"
#include "helptips/ThreadWindow.h"
#include "platform/threads/Scheduler.h"
#include "platform/ui/Desktop.h"

#include <QWidget>
#include <algorithm>

// Puts two window procedures in front of a window's earlier one and turns chosen messages into
// events posted to a thread. The frame hook serves one frame at a time: session notices are sent
// to its window as messages, and FrameHookProc answers them or passes them on. The window hook
// works from registrations added by SubclassWindow: WindowHookProc looks up the window and
// message, records what arrived, posts an event and then passes on or answers. Both share unlocked
// globals, and the saved earlier procedure must stay reachable until the window is unhooked.
std::vector<HookedWindow> HookedWindows;
std::vector<std::int32_t> HookedMessages;
std::vector<WindowHandle> ChildWindows;
bool HelpOnlyMode = false;
// Set by each UnsubclassWindow call, and null when that window had no registration. passOnTarget
// uses it for a message that still arrives at WindowHookProc after the registrations are gone.
WndProc LastRestoredProc = nullptr;

namespace {

HookRuntime& runtime() {
    static HookRuntime r;
    return r;
}

struct LastMessage {
    WindowHandle window = nullptr;
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    HelpInfo help;
};
// One slot for all windows and threads, so each recorded message overwrites the one before.
LastMessage last;

FrameHookRecord* frameRecord = nullptr;
dlv::ThreadId frameThread = 0;
int sessionSubscription = 0;

// The runtime's session notices arrive at the hooked frame as the messages they stand for.
void onSessionNotice(dlv::SessionService::Notice n, int detail) {
    if (!frameRecord || !frameRecord->HWND)
        return;
    WindowHandle w = frameRecord->HWND;
    using S = dlv::SessionService;
    switch (n) {
    case S::QueryEndSession:
        // The answer is whatever the window's front procedure returns; with FrameHookProc there,
        // it is the record's RETVALQUERY.
        setLastSessionQueryAnswer(int(SendWindowMessage(w, WM_QUERYENDSESSION, 0, 0)));
        return;
    case S::EndSession:
        // Any nonzero detail becomes 1, because FrameHookProc posts the end event only for a
        // nonzero wParam.
        SendWindowMessage(w, WM_ENDSESSION, detail != 0 ? 1 : 0, 0);
        return;
    case S::PowerQuerySuspend:
        SendWindowMessage(w, WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0);
        return;
    case S::PowerQueryStandby:
        SendWindowMessage(w, WM_POWERBROADCAST, PBT_APMQUERYSTANDBY, 0);
        return;
    case S::PowerSuspend:
        SendWindowMessage(w, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
        return;
    case S::PowerStandby:
        SendWindowMessage(w, WM_POWERBROADCAST, PBT_APMSTANDBY, 0);
        return;
    case S::PowerBatteryLow:
        SendWindowMessage(w, WM_POWERBROADCAST, PBT_APMBATTERYLOW, 0);
        return;
    case S::PowerStatusChange:
        SendWindowMessage(w, WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE, 0);
        return;
    case S::PowerOther:
        // The detail travels as wParam, so a value that powerBroadcastEvent knows still gets its
        // own event.
        SendWindowMessage(w, WM_POWERBROADCAST, std::uintptr_t(detail), 0);
        return;
    }
}

WindowHandle currentWindow() {
    return runtime().currentWindow ? runtime().currentWindow() : threadWindowWidget();
}

void post(dlv::ThreadId thread, int event) {
    // Thread 0 stands for no thread, which is also the value of frameThread before the first hook.
    if (thread == 0)
        return;
    if (runtime().post)
        runtime().post(thread, event);
    else
        dlv::postEvent(thread, event);
}

// The window's first registration (the queue is in handle order), or nullptr.
HookedWindow* firstRegistration(WindowHandle w) {
    // std::less gives a total order even for unrelated pointers, which plain < does not promise.
    // The pointer returned is good only until HookedWindows next changes.
    auto it = std::lower_bound(HookedWindows.begin(), HookedWindows.end(), w,
                               [](const HookedWindow& h, WindowHandle x) {
                                   return std::less<WindowHandle>()(h.HANDEL, x);
                               });
    return it != HookedWindows.end() && it->HANDEL == w ? &*it : nullptr;
}

WndProc passOnTarget(WindowHandle w) {
    if (const HookedWindow* first = firstRegistration(w))
        return first->RETURNTO;
    return LastRestoredProc;
}

void addRegistration(const HookedWindow& h) {
    // upper_bound places the entry after those of the same window, so the handle order that
    // firstRegistration's binary search relies on is kept.
    auto it = std::upper_bound(HookedWindows.begin(), HookedWindows.end(), h.HANDEL,
                               [](WindowHandle x, const HookedWindow& e) {
                                   return std::less<WindowHandle>()(x, e.HANDEL);
                               });
    HookedWindows.insert(it, h);
    if (std::find(HookedMessages.begin(), HookedMessages.end(), h.MESSAGE) == HookedMessages.end())
        HookedMessages.push_back(h.MESSAGE);
}

// A destroyed window takes its registrations with it, so a later widget at the same address is
// never mistaken for it.
void forgetWindow(WindowHandle w) {
    // Entries are dropped without restoring a procedure, since the window is going away.
    // HookedMessages keeps its numbers; it only filters.
    HookedWindows.erase(std::remove_if(HookedWindows.begin(), HookedWindows.end(),
                                       [w](const HookedWindow& h) { return h.HANDEL == w; }),
                        HookedWindows.end());
    ChildWindows.erase(std::remove(ChildWindows.begin(), ChildWindows.end(), w),
                       ChildWindows.end());
    // The session subscription stays; onSessionNotice returns early until the next
    // HookFrameMessages sets a record again.
    if (frameRecord && frameRecord->HWND == w)
        frameRecord = nullptr;
    if (last.window == w)
        last.window = nullptr;
}

void watchDestruction() {
    // The callback is registered once for the whole program, however many windows are hooked.
    static bool watching = false;
    if (!watching) {
        watching = true;
        onWindowDestroyed(&forgetWindow);
    }
}

} // namespace

int powerBroadcastEvent(std::uintptr_t wParam) {
    switch (wParam) {
    case PBT_APMQUERYSUSPEND:
        return EventPowerQuerySuspend;
    case PBT_APMQUERYSTANDBY:
        return EventPowerQueryStandby;
    case PBT_APMSUSPEND:
        return EventPowerSuspend;
    case PBT_APMSTANDBY:
        return EventPowerStandby;
    case PBT_APMBATTERYLOW:
        return EventPowerBatteryLow;
    case PBT_APMPOWERSTATUSCHANGE:
        return EventPowerStatusChange;
    default:
        return EventPowerOther;
    }
}

// The record's address is kept in frameRecord, so the record must outlive the hook. A later call
// with another record takes over the session notices.
void HookFrameMessages(FrameHookRecord& record, std::int32_t queryAnswer, std::int32_t endAnswer) {
    record.RETVALQUERY = queryAnswer;
    record.RETVALEND = endAnswer;
    record.HWND = currentWindow();
    // Read before FrameHookProc goes in place; read afterwards, it would name FrameHookProc itself
    // and passing on would never end.
    record.HWNDPROC = GetWindowProc(record.HWND);
    if (!record.HWND)
        return; // no window: the frame keeps working unhooked
    watchDestruction();
    SetWindowProc(record.HWND, &FrameHookProc);
    frameRecord = &record;
    // Events go to the thread that placed the hook, whichever thread the message arrives on.
    frameThread = dlv::currentThreadId();
    if (runtime().setImmediate)
        runtime().setImmediate(record.HWND);
    if (!sessionSubscription)
        sessionSubscription = dlv::session().subscribe(&onSessionNotice);
    startSessionSource();
}

void UnhookFrameMessages(FrameHookRecord& record) {
    WindowHandle w = record.HWND ? record.HWND : currentWindow();
    // Restores only while FrameHookProc is still in front. If another procedure was put over it,
    // that one stays, and FrameHookProc below it falls back to DefaultWindowProc once frameRecord
    // is null.
    if (w && GetWindowProc(w) == &FrameHookProc)
        SetWindowProc(w, record.HWNDPROC);
    // Only the active record ends the session notices; unhooking an older one leaves the current
    // frame's subscription alone.
    if (frameRecord == &record) {
        frameRecord = nullptr;
        if (sessionSubscription)
            dlv::session().unsubscribe(sessionSubscription);
        sessionSubscription = 0;
        stopSessionSource();
    }
}

std::intptr_t FrameHookProc(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam) {
    FrameHookRecord* rec = frameRecord;
    const WndProc previous = rec ? rec->HWNDPROC : &DefaultWindowProc;
    if (!rec)
        return CallWindowProc(previous, window, message, wParam, lParam);
    switch (message) {
    case WM_QUERYENDSESSION:
        // The query is answered at once from the record and does not reach the previous procedure;
        // the posted event only informs the thread.
        post(frameThread, EventQueryEndSession);
        return rec->RETVALQUERY;
    case WM_ENDSESSION:
        // wParam 0 tells that the end of the session was cancelled: the frame stays.
        if (wParam != 0)
            post(frameThread, EventEndSession);
        return rec->RETVALEND;
    case WM_POWERBROADCAST:
        // Unlike the session messages, a power notice is both posted and passed on.
        post(frameThread, powerBroadcastEvent(wParam));
        return CallWindowProc(previous, window, message, wParam, lParam);
    default:
        return CallWindowProc(previous, window, message, wParam, lParam);
    }
}

void HookWindowMessages(std::int32_t firstMessage, bool unhook, std::int32_t lastMessage,
                        bool singleMessage, bool passOn, std::int32_t action) {
    // Unhooking needs singleMessage and passOn both set and then covers the whole window with its
    // children; the message range plays no part.
    if (unhook) {
        if (singleMessage && passOn)
            UnhookAllWindows(currentWindow());
        return;
    }
    const std::int32_t to = singleMessage ? firstMessage : lastMessage;
    // passOn overrides the caller's action: 2 | 4 gives 6, post and pass on.
    const std::int32_t act = passOn ? (HookPassOn | HookPostEvent) : action;
    WindowHandle w = currentWindow();
    if (!w)
        return;
    SubclassWindow(w, firstMessage, to, act);
}

void SetHelpOnlyHook() {
    HelpOnlyMode = true;
}

void SubclassWindow(WindowHandle window, std::int32_t firstMessage, std::int32_t lastMessage,
                    std::int32_t action) {
    if (!window)
        return;
    watchDestruction();
    WndProc returnTo;
    if (const HookedWindow* first = firstRegistration(window)) {
        // WindowHookProc is already in place, so the procedure saved first is reused. Setting it
        // again would return WindowHookProc as the previous one, and passing on would loop.
        returnTo = first->RETURNTO;
    } else {
        returnTo = SetWindowProc(window, &WindowHookProc);
        if (!returnTo)
            return; // the procedure cannot be replaced: the window stays unhooked
    }
    // Both ends of the range are included.
    for (std::int32_t m = firstMessage; m <= lastMessage; ++m) {
        auto it =
            std::find_if(HookedWindows.begin(), HookedWindows.end(), [&](const HookedWindow& h) {
                return h.HANDEL == window && h.MESSAGE == m;
            });
        // A repeated registration changes only the action; its events still go to the thread that
        // registered first.
        if (it != HookedWindows.end())
            it->ACTION = action;
        else
            addRegistration({window, m, action, returnTo, dlv::currentThreadId()});
    }
}

void UnsubclassWindow(WindowHandle window) {
    // Cleared first, so that a window without registrations leaves it null and keeps its
    // procedure.
    LastRestoredProc = nullptr;
    for (auto it = HookedWindows.begin(); it != HookedWindows.end();) {
        if (it->HANDEL == window) {
            // Every entry of a window holds the same RETURNTO, so it does not matter which one is
            // kept last.
            LastRestoredProc = it->RETURNTO;
            it = HookedWindows.erase(it);
        } else {
            ++it;
        }
    }
    if (LastRestoredProc && window)
        SetWindowProc(window, LastRestoredProc);
}

bool CollectChildWindow(WindowHandle child) {
    ChildWindows.push_back(child);
    return true;
}

void UnhookAllWindows(WindowHandle window) {
    if (!window)
        return;
    ChildWindows.clear();
    // findChildren searches recursively, so nested widgets are unhooked too, not just direct
    // children.
    for (QWidget* child : window->findChildren<QWidget*>())
        if (!CollectChildWindow(child))
            break;
    while (!ChildWindows.empty()) {
        UnsubclassWindow(ChildWindows.front());
        if (!ChildWindows.empty())
            ChildWindows.erase(ChildWindows.begin());
    }
    // The window itself goes last, so LastRestoredProc ends with its procedure and not a child's.
    UnsubclassWindow(window);
}

std::intptr_t WindowHookProc(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t lParam) {
    if (HelpOnlyMode && message != WM_HELP)
        return CallWindowProc(passOnTarget(window), window, message, wParam, lParam);
    // A confirmed end of session is treated as a close from here on: lookup, recording and passing
    // on all see WM_CLOSE with 1 and 1.
    if (message == WM_ENDSESSION && wParam != 0) {
        message = WM_CLOSE;
        wParam = 1;
        lParam = 1;
    }
    const HookedWindow* found = nullptr;
    // A cheap test that spares the scan of registrations for messages nobody ever registered.
    if (std::find(HookedMessages.begin(), HookedMessages.end(), std::int32_t(message)) !=
        HookedMessages.end()) {
        for (auto it = HookedWindows.rbegin(); it != HookedWindows.rend(); ++it) {
            if (it->HANDEL == window && it->MESSAGE == std::int32_t(message)) {
                found = &*it;
                break;
            }
        }
    }
    if (!found)
        return CallWindowProc(passOnTarget(window), window, message, wParam, lParam);
    const HookedWindow reg = *found; // the action may unhook the window
    // A HookMessageWithParam message is not recorded; its lParam travels in the event number, and
    // the last captured message stays readable.
    if (message != HookMessageWithParam) {
        last.window = window;
        last.message = message;
        last.wParam = wParam;
        last.lParam = lParam;
        // The structure is copied because the posted event may be handled after the sender's
        // HelpInfo is gone.
        if (message == WM_HELP && lParam)
            last.help = *reinterpret_cast<const HelpInfo*>(lParam);
    }
    // The mouse action wins when both post bits are set. For HookMessageWithParam with lParam 3
    // the other branch posts 1280 + 5000 + 3 = 6283.
    if (reg.ACTION & HookPostMouse)
        PostMouseEvent(message);
    else if (reg.ACTION & HookPostEvent)
        post(reg.THREAD,
             message == HookMessageWithParam ? HookEventBase + 5000 + int(lParam) : HookEventBase);
    // Passing on returns the previous procedure's result, so HookAnswerOne counts only without it:
    // action 5 posts and answers 1, action 6 posts and passes on.
    if (reg.ACTION & HookPassOn)
        return CallWindowProc(reg.RETURNTO, window, message, wParam, lParam);
    return (reg.ACTION & HookAnswerOne) ? 1 : 0;
}

// Buttons are not told apart, and client and frame areas give the same event. It goes to the
// current thread, not to the registration's.
void PostMouseEvent(std::uint32_t message) {
    int event = 0;
    switch (message) {
    case WM_CLOSE:
        event = dlv::EventCloseWindow;
        break;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        event = dlv::EventMouseMove;
        break;
    case WM_TIMER:
        event = dlv::EventTimer;
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        event = dlv::EventMouseDown;
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONUP:
        event = dlv::EventMouseUp;
        break;
    default:
        return; // never registered with the mouse action by this system
    }
    post(dlv::currentThreadId(), event);
}

WindowHandle LastHookWindow() {
    return last.window;
}
std::uint32_t LastHookMessage() {
    return last.message;
}
std::uintptr_t LastHookWParam() {
    return last.wParam;
}
std::intptr_t LastHookLParam() {
    // The address stays the same for every help request; the next one overwrites what it points
    // at.
    if (last.message == WM_HELP)
        return reinterpret_cast<std::intptr_t>(&last.help);
    return last.lParam;
}
const HelpInfo& LastHelpInfo() {
    return last.help;
}

void setHookRuntime(const HookRuntime& r) {
    // The whole table is replaced. A null currentWindow or post falls back to the runtime's
    // function, while a null setImmediate means no such call is made.
    runtime() = r;
}
