// Entries that take no more text than their variable can store: typing stops at the limit and a
// paste or drop is cut there, never inside a character or a grapheme cluster.
#pragma once

#include "platform/ui/ControlBinding.h"

class QWidget;

namespace dlv {

// Limits a line edit or plain-text edit to `units` UTF-16 units and `bytes` UTF-8 bytes (0: no
// limit); replaces an earlier limit. Other widgets are left alone.
void limitEntry(QWidget* widget, TextLimit limit);

} // namespace dlv
