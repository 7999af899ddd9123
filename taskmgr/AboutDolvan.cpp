// About: closes on Close, after 30 seconds or when another window is activated.
#include "taskmgr/AboutDolvan.h"

#include "platform/ui/Ctl.h"
#include "taskmgr/OpenDocument.h"
#include "taskmgr/variant/Variant.h"

#ifndef DOLVAN_WEB_ADDRESS
// Runs a small picture window that closes itself and offers a link to a web page. init() opens the
// layout built by aboutWindow() and starts the timer; after that, takeAccepted() handles the link
// and takeWindowEvent() the reasons to close, each then passing the event to the base class. The
// address here applies only when the build defines none.
#define DOLVAN_WEB_ADDRESS "www.corvane.example"
#endif

using namespace dlv;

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
    w.add(Ctl(ControlKind::Panel, "?Panel1", {0, 0, 281, 154}));
    w.add(Ctl::image("?Image1", {2, 2, 277, 150}, QString::fromLatin1(StartUpPictureName)));
    w.add(Ctl::button("?CLOSE", {228, 11, 42, 15}, "Close")
              .defaultButton()
              .attrs(AttrTransparent)
              .tip("Close About Window")
              .msg("Close"));
    // Flat and transparent over the picture's own drawing of the link.
    w.add(Ctl::button("?INTERNETLINK", {13, 86, 77, 15})
              .flat()
              .attrs(AttrTransparent)
              .tip("Click here to visit Corvane \nSoftware's web site...")
              .msg("Corvane web site"));
    return w;
}

Reply AboutDolvan::init() {
    // Any reply but GoOn from the base class ends the set-up before a window is opened.
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    open(aboutWindow());
    // Counted in hundredths of a second, so 3000 is 30 seconds.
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
    // The close is posted as an event of its own, and the base class still handles the current
    // one.
    if (event().code == EventTimer || event().code == EventLoseFocus)
        post(EventCloseWindow);
    return WindowProcedure::takeWindowEvent();
}

void AboutDolvanProc() {
    AboutDolvan p;
    p.run();
}
