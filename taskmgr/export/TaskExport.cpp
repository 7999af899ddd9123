// The task columns and tables of the exports.
#include "taskmgr/export/TaskExport.h"

#include "common/data/DataLayer.h"

using namespace dlv;

// Gives the export chooser its task columns, the open task table and the help tips, leaving order
// and filter to the derived class's setUpExport(). The columns are getters over the shared record
// buffer, so they deliver the task that the walk has loaded at that moment. Tables and help each
// come as a pair of calls, one to set up and one to release.
TaskExport::TaskExport(QString procedureName, std::vector<HelpControl> helpControls)
    : ExportChooser(std::move(procedureName)), helpControls_(std::move(helpControls)) {}

TaskExport::~TaskExport() = default;

// Nothing is read while the list is built; each getter reads on being called. The memo comes from
// the file's notes, not from a field of the record.
std::vector<ExportColumn> TaskExport::taskExportColumns() {
    const auto text = [](auto member) {
        return [member] { return Value((todoRecord().*member).str()); };
    };
    return {
        {"Task Description", "@s75", text(&TodoRecord::Task)},
        {"Assigned Staff", "@s35", text(&TodoRecord::Assigned)},
        {"Dept or Category", "@s35", text(&TodoRecord::TaskDept)},
        {"Start Date", "@d2", [] { return Value(todoRecord().DateEntered.get()); }},
        {"Due Date", "@d2", [] { return Value(todoRecord().DueDate.get()); }},
        {"Priority", "@s12", text(&TodoRecord::Priority)},
        {"Status", "@s12", text(&TodoRecord::Status)},
        {"Memo", "@s255", [] { return Value(todoFile().notes(Tod::memo)); }},
        {"Alarm Time", "@t7", [] { return Value(todoRecord().AlarmTime.get()); }},
        {"Alarm Date", "@d2", [] { return Value(todoRecord().AlarmDate.get()); }},
        {"Date Completed", "@d2", [] { return Value(todoRecord().DateComplete.get()); }},
        {"Last Update Date", "@D17B", [] { return Value(todoRecord().UpdateDate.get()); }},
        {"Last Update Time", "@T7B", [] { return Value(todoRecord().UpdateTime.get()); }},
    };
}

RecordFile& TaskExport::exportFile() {
    return todoFile();
}

bool TaskExport::openTables() {
    if (!todoRelation || !todoHandler || todoRelation->open() == ErrorLevel::Fatal)
        return false;
    // The relation is closed again on this failure, so a false return leaves nothing opened here.
    if (todoHandler->useFile() == ErrorLevel::Fatal) {
        todoRelation->close();
        return false;
    }
    return true;
}

void TaskExport::closeTables() {
    todoRelation->close();
}

void TaskExport::afterOpen() {
    help_ = std::make_unique<WindowHelp>(*this, helpControls_, QStringLiteral("|"), 1);
    help_->prepare();
}

void TaskExport::beforeClose() {
    // help_ is still null if afterOpen() never ran.
    if (help_)
        help_->release();
}
