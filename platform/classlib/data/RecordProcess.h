// A record process: the generic walk behind reports, exports and archiving. A view of one file
// in an order (a key or fields), with an optional range and filter, walked in slices so that
// its window stays responsive, with a percentage estimated from a step field or from a count,
// a callback per record that passes, and Cancel. Its pages carry whole records (image and
// notes), so a record is read once; what a slice leaves of a page is read again by the next, and
// after this program writes, the rest of the page is read record by record.
//
//   RecordProcess p(todoFile());
//   p.setKeyOrder(Tod::KEYASSIGNED);
//   p.setRangeEqual({assigned});                   // values, never pasted into the filter
//   p.symbols().bindText("VarStatusListBox1", &status1);
//   p.setFilter("tod:status = VarStatusListBox1");
//   p.setStepField(Tod::Assigned);
//   p.onRecord = [&] { engine.printDetail(); return true; };
//   if (int e = p.start()) ...;                    // the first record is read here
//   if (!p.hasRecords()) ... "No Records"
//   while (p.step(200)) { ...percent()... }        // one slice per timer tick
#pragma once

#include "platform/expr/Expression.h"
#include "platform/expr/SymbolTable.h"
#include "platform/records/RecordFile.h"
#include "platform/records/RecordThreadState.h"
#include "platform/records/RecordView.h"

#include <QString>
#include <QVariant>
#include <chrono>
#include <functional>
#include <memory>

namespace dlv {

class RecordProcess {
public:
    explicit RecordProcess(RecordFile& file);
    ~RecordProcess();

    RecordFile& file() const { return file_; }
    RecordView& view() { return *view_; }

    // --- what is walked (set before start) ---------------------------------------------------
    void setKeyOrder(int key);
    // Fields separated by commas ("Tod:DateComplete,Tod:Assigned,Tod:Task"), ascending unless
    // "-" precedes one; false on an unknown name.
    bool setOrder(const QString& fields);
    // The first key parts equal these values (ignoring case, as the key compares).
    void setRangeEqual(const QVariantList& values);
    // The first key part between the two values, both included (low after high: nothing).
    void setRangeBetween(const QVariant& low, const QVariant& high);
    void clearRange();
    // The names the filter may use; the file's fields (and notes) are bound by start().
    SymbolTable& symbols() { return symbols_; }
    // An expression of the run-time language, compiled at start(); empty: every record.
    void setFilter(const QString& text) { filterText_ = text; }
    const QString& filterError() const { return filterError_; }

    // --- progress ------------------------------------------------------------------------------
    // The percentage from the step field's value between the first and the last record of the
    // view (texts by their first characters, dates and numbers by value).
    void setStepField(int field) {
        stepField_ = field;
        countTotal_ = 0;
    }
    // The percentage from the number of records read against `total` (0: the view's count).
    void setStepByCount(std::int64_t total = 0) {
        stepField_ = -1;
        countTotal_ = total > 0 ? total : -1;
    }
    int percent() const { return percent_; }

    // --- the walk ------------------------------------------------------------------------------
    // Called with the record in the thread's buffer (image and notes) for each record that
    // passes range and filter; returning false ends the walk (not a cancel).
    std::function<bool()> onRecord;

    // Prepares the view and reads up to the first record that passes (it is not yet given to
    // onRecord). 0, or a record error / -1 for a filter that does not compile.
    int start();
    bool hasRecords() const { return hasFirst_; }
    // Processes up to `maxRecords` records that pass, or for about `budget`; true while records
    // remain. The first call begins with the record found by start().
    bool step(int maxRecords, std::chrono::milliseconds budget = std::chrono::milliseconds(30));
    // The whole walk at once (no window).
    int runAll();
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }
    bool done() const { return done_; }
    std::int64_t recordsRead() const { return read_; }
    std::int64_t recordsPassed() const { return passed_; }
    int error() const { return error_; }

    // Keeps a thread's whole state of a file (buffer, notes, position, the record as read for
    // change detection) and puts it back when it goes out of scope.
    class StateGuard {
    public:
        explicit StateGuard(RecordFile& file);
        ~StateGuard();
        StateGuard(const StateGuard&) = delete;
        StateGuard& operator=(const StateGuard&) = delete;

    private:
        RecordFile& file_;
        detail::RecordThreadState saved_;
    };

private:
    bool passes();
    // The next record of the view that passes the filter, into the buffer (0, NotAvailable or
    // an error).
    int advance();
    void updatePercent();
    double stepValue(const char* image) const;

    RecordFile& file_;
    std::unique_ptr<RecordView> view_;
    SymbolTable symbols_;
    QString filterText_;
    QString filterError_;
    Expression filter_;
    bool hasFilter_ = false;
    bool probeFirst_ = false;
    const char* probe_ = nullptr; // a row's image the filter reads instead of the buffer
    bool emptyRange_ = false;
    // Whether the page's rows still stand for the records: read in this slice, nothing written
    // by this program since, and not long ago (a callback may have waited for events).
    bool pageFresh() const;
    int readPage();

    static constexpr int kPageSize = 200;
    std::vector<RecordView::Row> page_;
    std::size_t pageIndex_ = 0;
    bool pageBegun_ = false;
    bool pageAtEnd_ = false;
    RecordView::Row bookmark_; // the last row taken from an earlier page
    bool hasBookmark_ = false;
    std::uint64_t slice_ = 0;
    std::uint64_t pageSlice_ = 0;
    std::uint64_t pageGeneration_ = 0;
    std::chrono::steady_clock::time_point pageTime_;
    int stepField_ = -1;
    std::int64_t countTotal_ = -1;
    double stepLow_ = 0, stepHigh_ = 0;
    int percent_ = 0;
    bool started_ = false;
    bool hasFirst_ = false;
    bool pendingFirst_ = false;
    bool cancelled_ = false;
    bool done_ = false;
    int error_ = 0;
    std::int64_t read_ = 0;
    std::int64_t passed_ = 0;
};

} // namespace dlv
