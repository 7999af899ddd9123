// The layout check of a window as it shows now: every visible control inside its container (a
// radio inside its option box, a tab's controls inside the sheet's page), no sibling overlapping
// another unless the description means it (boxes, groups and sheets around controls, a region
// or a flat transparent button over a picture), texts whole (captions, prompts, buttons, group
// and tab titles, column headings), a list's shown rows reached by a click at their point, and
// every picture the window names a real image, not a drawn placeholder.
//
//   const QStringList faults = layoutFaults(w);
//   QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
#pragma once

#include <QStringList>

namespace dlv {

class TestDriver;
class Window;

QStringList layoutFaults(Window& w);
// The same on each tab of each of the window's sheets in turn (chosen as the user chooses them);
// each fault of a tab names it.
QStringList layoutFaultsOnEveryTab(TestDriver& d, Window& w);
// The pictures the window names (its icon, its controls' icons and pictures, list row icons)
// that have no image of their own.
QStringList placeholderPictures(Window& w);

} // namespace dlv
