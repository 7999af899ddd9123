// Qt key events as the runtime's key codes (virtual key plus Shift/Ctrl/Alt bits).
#pragma once

class QKeyEvent;

namespace dlv {

int keyCodeOf(const QKeyEvent* e);
int keyCodeOf(int qtKey, int qtModifiers);
// The Qt key and modifiers for a key code (the test driver types with it).
void qtKeyOf(int keyCode, int* qtKey, int* qtModifiers);

// Key aliases: while set, pressing `key` acts as pressing `actsAs` in every window (0 clears).
void setKeyAlias(int key, int actsAs);
int keyAlias(int key); // the key it acts as, or `key` itself
void clearKeyAliases();

} // namespace dlv
