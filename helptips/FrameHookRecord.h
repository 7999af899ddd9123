// The record a frame hands to the frame hook: the answers it gives to the end of the session, and
// the window and procedure the hook found in place.
#pragma once

#include "helptips/WindowSubclass.h"

#include <cstdint>

struct FrameHookRecord {
    std::int32_t RETVALQUERY = 0; // answer to the end-of-session query
    std::int32_t RETVALEND = 0;   // answer to the end-of-session notice
    WindowHandle HWND = nullptr;  // the frame's window, filled by the hook
    WndProc HWNDPROC = nullptr;   // the frame's previous procedure, filled by the hook
};
