// Preview pages drawn on demand from the display list.
#include "platform/report/ReportPreviewView.h"

#include "platform/report/ReportPainter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace dlv {

namespace {
// Shows a grid of pages starting at page_ and renders a page into an image when painting first
// needs it. scale() comes from the zoom or from the widget's size and sets the slots, the minimum
// size and the images alike, so the cache holds images of one scale only. The setters recompute
// the minimum size and ask for a repaint. The paging keys use up the scroll area's range before
// they turn to other pages.
constexpr int kGap = 12; // pixels between and around pages
constexpr int kCacheSize = 24;
} // namespace

ReportPreviewView::ReportPreviewView(QWidget* parent) : QWidget(parent) {
    // Qt does not erase the background with this attribute, so paintEvent must fill the whole
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

// The cache is keyed by page number alone, so images of the former list must go. The view returns
// to page 1 without emitting pageChanged.
void ReportPreviewView::setDisplayList(const DisplayList* list) {
    list_ = list;
    cache_.clear();
    cacheOrder_.clear();
    drawn_ = 0;
    page_ = 1;
    updateSize();
    update();
}

// Emits pageChanged only when the clamped page differs from the present one. Without pages the
// range is 1 to 1.
void ReportPreviewView::setPage(int page) {
    const int last = std::max(1, pageCount());
    page = std::clamp(page, 1, last);
    if (page == page_)
        return;
    page_ = page;
    update();
    emit pageChanged(page_);
}

// With 10 pages in a 2 by 2 grid, page 9 asks for 13 and setPage stops at 10.
void ReportPreviewView::nextPage() {
    setPage(page_ + across_ * down_);
}

void ReportPreviewView::previousPage() {
    setPage(page_ - across_ * down_);
}

void ReportPreviewView::setAcross(int n) {
    across_ = std::clamp(n, 1, 10);
    updateSize();
    update();
}

void ReportPreviewView::setDown(int n) {
    down_ = std::clamp(n, 1, 10);
    updateSize();
    update();
}

void ReportPreviewView::setZoom(int percent) {
    zoom_ = percent <= 0 ? 0 : std::clamp(percent, 10, 400);
    updateSize();
    update();
}

// At 100 percent on a 96 dpi screen this is 0.096. When fitting, the gaps are taken off first and
// the tighter direction decides; the lower bound keeps the scale positive in a widget smaller than
// its gaps.
double ReportPreviewView::scale() const {
    const QSize sheet = list_ ? list_->sheet() : paperSize(Paper::A4);
    if (zoom_ > 0)
        return zoom_ / 100.0 * logicalDpiX() / 1000.0;
    const double w = (width() - kGap * (across_ + 1)) / double(across_ * sheet.width());
    const double h = (height() - kGap * (down_ + 1)) / double(down_ * sheet.height());
    return std::max(0.005, std::min(w, h));
}

// Slots fill row by row: with 3 across, index 4 is column 1, row 1. Page sizes are rounded as in
// pageImage, so an image fills its slot exactly. A grid wider than the widget starts at the left
// edge instead of at a negative position.
QRect ReportPreviewView::slotRect(int index) const {
    const QSize sheet = list_ ? list_->sheet() : paperSize(Paper::A4);
    const double s = scale();
    const int pw = int(std::lround(sheet.width() * s));
    const int ph = int(std::lround(sheet.height() * s));
    const int col = index % across_;
    const int row = index / across_;
    const int gridW = across_ * pw + (across_ + 1) * kGap;
    const int left = std::max(0, (width() - gridW) / 2);
    return QRect(left + kGap + col * (pw + kGap), kGap + row * (ph + kGap), pw, ph);
}

QList<int> ReportPreviewView::shownPages() const {
    QList<int> out;
    for (int i = 0; i < across_ * down_; ++i)
        if (page_ + i <= pageCount())
            out << page_ + i;
    return out;
}

QImage ReportPreviewView::pageImage(int page) {
    if (!list_ || page < 1 || page > pageCount())
        return QImage();
    const double s = scale();
    // Any change of zoom or fitted size makes the kept images the wrong size, so they are dropped
    // together.
    if (s != cachedScale_) {
        cache_.clear();
        cacheOrder_.clear();
        cachedScale_ = s;
    }
    auto it = cache_.find(page);
    if (it != cache_.end())
        return *it;
    const QSize sheet = list_->sheet();
    // At least one pixel each way, since a painter cannot begin on an empty image.
    QImage img(std::max(1, int(std::lround(sheet.width() * s))),
               std::max(1, int(std::lround(sheet.height() * s))), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        ReportPainter::paint(p, list_->pages[page - 1], s);
    }
    ++drawn_;
    cache_.insert(page, img);
    cacheOrder_.append(page);
    // Pages leave in the order they were drawn; showing a kept page again does not move it back in
    // the queue.
    while (cacheOrder_.size() > kCacheSize)
        cache_.remove(cacheOrder_.takeFirst());
    return img;
}

void ReportPreviewView::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.fillRect(e->rect(), palette().color(QPalette::Dark));
    const QList<int> pages = shownPages();
    for (int i = 0; i < pages.size(); ++i) {
        // Pages outside the exposed area are not rendered at all.
        const QRect r = slotRect(i);
        if (!r.intersects(e->rect()))
            continue;
        p.fillRect(r.translated(3, 3), Qt::black);
        p.drawImage(r.topLeft(), pageImage(pages[i]));
        p.setPen(Qt::black);
        // A one-pixel pen draws the right and bottom edges just past the rectangle, hence one less
        // each way.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

QScrollArea* ReportPreviewView::area() const {
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (auto* a = qobject_cast<QScrollArea*>(p))
            return a;
    return nullptr;
}

void ReportPreviewView::wheelEvent(QWheelEvent* e) {
    // The wheel scrolls the pages' area.
    if (QScrollArea* a = area()) {
        // Accepting the event afterwards stops it from travelling up to the area and scrolling a
        // second time.
        QCoreApplication::sendEvent(a->viewport(), e);
        e->accept();
        return;
    }
    QWidget::wheelEvent(e);
}

void ReportPreviewView::keyPressEvent(QKeyEvent* e) {
    const bool down = e->key() == Qt::Key_PageDown;
    if (!down && e->key() != Qt::Key_PageUp) {
        QWidget::keyPressEvent(e);
        return;
    }
    QScrollArea* a = area();
    QScrollBar* bar = a ? a->verticalScrollBar() : nullptr;
    // Turning pages waits until the bar stands at its end in the key's direction.
    if (bar && (down ? bar->value() < bar->maximum() : bar->value() > bar->minimum())) {
        bar->triggerAction(down ? QAbstractSlider::SliderPageStepAdd
                                : QAbstractSlider::SliderPageStepSub);
    } else {
        const int before = page_;
        down ? nextPage() : previousPage();
        // Going down continues at the top of the new pages, going up at their bottom. At the first
        // or last page nothing turned, so the bar stays.
        if (bar && page_ != before)
            bar->setValue(down ? bar->minimum() : bar->maximum());
    }
    e->accept();
}

void ReportPreviewView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (zoom_ == 0)
        update();
}

// When fitting, a small minimum lets the widget shrink with its surroundings. At a fixed zoom the
// minimum is the full grid: two pages of 800 pixels need 1600 plus three gaps, 1636.
void ReportPreviewView::updateSize() {
    if (zoom_ == 0) {
        setMinimumSize(100, 100);
        return;
    }
    const QSize sheet = list_ ? list_->sheet() : paperSize(Paper::A4);
    const double s = scale();
    const int pw = int(std::lround(sheet.width() * s));
    const int ph = int(std::lround(sheet.height() * s));
    setMinimumSize(across_ * pw + (across_ + 1) * kGap, down_ * ph + (down_ + 1) * kGap);
}

QSize ReportPreviewView::sizeHint() const {
    return QSize(600, 800);
}

} // namespace dlv
