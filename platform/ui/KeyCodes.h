// Qt key events as the runtime's key codes (virtual key plus Shift/Ctrl/Alt bits).
#pragma once

class QKeyEvent;

namespace dlv {

int keyCodeOf(const QKeyEvent* e);
int keyCodeOf(int qtKey, int qtModifiers);
// The Qt key and modifiers for a key code (the test driver types with it).
void qtKeyOf(int keyCode, int* qtKey, int* qtModifiers);

} // namespace dlv
