// The window open on the calling logical thread: the innermost one, which gets its events.
#pragma once

namespace dlv {
class Window;
}
class QWidget;

dlv::Window* threadWindow();
QWidget* threadWindowWidget();
