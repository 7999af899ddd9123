// Key code translation both ways.
#include "platform/ui/KeyCodes.h"

#include "platform/threads/Event.h"

#include <QKeyEvent>
#include <map>

namespace dlv {

namespace {
// Translates between Qt keys and key codes whose low byte is a virtual key and whose other bits
// hold Shift, Ctrl and Alt. Function keys, letters and digits are computed, and the remaining
// known keys come from one table read in both directions. A separate static map holds key aliases,
// which the translation itself does not consult: a caller applies keyAlias to a finished code.
struct Pair {
    int qt;
    int vk;
};
// Order matters for qtKeyOf, which takes the first match: 0x0D gives Return rather than Enter, and
// 0xC0 gives QuoteLeft rather than AsciiTilde.
const Pair kKeys[] = {
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},       {Qt::Key_Return, 0x0D},
    {Qt::Key_Enter, 0x0D},     {Qt::Key_Escape, 0x1B},    {Qt::Key_Space, 0x20},
    {Qt::Key_PageUp, 0x21},    {Qt::Key_PageDown, 0x22},  {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},      {Qt::Key_Left, 0x25},      {Qt::Key_Up, 0x26},
    {Qt::Key_Right, 0x27},     {Qt::Key_Down, 0x28},      {Qt::Key_Insert, 0x2D},
    {Qt::Key_Delete, 0x2E},    {Qt::Key_QuoteLeft, 0xC0}, {Qt::Key_AsciiTilde, 0xC0},
    {Qt::Key_Minus, 0xBD},     {Qt::Key_Equal, 0xBB},     {Qt::Key_Comma, 0xBC},
    {Qt::Key_Period, 0xBE},    {Qt::Key_Slash, 0xBF},     {Qt::Key_Semicolon, 0xBA},
    {Qt::Key_Shift, 0x10},     {Qt::Key_Control, 0x11},
};
} // namespace

int keyCodeOf(int key, int mods) {
    int vk = 0;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        vk = 0x70 + (key - Qt::Key_F1);
    else if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        vk = key; // the same codes
    else
        for (const Pair& p : kKeys)
            if (p.qt == key) {
                vk = p.vk;
                break;
            }
    // An unknown key gives plain 0, without modifier bits, so callers can test for 0.
    if (vk == 0)
        return 0;
    // A modifier key pressed alone carries its own bit, whatever the platform reports.
    if (key == Qt::Key_Shift)
        mods |= Qt::ShiftModifier;
    if (key == Qt::Key_Control)
        mods |= Qt::ControlModifier;
    if (mods & Qt::ShiftModifier)
        vk |= KeyShift;
    if (mods & Qt::ControlModifier)
        vk |= KeyCtrl;
    if (mods & Qt::AltModifier)
        vk |= KeyAlt;
    return vk;
}

namespace {
std::map<int, int>& aliases() {
    static std::map<int, int> a;
    return a;
}
} // namespace

void setKeyAlias(int key, int actsAs) {
    if (actsAs == 0 || actsAs == key)
        aliases().erase(key);
    else
        aliases()[key] = actsAs;
}

int keyAlias(int key) {
    auto it = aliases().find(key);
    // One step only: if A acts as B and B acts as C, A still gives B.
    return it == aliases().end() ? key : it->second;
}

void clearKeyAliases() {
    aliases().clear();
}

int keyCodeOf(const QKeyEvent* e) {
    return keyCodeOf(e->key(), int(e->modifiers()));
}

void qtKeyOf(int code, int* key, int* mods) {
    const int vk = code & 0xFF;
    int k = 0;
    if (vk >= 0x70 && vk <= 0x87)
        k = Qt::Key_F1 + (vk - 0x70);
    else if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        k = vk;
    else
        for (const Pair& p : kKeys)
            if (p.vk == vk) {
                k = p.qt;
                break;
            }
    // Modifiers are filled in even when the key is unknown and comes back as 0.
    int m = 0;
    if (code & KeyShift)
        m |= Qt::ShiftModifier;
    if (code & KeyCtrl)
        m |= Qt::ControlModifier;
    if (code & KeyAlt)
        m |= Qt::AltModifier;
    *key = k;
    *mods = m;
}

} // namespace dlv
