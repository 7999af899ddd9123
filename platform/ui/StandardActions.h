// The runtime's own actions for menu items and buttons that carry one (close, clipboard,
// arranging the frame's children, printer set-up, help).
#pragma once

#include "platform/ui/WindowDesc.h"

namespace dlv {

class Window;

void performStandardAction(Window& w, StdAction a);

} // namespace dlv
