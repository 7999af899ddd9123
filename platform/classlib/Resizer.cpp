// Control placement for resized windows, from each control's designed rectangle.
#include "platform/classlib/Resizer.h"

#include "platform/ui/Window.h"

#include <algorithm>

namespace dlv {

Resizer::Resizer(Window& w, ResizeStrategy s) : window_(w), strategy_(s) {
    design_ = w.designSize();
    for (int n : w.numbers())
        designed_[n] = w.control(n).position();
    setMinimum(design_);
}

void Resizer::setMinimum(QSize s) {
    minimum_ = s;
    window_.setMinimumSize(s.width(), s.height());
}

namespace {
// Controls that hold or show others (sheets, boxes, lists, text boxes) grow with the window
// under the spread strategy, so that what stands on them spreads inside them.
bool holdsOthers(ControlKind k) {
    switch (k) {
    case ControlKind::Sheet:
    case ControlKind::Option:
    case ControlKind::Group:
    case ControlKind::Box:
    case ControlKind::Panel:
    case ControlKind::List:
    case ControlKind::Text:
    case ControlKind::Line:
        return true;
    default:
        return false;
    }
}
} // namespace

QRect Resizer::place(const QRect& r, unsigned rule, QSize design, QSize now) const {
    return place(r, rule, design, now, false);
}

QRect Resizer::place(const QRect& r, unsigned rule, QSize design, QSize now, bool grows) const {
    now = now.expandedTo(minimum_);
    const int dw = now.width() - design.width();
    const int dh = now.height() - design.height();
    auto scaleX = [&](int v) { return design.width() ? v * now.width() / design.width() : v; };
    auto scaleY = [&](int v) { return design.height() ? v * now.height() / design.height() : v; };
    int x = r.x(), y = r.y(), w = r.width(), h = r.height();
    switch (strategy_) {
    case ResizeStrategy::None:
        break;
    case ResizeStrategy::Spread:
        if (grows) {
            // It keeps its place; its right and bottom edges move with the window.
            w = scaleX(r.right() + 1) - x;
            h = scaleY(r.bottom() + 1) - y;
        } else {
            // The centre moves with the window; the size stays.
            x = scaleX(r.x() + r.width() / 2) - r.width() / 2;
            y = scaleY(r.y() + r.height() / 2) - r.height() / 2;
        }
        break;
    case ResizeStrategy::Resize:
        x = scaleX(r.x());
        y = scaleY(r.y());
        w = scaleX(r.right() + 1) - x;
        h = scaleY(r.bottom() + 1) - y;
        break;
    }
    if (rule & LockWidth)
        w = r.width();
    if (rule & LockHeight)
        h = r.height();
    if (rule & (Resize | ResizeWidth))
        w = r.width() + dw;
    if (rule & (Resize | ResizeHeight))
        h = r.height() + dh;
    if (rule & FixLeft)
        x = r.x();
    else if (rule & FixRight)
        x = r.x() + r.width() + dw - w;
    if (rule & FixTop)
        y = r.y();
    else if (rule & FixBottom)
        y = r.y() + r.height() + dh - h;
    return QRect(x, y, std::max(0, w), std::max(0, h));
}

void Resizer::resize() {
    if (!window_.isOpen())
        return;
    const QSize now = window_.clientSize();
    for (const auto& [n, r] : designed_) {
        Control* c = window_.find(n);
        if (!c)
            continue;
        auto it = rules_.find(n);
        const unsigned rule = it == rules_.end() ? Default : it->second;
        c->setPosition(place(r, rule, design_, now, holdsOthers(c->kind())));
    }
}

} // namespace dlv
