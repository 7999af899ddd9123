// The generic record walk of reports, exports and archiving.
#include "platform/classlib/data/RecordProcess.h"

#include "platform/records/RecordErrors.h"
#include "platform/records/RecordImage.h"

#include <algorithm>
#include <cmath>

namespace dlv {

RecordProcess::RecordProcess(RecordFile& file)
    : file_(file), view_(std::make_unique<RecordView>(file)) {}

RecordProcess::~RecordProcess() = default;

void RecordProcess::setKeyOrder(int key) {
    view_->setKeyOrder(key);
}

bool RecordProcess::setOrder(const QString& fields) {
    return view_->setOrder(fields);
}

void RecordProcess::setRangeEqual(const QVariantList& values) {
    emptyRange_ = false;
    view_->setRangeEqual(values);
}

void RecordProcess::setRangeBetween(const QVariant& low, const QVariant& high) {
    // A range whose start lies after its end selects nothing (a blank end after a start too).
    const bool numbers = low.canConvert<qlonglong>() && high.canConvert<qlonglong>() &&
                         low.typeId() != QMetaType::QString && high.typeId() != QMetaType::QString;
    if (numbers ? low.toLongLong() > high.toLongLong()
                : low.toString().compare(high.toString(), Qt::CaseInsensitive) > 0) {
        emptyRange_ = true;
        return;
    }
    emptyRange_ = false;
    view_->setRangeBetween(low, high);
}

void RecordProcess::clearRange() {
    emptyRange_ = false;
    view_->clearRange();
}

namespace {

// A text as a number that keeps its order for the first few characters.
double textScale(const QString& text) {
    const QString t = text.toCaseFolded();
    double v = 0;
    for (int i = 0; i < 3; ++i)
        v = v * 65536.0 + (i < t.size() ? t.at(i).unicode() : 0);
    return v;
}

} // namespace

double RecordProcess::stepValue(const char* image) const {
    const LayoutDef& layout = file_.layout();
    if (stepField_ < 0 || stepField_ >= int(layout.fields.size()))
        return 0;
    if (layout.fields[stepField_].type == FieldType::Text)
        return textScale(RecordImage::text(layout, image, stepField_));
    return double(RecordImage::integer(layout, image, stepField_));
}

int RecordProcess::start() {
    started_ = true;
    done_ = false;
    cancelled_ = false;
    hasFirst_ = pendingFirst_ = false;
    read_ = passed_ = 0;
    percent_ = 0;
    error_ = 0;
    // The file's fields are read from this thread's buffer as the walk fills it.
    RecordSource source;
    RecordFile* f = &file_;
    const char* const* probe = &probe_;
    source.image = [f, probe] {
        return reinterpret_cast<const unsigned char*>(*probe ? *probe : f->buffer());
    };
    source.notes = [f](int index) { return f->notes(index); };
    symbols_.bindRecord(file_.layout(), source);
    hasFilter_ = !filterText_.trimmed().isEmpty();
    // A filter that reads no notes can be tried on a row's image before the record is loaded.
    probeFirst_ = hasFilter_;
    for (const NotesDef& n : file_.layout().notes)
        if (filterText_.contains(n.name, Qt::CaseInsensitive))
            probeFirst_ = false;
    page_.clear();
    pageIndex_ = 0;
    pageBegun_ = pageAtEnd_ = hasBookmark_ = false;
    ++slice_;
    // Pages carry the notes, so a record needs no read of its own.
    view_->setRowsWithNotes(true);
    if (hasFilter_) {
        filter_ = Expression::compile(filterText_, symbols_);
        if (!filter_.isValid()) {
            filterError_ = filter_.error();
            done_ = true;
            return error_ = -1;
        }
    }
    // The ends of the walk for the estimate.
    if (stepField_ >= 0) {
        std::vector<RecordView::Row> rows;
        if (view_->readFirst(1, rows) == 0 && !rows.empty()) {
            stepLow_ = stepValue(rows.front().image.constData());
            if (view_->readLast(1, rows) == 0 && !rows.empty())
                stepHigh_ = stepValue(rows.front().image.constData());
        }
    } else if (countTotal_ < 0) {
        countTotal_ = std::max<std::int64_t>(1, view_->count());
    }
    if (emptyRange_) {
        done_ = true;
        percent_ = 100;
        return 0;
    }
    const int e = advance();
    if (e == RecordError::NotAvailable) {
        done_ = true;
        percent_ = 100;
        return 0;
    }
    if (e != 0) {
        done_ = true;
        return error_ = e;
    }
    hasFirst_ = pendingFirst_ = true;
    updatePercent();
    return 0;
}

bool RecordProcess::passes() {
    return !hasFilter_ || filter_.test();
}

bool RecordProcess::pageFresh() const {
    return pageSlice_ == slice_ && pageGeneration_ == RecordFile::writeGeneration() &&
           std::chrono::steady_clock::now() - pageTime_ < std::chrono::milliseconds(200);
}

int RecordProcess::readPage() {
    int e;
    if (!pageBegun_) {
        pageBegun_ = true;
        e = view_->readFirst(kPageSize, page_);
    } else {
        e = view_->readAfter(bookmark_, kPageSize, page_);
    }
    pageIndex_ = 0;
    pageSlice_ = slice_;
    pageGeneration_ = RecordFile::writeGeneration();
    pageTime_ = std::chrono::steady_clock::now();
    if (e != 0) {
        page_.clear();
        return e;
    }
    pageAtEnd_ = static_cast<int>(page_.size()) < kPageSize;
    return 0;
}

int RecordProcess::advance() {
    for (;;) {
        if (pageIndex_ < page_.size()) {
            bool fresh = pageFresh();
            if (!fresh && pageGeneration_ == RecordFile::writeGeneration()) {
                // A new slice (or a long one) with nothing written by this program meanwhile:
                // the rest of the page is read again, as it stands now.
                if (pageIndex_ > 0) {
                    bookmark_ = page_[pageIndex_ - 1];
                    hasBookmark_ = true;
                }
                pageBegun_ = hasBookmark_;
                if (int e = readPage())
                    return e;
                if (page_.empty())
                    return file_.fail(RecordError::NotAvailable);
                fresh = true;
            }
            const RecordView::Row& row = page_[pageIndex_++];
            ++read_;
            if (probeFirst_) {
                probe_ = row.image.constData();
                const bool maybe = filter_.test();
                probe_ = nullptr;
                if (!maybe)
                    continue;
            }
            if (fresh) {
                // The row holds the record as its page read it: no second read, and the filter
                // already saw this very image (or reads notes and is tested below).
                if (int e = view_->take(row))
                    return e;
                if (!probeFirst_ && !passes())
                    continue;
                return 0;
            }
            // This program wrote since the page was read: the record as it is now.
            const int e = view_->load(row);
            if (e == RecordError::NoRecordAtPosition)
                continue; // deleted since the page was read
            if (e != 0)
                return e;
            // Tested again as loaded: it may have changed since the page was read.
            if (!passes())
                continue;
            return 0;
        }
        if (pageAtEnd_)
            return file_.fail(RecordError::NotAvailable);
        if (!page_.empty()) {
            bookmark_ = page_.back();
            hasBookmark_ = true;
        }
        if (int e = readPage())
            return e;
        if (page_.empty())
            return file_.fail(RecordError::NotAvailable);
    }
}

void RecordProcess::updatePercent() {
    int p = 0;
    if (stepField_ >= 0) {
        const double span = stepHigh_ - stepLow_;
        const double at = stepValue(file_.buffer());
        p = span == 0 ? 0 : int(std::floor((at - stepLow_) * 100.0 / span));
    } else if (countTotal_ > 0) {
        p = int(read_ * 100 / countTotal_);
    }
    percent_ = std::clamp(p, 0, 100);
}

bool RecordProcess::step(int maxRecords, std::chrono::milliseconds budget) {
    if (!started_ || done_ || cancelled_)
        return false;
    ++slice_;
    const auto until = std::chrono::steady_clock::now() + budget;
    for (int n = 0; n < maxRecords; ++n) {
        if (cancelled_)
            return false;
        if (pendingFirst_) {
            pendingFirst_ = false;
        } else {
            const int e = advance();
            if (e == RecordError::NotAvailable) {
                done_ = true;
                percent_ = 100;
                return false;
            }
            if (e != 0) {
                error_ = e;
                done_ = true;
                return false;
            }
        }
        ++passed_;
        if (onRecord && !onRecord()) {
            done_ = true;
            return false;
        }
        if ((n & 15) == 15 && std::chrono::steady_clock::now() >= until)
            break;
    }
    updatePercent();
    return !done_ && !cancelled_;
}

int RecordProcess::runAll() {
    if (!started_)
        if (int e = start())
            return e;
    while (step(1000, std::chrono::milliseconds(1000000)))
        ;
    return error_;
}

RecordProcess::StateGuard::StateGuard(RecordFile& file) : file_(file), saved_(file.state()) {}

RecordProcess::StateGuard::~StateGuard() {
    detail::RecordThreadState& now = file_.state();
    const int openCount = now.openCount;
    const int lastError = now.lastError;
    now = saved_;
    // Opens and closes made meanwhile stand; the rest is as it was.
    now.openCount = openCount;
    now.lastError = lastError;
}

} // namespace dlv
