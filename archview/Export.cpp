// The export of the archived tasks.
#include "archview/Export.h"

#include "common/data/DataLayer.h"
#include "platform/classlib/data/RecordProcess.h"

using namespace dlv;

Export::Export() : ExportChooser(QStringLiteral("Export")) {}

// The getters take no arguments and read the archive record when they are called, so the list can
// be built before a record is read and then serves for row after row.
std::vector<ExportColumn> Export::archiveExportColumns() {
    // Turns a pointer to a text member into a getter. The pointer is copied into the inner lambda,
    // which therefore stays valid after this function has returned.
    const auto text = [](auto member) {
        return [member] { return Value((archiveRecord().*member).str()); };
    };
    return {
        {"Task Description", "@s75", text(&ArchiveRecord::TASK)},
        {"Note", "@s255", [] { return Value(archiveFile().notes(Arc::memo)); }},
        {"Assigned Staff", "@s35", text(&ArchiveRecord::Assigned)},
        {"Dept or Category", "@s35", text(&ArchiveRecord::TaskDept)},
        {"Start Date", "@d2", [] { return Value(archiveRecord().DATEENTERED.get()); }},
        {"Due Date", "@d2", [] { return Value(archiveRecord().DUEDATE.get()); }},
        {"Priority", "@s12", text(&ArchiveRecord::PRIORITY)},
        {"Status", "@s12", text(&ArchiveRecord::STATUS)},
        {"Date Completed", "@d2", [] { return Value(archiveRecord().DATECOMPLETE.get()); }},
    };
}

RecordFile& Export::exportFile() {
    return archiveFile();
}

// A false answer must leave the relation closed, because the caller then has nothing to undo.
bool Export::openTables() {
    // ARCHIVE has no related tables; TODO is never opened.
    if (!archiveRelation || !archiveHandler || archiveRelation->open() == ErrorLevel::Fatal)
        return false;
    if (archiveHandler->useFile() == ErrorLevel::Fatal) {
        // The relation was opened by the test above, so this failure path closes it again before
        // answering.
        archiveRelation->close();
        return false;
    }
    return true;
}

void Export::closeTables() {
    archiveRelation->close();
}

void Export::setUpExport(RecordProcess& p) {
    // The key and the step field belong together: the walk runs by completion date, and the steps
    // are measured on that same date. Change one only with the other.
    p.setKeyOrder(Arc::KEYDATECOMPLETED);
    p.setStepField(Arc::DATECOMPLETE);
}

void ExportProc() {
    Export p;
    p.run();
}
