// The archive viewer's instruction window for the plain-text report.
#pragma once

// Opens the shared instruction window without help tips; Continue starts ReptSimpleText.
void ExportDataFormProc();
