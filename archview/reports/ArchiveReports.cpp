// The archive reports' set-up, walk and tear-down, and their definitions.
#include "archview/reports/ArchiveReports.h"

#include "archview/Settings.h"
#include "archview/reports/ArchiveReportLayouts.h"
#include "common/data/DataLayer.h"
#include "platform/pictures/Picture.h"

using namespace dlv;

namespace {

using R = ArchiveReportDef::Range;

// One row per report, tying its name to a key order, an optional date range, a filter and a way to
// measure progress. The step field is the one the key sorts by; -1 means that records are counted
// instead, with the total that follows. A new report also needs a branch in archiveReportLayout().
const ArchiveReportDef kDefs[] = {
    {"Completed_by_Staff", "All Archived Tasks Sorted By Staff Assigned", Arc::KEYASSIGNED, R::None,
     "", Arc::Assigned, 0, false, true},
    {"ReptDueDateRange", "Archived Tasks", Arc::KEYDATECOMPLETED, R::DateCompleted, "",
     Arc::DATECOMPLETE, 0, false, true},
    {"DateStaffRept", "All Archived Tasks Sorted By Staff Assigned", Arc::KEYDATECOMPLETED,
     R::DateCompleted, "ARC:Assigned = VarAssigned", Arc::DATECOMPLETE, 0, false, true},
    {"ReptSimpleText", "", Arc::KEYASSIGNED, R::None, "", Arc::Assigned, 0, true, false},
    {"PrintCurrentTaskOnly", "", Arc::KEYTASK, R::None, "ARC:TASK = VarCurrentTask", -1, 1, true,
     true},
};

void runReport(const char* name) {
    // The result is used without a null test, so the name must be one of those in kDefs.
    ArchiveReport report(*archiveReportDef(QString::fromLatin1(name)));
    report.run();
}

} // namespace

const ArchiveReportDef* archiveReportDef(const QString& name) {
    for (const ArchiveReportDef& d : kDefs)
        if (name == QLatin1String(d.name))
            return &d;
    return nullptr;
}

ArchiveReport::ArchiveReport(const ArchiveReportDef& def)
    : ReportProcedure(QString::fromLatin1(def.name)), def_(def) {
    if (def.plainProgress) {
        progressCaption = QStringLiteral("Progress...");
    } else {
        progressCaption = QStringLiteral("Building Report...");
        progressIcon = QStringLiteral("Printer.ico");
    }
    keepPosition = true;
    setErrorReporter(&globalErrors());
}

RecordFile& ArchiveReport::reportFile() {
    return archiveFile();
}

bool ArchiveReport::openFiles() {
    if (!archiveRelation || !archiveHandler)
        return false;
    if (archiveRelation->open() == ErrorLevel::Fatal)
        return false;
    // Only a fatal error stops the report above. The flag is set before useFile() is tried, so
    // closeFiles() also closes the relation when that second step fails.
    open_ = true;
    return archiveHandler->useFile() != ErrorLevel::Fatal;
}

void ArchiveReport::closeFiles() {
    if (open_)
        archiveRelation->close();
    open_ = false;
}

void ArchiveReport::setUpProcess(RecordProcess& p) {
    // The values of the globals as they stand now serve the whole report.
    filters_ = ReportFilterValues::current();
    SymbolTable& s = p.symbols();
    // The symbols take the addresses of members, which therefore have to stay in place while the
    // walk evaluates its filter.
    s.bindText(QStringLiteral("VarAssigned"), &filters_.assigned);
    s.bindDate(QStringLiteral("VarDueDate1"), &filters_.dueDate1);
    s.bindDate(QStringLiteral("VarDueDate2"), &filters_.dueDate2);
    // The key alone marks the one-task print, so another definition using KEYTASK would also read
    // and blank the global.
    if (def_.key == Arc::KEYTASK) {
        // The print of one task: the global is read and blanked as the walk is set up.
        globalTask_ = VarGlobalCurrentTask;
        VarGlobalCurrentTask = QString();
        s.bindText(QStringLiteral("VarCurrentTask"), &VarCurrentTask);
        s.bindText(QStringLiteral("VarGlobalCurrentTask"), &globalTask_);
    }
    p.setKeyOrder(def_.key);
    if (def_.range == ArchiveReportDef::Range::DateCompleted)
        p.setRangeBetween(qlonglong(filters_.day1()), qlonglong(filters_.day2()));
    // The filter refers to the names bound above. For DateStaffRept the range first limits the
    // walk to the chosen days, then the filter keeps the tasks of one staff member.
    p.setFilter(QString::fromLatin1(def_.filter));
    // A step field of -1 selects counting; the one-task print then has a total of 1.
    if (def_.stepField >= 0)
        p.setStepField(def_.stepField);
    else
        p.setStepByCount(def_.countTotal);
}

ReportDesc ArchiveReport::describe() {
    ReportDesc d = archiveReportLayout(procedureName(), filters_);
    d.jobTitle = QString::fromLatin1(def_.jobTitle);
    return d;
}

void ArchiveReport::openReport(ReportDesc& desc) {
    if (def_.dateStamp)
        desc.setText(QStringLiteral("?REPORTDATESTAMP"),
                     formatPicture(QStringLiteral("D17"), today()));
}

void Completed_by_StaffProc() {
    runReport("Completed_by_Staff");
}

void ReptDueDateRangeProc() {
    runReport("ReptDueDateRange");
}

void DateStaffReptProc() {
    runReport("DateStaffRept");
}

void ReptSimpleTextProc() {
    runReport("ReptSimpleText");
}

void PrintCurrentTaskOnlyProc(const QString& task) {
    // Does not go through runReport(), because the task has to be stored between construction and
    // run(): the filter compares ARC:TASK with it during the walk.
    ArchiveReport report(*archiveReportDef(QStringLiteral("PrintCurrentTaskOnly")));
    report.VarCurrentTask = task;
    report.run();
}
