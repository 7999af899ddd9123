// The window-message hooks: the frame hook turns the end of the session and power notices into
// posted events of the frame's thread; the window hooks turn registered messages (the help request)
// into events of the registering thread.
#pragma once

#include "helptips/FrameHookRecord.h"
#include "helptips/WindowSubclass.h"
#include "platform/base/LogicalThread.h"

#include <cstdint>
#include <vector>

// Events posted by the hooks.
inline constexpr int HookEventBase = 1280; // a captured message (the help request)
inline constexpr int EventQueryEndSession = 2065;
inline constexpr int EventEndSession = 2070;
inline constexpr int EventPowerStatusChange = 2578;
inline constexpr int EventPowerBatteryLow = 2579;
inline constexpr int EventPowerStandby = 2580;
inline constexpr int EventPowerSuspend = 2581;
inline constexpr int EventPowerQueryStandby = 2582;
inline constexpr int EventPowerQuerySuspend = 2583;
inline constexpr int EventPowerOther = 2584;
// The mouse action posts the runtime's own events (mouse down and up, mouse move, close
// window, timer: dlv::EventCode).

// Action bits of a registration.
inline constexpr std::int32_t HookAnswerOne = 1;
inline constexpr std::int32_t HookPassOn = 2;
inline constexpr std::int32_t HookPostEvent = 4;
inline constexpr std::int32_t HookPostMouse = 8;

// The message whose events carry their lParam: 1280 + 5000 + lParam.
inline constexpr std::uint32_t HookMessageWithParam = 25000;

// One registration of the queue HookedWindows, kept in handle order.
struct HookedWindow {
    WindowHandle HANDEL = nullptr;
    std::int32_t MESSAGE = 0;
    std::int32_t ACTION = 0;
    WndProc RETURNTO = nullptr;
    dlv::ThreadId THREAD = 0;
};

extern std::vector<HookedWindow> HookedWindows;
extern std::vector<std::int32_t> HookedMessages; // every message ever registered; never shrinks
extern std::vector<WindowHandle> ChildWindows;   // work queue of UnhookAllWindows
extern bool HelpOnlyMode;
extern WndProc LastRestoredProc;

// Frame hook. The frame passes the answers it gives to the query and the notice (the system: 1, 1).
void HookFrameMessages(FrameHookRecord& record, std::int32_t queryAnswer, std::int32_t endAnswer);
void UnhookFrameMessages(FrameHookRecord& record);
std::intptr_t FrameHookProc(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam);

// Window hooks, for the window open on the calling thread.
void HookWindowMessages(std::int32_t firstMessage, bool unhook, std::int32_t lastMessage,
                        bool singleMessage, bool passOn, std::int32_t action);
void SetHelpOnlyHook();
std::intptr_t WindowHookProc(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t lParam);

// The last captured message, on any thread.
WindowHandle LastHookWindow();
std::uint32_t LastHookMessage();
std::uintptr_t LastHookWParam();
std::intptr_t LastHookLParam(); // for WM_HELP: the address of LastHelpInfo
const HelpInfo& LastHelpInfo();

// Inner routines, for the window handle in ChildWindows' front entry (as the hooks use them) or
// the given one.
void SubclassWindow(WindowHandle window, std::int32_t firstMessage, std::int32_t lastMessage,
                    std::int32_t action);
void UnsubclassWindow(WindowHandle window);
void UnhookAllWindows(WindowHandle window);
bool CollectChildWindow(WindowHandle child);
void PostMouseEvent(std::uint32_t message);

// The power broadcast's event for a wParam.
int powerBroadcastEvent(std::uintptr_t wParam);

// How the hooks reach the runtime: the window open on the calling thread, posting an event to a
// thread, and the window's immediate events. The runtime's are the default; a test of the module
// alone may replace them (a null entry keeps the runtime's).
struct HookRuntime {
    WindowHandle (*currentWindow)() = nullptr;
    void (*post)(dlv::ThreadId thread, int event) = nullptr;
    void (*setImmediate)(WindowHandle window) = nullptr;
};
void setHookRuntime(const HookRuntime& runtime);
