// The numbered events of windows and the key codes they carry; posted between logical threads.
#pragma once

namespace dlv {

// Event numbers. Field events (1..0x1FF, EventSelected included) carry the control they are
// about; window events (0x200 and up) carry none. Program events start at EventUser.
enum EventCode : int {
    EventNone = 0,
    EventAccepted = 0x01,
    EventNewSelection = 0x02,
    EventScrollUp = 0x03,
    EventScrollDown = 0x04,
    EventPageUp = 0x05,
    EventPageDown = 0x06,
    EventScrollTop = 0x07,
    EventScrollBottom = 0x08,
    EventLocate = 0x09,
    EventMouseDown = 0x01,
    EventMouseUp = 0x0A,
    EventMouseMove = 0x0D,
    EventPreAlertKey = 0x0E,
    EventAlertKey = 0x0F,
    EventScrollDrag = 0x13,
    EventTabChanging = 0x14,
    EventExpanding = 0x15,
    EventContracting = 0x16,
    EventExpanded = 0x17,
    EventContracted = 0x18,
    EventRejected = 0x19,
    EventColumnResize = 0x1D,
    EventSelected = 0x101,
    EventCloseWindow = 0x201,
    EventCloseDown = 0x202,
    EventOpenWindow = 0x203,
    EventLoseFocus = 0x205,
    EventGainFocus = 0x206,
    EventTimer = 0x20B,
    EventCompleted = 0x225, // a form's accept pass has passed every field
    EventSized = 0x231,
    EventUser = 0x400, // 1024: first program event
};

inline bool isFieldEvent(int code) {
    return code > 0 && code < 0x200;
}

// Key codes: a virtual key with modifier bits, mouse buttons as small numbers.
enum KeyCode : int {
    KeyShift = 0x100,
    KeyCtrl = 0x200,
    KeyAlt = 0x400,
    MouseLeft = 0x01,
    MouseRight = 0x02,
    MouseCenter = 0x03,
    MouseLeft2 = 0x05,
    MouseRight2 = 0x06,
    MouseLeftUp = 0x101,
    MouseRightUp = 0x102,
    KeyBackspace = 0x08,
    KeyTab = 0x09,
    KeyEnter = 0x0D,
    KeyEsc = 0x1B,
    KeySpace = 0x20,
    KeyPageUp = 0x21,
    KeyPageDown = 0x22,
    KeyEnd = 0x23,
    KeyHome = 0x24,
    KeyLeft = 0x25,
    KeyUp = 0x26,
    KeyRight = 0x27,
    KeyDown = 0x28,
    KeyInsert = 0x2D,
    KeyDelete = 0x2E,
    KeyF1 = 0x70,
    KeyCtrlRight = KeyCtrl | KeyRight,
    KeyCtrlLeft = KeyCtrl | KeyLeft,
};

struct Event {
    int code = EventNone;
    int control = 0;    // control number for field events; 0 for window events
    int keyCode = 0;    // the key or mouse button that caused it, when one did
    char32_t typed = 0; // EventLocate: the character the key typed (0: none, as Backspace)
};

} // namespace dlv
