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

#include <QSize>
#include <QStringList>

namespace dlv {

class TestDriver;
class Window;

QStringList layoutFaults(Window& w);
// The same on each tab of each of the window's sheets in turn (chosen as the user chooses them);
// each fault of a tab names it.
QStringList layoutFaultsOnEveryTab(TestDriver& d, Window& w);
// The check on every tab at the size the window shows now, then enlarged (the frame to twice
// `frameSize`, a resizable window maximised in it or, when it is a window of its own, to twice
// its design size), then tiled with the other windows; the first of the three that finds faults
// gives them, each marked "(enlarged)" or "(tiled)" past the first.
QStringList layoutFaultsAtEverySize(TestDriver& d, Window& w, QSize frameSize);
// The pictures the window names (its icon, its controls' icons and pictures, list row icons)
// that have no image of their own.
QStringList placeholderPictures(Window& w);

} // namespace dlv
