// The task manager's instruction window of the plain-text report: the shared window, with help
// tips, over this program's ReptSimpleText.
#pragma once

void ExportDataFormProc();
