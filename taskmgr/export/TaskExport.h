// What the task manager's two exports share: the thirteen task columns, the task table with its
// relations, and the registration with the help-tip facility.
#pragma once

#include "common/ExportChooser.h"
#include "helptips/WindowHelp.h"

#include <memory>

class TaskExport : public dlv::ExportChooser {
public:
    TaskExport(QString procedureName, std::vector<HelpControl> helpControls);
    ~TaskExport() override;

    // The exportable task columns, in the order offered.
    static std::vector<dlv::ExportColumn> taskExportColumns();

protected:
    std::vector<dlv::ExportColumn> exportColumns() const override { return taskExportColumns(); }
    dlv::RecordFile& exportFile() override;
    bool openTables() override;
    void closeTables() override;
    void afterOpen() override;
    void beforeClose() override;

private:
    std::vector<HelpControl> helpControls_;
    std::unique_ptr<WindowHelp> help_;
};
