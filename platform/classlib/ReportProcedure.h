// The report procedure: a progress window over a record process that pours one detail band per
// record into a report, then the print preview. A report of the system derives from it and
// gives its file, its walk (order, range, filter, step) and its description.
//
//   class OverDue_Report : public ReportProcedure {
//       RecordFile& reportFile() override { return todoFile(); }
//       void setUpProcess(RecordProcess& p) override { p.setKeyOrder(...); p.setFilter(...); }
//       ReportDesc describe() override { return overdueLayout(...); }
//   };
//
// The walk starts as soon as the progress window opens and reads in slices on its timer, so
// the window stays responsive and Cancel is noticed between slices. The report description is
// opened only once a first record passed; without one the "No Records" notice is shown and
// nothing is built. At the end the progress window is hidden and the preview shown.
#pragma once

#include "platform/classlib/RecordProcess.h"
#include "platform/classlib/WindowProcedure.h"
#include "platform/report/DisplayList.h"
#include "platform/report/ReportDesc.h"
#include "platform/report/ReportEngine.h"

#include <memory>

namespace dlv {

class ErrorReporter;
class RecordFile;

class ReportProcedure : public WindowProcedure {
public:
    enum class Outcome { None, NoRecords, Cancelled, Previewed, Printed, Failed };

    explicit ReportProcedure(QString procedureName);
    ~ReportProcedure() override;

    Reply init() override;
    Reply kill() override;
    Reply takeAccepted() override;
    Reply takeWindowEvent() override;
    Reply takeCloseEvent() override;

    Outcome outcome() const { return outcome_; }
    RecordProcess* process() const { return process_.get(); }
    ReportEngine* engine() const { return engine_.get(); }

    // The progress window's title and icon ("Building Report..." with no icon unless set).
    QString progressCaption = QStringLiteral("Building Report...");
    QString progressIcon;
    // The preview lets the user choose a zoom.
    bool userZoom = true;
    // Records read per timer slice at most.
    int recordsPerSlice = 400;
    // Where the "No Records" notice comes from (the class library's own reporter when unset).
    void setErrorReporter(ErrorReporter* e) { errors_ = e; }

protected:
    // The file walked; opened by openFiles() and closed by closeFiles() unless overridden.
    virtual RecordFile& reportFile() = 0;
    virtual bool openFiles();
    virtual void closeFiles();
    // Order, range, filter and step of the walk; called once, before the walk starts.
    virtual void setUpProcess(RecordProcess& p) = 0;
    // The report description, asked for when the first record has passed.
    virtual ReportDesc describe() = 0;
    // The report opens: the date stamp and other texts set on the description.
    virtual void openReport(ReportDesc& desc);
    // One record passed: prints the detail band (return false to end the walk).
    virtual bool takeRecord(ReportEngine& engine);
    // After the procedure's own handling of every event, and around the progress window's
    // life (the help-tip facility's registration in the programs).
    virtual void afterOpen() {}
    virtual void beforeClose() {}

private:
    void finishReport();

    std::unique_ptr<RecordProcess> process_;
    std::unique_ptr<ReportEngine> engine_;
    DisplayList pages_;
    Outcome outcome_ = Outcome::None;
    ErrorReporter* errors_ = nullptr;
    bool filesOpen_ = false;
    bool finished_ = false;
};

} // namespace dlv
