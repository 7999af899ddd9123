// The frame's menu items that start the exports and archiving.
#include "taskmgr/export/ExportProcedures.h"

#include "taskmgr/Main.h"
#include "taskmgr/export/Archive.h"
#include "taskmgr/export/Export.h"
#include "taskmgr/export/ExportByStatus.h"

void registerExportProcedures() {
    setProcedureBody(QStringLiteral("Archive"), &ArchiveProc);
    setProcedureBody(QStringLiteral("Export"), &ExportProc);
    setProcedureBody(QStringLiteral("ExportByStatus"), &ExportByStatusProc);
}
