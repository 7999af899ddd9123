// The archive viewer's table of procedures.
#include "archview/ArchiveCalls.h"

#include "archview/AboutDolvan.h"
#include "archview/Export.h"
#include "archview/ExportDataForm.h"
#include "archview/Filtered_Rept_Window.h"
#include "archview/KVViewArchive.h"
#include "archview/StartUpSplash.h"
#include "archview/Updatetodo.h"
#include "archview/reports/ArchiveReports.h"
#include "common/SelectDept.h"
#include "common/Selectstaff.h"
#include "platform/classlib/WindowProcedure.h"

#include <map>

namespace {

// A function-local static is built on the first call, so the table is ready for the first lookup
// whatever the order in which other static objects are built. Lookups and replacements get the
// same map by reference.
std::map<QString, ArchiveBody>& table() {
    static std::map<QString, ArchiveBody> t = {
        {QStringLiteral("KVViewArchive"), &KVViewArchiveProc},
        {QStringLiteral("Export"), &ExportProc},
        {QStringLiteral("Filtered_Rept_Window"), &Filtered_Rept_WindowProc},
        {QStringLiteral("Completed_by_Staff"), &Completed_by_StaffProc},
        {QStringLiteral("ReptDueDateRange"), &ReptDueDateRangeProc},
        {QStringLiteral("DateStaffRept"), &DateStaffReptProc},
        {QStringLiteral("ReptSimpleText"), &ReptSimpleTextProc},
        {QStringLiteral("ExportDataForm"), &ExportDataFormProc},
        {QStringLiteral("AboutDolvan"), &AboutDolvanProc},
        {QStringLiteral("StartUpSplash"), &StartUpSplashProc},
        {QStringLiteral("Selectstaff"), &SelectstaffProc},
        {QStringLiteral("SelectDept"), &SelectDeptProc},
        {QStringLiteral("Updatetodo"), &UpdatetodoProc},
    };
    return t;
}

} // namespace

// Answers nullptr both for a name that is not in the table and for one whose body was set to
// nullptr. Using find keeps a lookup from adding an empty entry.
ArchiveBody archiveProcedure(const QString& name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : it->second;
}

void setArchiveProcedure(const QString& name, ArchiveBody body) {
    table()[name] = body;
}

dlv::ThreadId startArchiveProcedure(const QString& name, std::size_t stack) {
    ArchiveBody body = archiveProcedure(name);
    if (!body)
        return 0;
    // The body is looked up before the thread starts and captured by value, so replacing the table
    // entry later does not change a procedure already started.
    return dlv::WindowProcedure::start([body] { body(); }, stack);
}

void runArchiveProcedure(const QString& name) {
    // The body runs to its end before this returns; without a body the thread's values are left
    // untouched.
    if (ArchiveBody body = archiveProcedure(name))
        body();
}
