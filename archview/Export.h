// The archive viewer's export "Choose Fields for Export...": the shared field chooser over the
// nine archived-task columns, every archived task in completion-date order; it registers no
// help tips.
#pragma once

#include "common/ExportChooser.h"

class Export : public dlv::ExportChooser {
public:
    Export();

    // The exportable archived-task columns, in the order offered.
    static std::vector<dlv::ExportColumn> archiveExportColumns();

protected:
    std::vector<dlv::ExportColumn> exportColumns() const override { return archiveExportColumns(); }
    dlv::RecordFile& exportFile() override;
    bool openTables() override;
    void closeTables() override;
    void setUpExport(dlv::RecordProcess& p) override;
    dlv::WindowDesc describe() override { return chooserWindow(262, 180); }
};

void ExportProc();
