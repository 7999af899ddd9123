// Browse views: ranges and values are handed to the record layer as values, and the filter and
// locator texts are tested in the program, so nothing typed ever becomes part of a query.
#include "platform/classlib/BrowseView.h"

#include "platform/base/Text.h"
#include "platform/expr/Expression.h"
#include "platform/expr/SymbolTable.h"
#include "platform/records/RecordImage.h"

#include <algorithm>
#include <cmath>

namespace dlv {

// Pages through a record view in one of several sort orders and leaves out rows that fail the
// order's filter or the filter locator's text. addOrder() collects the orders; apply() turns one
// of them into a key or order text, a range, a compiled filter and a snapshot of the locator text,
// and has to run before rows are read. The paging calls, locate() and thumbTo() gather their rows
// through filteredPage(), which tests them with accepts(). When apply() fails, broken_ stays set
// and page reads return 0 with no rows. Names pairs the symbol table that filters compile against
// with the image under test.
struct BrowseView::Names {
    SymbolTable symbols;
    // The image a filter is being tested on; fields are read from it in place.
    const char* testing = nullptr;
};

BrowseView::BrowseView(RecordFile& file)
    : file_(file), view_(std::make_unique<RecordView>(file)), names_(std::make_unique<Names>()) {
    RecordSource source;
    Names* n = names_.get();
    // Looks up n->testing at the moment of the call, so one binding of the symbols serves
    // whichever row is being tested.
    source.image = [n] { return reinterpret_cast<const unsigned char*>(n->testing); };
    // Pages carry images only; a filter on a notes field sees them empty.
    source.notes = [](int) { return QString(); };
    names_->symbols.bindRecord(file.layout(), std::move(source));
    // The closures capture the heap-allocated Names rather than this. The expression is held by
    // shared_ptr because a std::function copies its target, and copies then share one compiled
    // filter.
    compiler_ = [n](const QString& text, QString& error) -> FilterTest {
        auto e = std::make_shared<Expression>(Expression::compile(text, n->symbols));
        if (!e->isValid()) {
            error = e->error();
            return {};
        }
        // The image pointer is set only while the expression runs, since the row it points into
        // belongs to the caller and may be gone afterwards.
        return [n, e](const char* image) {
            n->testing = image;
            const bool pass = e->test();
            n->testing = nullptr;
            return pass;
        };
    };
}

// Names used by a filter must be in this table before the apply() that compiles it, because the
// compiled result is kept.
SymbolTable& BrowseView::symbols() {
    return names_->symbols;
}

// Defined here, where Names is a complete type, because destroying names_ needs its full
// definition.
BrowseView::~BrowseView() = default;

// Keeps filters_ parallel to orders_, with an empty slot until apply() compiles the filter. The
// returned number is 1-based, so order 1 sits at index 0.
int BrowseView::addOrder(const BrowseOrder& order) {
    orders_.push_back(order);
    filters_.emplace_back();
    return int(orders_.size());
}

// Calls the order's value functions afresh, so the result can differ between two calls. It reads
// from current_, which apply() therefore sets before calling it.
QVariantList BrowseView::rangeValues() const {
    QVariantList v;
    if (current_ < 1)
        return v;
    const BrowseOrder& o = orders_[current_ - 1];
    if (o.range != RangeKind::None && o.rangeValue)
        v << o.rangeValue();
    if (o.range == RangeKind::Between && o.rangeHigh)
        v << o.rangeHigh();
    return v;
}

// The first test also guarantees that order equals current_, so rangeValues() below answers for
// the right order. New locator text counts only for a filter locator; the other kinds move within
// the same rows.
bool BrowseView::needsReread(int order, bool force) const {
    if (force || order != current_ || order < 1 || order > orderCount())
        return true;
    if (rangeValues() != readRange_)
        return true;
    const BrowseOrder& o = orders_[order - 1];
    return o.locator == LocatorKind::Filter && locator_ != readLocator_;
}

// Makes an order current and returns 0 or BadCommand. An order number out of range still becomes
// current_, so the next needsReread() compares against it, and broken_ keeps later reads away from
// orders_ at that index.
int BrowseView::apply(int order) {
    broken_ = false;
    filterError_.clear();
    if (order < 1 || order > orderCount()) {
        broken_ = true;
        current_ = order;
        return RecordError::BadCommand;
    }
    current_ = order;
    const BrowseOrder& o = orders_[order - 1];
    const LayoutDef& l = layout();
    if (!o.key.isEmpty()) {
        const int k = l.keyIndex(o.key);
        if (k < 0)
            broken_ = true;
        else
            view_->setKeyOrder(k);
    } else if (!o.orderText.isEmpty()) {
        broken_ = !view_->setOrder(o.orderText);
    } else {
        view_->setPhysicalOrder();
    }
    // Bounds left from the previous order or the previous range values must go first, as an order
    // without a range sets none of its own.
    view_->clearRange();
    readRange_ = rangeValues();
    if (!broken_ && o.range == RangeKind::Equal && !readRange_.isEmpty())
        broken_ = !view_->setRangeEqual(QVariantList{readRange_.at(0)});
    else if (!broken_ && o.range == RangeKind::Between && readRange_.size() == 2)
        broken_ = !view_->setRangeBetween(readRange_.at(0), readRange_.at(1));
    // A filter is compiled at the first apply() of its order and reused later. A failed compile
    // leaves the slot empty, so the next apply() tries again and reports the error anew.
    if (!o.filter.trimmed().isEmpty() && !filters_[order - 1]) {
        if (compiler_)
            filters_[order - 1] = compiler_(o.filter, filterError_);
        else
            filterError_ = QStringLiteral("no expression language");
        if (!filters_[order - 1])
            broken_ = true;
    }
    locatorField_ = o.locatorField.isEmpty() ? -1 : l.fieldIndex(o.locatorField);
    // Rows are tested against this snapshot, not the live text, so pages read between two apply()
    // calls agree with each other even while the user types.
    readLocator_ = locator_;
    return broken_ ? RecordError::BadCommand : 0;
}

// Calling the filter slot without a check relies on apply() having set broken_ when a filter text
// had no compiled test. The locator matches anywhere in the field: "milk" accepts "Buy MILK".
bool BrowseView::accepts(const char* image) const {
    if (broken_ || current_ < 1)
        return false;
    const BrowseOrder& o = orders_[current_ - 1];
    if (!o.filter.trimmed().isEmpty() && !filters_[current_ - 1](image))
        return false;
    if (o.locator == LocatorKind::Filter && locatorField_ >= 0 && !readLocator_.isEmpty()) {
        const QString text = RecordImage::text(layout(), image, locatorField_);
        if (!caseFolded(text).contains(caseFolded(readLocator_)))
            return false;
    }
    return true;
}

// Collects up to n accepted rows after or before `from`, or from an end of the view when it is
// null. `from` must not point into `out`, which is cleared before the bookmark is copied. On a
// read error `out` may already hold some rows.
int BrowseView::filteredPage(bool forward, const Row* from, int n, std::vector<Row>& out) {
    out.clear();
    if (broken_ || n <= 0)
        return 0;
    const BrowseOrder& o = orders_[current_ - 1];
    const bool filtered = !o.filter.trimmed().isEmpty() ||
                          (o.locator == LocatorKind::Filter && !readLocator_.isEmpty());
    // Twice the page when filtering: most views keep most rows, and a short read ends the walk.
    const int size = filtered ? std::max(n * 2, 8) : n;
    std::vector<Row> chunk;
    Row cursor;
    bool have = from != nullptr;
    if (have)
        cursor = *from;
    while (int(out.size()) < n) {
        int e;
        if (forward)
            e = have ? view_->readAfter(cursor, size, chunk) : view_->readFirst(size, chunk);
        else
            e = have ? view_->readBefore(cursor, size, chunk) : view_->readLast(size, chunk);
        if (e)
            return e;
        if (chunk.empty())
            break;
        if (forward) {
            for (auto& r : chunk) {
                if (accepts(r.image.constData())) {
                    out.push_back(std::move(r));
                    if (int(out.size()) == n)
                        break;
                }
            }
            cursor = chunk.back();
        } else {
            // Going backward, the rows nearest the bookmark are taken first, so a full page drops
            // the farthest ones. The result is turned back into view order at the end.
            for (auto it = chunk.rbegin(); it != chunk.rend(); ++it) {
                if (accepts(it->image.constData())) {
                    out.push_back(std::move(*it));
                    if (int(out.size()) == n)
                        break;
                }
            }
            cursor = chunk.front();
        }
        // A moved-from row keeps its bookmark parts only if copied first.
        have = true;
        // Fewer rows than asked for means the view has ended, which saves a further read that
        // would return nothing.
        if (int(chunk.size()) < size)
            break;
    }
    if (!forward)
        std::reverse(out.begin(), out.end());
    return 0;
}

int BrowseView::readFirst(int n, std::vector<Row>& out) {
    return filteredPage(true, nullptr, n, out);
}
int BrowseView::readLast(int n, std::vector<Row>& out) {
    return filteredPage(false, nullptr, n, out);
}
int BrowseView::readAfter(const Row& b, int n, std::vector<Row>& out) {
    return filteredPage(true, &b, n, out);
}
int BrowseView::readBefore(const Row& b, int n, std::vector<Row>& out) {
    return filteredPage(false, &b, n, out);
}

// Fills a page starting at the first accepted row at or after the image's place in the order.
// `found` receives that row's zero-based index in the page, or the last row's when nothing
// accepted follows.
int BrowseView::readFrom(const char* image, int n, std::vector<Row>& out, int* found) {
    out.clear();
    if (found)
        *found = 0;
    if (broken_ || n <= 0)
        return 0;
    std::vector<Row> chunk;
    if (int e = view_->readFrom(image, 1, chunk))
        return e;
    if (chunk.empty()) {
        // Past the last row: the last page, its last row the nearest.
        const int e = readLast(n, out);
        if (found && !out.empty())
            *found = int(out.size()) - 1;
        return e;
    }
    // Start just before the found row so that it is read (and filtered) like any other.
    Row first = chunk.front();
    if (accepts(first.image.constData())) {
        std::vector<Row> rest;
        out.push_back(first);
        if (n > 1) {
            if (int e = filteredPage(true, &first, n - 1, rest))
                return e;
            for (auto& r : rest)
                out.push_back(std::move(r));
        }
    } else if (int e = filteredPage(true, &first, n, out)) {
        return e;
    }
    // Near the end the page is filled from above so the list stays full.
    if (int(out.size()) < n && !out.empty()) {
        std::vector<Row> above;
        if (int e = filteredPage(false, &out.front(), n - int(out.size()), above))
            return e;
        // With n = 10 and 3 rows left from the match to the end, up to 7 rows go above it; if all
        // 7 exist, the match is at index 7.
        if (found)
            *found = int(above.size());
        above.insert(above.end(), out.begin(), out.end());
        out.swap(above);
    } else if (out.empty()) {
        const int e = readLast(n, out);
        if (found && !out.empty())
            *found = int(out.size()) - 1;
        return e;
    }
    return 0;
}

// Gives the index of the first key part that still varies within the range: 1 when Equal pins the
// leading part, otherwise 0. The result is -1 without a key, or when Equal uses up a one-part key.
int BrowseView::freeKeyPart() const {
    if (current_ < 1 || broken_)
        return -1;
    const BrowseOrder& o = orders_[current_ - 1];
    const int k = view_->orderKey();
    if (k < 0)
        return -1;
    const int fixed = o.range == RangeKind::Equal ? 1 : 0;
    const auto& parts = layout().keys[k].parts;
    return fixed < int(parts.size()) ? fixed : -1;
}

// Builds a cleared record whose leading key part holds the range value (the low one for Between),
// so a search under an Equal range starts inside it. Callers check broken_ first, since orders_ is
// indexed directly.
void BrowseView::seedImage(QByteArray& image) const {
    const LayoutDef& l = layout();
    image = QByteArray(int(l.recordSize), '\0');
    RecordImage::clear(l, image.data());
    const BrowseOrder& o = orders_[current_ - 1];
    const int k = view_->orderKey();
    if (k >= 0 && o.range != RangeKind::None && !readRange_.isEmpty())
        RecordImage::setValue(l, image.data(), l.keys[k].parts.front().field, readRange_.at(0));
}

// Positions by key, so an order without one, a missing locator field or empty text gives the first
// page instead.
int BrowseView::locate(const QString& text, int n, std::vector<Row>& out, int* found) {
    if (broken_ || current_ < 1)
        return readFirst(n, out);
    const BrowseOrder& o = orders_[current_ - 1];
    if ((o.locator != LocatorKind::Incremental && o.locator != LocatorKind::Step) ||
        locatorField_ < 0 || view_->orderKey() < 0 || text.isEmpty())
        return readFirst(n, out);
    QByteArray image;
    seedImage(image);
    // A step locator uses one character: "Smith" searches for "S". For a non-text field the text
    // is converted to a number, and text that is not a whole number becomes 0.
    const QString typed = o.locator == LocatorKind::Step ? text.left(1) : text;
    const FieldDef& f = layout().fields[locatorField_];
    if (f.type == FieldType::Text)
        RecordImage::setText(layout(), image.data(), locatorField_, typed);
    else
        RecordImage::setInteger(layout(), image.data(), locatorField_, typed.toLongLong());
    return readFrom(image.constData(), n, out, found);
}

// Turns a thumb position between 0 and 1 into a value of the free key part and reads from there.
// The ends bypass this and read the true first or last page.
int BrowseView::thumbTo(double fraction, int n, std::vector<Row>& out) {
    if (fraction <= 0.0 || std::isnan(fraction))
        return readFirst(n, out);
    if (fraction >= 1.0)
        return readLast(n, out);
    const int part = freeKeyPart();
    if (part < 0)
        return readFirst(n, out);
    const LayoutDef& l = layout();
    const int field = l.keys[view_->orderKey()].parts[part].field;
    QByteArray image;
    seedImage(image);
    if (orders_[current_ - 1].thumb == ThumbSteps::Alphabet &&
        l.fields[field].type == FieldType::Text) {
        // A fraction of 0.5 gives 13, the letter N; the clamp keeps the result within A to Z.
        const int letter = std::clamp(int(fraction * 26), 0, 25);
        RecordImage::setText(l, image.data(), field, QString(QChar('A' + letter)));
    } else {
        // Interpolates between the values at the two ends of the view, read within the range but
        // without the filter. With 100 and 300 at the ends, a fraction of 0.25 gives 150.
        std::vector<Row> edge;
        if (int e = view_->readFirst(1, edge))
            return e;
        if (edge.empty())
            return readFirst(n, out);
        const std::int64_t lo = RecordImage::integer(l, edge.front().image.constData(), field);
        if (int e = view_->readLast(1, edge))
            return e;
        const std::int64_t hi = RecordImage::integer(l, edge.front().image.constData(), field);
        const std::int64_t v = lo + std::int64_t(std::llround(double(hi - lo) * fraction));
        RecordImage::setInteger(l, image.data(), field, v);
    }
    return readFrom(image.constData(), n, out);
}

int BrowseView::walk(const std::function<bool(const char*, RecordPosition)>& visit) {
    if (broken_)
        return 0;
    // A rejected row answers true so that the walk goes on past it; for accepted rows the
    // visitor's own answer decides.
    return view_->walk([&](const char* image, RecordPosition pos) {
        if (!accepts(image))
            return true;
        return visit(image, pos);
    });
}

int BrowseView::load(const Row& row) {
    return view_->load(row);
}

// Combines the file's buffer with its current position, so the buffer must still hold the record
// at that position.
BrowseView::Row BrowseView::bookmarkOfBuffer() const {
    return view_->bookmarkOf(file_.buffer(), file_.position());
}

} // namespace dlv
