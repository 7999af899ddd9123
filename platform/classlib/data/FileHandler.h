// The class library's file handler: one per table, shared by all threads. It opens the table's
// record file with create-when-missing, a retried write access with read-only fallback and key
// repair; counts opens per thread and opens the file itself on first use; primes new records,
// runs the field checks, and inserts, changes and deletes with the numbered messages of its
// error reporter.
//
//   FileHandler fh;
//   fh.init(&todoFile, &errors);  fh.setFileName("ToDo");  fh.setCreate(true);
//   fh.addKey(Tod::KEYTASK, "Task sorted - no sub-sorts");  ...
//   fh.primeFields = [](FileHandler& h) { ... };
//   fh.open();                                  // counted for this thread
//   fh.primeRecord();  rec.Task = "Call Ann";
//   if (fh.insert() != ErrorLevel::Benign) ...  // the message has been shown
//
// Results: ErrorLevel::Benign when done; otherwise the level of the message that was shown
// (Notify: the record was not written, the caller goes on; Fatal: the caller ends). The try…
// forms show nothing and return the record layer's code; report…Error shows the message for
// such a code afterwards (the relation handler reports so only once its transaction is over).
#pragma once

#include "platform/classlib/data/ErrorReporter.h"
#include "platform/records/RecordFile.h"

#include <QString>
#include <functional>
#include <map>
#include <vector>

namespace dlv {

class SymbolTable; // platform/expr/SymbolTable.h
struct RecordSource;

class FileHandler {
public:
    FileHandler() = default;
    virtual ~FileHandler() = default;
    FileHandler(const FileHandler&) = delete;
    FileHandler& operator=(const FileHandler&) = delete;

    // --- settings ----------------------------------------------------------------------------
    void init(RecordFile* file, ErrorReporter* errors);
    // Drops the settings; a thread's opens are closed by the thread itself.
    void kill();
    RecordFile* file() const { return file_; }
    ErrorReporter* errors() const { return errors_; }
    const LayoutDef& layout() const { return file_->layout(); }
    // The table's name in messages (%File).
    void setFileName(const QString& name) { fileName_ = name; }
    QString fileName() const { return fileName_; }
    // The record buffer's size as the program declares it: false when it is not the layout's.
    bool setBufferSize(std::size_t size);
    std::size_t bufferSize() const { return bufferSize_; }
    void setCreate(bool create) { create_ = create; }
    bool create() const { return create_; }
    void setOpenMode(OpenMode mode) { mode_ = mode; }
    OpenMode openMode() const { return mode_; }
    // Lazy (the default): open() only counts; the file is opened at its first use.
    void setLazyOpen(bool lazy) { lazy_ = lazy; }
    // A change that would duplicate a unique key is reported as a failed change (the error
    // text names the duplicate) instead of as a duplicate insert.
    void setChangeDuplicateAsUpdateError(bool on) { changeDuplicateAsUpdate_ = on; }
    bool lazyOpen() const { return lazy_; }
    // Registers a key with the description named by duplicate-key messages. Keys must be
    // registered in the layout's order (the record layer names the first of that order that
    // holds a duplicate); false when `key` is not the next one or `autoNumber` does not match.
    bool addKey(int key, const QString& description, bool autoNumber = false);
    int keyCount() const { return static_cast<int>(keys_.size()); }
    QString keyDescription(int key) const;

    // The program's steps: new-record defaults after the buffer is cleared, and the check of
    // one field (0 passes; any other value refuses the record). The check is given the handler,
    // the field number (layout index) and whether a failure is to be reported.
    std::function<void(FileHandler&)> primeFields;
    std::function<int(FileHandler&, int field, bool report)> validateField;
    // Run after bindFields has bound the record's own fields: the program's further names.
    std::function<void(FileHandler&, SymbolTable&)> addBindings;

    // Makes the record's fields known to filter and range expressions under their full names
    // ("TOD:Status"), read from the evaluating thread's buffer; then runs addBindings.
    void bindFields(SymbolTable& symbols);
    // The source those bindings read: this thread's buffer and notes at evaluation time.
    RecordSource recordSource() const;

    // The text that stands for a field in messages (%Field); the field's name unless set.
    void setFieldDisplayText(int field, const QString& text) { displayText_[field] = text; }
    QString fieldDisplayText(int field) const;

