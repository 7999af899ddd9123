// The export run of a field chooser: its progress window over the chooser's view, the header
// line first, then one line per record until the end, Cancel or the user's Abort.
#pragma once

#include "platform/classlib/ProcessProcedure.h"

namespace dlv {

class ExportChooser;

class ExportRun : public ProcessProcedure {
public:
    explicit ExportRun(ExportChooser& chooser);

    // The user gave up on a line (Abort): the run ended there.
    bool abandoned() const { return abandoned_; }

protected:
    RecordFile& processFile() override;
    bool openFiles() override { return true; } // the chooser holds them open
    void closeFiles() override {}
    void setUpProcess(RecordProcess& p) override;
    bool beforeWalk() override;
    bool takeRecord() override;

private:
    ExportChooser& chooser_;
    bool abandoned_ = false;
};

} // namespace dlv
