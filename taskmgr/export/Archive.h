// The archiving window: the user chooses the range of completion dates and starts the run
// that moves the complete tasks of that range from TODO into ARCHIVE.
#pragma once

#include "common/WindowTables.h"
#include "helptips/WindowHelp.h"
#include "platform/classlib/WindowProcedure.h"

#include <memory>

class Archive : public dlv::WindowProcedure {
public:
    Archive();
    ~Archive() override;

    static dlv::WindowDesc archiveWindow();

    dlv::Reply init() override;
    dlv::Reply kill() override;
    dlv::Reply takeWindowEvent() override;
    dlv::Reply takeAccepted() override;

private:
    void archiveNow();

    std::unique_ptr<WindowHelp> help_;
    WindowTables tables_{WindowTables::DeptRelation};
};

void ArchiveProc();
