// The report template: progress window, record walk in slices, report engine, preview.
#include "platform/classlib/ReportProcedure.h"

#include "platform/base/Services.h"
#include "platform/classlib/ErrorReporter.h"
#include "platform/classlib/ProgressWindow.h"
#include "platform/classlib/ReportPreview.h"
#include "platform/records/RecordFile.h"
#include "platform/ui/Window.h"

namespace dlv {

namespace {
ErrorReporter& libraryErrors() {
    static ErrorReporter e;
    return e;
}
} // namespace

ReportProcedure::ReportProcedure(QString procedureName)
    : WindowProcedure(std::move(procedureName)) {
    keepPosition = true; // under the procedure's own name
}

ReportProcedure::~ReportProcedure() = default;

bool ReportProcedure::openFiles() {
    const int e = reportFile().open();
    if (e != 0 && e != RecordError::FileAlreadyOpen)
        return false;
    filesOpen_ = true;
    return true;
}

void ReportProcedure::closeFiles() {
    if (filesOpen_)
        reportFile().close();
    filesOpen_ = false;
}

void ReportProcedure::openReport(ReportDesc& desc) {
    (void)desc;
}

bool ReportProcedure::takeRecord(ReportEngine& engine) {
    engine.printDetail();
    return true;
}

Reply ReportProcedure::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    if (!openFiles()) {
        outcome_ = Outcome::Failed;
        return Reply::Break;
    }
    filesOpen_ = true;
    open(ProgressWindow::describe(progressCaption, progressIcon));
    afterOpen();
    window().control(ProgressWindow::userString()).setText(QString());
    process_ = std::make_unique<RecordProcess>(reportFile());
    setUpProcess(*process_);
    process_->onRecord = [this] { return takeRecord(*engine_); };
    if (process_->start() != 0) {
        outcome_ = Outcome::Failed;
        return Reply::Break;
    }
    if (!process_->hasRecords()) {
        window().hide();
        (errors_ ? *errors_ : libraryErrors()).show(Msg::NoRecords);
        outcome_ = Outcome::NoRecords;
        return Reply::Break;
    }
    // A first record passed: the report opens now.
    ReportDesc desc = describe();
    openReport(desc);
    engine_ = std::make_unique<ReportEngine>(std::move(desc));
    ProgressWindow::show(window(), process_->percent());
    return Reply::GoOn;
}

Reply ReportProcedure::takeWindowEvent() {
    if (event().code == EventTimer && process_ && engine_ && !finished_) {
        const bool more = process_->step(recordsPerSlice);
        ProgressWindow::show(window(), process_->percent());
        if (!more) {
            if (process_->cancelled()) {
                outcome_ = Outcome::Cancelled;
                return Reply::Break;
            }
            finishReport();
            return Reply::Break;
        }
        return Reply::Cycle;
    }
    return WindowProcedure::takeWindowEvent();
}

void ReportProcedure::finishReport() {
    finished_ = true;
    window().setTimer(0);
    window().hide();
    if (process_->error() != 0) {
        outcome_ = Outcome::Failed;
        return;
    }
    engine_->finish();
    pages_ = engine_->take();
    outcome_ = previewService().preview(pages_, userZoom) ? Outcome::Printed : Outcome::Previewed;
}

Reply ReportProcedure::takeAccepted() {
    if (field() == window().number(ProgressWindow::cancelButton())) {
        if (process_)
            process_->cancel();
        outcome_ = Outcome::Cancelled;
        return Reply::Break;
    }
    return WindowProcedure::takeAccepted();
}

Reply ReportProcedure::takeCloseEvent() {
    // Closing the progress window while the walk runs cancels the report.
    if (!finished_ && outcome_ == Outcome::None) {
        if (process_)
            process_->cancel();
        outcome_ = Outcome::Cancelled;
    }
    return WindowProcedure::takeCloseEvent();
}

Reply ReportProcedure::kill() {
    if (opened())
        beforeClose();
    closeFiles();
    return WindowProcedure::kill();
}

} // namespace dlv
