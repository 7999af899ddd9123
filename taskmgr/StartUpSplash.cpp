// The splash: one second, a click or losing the focus closes it.
#include "taskmgr/StartUpSplash.h"

#include "taskmgr/variant/Variant.h"

using namespace dlv;

namespace {

ControlDesc panel() {
    ControlDesc c;
    c.use = QStringLiteral("?Panel1");
    c.kind = ControlKind::Panel;
    c.at = {0, 0, 281, 154};
    return c;
}

ControlDesc picture() {
    ControlDesc c;
    c.use = QStringLiteral("?Image1");
    c.kind = ControlKind::Image;
    c.text = QString::fromLatin1(StartUpPictureName);
    c.at = {2, 2, 277, 150};
    return c;
}

} // namespace

StartUpSplash::StartUpSplash() : WindowProcedure(QStringLiteral("StartUpSplash")) {}

WindowDesc StartUpSplash::splashWindow() {
    WindowDesc w;
    w.caption = QString();
    w.at = {-1, -1, 282, 155};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.kind = WindowKind::MdiChild;
    w.add(panel());
    w.add(picture());
    return w;
}

Reply StartUpSplash::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    open(splashWindow());
    window().setTimer(100);
    window().alert(MouseLeft);
    window().alert(MouseLeft2);
    window().alert(MouseRight);
    return Reply::GoOn;
}

Reply StartUpSplash::takeEvent() {
    if (event().code == EventAlertKey)
        post(EventCloseWindow);
    return WindowProcedure::takeEvent();
}

Reply StartUpSplash::takeWindowEvent() {
    if (event().code == EventTimer || event().code == EventLoseFocus)
        post(EventCloseWindow);
    return WindowProcedure::takeWindowEvent();
}

void StartUpSplashProc() {
    StartUpSplash p;
    p.run();
}
