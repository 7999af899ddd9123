// About: closes on Close, after 30 seconds or when another window is activated.
#include "taskmgr/AboutDolvan.h"

#include "taskmgr/OpenDocument.h"
#include "taskmgr/variant/Variant.h"

#ifndef DOLVAN_WEB_ADDRESS
#define DOLVAN_WEB_ADDRESS "www.corvane.example"
#endif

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

QString MakerWebAddress() {
    return QStringLiteral(DOLVAN_WEB_ADDRESS);
}

AboutDolvan::AboutDolvan() : WindowProcedure(QStringLiteral("AboutDolvan")) {}

WindowDesc AboutDolvan::aboutWindow() {
    WindowDesc w;
    w.caption = QString();
    w.at = {-1, -1, 282, 155};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.kind = WindowKind::MdiChild;
    w.add(panel());
    w.add(picture());
    ControlDesc close;
    close.use = QStringLiteral("?CLOSE");
    close.kind = ControlKind::Button;
    close.text = QStringLiteral("Close");
    close.at = {228, 11, 42, 15};
    close.attrs = AttrDefault | AttrTransparent;
    close.tip = QStringLiteral("Close About Window");
    close.msg = QStringLiteral("Close");
    w.add(close);
    // Flat and transparent over the picture's own drawing of the link.
    ControlDesc link;
    link.use = QStringLiteral("?INTERNETLINK");
    link.kind = ControlKind::Button;
    link.at = {13, 86, 77, 15};
    link.attrs = AttrFlat | AttrTransparent;
    link.tip = QStringLiteral("Click here to visit Corvane \nSoftware's web site...");
    link.msg = QStringLiteral("Corvane web site");
    w.add(link);
    return w;
}

Reply AboutDolvan::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    open(aboutWindow());
    window().setTimer(3000);
    setCloseControl(QStringLiteral("?CLOSE"));
    return Reply::GoOn;
}

Reply AboutDolvan::takeAccepted() {
    if (field() == window().number(QStringLiteral("?INTERNETLINK"))) {
        window().update();
        OpenDocument(window().widget(), MakerWebAddress());
    }
    return WindowProcedure::takeAccepted();
}

Reply AboutDolvan::takeWindowEvent() {
    if (event().code == EventTimer || event().code == EventLoseFocus)
        post(EventCloseWindow);
    return WindowProcedure::takeWindowEvent();
}

void AboutDolvanProc() {
    AboutDolvan p;
    p.run();
}
