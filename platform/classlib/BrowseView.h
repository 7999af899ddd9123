// The data side of a browse list: a view of one record file in one of several sort orders, each
// with its range, filter and locator, read in pages and walked for counting. Nothing here
// holds more than one page of rows.
#pragma once

#include "platform/classlib/BrowseOrder.h"
#include "platform/records/RecordView.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace dlv {

class SymbolTable;

class BrowseView {
public:
    using Row = RecordView::Row;
    // Turns a filter text into a test of a record image; an empty function when the text is
    // not a valid expression (`error` then says why).
    using FilterTest = std::function<bool(const char* image)>;
    using FilterCompiler = std::function<FilterTest(const QString& text, QString& error)>;

    explicit BrowseView(RecordFile& file);
    ~BrowseView();

    RecordFile& file() const { return file_; }
    const LayoutDef& layout() const { return file_.layout(); }

    // Orders are numbered from 1 in the order added.
    int addOrder(const BrowseOrder& order);
    int orderCount() const { return int(orders_.size()); }
    const BrowseOrder& order(int number) const { return orders_.at(number - 1); }
    int currentOrder() const { return current_; }

    // The names filters may use: every field and notes field of the file's layout (read from
    // the record being tested), plus what the owner binds (its variables, by address).
    SymbolTable& symbols();
    // Replaces the expression language (tests); filters compiled already are kept.
    void setFilterCompiler(FilterCompiler compiler) { compiler_ = std::move(compiler); }

    // The locator's typed text. Only a filter locator changes what the view holds.
    QString locatorText() const { return locator_; }
    void setLocatorText(const QString& text) { locator_ = text; }

    // Whether a reset with `order` must read the table again: forced, another order, other
    // range values or another filter-locator text than at the last read.
    bool needsReread(int order, bool force) const;
    // Makes `order` current and takes the range values and locator text as they are now.
    // Returns 0, or an error when the order's key or filter is unknown (the view is empty then).
    int apply(int order);
    QString lastFilterError() const { return filterError_; }

    // Whether a record image belongs to the view (range aside): filter and filter locator.
    bool accepts(const char* image) const;

    // Pages of rows in view order; each replaces `out` and returns 0 or a record error.
    int readFirst(int n, std::vector<Row>& out);
    int readLast(int n, std::vector<Row>& out);
    int readAfter(const Row& bookmark, int n, std::vector<Row>& out);
    int readBefore(const Row& bookmark, int n, std::vector<Row>& out);
    // From the first row at or after the row `image` would take (ranges kept).
    // `found` (when given) receives the index in `out` of the first row at or after the image.
    int readFrom(const char* image, int n, std::vector<Row>& out, int* found = nullptr);
    // Incremental and step locators: from the first row at or after the typed text in the
    // locator field (nothing to do for other kinds: returns readFirst).
    int locate(const QString& text, int n, std::vector<Row>& out, int* found = nullptr);
    // The scroll thumb dragged to `fraction` (0..1) of its way: a letter of the alphabet or a
    // number between the first and last rows' values of the first free key part.
    int thumbTo(double fraction, int n, std::vector<Row>& out);

    // Every row of the view in order; the visitor stops the walk by returning false.
    int walk(const std::function<bool(const char* image, RecordPosition position)>& visit);
    // The row's record into this thread's buffer, as read (for change and delete).
    int load(const Row& row);
    // A bookmark for the record in the buffer (after an insert or change).
    Row bookmarkOfBuffer() const;

    RecordView& recordView() { return *view_; }

private:
    int filteredPage(bool forward, const Row* from, int n, std::vector<Row>& out);
    int freeKeyPart() const; // first key part not fixed by the range, -1 when none
    QVariantList rangeValues() const;
    void seedImage(QByteArray& image) const;

    RecordFile& file_;
    std::unique_ptr<RecordView> view_;
    std::vector<BrowseOrder> orders_;
    std::vector<FilterTest> filters_;
    FilterCompiler compiler_;
    struct Names;
    std::unique_ptr<Names> names_;
    QString filterError_;
    int current_ = 0;
    bool broken_ = false;
    QString locator_;
    // What the last read was made with.
    QString readLocator_;
    QVariantList readRange_;
    int locatorField_ = -1;
    int chunk_ = 64;
};

} // namespace dlv
