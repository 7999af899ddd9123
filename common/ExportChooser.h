// The field chooser "Choose Fields for Export..." of both programs' exports: the user picks
// columns from the exportable fields, orders them, changes their pictures and asks for a header
// line; OK asks for the file and runs the export behind a progress window, then the chooser
// closes. A program's export is a subclass that names its columns, its table, its order and
// filter, and what it adds to the window.
//
//   class Export : public ExportChooser {
//       std::vector<ExportColumn> exportColumns() const override { return taskExportColumns(); }
//       RecordFile& exportFile() override { return todoFile(); }
//       bool openTables() override ...; void closeTables() override ...;
//       void setUpExport(RecordProcess& p) override { p.setKeyOrder(Tod::KEYSTATUS); ... }
//   };
#pragma once

#include "common/ExportQueue.h"
#include "platform/base/Fields.h"
#include "platform/classlib/WindowProcedure.h"
#include "platform/pictures/Value.h"

#include <functional>
#include <vector>

namespace dlv {

class RecordFile;
class RecordProcess;

// One exportable column: its name, default picture and the value it takes from the record in
// the thread's buffer.
struct ExportColumn {
    QString name;
    QString picture;
    std::function<Value()> value;
};

class ExportChooser : public WindowProcedure {
public:
    explicit ExportChooser(QString procedureName);
    ~ExportChooser() override;

    // The common controls, in their order; `height` in dialog units.
    static WindowDesc chooserWindow(int width, int height);

    Reply init() override;
    Reply kill() override;
    Reply takeAccepted() override;
    Reply takeFieldEvent() override;
    Reply takeNewSelection() override;
    void reset(bool force = false) override;

    // The window variables.
    FixedText<30> EXPORTPICTURE{};
    int IncludeHeaderRecord = 0;
    ExportQueue AllFieldQueue;
    ExportQueue ExportFieldQueue;

    void FillAllFieldsList();
    void AddMarkedFields();
    void RemoveMarkedFields();
    void ShiftFieldUp();
    void ShiftFieldDown();
    void EditFieldPicture();
    void ShowFieldPicture();
    void BuildExportHeader();
    void BuildExportLine();

protected:
    virtual std::vector<ExportColumn> exportColumns() const = 0;
    virtual RecordFile& exportFile() = 0;
    // The table and its relations, opened when the window opens; false: the window ends.
    virtual bool openTables() = 0;
    virtual void closeTables() = 0;
    // Order, filter and progress estimate of the run.
    virtual void setUpExport(RecordProcess& p) = 0;
    // The window: by default the common controls in 269 by 188 units.
    virtual WindowDesc describe() { return chooserWindow(269, 188); }
    // Right after the window opened, and first thing when it closes (help registration).
    virtual void afterOpen() {}
    virtual void beforeClose() {}

private:
    friend class ExportRun;
    void markKey(ExportQueue& q, const QString& list, int keyCode);
    void afterExportListChange(int current);
    void readCurrentRows();
    void focusList(const QString& list, bool redraw = true);
    void okPressed();

    std::vector<ExportColumn> columns_;
    std::vector<int> lineColumns_; // per export row: index into columns_, -1 none
    bool tablesOpen_ = false;
};

} // namespace dlv
