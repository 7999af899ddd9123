// The template of the fifteen task reports: what each selects (order, range, filter, step) and
// how it is presented (job title, progress window), over the class library's report procedure.
// The report takes its copy of the filter globals when its walk starts and keeps it, page
// headers included, for the whole report.
#pragma once

#include "platform/classlib/ReportProcedure.h"
#include "common/ReportFilters.h"

#include <QString>

struct TaskReportDef {
    enum class Range { None, Assigned, Department, DueDate, DateEntered, CurrentTask };
    const char* name;
    const char* jobTitle; // "" none
    int key;              // a key of TODO, or -1 for `order`
    const char* order;    // fields, without a key
    Range range;
    const char* filter;       // "" none
    int stepField;            // a field of TODO, or -1: by count
    std::int64_t countTotal;  // with stepField -1: 0 counts the view, n counts against n
    bool plainProgress;       // "Progress..." without icon instead of "Building Report..."
    const char* knownAs = ""; // without a job title: what messages call the report
};

class TaskReport : public dlv::ReportProcedure {
public:
    explicit TaskReport(const TaskReportDef& def);

    const TaskReportDef& def() const { return def_; }
    // The copy of the filter globals this report works from.
    const ReportFilterValues& filters() const { return filters_; }

protected:
    dlv::RecordFile& reportFile() override;
    bool openFiles() override;
    void reportReadError(int code, const QString& errorText) override;
    void closeFiles() override;
    void setUpProcess(dlv::RecordProcess& p) override;
    dlv::ReportDesc describe() override;
    void openReport(dlv::ReportDesc& desc) override;
    dlv::Reply takeEvent() override;
    void afterOpen() override;
    void beforeClose() override;

private:
    const TaskReportDef& def_;
    ReportFilterValues filters_;
    dlv::FixedText<75> currentTask_;
    bool open_ = false;
    bool help_ = false;
};

// Puts the fourteen window-started reports in the frame's table of procedures and
// PrintCurrentTaskOnly in the table of procedures called on the caller's thread.
void registerTaskReports();
