// The report procedure: a record process that pours one detail band per record into a report
// and ends in the print preview. A report of the system derives from it and gives its file, its
// walk (order, range, filter, step) and its description.
//
//   class OverDue_Report : public ReportProcedure {
//       RecordFile& reportFile() override { return todoFile(); }
//       void setUpProcess(RecordProcess& p) override { p.setKeyOrder(...); p.setFilter(...); }
//       ReportDesc describe() override { return overdueLayout(...); }
//   };
//
// The report description is opened only once a first record passed; without one the
// "No Records" notice is shown and nothing is built. At the end the progress window is hidden
// and the preview shown (the preview service).
#pragma once

#include "platform/classlib/ProcessProcedure.h"
#include "platform/report/DisplayList.h"
#include "platform/report/ReportDesc.h"
#include "platform/report/ReportEngine.h"

#include <memory>

namespace dlv {

class ReportProcedure : public ProcessProcedure {
public:
    explicit ReportProcedure(QString procedureName);
    ~ReportProcedure() override;

    ReportEngine* engine() const { return engine_.get(); }
    // The preview lets the user choose a zoom.
    bool userZoom = true;

protected:
    virtual RecordFile& reportFile() = 0;
    // The report description, asked for when the first record has passed.
    virtual ReportDesc describe() = 0;
    // The report opens: the date stamp and other texts set on the description.
    virtual void openReport(ReportDesc& desc);
    // One record passed: prints the detail band (return false to end the walk).
    virtual bool takeRecord(ReportEngine& engine);

    RecordFile& processFile() override { return reportFile(); }
    void firstRecord() override;
    bool takeRecord() override { return takeRecord(*engine_); }
    Outcome processDone() override;

private:
    std::unique_ptr<ReportEngine> engine_;
    DisplayList pages_;
};

} // namespace dlv
