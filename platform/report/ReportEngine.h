// Pagination: pours the bands of a report description into pages and yields the display list.
// The report procedure calls printDetail() once per record that passes (the values are read
// from the items' value functions at that moment) and finish() at the end.
//
//   ReportEngine e(desc);
//   e.printDetail(); ...       // groups break, pages break, headers and footers as needed
//   e.finish();
//   DisplayList pages = e.take(); // no detail printed: no page
//
// Growing text items (notes) make their band taller; a band that does not fit the rest of the
// page moves to the next page, and one taller than a page is split between the lines of its
// growing text. Group headers are not repeated on continuation pages.
#pragma once

#include "platform/report/DisplayList.h"
#include "platform/report/ReportDesc.h"

#include <QHash>
#include <QVariant>
#include <optional>
#include <unordered_map>
#include <vector>

namespace dlv {

class ReportEngine {
public:
    explicit ReportEngine(ReportDesc desc);

    ReportDesc& desc() { return desc_; }
    const ReportDesc& desc() const { return desc_; }

    void printDetail();
    void finish();
    bool started() const { return details_ > 0; }
    int details() const { return details_; }
    int pageCount() const { return list_.pageCount(); }
    const DisplayList& result() const { return list_; }
    DisplayList take();

    // Text shown for a value by a picture (the display pictures' formatting, trailing blanks
    // removed).
    static QString show(const QString& picture, const QVariant& value);

private:
    struct Laid {
        std::vector<DisplayItem> items; // relative to the band's top left
        int height = 0;
        std::vector<int> splits; // offsets between lines of growing text, ascending
    };
    Laid layout(const ReportBand& band, int width);
    void place(const ReportBand& band);
    void pour(Laid& laid, int x, int y);
    void startPage();
    void endPage();
    void printGroupFooters(std::size_t from);
    DisplayFont fontOf(const ReportFont& f) const;
    static bool validSplit(const Laid& laid, int at);

    ReportDesc desc_;
    DisplayList list_;
    bool pageOpen_ = false;
    int y_ = 0;
    int details_ = 0;
    std::vector<std::optional<QVariant>> groupValues_;
    struct Fitted {
        QString source;
        QString text;
        int width = 0;
        DisplayFont font;
    };
    std::unordered_map<const ReportItem*, Fitted> fitted_;
    // A field's shown and fitted texts by value: the same dates, names and states recur on
    // most details. Kept per item while its picture, font and width stay the same.
    struct Shown {
        QString picture;
        int width = 0;
        DisplayFont font;
        QHash<qlonglong, QString> numbers;
        QHash<QString, QString> texts;
        int lookups = 0;
        int hits = 0;
    };
    std::unordered_map<const ReportItem*, Shown> shown_;
    QString shownFitted(const ReportItem& it, const DisplayFont& font, int width);
    bool finished_ = false;
    std::size_t lastPageItems_ = 0;
};

} // namespace dlv
