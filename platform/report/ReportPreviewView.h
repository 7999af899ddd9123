// The page area of the print preview: a grid of pages across and down from a first page, at a
// zoom (percent of the real size, or 0 to fit the grid into the widget). Pages are drawn when
// they are shown and kept in a small cache, so a report of thousands of pages opens at once.
// Placed in a scroll area, pages larger than it scroll with its bars, the wheel and PgUp/PgDn.
#pragma once

#include "platform/report/DisplayList.h"

#include <QHash>
#include <QImage>
#include <QWidget>

class QScrollArea;

namespace dlv {

class ReportPreviewView : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreviewView(QWidget* parent = nullptr);

    // Not owned; must outlive the view (or be replaced first).
    void setDisplayList(const DisplayList* list);
    const DisplayList* displayList() const { return list_; }
    int pageCount() const { return list_ ? list_->pageCount() : 0; }

    // The first page shown, 1-based; kept within the pages.
    void setPage(int page);
    int page() const { return page_; }
    void nextPage(); // by one screen of pages
    void previousPage();
    void setAcross(int n);
    void setDown(int n);
    int across() const { return across_; }
    int down() const { return down_; }
    // Percent of real size (10..400); 0 fits the grid of pages into the widget.
    void setZoom(int percent);
    int zoom() const { return zoom_; }

    // Device pixels per thousandth of an inch at the current zoom and size.
    double scale() const;
    // Pages (1-based) shown now, and how many page images were drawn since the list was set.
    QList<int> shownPages() const;
    int pagesDrawn() const { return drawn_; }
    // The image of a page as shown (drawn when needed).
    QImage pageImage(int page);

    QSize sizeHint() const override;

signals:
    void pageChanged(int page);

protected:
    void paintEvent(QPaintEvent* e) override;
    // PgUp/PgDn scroll the pages in their area, then turn to the previous or next screen.
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QRect slotRect(int index) const;
    QScrollArea* area() const; // the scroll area it stands in, if any
    void updateSize();

    const DisplayList* list_ = nullptr;
    int page_ = 1;
    int across_ = 1;
    int down_ = 1;
    int zoom_ = 0;
    int drawn_ = 0;
    double cachedScale_ = 0;
    QHash<int, QImage> cache_;
    QList<int> cacheOrder_;
};

} // namespace dlv
