// The archive viewer's five reports of ARCHIVE, each on a thread of its own: what each selects
// (order, range, filter, step) and how it is presented, over the class library's report
// procedure and the report pieces both programs share.
#pragma once

#include "common/ReportFilters.h"
#include "platform/base/Fields.h"
#include "platform/classlib/ReportProcedure.h"

#include <QString>

struct ArchiveReportDef {
    enum class Range { None, DateCompleted };
    const char* name;
    const char* jobTitle; // "" none
    int key;              // a key of ARCHIVE
    Range range;
    const char* filter;      // "" none
    int stepField;           // a field of ARCHIVE, or -1: by count
    std::int64_t countTotal; // with stepField -1: n counts against n
    bool plainProgress;      // "Progress..." without icon instead of "Building Report..."
    bool dateStamp;          // the page footer's date stamp is set when the report opens
};

class ArchiveReport : public dlv::ReportProcedure {
public:
    explicit ArchiveReport(const ArchiveReportDef& def);

    const ArchiveReportDef& def() const { return def_; }
    // The copy of the filter globals this report works from.
    const ReportFilterValues& filters() const { return filters_; }
    // PrintCurrentTaskOnly: the description printed.
    dlv::FixedText<75> VarCurrentTask{};

protected:
    dlv::RecordFile& reportFile() override;
    bool openFiles() override;
    void closeFiles() override;
    void setUpProcess(dlv::RecordProcess& p) override;
    dlv::ReportDesc describe() override;
    void openReport(dlv::ReportDesc& desc) override;

private:
    const ArchiveReportDef& def_;
    ReportFilterValues filters_;
    dlv::FixedText<75> globalTask_{}; // what VarGlobalCurrentTask held when the walk was set up
    bool open_ = false;
};

// The definitions, by procedure name ("Completed_by_Staff" ...); nullptr for another name.
const ArchiveReportDef* archiveReportDef(const QString& name);

void Completed_by_StaffProc();
void ReptDueDateRangeProc();
void DateStaffReptProc();
void ReptSimpleTextProc();
// Prints every archived task whose description is `task` (exactly, trailing blanks ignored).
void PrintCurrentTaskOnlyProc(const QString& task);
