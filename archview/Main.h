// The archive viewer's frame: its menu and toolbar start every other window on a thread of its
// own; it forwards the record toolbar to the active list or form and is the last window to close.
#pragma once

#include "platform/classlib/WindowProcedure.h"

class Main : public dlv::WindowProcedure {
public:
    Main();
    dlv::Reply init() override;
    dlv::Reply kill() override;
    dlv::Reply takeWindowEvent() override;
    dlv::Reply takeAccepted() override;

    static dlv::WindowDesc frameWindow();

private:
    bool forwardRecordButton(int control);
};

void MainProc();
