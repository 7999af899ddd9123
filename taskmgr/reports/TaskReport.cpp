// The task reports' common set-up, walk and tear-down.
#include "taskmgr/reports/TaskReport.h"

#include "common/data/DataLayer.h"
#include "helptips/Kelvor.h"
#include "platform/base/Services.h"
#include "platform/pictures/Picture.h"
#include "platform/ui/Window.h"
#include "taskmgr/reports/ReportLayouts.h"
#include "taskmgr/reports/ReportVariant.h"

using namespace dlv;

namespace {
const ReportVariant* overrideVariant = nullptr;
} // namespace

const ReportVariant& reportVariant() {
    return overrideVariant ? *overrideVariant : buildReportVariant();
}

// Keeps the pointer, not a copy, so the caller's variant must stay alive until another call
// replaces it.
void setReportVariant(const ReportVariant* v) {
    overrideVariant = v;
}

// Holds def by reference in def_, so it must outlive the report; the static definitions of the
// report classes do.
TaskReport::TaskReport(const TaskReportDef& def)
    : ReportProcedure(QString::fromLatin1(def.name)), def_(def) {
    currentTask_.clear();
    if (def.plainProgress) {
        progressCaption = QStringLiteral("Progress...");
    } else {
        progressCaption = QStringLiteral("Building Report...");
        progressIcon = QStringLiteral("Printer.ico");
    }
    setErrorReporter(&globalErrors());
}

RecordFile& TaskReport::reportFile() {
    return todoFile();
}

bool TaskReport::openFiles() {
    if (!todoRelation || !todoHandler)
        return false;
    if (todoRelation->open() == ErrorLevel::Fatal)
        return false;
    // Set before useFile, so that closeFiles still closes the relation when useFile fails.
    open_ = true;
    if (todoHandler->useFile() == ErrorLevel::Fatal)
        return false;
    return true;
}

void TaskReport::reportReadError(int code, const QString& errorText) {
    if (todoHandler)
        todoHandler->reportReadError(code, errorText);
    else
        ReportProcedure::reportReadError(code, errorText);
}

void TaskReport::closeFiles() {
    if (open_ && todoRelation)
        todoRelation->close();
    open_ = false;
}

void TaskReport::setUpProcess(RecordProcess& p) {
    // The values of the globals as they stand now serve the whole report.
    filters_ = ReportFilterValues::current();
    if (def_.range == TaskReportDef::Range::CurrentTask)
        currentTask_ = todoRecord().Task; // the caller's record, before the walk reads any
    // The names are bound to the addresses of members of filters_, so a filter text reads this
    // report's copy and later changes to the globals do not reach it.
    SymbolTable& s = p.symbols();
    s.bindText(QStringLiteral("VarAssigned"), &filters_.assigned);
    s.bindText(QStringLiteral("VarDepartment"), &filters_.department);
    s.bindText(QStringLiteral("VarStatusListBox1"), &filters_.status1);
    s.bindText(QStringLiteral("VarStatusListBox2"), &filters_.status2);
    s.bindDate(QStringLiteral("VarDueDate1"), &filters_.dueDate1);
    s.bindDate(QStringLiteral("VarDueDate2"), &filters_.dueDate2);
    // Zero counts as a valid key; a negative one selects the field list in order.
    if (def_.key >= 0)
        p.setKeyOrder(def_.key);
    else
        p.setOrder(QString::fromLatin1(def_.order));
    switch (def_.range) {
    case TaskReportDef::Range::None:
        break;
    case TaskReportDef::Range::Assigned:
        p.setRangeEqual({filters_.assigned.str()});
        break;
    case TaskReportDef::Range::Department:
        p.setRangeEqual({filters_.department.str()});
        break;
    // Both date ranges pass the same two days; the key set above decides which date they limit.
    case TaskReportDef::Range::DueDate:
    case TaskReportDef::Range::DateEntered:
        p.setRangeBetween(qlonglong(filters_.day1()), qlonglong(filters_.day2()));
        break;
    case TaskReportDef::Range::CurrentTask:
        p.setRangeEqual({currentTask_.str()});
        break;
    }
    p.setFilter(QString::fromLatin1(def_.filter));
    if (def_.stepField >= 0)
        p.setStepField(def_.stepField);
    else
        p.setStepByCount(def_.countTotal);
}

ReportDesc TaskReport::describe() {
    ReportDesc d = taskReportLayout(procedureName(), reportVariant(), filters_);
    d.jobTitle = QString::fromLatin1(def_.jobTitle);
    d.knownAs = QString::fromLatin1(def_.knownAs);
    return d;
}

void TaskReport::openReport(ReportDesc& desc) {
    desc.setText(QStringLiteral("?REPORTDATESTAMP"), formatPicture(QStringLiteral("D17"), today()));
}

void TaskReport::afterOpen() {
    PrepareWindowHelp(QStringLiteral("|"), false, 0, false);
    help_ = true;
}

void TaskReport::beforeClose() {
    if (help_)
        ReleaseWindowHelp();
    help_ = false;
}

Reply TaskReport::takeEvent() {
    const Reply r = ReportProcedure::takeEvent();
    // The base class has already handled the event and may have closed the window, so opened() is
    // checked again before window() is used for the help tips.
    if (help_ && opened()) {
        const int c = CheckHelpEvent(true, QString());
        if (c > 0) {
            Window& w = window();
            if (c == w.number(QStringLiteral("?Progress:Thermometer")))
                ShowControlTip(c, QStringLiteral("PROGRESS"),
                               QStringLiteral("?Progress:Thermometer"), procedureName(),
                               QStringLiteral("Dolvan22.klv"));
            else if (c == w.number(QStringLiteral("?Progress:Cancel")))
                ShowControlTip(c, QStringLiteral("BUTTON"), QStringLiteral("?Progress:Cancel"),
                               procedureName(), QStringLiteral("Dolvan22.klv"));
        }
    }
    return r;
}
