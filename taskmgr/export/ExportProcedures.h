// The export windows and archiving made known to the frame's table of procedures.
#pragma once

void registerExportProcedures();
