// The class library's error reporter: a table of numbered messages with caption, text, icon and
// buttons, placeholders filled from the situation at hand, shown through dlv::messages(); and the
// name of the procedure running on each thread.
//
//   ErrorReporter errors;
//   errors.setFile("ToDo");
//   errors.setError(RecordError::DuplicateKey, recordErrorText(RecordError::DuplicateKey));
//   int answer = errors.show(Msg::DuplicateKey, "Task sorted - no sub-sorts");
//
// Placeholders: %File, %Field, %Message, %ErrorText, %ErrorCode, %Procedure; "|" in a text breaks
// the line (the message service draws it). Substituted values are not scanned again.
#pragma once

#include "platform/base/LogicalThread.h"
#include "platform/base/Services.h"

#include <QString>
#include <functional>
#include <map>

namespace dlv {

// What a message means for the caller once it has been shown.
enum class ErrorLevel : int {
    Benign = 0,  // nothing went wrong
    User = 1,    // the user's answer decides (the answer is the result)
    Program = 2, // the operation failed; the program goes on
    Fatal = 3,   // the procedure that asked cannot go on and ends
    Cancel = 4,  // the operation was cancelled
    Notify = 5,  // shown for information; the program goes on
};

// The numbers of the class library's messages.
namespace Msg {
enum : int {
    CreateFailed = 1,     // "File Creation Error"
    AccessDenied,         // "Access Denied": falling back to read-only
    RebuildKey,           // "Invalid Key": the keys are rebuilt
    RebuildFailed,        // "Key was not built"
    OpenFailed,           // "File Access Error"
    DuplicateKey,         // "Duplicate Key Error" (%Message: the key's description)
    AddFailed,            // "Record Insert Error"
    FieldOutOfRange,      // "Range Error" (%Field, %Message: the range)
    RecordChangedByOther, // "Record Was Not Updated": changed by another user since read
    PutFailed,            // "Record was not updated" (%ErrorText)
    DeleteFailed,         // "Record was not deleted" (%ErrorText)
    TransactionCancelled, // "Transaction cancelled"
    RetryUpdate,          // "Record Update Error": try to save again? (Yes/No)
    SaveChanges,          // "Save Record" (Yes/No/Cancel)
    ConfirmDelete,        // "Confirm Delete" (Yes/No)
    NoRecords,            // "No Records"
    InsertIllegal,        // "Invalid Request": this form cannot insert
    UpdateIllegal,        // "Invalid Request": this form cannot update
    DeleteIllegal,        // "Invalid Request": this form cannot delete
    ReadFailed,           // "File Read Error" (%ErrorText): a read of %File failed
    EntryRefused,         // "Invalid Entry": %Field cannot be read; %Message the form expected
    LastClassLibraryMessage = EntryRefused,
};
} // namespace Msg

struct MessageDef {
    int id = 0;
    ErrorLevel level = ErrorLevel::Notify;
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::Exclamation;
    int buttons = ButtonOk;
    int defaultButton = ButtonOk;
};

class ErrorReporter {
public:
    ErrorReporter(); // holds the class library's messages
    virtual ~ErrorReporter() = default;

    // Adds a message or replaces the one with the same number.
    void addMessage(const MessageDef& def);
    const MessageDef* find(int id) const;

    // --- the situation the placeholders are filled from ---------------------------------------
    void setFile(const QString& name) { file_ = name; }
    void setField(const QString& name) { field_ = name; }
    void setMessage(const QString& text) { message_ = text; }
    // %ErrorCode and %ErrorText (the record layer's code and text of the failure).
    void setError(int code, const QString& text) {
        errorCode_ = code;
        errorText_ = text;
    }
    QString file() const { return file_; }
    QString field() const { return field_; }
    QString messageText() const { return message_; }
    QString errorText() const { return errorText_; }
    int errorCode() const { return errorCode_; }

    // The text with every placeholder replaced.
    QString substitute(const QString& text) const;
    // The caption and text of message `id` as they would be shown now.
    QString captionOf(int id) const;
    QString textOf(int id) const;

    // Shows message `id` (with %Message set to `message` when given) and returns the button the
    // user chose. An unknown number shows a plain notice naming the number.
    int show(int id);
    int show(int id, const QString& message);
    // The level of message `id` (Notify for an unknown one).
    ErrorLevel levelOf(int id) const;

    // --- the procedure running on this thread --------------------------------------------------
    // Told when a procedure starts; returns the name that was current before it.
    QString setProcedureName(const QString& name);
    // Given back the earlier name when the procedure ends.
    void restoreProcedureName(const QString& previous);
    QString procedureName() const;

protected:
    // The one place a message leaves the reporter; the default asks dlv::messages().
    virtual int present(const MessageRequest& request);

private:
    std::map<int, MessageDef> messages_;
    QString file_, field_, message_, errorText_;
    int errorCode_ = 0;
    mutable ThreadLocal<QString> procedure_;
};

// Makes `name` the reporter's procedure name for the scope, restoring the earlier one after.
class ProcedureNameScope {
public:
    ProcedureNameScope(ErrorReporter& errors, const QString& name)
        : errors_(errors), previous_(errors.setProcedureName(name)) {}
    ~ProcedureNameScope() { errors_.restoreProcedureName(previous_); }
    ProcedureNameScope(const ProcedureNameScope&) = delete;
    ProcedureNameScope& operator=(const ProcedureNameScope&) = delete;

private:
    ErrorReporter& errors_;
    QString previous_;
};

// The procedure-name stack: `enter` is told a name when a procedure starts
// and returns the previous one; `leave` is given it back when the procedure ends.
void setProcedureNameHooks(std::function<QString(const QString&)> enter,
                           std::function<void(const QString&)> leave);
QString enterProcedureName(const QString& name);
void leaveProcedureName(const QString& previous);

} // namespace dlv
