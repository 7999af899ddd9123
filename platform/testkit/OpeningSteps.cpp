// The steps that open a program's windows as a user does.
#include "platform/testkit/OpeningSteps.h"

#include "platform/testkit/TestDriver.h"

namespace dlv {

// Drives a program through the test driver and returns the window that results. A missing starting
// window gives null before any input is sent, and the result is looked up by procedure after the
// driver has run to idle.
Window* OpeningSteps::find(const QString& procedure) {
    return d.findWindow(procedure);
}

Window* OpeningSteps::menu(const QString& item, const QString& procedure) {
    d.press(*d.frame(), item);
    return find(procedure);
}

Window* OpeningSteps::press(const QString& in, const QString& control, const QString& procedure) {
    Window* w = find(in);
    if (!w)
        return nullptr;
    d.activate(*w);
    d.press(*w, control);
    return find(procedure);
}

Window* OpeningSteps::doubleClick(const QString& in, const QString& list,
                                  const QString& procedure) {
    Window* w = find(in);
    if (!w)
        return nullptr;
    d.activate(*w);
    d.doubleClickRow(*w, list, 1);
    return find(procedure);
}

Window* OpeningSteps::waitFor(const QString& procedure) {
    // Time moves 10 hundredths a round, so the wait gives up after 200 × 10 = 2000 hundredths, 20
    // seconds of fake time.
    for (int i = 0; i < 200 && !find(procedure); ++i)
        d.advance(10);
    return find(procedure);
}

} // namespace dlv
