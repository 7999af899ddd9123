// The self-closing picture window.
#include "common/PictureWindow.h"

#include "platform/ui/Ctl.h"

using namespace dlv;

// Shows one picture in a bare window that closes itself. init() opens it, starts the timer and
// registers the mouse buttons; takeEvent() then answers the clicks, and takeWindowEvent() the
// timer and the loss of focus, both by posting a close.
PictureWindow::PictureWindow(const QString& procedure, const QString& picture, int timer)
    : WindowProcedure(procedure), picture_(picture), timer_(timer) {}

WindowDesc PictureWindow::pictureWindow(const QString& picture) {
    WindowDesc w;
    w.caption = QString();
    w.at = {-1, -1, 282, 155};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.kind = WindowKind::MdiChild;
    w.attrs = WinNoTitle; // the picture alone, without a title bar
    w.add(Ctl(ControlKind::Panel, "?Panel1", {0, 0, 281, 154}));
    w.add(Ctl::image("?Image1", {2, 2, 277, 150}, picture));
    return w;
}

Reply PictureWindow::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    open(pictureWindow(picture_));
    window().setTimer(timer_);
    // These clicks arrive as EventAlertKey, and takeEvent() closes on that code without asking
    // which key it was, so any further alert added here would close the window too.
    window().alert(MouseLeft);
    window().alert(MouseLeft2);
    window().alert(MouseRight);
    return Reply::GoOn;
}

Reply PictureWindow::takeEvent() {
    if (event().code == EventAlertKey)
        post(EventCloseWindow);
    return WindowProcedure::takeEvent();
}

Reply PictureWindow::takeWindowEvent() {
    if (event().code == EventTimer || event().code == EventLoseFocus)
        post(EventCloseWindow);
    return WindowProcedure::takeWindowEvent();
}
