// The instruction window "Simple Text Report (Export)" of both programs: how to print the
// plain-text report to a file through a generic text printer, and Continue to start it. The
// main program's registers with the help-tip facility; the archive viewer's does not.
#pragma once

#include "helptips/WindowHelp.h"
#include "platform/classlib/WindowProcedure.h"

#include <functional>
#include <memory>

class ExportDataForm : public dlv::WindowProcedure {
public:
    // `startReport` starts the program's plain-text report on a thread of its own.
    ExportDataForm(std::function<void()> startReport, bool helpTips);
    ~ExportDataForm() override;
    dlv::Reply init() override;
    dlv::Reply kill() override;
    dlv::Reply takeAccepted() override;

    static dlv::WindowDesc instructionWindow();

private:
    std::function<void()> startReport_;
    bool helpTips_;
    std::unique_ptr<WindowHelp> help_;
};
