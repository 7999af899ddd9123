// The archive viewer's ExportDataForm: the shared window over this program's ReptSimpleText.
#include "archview/ExportDataForm.h"

#include "archview/ArchiveCalls.h"
#include "common/ExportDataForm.h"

void ExportDataFormProc() {
    ExportDataForm p([] { startArchiveProcedure(QStringLiteral("ReptSimpleText"), 25000); }, false);
    p.run();
}
