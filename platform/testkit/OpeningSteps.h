// The steps that open a program's windows as a user does, for the checks that go through every
// window of a program: each returns the window of the procedure named, or null when it did not
// open. A check adds the steps of its own program (its browse, its forms) in a derived struct.
//
//   struct Run : OpeningSteps { Window* browse() { ... } };
//   Run r{{d}};
//   Window* about = r.menu("?ABOUT", "AboutDolvan");
#pragma once

#include <QString>

namespace dlv {

class TestDriver;
class Window;

struct OpeningSteps {
    TestDriver& d;

    Window* find(const QString& procedure);
    // The frame's menu item (reached through its menus).
    Window* menu(const QString& item, const QString& procedure);
    // A control of the window of procedure `in`, brought to the front first.
    Window* press(const QString& in, const QString& control, const QString& procedure);
    // The first row of a list of the window of procedure `in`, double-clicked.
    Window* doubleClick(const QString& in, const QString& list, const QString& procedure);
    // A window that comes after some work (a report's pages): time runs until it shows.
    Window* waitFor(const QString& procedure);
};

} // namespace dlv
