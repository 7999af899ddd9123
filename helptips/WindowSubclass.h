// Window procedures on top of Qt: every window can have a procedure of its own put in front of the
// toolkit's handling, and the toolkit events that the hooks care about arrive there as messages.
#pragma once

#include <QPoint>
#include <cstdint>
#include <functional>

class QWidget;

// A window's handle is the widget itself; a control is a widget inside a window.
using WindowHandle = QWidget*;
using WndProc = std::intptr_t (*)(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                  std::intptr_t lParam);

// Message numbers as the hooks know them.
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_QUERYENDSESSION = 0x0011;
inline constexpr std::uint32_t WM_ENDSESSION = 0x0016;
inline constexpr std::uint32_t WM_HELP = 0x0053;
inline constexpr std::uint32_t WM_NCMOUSEMOVE = 0x00A0;
inline constexpr std::uint32_t WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr std::uint32_t WM_NCLBUTTONUP = 0x00A2;
inline constexpr std::uint32_t WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr std::uint32_t WM_NCRBUTTONUP = 0x00A5;
inline constexpr std::uint32_t WM_NCMBUTTONDOWN = 0x00A7;
inline constexpr std::uint32_t WM_NCMBUTTONUP = 0x00A8;
inline constexpr std::uint32_t WM_TIMER = 0x0113;
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr std::uint32_t WM_POWERBROADCAST = 0x0218;

// Power broadcast kinds (wParam of WM_POWERBROADCAST).
inline constexpr std::uintptr_t PBT_APMQUERYSUSPEND = 0;
inline constexpr std::uintptr_t PBT_APMQUERYSTANDBY = 1;
inline constexpr std::uintptr_t PBT_APMSUSPEND = 4;
inline constexpr std::uintptr_t PBT_APMSTANDBY = 5;
inline constexpr std::uintptr_t PBT_APMRESUMESUSPEND = 7;
inline constexpr std::uintptr_t PBT_APMBATTERYLOW = 9;
inline constexpr std::uintptr_t PBT_APMPOWERSTATUSCHANGE = 10;

// What a help request names, in the toolkit's terms: the widget the request was made on and the
// mouse position on the screen. lParam of WM_HELP points at one.
struct HelpInfo {
    std::uint32_t cbSize = sizeof(HelpInfo);
    int iContextType = 1; // a window (never a menu item here)
    int iCtrlId = 0;      // widgets carry no dialog ids; the control is found by its handle
    WindowHandle hItemHandle = nullptr;
    std::uintptr_t dwContextId = 0;
    QPoint MousePos;
};

// The toolkit's own handling: the event goes on as if nobody had hooked the window. A help request
// goes on to the parent window, as a control's help goes to the window that holds it.
std::intptr_t DefaultWindowProc(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam);

// The window's current procedure: DefaultWindowProc until one is set; nullptr without a window.
WndProc GetWindowProc(WindowHandle window);
// Puts `proc` in place and returns the previous one; nullptr (nothing changed) without a window.
WndProc SetWindowProc(WindowHandle window, WndProc proc);
std::intptr_t CallWindowProc(WndProc proc, WindowHandle window, std::uint32_t message,
                             std::uintptr_t wParam, std::intptr_t lParam);

// Hands a message to the window's current procedure. `passedOn` tells whether it reached the
// toolkit's own handling (so the toolkit event must go on) or was taken by a hook.
std::intptr_t SendWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam, bool* passedOn = nullptr);

// Called when a window that ever had a procedure of its own is destroyed, so that no registration
// outlives its window.
void onWindowDestroyed(std::function<void(WindowHandle)> callback);
