// A record process with its progress window: the generic procedure behind reports, exports and
// archiving. The walk starts when the window opens and runs in slices on its timer, so the
// window stays responsive and Cancel is noticed between slices; without a record that passes
// it shows the class library's "No Records" notice and ends.
//
//   class ExportTasks : public ProcessProcedure {
//       RecordFile& processFile() override { return todoFile(); }
//       void setUpProcess(RecordProcess& p) override { p.setKeyOrder(...); p.setFilter(...); }
//       bool takeRecord() override { return writeLine(); }
//   };
#pragma once

#include "platform/classlib/data/RecordProcess.h"
#include "platform/classlib/WindowProcedure.h"

#include <chrono>
#include <memory>

namespace dlv {

class ErrorReporter;
class RecordFile;

class ProcessProcedure : public WindowProcedure {
public:
    enum class Outcome { None, NoRecords, Cancelled, Previewed, Printed, Done, Failed };

    explicit ProcessProcedure(QString procedureName);
    ~ProcessProcedure() override;

    Reply init() override;
    Reply kill() override;
    Reply takeAccepted() override;
    Reply takeWindowEvent() override;
    Reply takeCloseEvent() override;

    Outcome outcome() const { return outcome_; }
    RecordProcess* process() const { return process_.get(); }

    // The progress window's title and icon.
    QString progressCaption = QStringLiteral("Progress...");
    QString progressIcon;
    // Records that pass, per timer slice at most, and the time one slice may take.
    int recordsPerSlice = 400;
    std::chrono::milliseconds sliceBudget{30};
    // Where the "No Records" notice comes from (the class library's own reporter when unset).
    void setErrorReporter(ErrorReporter* e) { errors_ = e; }

protected:
    // The file walked; opened by openFiles() and closed by closeFiles() unless overridden.
    virtual RecordFile& processFile() = 0;
    virtual bool openFiles();
    virtual void closeFiles();
    // Order, range, filter and step of the walk; called once, before the walk starts.
    virtual void setUpProcess(RecordProcess& p) = 0;
    // The progress window is open with its texts cleared, nothing read yet; false ends the
    // procedure here (outcome Cancelled) without a walk.
    virtual bool beforeWalk() { return true; }
    // The walk found its first record (it is handed to takeRecord next).
    virtual void firstRecord() {}
    // One record passed, in the thread's buffer; false ends the walk.
    virtual bool takeRecord() = 0;
    // The walk read its last record: the progress window is hidden. Returns the outcome.
    virtual Outcome processDone() { return Outcome::Done; }
    // Around the progress window's life (the help-tip facility's registration).
    virtual void afterOpen() {}
    virtual void beforeClose() {}
    void setOutcome(Outcome o) { outcome_ = o; }
    // A read of the walk failed: "File Read Error" through the error reporter, naming the file
    // (the layout's table unless overridden).
    virtual void reportReadError(int code, const QString& errorText);

private:
    void finish();

    std::unique_ptr<RecordProcess> process_;
    Outcome outcome_ = Outcome::None;
    ErrorReporter* errors_ = nullptr;
    bool filesOpen_ = false;
    bool finished_ = false;
};

} // namespace dlv
