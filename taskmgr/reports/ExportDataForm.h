// The instruction window of the plain-text report: how to print it to a file through a
// text-only printer, and "Continue" to start it.
#pragma once

#include "helptips/WindowHelp.h"
#include "platform/classlib/WindowProcedure.h"

#include <memory>

class ExportDataForm : public dlv::WindowProcedure {
public:
    ExportDataForm();
    ~ExportDataForm() override;

    static dlv::WindowDesc instructionWindow();

    dlv::Reply init() override;
    dlv::Reply kill() override;
    dlv::Reply takeAccepted() override;

private:
    std::unique_ptr<WindowHelp> help_;
};

void ExportDataFormProc();
