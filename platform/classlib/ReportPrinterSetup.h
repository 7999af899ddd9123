// Print Setup: chooses the program-wide printer that reports print to, among the installed
// printers and the text-only pseudo-printer "Generic / Text Only"; "Properties..." opens the
// system's printer dialog for a real printer's own settings. Runs on the calling thread.
//
//   ReportPrinterSetup s;  s.run();   // or reportPrinterSetup()
#pragma once

#include "platform/classlib/WindowProcedure.h"

#include <QString>

namespace dlv {

class ReportPrinterSetup : public WindowProcedure {
public:
    ReportPrinterSetup();
    Reply init() override;
    Reply takeAccepted() override;
    static WindowDesc describe();

private:
    QString choice_;
};

// True when the user confirmed a printer.
bool reportPrinterSetup();

} // namespace dlv