    // --- opening -----------------------------------------------------------------------------
    // Counts an open for this thread. The first one creates a missing file (create on) and, when
    // not lazy, opens it at once; Fatal when that failed (the message was shown; not counted).
    ErrorLevel open();
    ErrorLevel close();
    // Makes sure this thread has the file open (opening it now when lazy): call before reading
    // the record file directly. Fatal when it could not be opened (the message was shown, once
    // for each open: later calls answer Fatal silently until the thread has closed it).
    ErrorLevel useFile();
    int opened() const;    // this thread's count
    bool inUse() const;    // this thread has it physically open
    bool readOnly() const; // the open fell back to reading only

    // --- the record ----------------------------------------------------------------------------
    char* buffer() { return file_->buffer(); }
    template <typename T> T& record() { return file_->record<T>(); }
    // Clears the buffer (text blank, numbers zero, notes empty) and applies primeFields.
    void primeRecord();
    // The class library's own check of one field, then the program's. 0 passes.
    virtual int checkField(int field, bool report);
    // Every field in layout order; stops at the first refusal and returns its (non-zero)
    // result; `failedField` gets the field. 0 when every field passes.
    int validateRecord(bool report = true, int* failedField = nullptr);

    // --- writing -------------------------------------------------------------------------------
    // Field checks, then the add. Duplicate key: "Duplicate Key Error" naming the first key, in
    // registration order, that holds the values; other failures "Record Insert Error".
    ErrorLevel insert();
    // Field checks, then writes the buffer over the record this thread read last: "Record Was
    // Not Updated" when it changed meanwhile, "Duplicate Key Error" as for insert, "Record was
    // not updated" (%ErrorText) for other failures.
    ErrorLevel update();
    // Deletes the record this thread read last: "Record was not deleted" on failure.
    ErrorLevel remove();
    // The same without field checks and messages: the record layer's code.
    int tryInsert();
    int tryUpdate();
    int tryRemove();
    // Shows the message for a failed insert / change / delete with that code and %ErrorText.
    ErrorLevel reportInsertError(int code, const QString& errorText);
    ErrorLevel reportUpdateError(int code, const QString& errorText, int duplicateKey = -1);
    ErrorLevel reportDeleteError(int code, const QString& errorText);
    // A read of this table failed (a browse, a list, a counting walk, a record process): shows
    // "File Read Error" with %ErrorText. Fatal when the file cannot be read on (damaged, or no
    // record file): the procedure that read it ends; Notify otherwise.
    ErrorLevel reportReadError(int code, const QString& errorText = {});
    // Whether a read error means the file cannot be used on.
    static bool fatalReadError(int code);
    // Shows message `id` with %File set to this table and %ErrorText/%ErrorCode of `code`.
    int report(int id, int code = 0, const QString& errorText = {}, const QString& message = {});

    // --- reading ---------------------------------------------------------------------------------
    // Exact get by the buffer's value of `key` (EntryNotFound when none); no message.
    int tryFetch(int key);
    int tryFetchPosition(RecordPosition position);

    int lastError() const { return file_->lastError(); }
    QString lastErrorText() const { return file_->lastErrorText(); }

private:
    struct ThreadState {
        int opens = 0;
        bool physical = false;
        bool readOnly = false;
        bool failed = false; // the open failed and was reported: not tried again until closed
    };
    // A program-wide declaration (one buffer for all threads) is counted once for the program.
    ThreadState& state() { return file_ && file_->programWide() ? shared_ : states_.get(); }
    const ThreadState& state() const {
        return file_ && file_->programWide() ? shared_ : states_.get();
    }
    ErrorLevel openPhysical();

    RecordFile* file_ = nullptr;
    ErrorReporter* errors_ = nullptr;
    QString fileName_;
    std::size_t bufferSize_ = 0;
    bool create_ = false;
    bool lazy_ = true;
    bool changeDuplicateAsUpdate_ = false;
    OpenMode mode_ = OpenMode::SharedReadWrite;
    struct KeyReg {
        QString description;
        bool autoNumber = false;
    };
    std::vector<KeyReg> keys_;
    std::map<int, QString> displayText_;
    mutable ThreadLocal<ThreadState> states_;
    ThreadState shared_;
};

} // namespace dlv
