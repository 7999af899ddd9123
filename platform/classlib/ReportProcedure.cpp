// The report template: a record process that builds the display list, then the preview.
#include "platform/classlib/ReportProcedure.h"

#include "platform/classlib/ReportPreview.h"

namespace dlv {

// Turns a walk over records into pages and hands them to the preview. The first record creates the
// engine, each record prints through it, and the end of the walk collects the pages.
ReportProcedure::ReportProcedure(QString procedureName)
    : ProcessProcedure(std::move(procedureName)) {
    progressCaption = QStringLiteral("Building Report...");
}

ReportProcedure::~ReportProcedure() = default;

void ReportProcedure::openReport(ReportDesc& desc) {
    (void)desc;
}

bool ReportProcedure::takeRecord(ReportEngine& engine) {
    engine.printDetail();
    return true;
}

void ReportProcedure::firstRecord() {
    ReportDesc desc = describe();
    // Has to run before the description is moved into the engine, which leaves desc unusable.
    openReport(desc);
    engine_ = std::make_unique<ReportEngine>(std::move(desc));
}

ProcessProcedure::Outcome ReportProcedure::processDone() {
    engine_->finish();
    // Kept in a member because the preview works on a reference to the pages.
    pages_ = engine_->take();
    return previewService().preview(pages_, userZoom) ? Outcome::Printed : Outcome::Previewed;
}

} // namespace dlv
