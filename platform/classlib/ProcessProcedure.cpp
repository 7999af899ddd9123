// The progress window over a record process, in slices on its timer.
#include "platform/classlib/ProcessProcedure.h"

#include "platform/classlib/data/ErrorReporter.h"
#include "platform/classlib/ProgressWindow.h"
#include "platform/records/RecordErrors.h"
#include "platform/records/RecordFile.h"
#include "platform/ui/Window.h"

namespace dlv {

namespace {
// Drives a record process from window events: init opens the file and the progress window and
// starts the process, then timer events advance it a slice at a time until it ends, fails or is
// cancelled. outcome_ records how the run went, and kill closes the file again. Messages go
// through errors_ or, when that is null, through one reporter shared by the procedures that have
// none of their own.
ErrorReporter& libraryErrors() {
    static ErrorReporter e;
    return e;
}
} // namespace

ProcessProcedure::ProcessProcedure(QString procedureName)
    : WindowProcedure(std::move(procedureName)) {
    keepPosition = true; // under the procedure's own name
}

ProcessProcedure::~ProcessProcedure() = default;

bool ProcessProcedure::openFiles() {
    const int e = processFile().open();
    // A file that is open already counts as opened.
    if (e != 0 && e != RecordError::FileAlreadyOpen)
        return false;
    filesOpen_ = true;
    return true;
}

void ProcessProcedure::closeFiles() {
    // False after a failed open or an earlier close, when there is nothing to close.
    if (filesOpen_)
        processFile().close();
    filesOpen_ = false;
}

Reply ProcessProcedure::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    if (!openFiles()) {
        outcome_ = Outcome::Failed;
        return Reply::Break;
    }
    open(ProgressWindow::describe(progressCaption, progressIcon));
    afterOpen();
    window().control(ProgressWindow::userString()).setText(QString());
    if (!beforeWalk()) {
        outcome_ = Outcome::Cancelled;
        return Reply::Break;
    }
    process_ = std::make_unique<RecordProcess>(processFile());
    setUpProcess(*process_);
    // Set after setUpProcess, so a record handler given there would be replaced.
    process_->onRecord = [this] { return takeRecord(); };
    if (const int e = process_->start()) {
        window().hide();
        if (e > 0) // -1: a filter that does not compile, not a read
            reportReadError(e, processFile().lastErrorText());
        outcome_ = Outcome::Failed;
        return Reply::Break;
    }
    if (!process_->hasRecords()) {
        window().hide();
        (errors_ ? *errors_ : libraryErrors()).show(Msg::NoRecords);
        outcome_ = Outcome::NoRecords;
        return Reply::Break;
    }
    firstRecord();
    ProgressWindow::show(window(), process_->percent());
    return Reply::GoOn;
}

Reply ProcessProcedure::takeWindowEvent() {
    if (event().code == EventTimer && process_ && !finished_) {
        const bool more = process_->step(recordsPerSlice, sliceBudget);
        ProgressWindow::show(window(), process_->percent());
        if (!more) {
            // A cancelled walk skips finish, so processDone is not called for it.
            if (process_->cancelled()) {
                outcome_ = Outcome::Cancelled;
                return Reply::Break;
            }
            finish();
            return Reply::Break;
        }
        return Reply::Cycle;
    }
    return WindowProcedure::takeWindowEvent();
}

void ProcessProcedure::finish() {
    // Set first, so a timer event that arrives while a message is up does not step the ended
    // process.
    finished_ = true;
    window().setTimer(0);
    window().hide();
    if (const int e = process_->error()) {
        if (e > 0)
            reportReadError(e, processFile().lastErrorText());
        outcome_ = Outcome::Failed;
        return;
    }
    outcome_ = processDone();
}

void ProcessProcedure::reportReadError(int code, const QString& errorText) {
    ErrorReporter& errors = errors_ ? *errors_ : libraryErrors();
    errors.setFile(processFile().layout().table);
    // The text passed in wins; the general text for the code is used only when it is empty.
    errors.setError(code, errorText.isEmpty() ? recordErrorText(code) : errorText);
    errors.show(Msg::ReadFailed);
}

Reply ProcessProcedure::takeAccepted() {
    if (field() == window().number(ProgressWindow::cancelButton())) {
        if (process_)
            process_->cancel();
        outcome_ = Outcome::Cancelled;
        return Reply::Break;
    }
    return WindowProcedure::takeAccepted();
}

// A close after the end keeps the outcome already set.
Reply ProcessProcedure::takeCloseEvent() {
    // Closing the progress window while the walk runs cancels the process.
    if (!finished_ && outcome_ == Outcome::None) {
        if (process_)
            process_->cancel();
        outcome_ = Outcome::Cancelled;
    }
    return WindowProcedure::takeCloseEvent();
}

Reply ProcessProcedure::kill() {
    // init can stop before its window is open; closeFiles is called either way.
    if (opened())
        beforeClose();
    closeFiles();
    return WindowProcedure::kill();
}

} // namespace dlv
