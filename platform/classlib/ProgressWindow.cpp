// The progress window's description and display.
#include "platform/classlib/ProgressWindow.h"

#include "platform/ui/Window.h"

namespace dlv {

// Builds and refreshes the small window that a long walk over records shows while it runs.
// describe() gives the thermometer a scale of 0 to 100, and show() writes a percentage to it and
// to the text line below.
WindowDesc ProgressWindow::describe(const QString& caption, const QString& icon) {
    WindowDesc w;
    w.caption = caption;
    w.icon = icon;
    w.at = {-1, -1, 142, 59};
    w.kind = WindowKind::Dialog;
    w.timer = 1;
    w.add({.use = thermometer(),
           .kind = ControlKind::Progress,
           .at = {15, 15, 111, 12},
           .low = 0,
           .high = 100});
    w.add({.use = userString(),
           .kind = ControlKind::String,
           .at = {0, 2, 141, 10},
           .attrs = AttrCenter});
    w.add({.use = percentText(),
           .kind = ControlKind::String,
           .at = {0, 30, 141, 10},
           .attrs = AttrCenter});
    w.add({.use = cancelButton(),
           .kind = ControlKind::Button,
           .text = QStringLiteral("Cancel"),
           .at = {45, 42, 50, 15}});
    return w;
}

// Both controls are looked up with find() and skipped when absent, so a window without one of them
// still shows the other. A percent of 40 moves the thermometer to 40 and reads "40%".
void ProgressWindow::show(Window& w, int percent) {
    if (Control* t = w.find(thermometer()))
        t->setProgress(percent);
    if (Control* p = w.find(percentText()))
        p->setText(QStringLiteral("%1%").arg(percent));
}

} // namespace dlv
