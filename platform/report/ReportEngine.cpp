// Pagination into a display list: bands stacked in the body, page header and footer per page.
#include "platform/report/ReportEngine.h"

#include "platform/report/ReportFormat.h"
#include "platform/report/ReportMetrics.h"

#include <algorithm>

namespace dlv {

// Turns records into pages in one forward pass. For each record printDetail finds the broken
// groups and sends footers, headers and the detail through place, which lays the band out relative
// to its own top left, decides where it goes and pours it onto the last page of list_. y_ is the
// next free position in the body, and pageOpen_ tells whether the last page still awaits its
// footer. finish closes the open groups and the page, after which take hands the list over.
ReportEngine::ReportEngine(ReportDesc desc) : desc_(std::move(desc)) {
    // Copied once: a title or frame changed later through desc() does not reach the list.
    list_.name = desc_.name;
    list_.jobTitle = desc_.jobTitle;
    list_.knownAs = desc_.knownAs;
    list_.paper = desc_.paper;
    list_.body = desc_.body;
    list_.header = desc_.header;
    list_.footer = desc_.footer;
    // One slot per group, empty until that group first prints. printDetail indexes it by group, so
    // the groups must be complete before construction.
    groupValues_.resize(desc_.groups.size());
}

QString ReportEngine::show(const QString& picture, const QVariant& value) {
    QString s = formatReportValue(picture, value);
    // Leading blanks stay, since a picture may use them to line values up.
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

DisplayFont ReportEngine::fontOf(const ReportFont& f) const {
    DisplayFont d;
    d.face = f.face.isEmpty() ? desc_.font.face : f.face;
    d.size = f.size > 0 ? f.size : (desc_.font.size > 0 ? desc_.font.size : 10);
    // Bold and italic come from the report's font only when the item names neither face nor size.
    // With a report font of Arial 10 bold, an item without a font is bold, but one that just sets
    // size 8 is Arial 8 regular. Underline is not inherited.
    d.bold = f.bold || (f.face.isEmpty() && f.size == 0 && desc_.font.bold);
    d.italic = f.italic || (f.face.isEmpty() && f.size == 0 && desc_.font.italic);
    d.underline = f.underline;
    return d;
}

// Works in two passes. The first breaks growing texts into lines and notes how much taller than
// designed each one gets; the second places every item, moved down by the growth above it.
// Example: a frame at top 700, height 156, needing three lines of 150 grows by 450 - 156 = 294. An
// item designed at 856 or lower moves down 294, one at 700 stays, and a band of 906 becomes 1200.
ReportEngine::Laid ReportEngine::layout(const ReportBand& band, int width) {
    (void)width;
    Laid laid;
    laid.height = band.height;
    struct Growth {
        int bottom; // design bottom of the growing item
        int delta;
    };
    std::vector<Growth> growths;
    // First pass: the growth of each growing item.
    bool growing = false;
    for (const ReportItem& it : band.items)
        growing = growing || (it.flags & ItemGrow);
    // Indexed like band.items, so the second pass reuses the broken lines and a growing field's
    // value function runs once per layout. Bands without growing items skip this work.
    std::vector<QStringList> lines(growing ? band.items.size() : 0);
    for (std::size_t i = 0; growing && i < band.items.size(); ++i) {
        const ReportItem& it = band.items[i];
        if (!(it.flags & ItemGrow) || it.kind == ReportItemKind::Box ||
            it.kind == ReportItemKind::Line || it.kind == ReportItemKind::Image)
            continue;
        const DisplayFont f = fontOf(it.font);
        QString text =
            it.kind == ReportItemKind::Field && it.value ? show(it.picture, it.value()) : it.text;
        lines[i] =
            text.isEmpty() ? QStringList() : ReportMetrics::breakLines(f, text, it.at.width());
        const int needed = int(lines[i].size()) * ReportMetrics::lineHeight(f);
        // A text shorter than its frame adds nothing, which keeps the band at its design height or
        // more.
        if (needed > it.at.height())
            growths.push_back({it.at.bottom() + 1, needed - it.at.height()});
    }
    auto shiftOf = [&](int top) {
        int s = 0;
        // Compares design positions, not shifted ones, so the order of the items in the band does
        // not matter.
        for (const Growth& g : growths)
            if (top >= g.bottom)
                s += g.delta;
        return s;
    };
    for (const Growth& g : growths)
        laid.height += g.delta;

    laid.items.reserve(band.items.size() + 8);
    for (std::size_t i = 0; i < band.items.size(); ++i) {
        const ReportItem& it = band.items[i];
        const int shift = growths.empty() ? 0 : shiftOf(it.at.top());
        DisplayItem d;
        d.rect = it.at.translated(0, shift);
        d.use = it.use;
        d.color = it.color;
        d.fill = it.fill;
        d.lineWidth = it.lineWidth;
        // ItemGrow is dropped: each output line is a finished item that needs no more breaking.
        d.align = it.flags & (ItemRight | ItemCenter);
        switch (it.kind) {
        case ReportItemKind::Box:
            d.kind = DisplayKind::Box;
            laid.items.push_back(d);
            break;
        case ReportItemKind::Line:
            d.kind = DisplayKind::Line;
            laid.items.push_back(d);
            break;
        case ReportItemKind::Image:
            d.kind = DisplayKind::Image;
            d.text = it.text;
            laid.items.push_back(d);
            break;
        case ReportItemKind::Text:
        case ReportItemKind::Field: {
            d.kind = DisplayKind::Text;
            d.font = fontOf(it.font);
            if (it.flags & ItemGrow) {
                const int lh = ReportMetrics::lineHeight(d.font);
                const int top = d.rect.top();
                for (int n = 0; n < lines[i].size(); ++n) {
                    const int y = top + n * lh;
                    // A page may be cut above every line but the first. The offset is recorded
                    // before the blank line test, so an empty line also offers a place to split
                    // although it yields no item.
                    if (n > 0)
                        laid.splits.push_back(y);
                    if (lines[i][n].isEmpty())
                        continue;
                    DisplayItem line = d;
                    line.text = lines[i][n];
                    line.rect = QRect(d.rect.left(), y, d.rect.width(),
                                      std::min(lh, std::max(it.at.height(), lh)));
                    laid.items.push_back(line);
                }
                break;
            }
            QString text;
            if (it.kind == ReportItemKind::Text) {
                // A fixed text is fitted to its frame once.
                Fitted& f = fitted_[&it];
                if (f.source.isNull() || f.source != it.text || f.width != d.rect.width() ||
                    !(f.font == d.font)) {
                    f.source = it.text;
                    f.width = d.rect.width();
                    f.font = d.font;
                    f.text = ReportMetrics::fit(d.font, it.text, d.rect.width());
                }
                if (f.text.isEmpty())
                    break;
                d.text = f.text;
                laid.items.push_back(std::move(d));
                break;
            } else if (it.value) {
                d.text = shownFitted(it, d.font, d.rect.width());
                if (!d.text.isEmpty())
                    laid.items.push_back(std::move(d));
                // Without a value function only this use prints anything. startPage appends the
                // page before laying out its header, so the count is the number of the page being
                // filled, starting at 1.
                break;
            } else if (it.use.compare(QLatin1String("?PAGECOUNT"), Qt::CaseInsensitive) == 0)
                text = show(it.picture, QVariant(qlonglong(list_.pageCount())));
            if (text.isEmpty())
                break;
            d.text = ReportMetrics::fit(d.font, text, d.rect.width());
            laid.items.push_back(std::move(d));
            break;
        }
        }
    }
    // Two growing texts side by side can give the same offset. place relies on ascending order, as
    // the last split that fits is the lowest one.
    std::sort(laid.splits.begin(), laid.splits.end());
    laid.splits.erase(std::unique(laid.splits.begin(), laid.splits.end()), laid.splits.end());
    return laid;
}

// Formats and fits a field's value, remembering results for integers and strings. The value
// function is still called every time; only formatting and measuring are saved.
QString ReportEngine::shownFitted(const ReportItem& it, const DisplayFont& font, int width) {
    const QVariant v = it.value();
    auto fitted = [&] {
        const QString text = show(it.picture, v);
        return text.isEmpty() ? text : ReportMetrics::fit(font, text, width);
    };
    const int type = v.typeId();
    const bool number = type == QMetaType::LongLong || type == QMetaType::Int;
    // Other types, such as doubles or an invalid value, are formatted afresh each time.
    if (!number && type != QMetaType::QString)
        return fitted();
    Shown& c = shown_[&it];
    // The texts depend on picture, width and font, so a change in one of them discards the entry
    // and its hit counts.
    if (c.width != width || c.picture != it.picture || !(c.font == font)) {
        c = Shown();
        c.picture = it.picture;
        c.width = width;
        c.font = font;
    }
    // A field whose values seldom recur (a task's name) is no longer kept once that shows.
    constexpr int kTrial = 1024;
    // After 1024 lookups a field must have hit at least a quarter of the time. With 256 hits the
    // cache goes on; with 255 it is bypassed, and the counts then stand still.
    if (c.lookups >= kTrial && c.hits < c.lookups / 4)
        return fitted();
    ++c.lookups;
    // Bounded: a field of many values does not grow it for ever.
    constexpr qsizetype kLimit = 2048;
    if (number) {
        const qlonglong n = v.toLongLong();
        auto hit = c.numbers.constFind(n);
        if (hit != c.numbers.constEnd()) {
            ++c.hits;
            return *hit;
        }
        // Emptied whole rather than entry by entry; values that recur soon fill it again.
        if (c.numbers.size() >= kLimit)
            c.numbers.clear();
        return *c.numbers.insert(n, fitted());
    }
    const QString t = v.toString();
    auto hit = c.texts.constFind(t);
    if (hit != c.texts.constEnd()) {
        ++c.hits;
        return *hit;
    }
    if (c.texts.size() >= kLimit)
        c.texts.clear();
    if (c.lookups >= kTrial && c.hits < c.lookups / 4) {
        c.texts.clear(); // not kept from now on
        c.numbers.clear();
    }
    return *c.texts.insert(t, fitted());
}

// An item ending exactly at the cut or starting there is not crossed. The bottom is top plus
// height because QRect::bottom() is one less.
bool ReportEngine::validSplit(const Laid& laid, int at) {
    if (at <= 0 || at >= laid.height)
        return false;
    for (const DisplayItem& d : laid.items) {
        const int top = d.rect.top();
        const int bottom = d.rect.top() + d.rect.height();
        if (top < at && bottom > at)
            return false;
    }
    return true;
}

// Needs a page in list_.pages. Items are moved out and the list cleared, but laid.height survives,
// and place still adds it to y_ afterwards.
void ReportEngine::pour(Laid& laid, int x, int y) {
    DisplayPage& page = list_.pages.back();
    // Grown by doubling, never to the exact size: a page is poured band after band.
    const std::size_t need = page.items.size() + laid.items.size();
    if (need > page.items.capacity())
        page.items.reserve(std::max(need, std::max<std::size_t>(64, 2 * page.items.capacity())));
    for (DisplayItem& d : laid.items) {
        d.rect.translate(x, y);
        page.items.push_back(std::move(d));
    }
    laid.items.clear();
}

void ReportEngine::startPage() {
    if (!list_.pages.empty())
        lastPageItems_ = list_.pages.back().items.size();
    // The page must exist before the header is laid out: pour writes to the last page and the page
    // number counts it.
    list_.pages.emplace_back();
    // Pages of a report hold about as many items as the one before.
    list_.pages.back().items.reserve(lastPageItems_);
    pageOpen_ = true;
    y_ = desc_.body.top();
    if (desc_.pageHeader.present && !desc_.header.isEmpty()) {
        Laid h = layout(desc_.pageHeader, desc_.header.width());
        pour(h, desc_.header.left(), desc_.header.top());
    }
}

void ReportEngine::endPage() {
    // Makes a second call harmless, so no page gets two footers.
    if (!pageOpen_)
        return;
    if (desc_.pageFooter.present && !desc_.footer.isEmpty()) {
        // Footer values are read as the page closes, not when it was opened.
        Laid f = layout(desc_.pageFooter, desc_.footer.width());
        pour(f, desc_.footer.left(), desc_.footer.top());
    }
    pageOpen_ = false;
}

// Each round of the loop either pours the band and returns, moves to a fresh page, or cuts a piece
// off the top, so it ends. Example: a body at 990 with height 9760 ends at 10750. Ten details of
// 906 bring y_ to 10050, leaving 700, so the eleventh starts a new page.
void ReportEngine::place(const ReportBand& band) {
    // A band with a height but no items still takes up its blank space.
    if (!band.present && band.height == 0)
        return;
    // Comes before layout, so that a page number in the band counts this page.
    if (!pageOpen_)
        startPage();
    Laid laid = layout(band, desc_.body.width());
    const int bodyTop = desc_.body.top();
    const int bodyBottom = desc_.body.top() + desc_.body.height();
    const int bodyHeight = desc_.body.height();
    for (;;) {
        const int avail = bodyBottom - y_;
        if (laid.height <= avail) {
            pour(laid, desc_.body.left(), y_);
            y_ += laid.height;
            return;
        }
        if (laid.height <= bodyHeight && y_ > bodyTop) {
            // Fits a fresh page: move it there whole.
            endPage();
            startPage();
            continue;
        }
        // Taller than a page: split between lines of its growing text.
        int best = -1;
        for (int s : laid.splits)
            if (s <= avail && validSplit(laid, s))
                best = s;
        if (best <= 0) {
            // No cut fits in what is left here, but one may fit in a full body, so it is tried
            // again from the top of a new page.
            if (y_ > bodyTop) {
                endPage();
                startPage();
                continue;
            }
            // Nothing to split at: it is placed as it is on its own page.
            pour(laid, desc_.body.left(), y_);
            y_ += laid.height;
            return;
        }
        Laid first, rest;
        first.height = best;
        rest.height = laid.height - best;
        for (const DisplayItem& d : laid.items) {
            // validSplit ensured that nothing crosses the cut, so the top alone decides the side.
            if (d.rect.top() < best) {
                first.items.push_back(d);
            } else {
                DisplayItem moved = d;
                moved.rect.translate(0, -best);
                rest.items.push_back(moved);
            }
        }
        // Offsets are rebased like the items. The one at the cut is dropped, since it would now be
        // 0, which cannot split anything.
        for (int s : laid.splits)
            if (s > best)
                rest.splits.push_back(s - best);
        pour(first, desc_.body.left(), y_);
        endPage();
        startPage();
        laid = std::move(rest);
    }
}

void ReportEngine::printGroupFooters(std::size_t from) {
    // Innermost group first, mirroring the headers. The decrement inside the test lets the
    // unsigned index stop properly at from = 0. A group without a stored value never opened and
    // gets no footer.
    for (std::size_t g = desc_.groups.size(); g-- > from;)
        if (groupValues_[g])
            place(desc_.groups[g].footer);
}

void ReportEngine::printDetail() {
    if (finished_)
        return;
    // The outermost group whose value changed breaks it and every group inside it.
    std::vector<QVariant> now(desc_.groups.size());
    std::size_t broken = desc_.groups.size();
    for (std::size_t g = 0; g < desc_.groups.size(); ++g) {
        // A group without a break function gets an equal invalid value each time, so it opens once
        // and later breaks only along with an outer group.
        now[g] = desc_.groups[g].breakValue ? desc_.groups[g].breakValue() : QVariant();
        if (broken == desc_.groups.size() && (!groupValues_[g] || *groupValues_[g] != now[g]))
            broken = g;
    }
    if (broken < desc_.groups.size()) {
        printGroupFooters(broken);
        for (std::size_t g = broken; g < desc_.groups.size(); ++g) {
            groupValues_[g] = now[g];
            place(desc_.groups[g].header);
        }
    }
    place(desc_.detail);
    ++details_;
}

void ReportEngine::finish() {
    if (finished_)
        return;
    finished_ = true;
    // Without details no page was opened, so the result stays empty.
    if (details_ == 0)
        return;
    printGroupFooters(0);
    endPage();
}

DisplayList ReportEngine::take() {
    DisplayList out = std::move(list_);
    // A moved-from list has unspecified contents; a fresh one makes pageCount() 0 again.
    list_ = DisplayList();
    return out;
}

} // namespace dlv
