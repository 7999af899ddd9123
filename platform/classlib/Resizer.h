// The resizer: moves and sizes a window's controls when the window is resized, by a strategy and
// per-control rules; the designed size is the smallest the window can be made.
//
//   auto r = std::make_unique<Resizer>(window(), ResizeStrategy::Spread);
//   r->setRule(window().number("?VarCountAll"), Resizer::FixLeft | Resizer::FixBottom |
//                                                   Resizer::LockSize);
//   setResizer(std::move(r));   // the procedure resizes on every sized event
#pragma once

#include <QRect>
#include <QSize>
#include <map>

namespace dlv {

class Window;

enum class ResizeStrategy {
    None,   // controls stay where they were designed
    Resize, // every control scales with the window: position and size
    Spread, // controls keep their size and spread out (positions scale); what holds or shows
            // other controls (sheets, boxes, lists, text boxes) grows with the window
};

class Resizer {
public:
    enum Rule : unsigned {
        Default = 0,
        FixLeft = 1u << 0,  // keeps its distance from the left edge
        FixRight = 1u << 1, // keeps its distance from the right edge
        FixTop = 1u << 2,
        FixBottom = 1u << 3,
        LockWidth = 1u << 4, // keeps its width
        LockHeight = 1u << 5,
        LockSize = LockWidth | LockHeight,
        LockPosition = FixLeft | FixTop, // stays where it was designed
        Resize = 1u << 6,                // grows with the window (width and height)
        ResizeWidth = 1u << 7,
        ResizeHeight = 1u << 8,
    };

    Resizer(Window& w, ResizeStrategy s = ResizeStrategy::Spread);
    void setStrategy(ResizeStrategy s) { strategy_ = s; }
    void setRule(int control, unsigned rule) { rules_[control] = rule; }
    // The window cannot be made smaller than this (dialog units); the designed size by default.
    void setMinimum(QSize s);
    QSize minimum() const { return minimum_; }
    // Lays the controls out for the window's current size.
    void resize();
    // Where `designed` goes for a client area of `now` against the designed `design` (units).
    QRect place(const QRect& designed, unsigned rule, QSize design, QSize now) const;
    // The same for a control that holds or shows others (`grows`: sheets, boxes, lists, text
    // boxes), which the spread strategy sizes with the window.
    QRect place(const QRect& designed, unsigned rule, QSize design, QSize now, bool grows) const;

private:
    Window& window_;
    ResizeStrategy strategy_;
    std::map<int, unsigned> rules_;
    std::map<int, QRect> designed_;
    QSize design_;
    QSize minimum_;
};

} // namespace dlv
