// Opening with its repairs and fallbacks, and the checked, reported writes of the file handler.
#include "platform/classlib/data/FileHandler.h"

#include "platform/expr/SymbolTable.h"
#include "platform/records/RecordErrors.h"

#include <QFileInfo>

namespace dlv {

namespace {
// Wraps one record file with counted opening, validation, and writes whose failures are shown to
// the user. After init() attaches the file, open() and close() keep a count in the state record,
// and the physical open happens either at once or, in lazy mode, at the first operation through
// useFile(). The try functions return raw record-layer codes without reporting write or read
// errors, though the open they trigger may show its own messages; insert(), update() and remove()
// build on them and turn failures into a message and an ErrorLevel. A file pointer must be
// attached before any opening, reading or writing.
bool asksWrite(OpenMode m) {
    return m == OpenMode::SharedReadWrite || m == OpenMode::DenyWrite;
}
// Keeps the sharing side of the mode: a DenyWrite request still denies writing to others after it
// has dropped to reading.
OpenMode readOnlyOf(OpenMode m) {
    return m == OpenMode::DenyWrite ? OpenMode::ReadOnlyDenyWrite : OpenMode::ReadOnly;
}
} // namespace

// Key descriptions and display texts belong to the previous file, so they are cleared and have to
// be registered again after each init().
void FileHandler::init(RecordFile* file, ErrorReporter* errors) {
    file_ = file;
    errors_ = errors;
    keys_.clear();
    displayText_.clear();
    if (file_) {
        bufferSize_ = file_->layout().recordSize;
        // The handler creates missing files itself, so that a failed creation is told apart
        // from a failed open.
        file_->setCreate(false);
    }
}

// This only detaches; it does not close the file. Outstanding opens must be closed first, because
// close() needs file_ for the physical close.
void FileHandler::kill() {
    primeFields = nullptr;
    validateField = nullptr;
    keys_.clear();
    displayText_.clear();
    file_ = nullptr;
    errors_ = nullptr;
}

// The size is stored even when it does not match; the result only tells whether it equals the
// layout's record size, and is false with no file attached.
bool FileHandler::setBufferSize(std::size_t size) {
    bufferSize_ = size;
    return file_ && size == file_->layout().recordSize;
}

// Keys must be registered in layout order without gaps: with two keys registered, only key 2 is
// accepted next. The layout must also have that key with the same auto-number setting; on false
// nothing is added.
bool FileHandler::addKey(int key, const QString& description, bool autoNumber) {
    const auto& keys = layout().keys;
    if (key != keyCount() || key >= static_cast<int>(keys.size()) ||
        keys[key].autoNumber != autoNumber)
        return false;
    keys_.push_back({description, autoNumber});
    return true;
}

// A registered description takes precedence over the layout's. An index outside both gives an
// empty string, so the result of duplicateKey() can be passed in unchecked.
QString FileHandler::keyDescription(int key) const {
    if (key >= 0 && key < keyCount())
        return keys_[key].description;
    if (file_ && key >= 0 && key < static_cast<int>(layout().keys.size()))
        return layout().keys[key].description;
    return {};
}

QString FileHandler::fieldDisplayText(int field) const {
    auto it = displayText_.find(field);
    if (it != displayText_.end())
        return it->second;
    if (field >= 0 && field < static_cast<int>(layout().fields.size()))
        return layout().fields[field].name;
    return {};
}

// --- opening ------------------------------------------------------------------------------------

ErrorLevel FileHandler::open() {
    ThreadState& s = state();
    // Only the first open touches the file; nested ones just raise the count. Failures return
    // before the increment, so a failed open must not be matched by a close().
    if (s.opens == 0 && !s.physical) {
        if (!lazy_) {
            ErrorLevel l = openPhysical();
            if (l != ErrorLevel::Benign)
                return l;
        } else if (create_ && !QFileInfo::exists(file_->path())) {
            // A missing file is created when it is opened, even though the open itself waits
            // for the first use.
            if (int c = file_->create()) {
                report(Msg::CreateFailed, c, file_->lastErrorText());
                return ErrorLevel::Fatal;
            }
        }
    }
    ++s.opens;
    return ErrorLevel::Benign;
}

ErrorLevel FileHandler::close() {
    ThreadState& s = state();
    if (s.opens == 0)
        return ErrorLevel::Notify;
    // With two opens, the first close takes the count from 2 to 1 and leaves the file alone; the
    // second reaches 0 and closes it. Clearing failed here lets the next open and use try the file
    // again.
    if (--s.opens == 0) {
        s.failed = false;
        if (s.physical) {
            file_->close();
            s.physical = false;
            s.readOnly = false;
        }
    }
    return ErrorLevel::Benign;
}

// Every operation on the file comes through here first. Without an open it records FileNotOpen and
// answers Program; with one it performs the postponed physical open, or returns at once when that
// is already done.
ErrorLevel FileHandler::useFile() {
    ThreadState& s = state();
    if (s.physical)
        return ErrorLevel::Benign;
    if (s.opens == 0) {
        file_->fail(RecordError::FileNotOpen);
        return ErrorLevel::Program;
    }
    if (s.failed)
        return ErrorLevel::Fatal; // told already
    const ErrorLevel l = openPhysical();
    // Remembering the failure keeps each later operation from repeating the attempt and its
    // message until the last close() resets it.
    if (l == ErrorLevel::Fatal)
        s.failed = true;
    return l;
}

int FileHandler::opened() const {
    return state().opens;
}

bool FileHandler::inUse() const {
    return state().physical;
}

bool FileHandler::readOnly() const {
    return state().readOnly;
}

// Loops until the open succeeds or no remedy is left. Each remedy has a flag or changes the mode,
// so it runs at most once and the loop ends. A DenyWrite open that is denied is tried again
// unchanged; a second denial shows a notice and switches to ReadOnlyDenyWrite, and a third falls
// through to OpenFailed.
ErrorLevel FileHandler::openPhysical() {
    ThreadState& s = state();
    OpenMode mode = mode_;
    bool retriedWrite = false;
    bool created = false;
    bool rebuilt = false;
    for (;;) {
        int e = file_->open(mode);
        if (e == RecordError::None || e == RecordError::FileAlreadyOpen) {
            s.physical = true;
            // This records whether the fallback changed the mode, not whether the requested mode
            // was read-only to begin with.
            s.readOnly = mode != mode_;
            return ErrorLevel::Benign;
        }
        const QString text = file_->lastErrorText();
        if (e == RecordError::FileNotFound && create_ && !created) {
            created = true;
            if (int c = file_->create()) {
                report(Msg::CreateFailed, c, file_->lastErrorText());
                return ErrorLevel::Fatal;
            }
            continue;
        }
        if (e == RecordError::AccessDenied && asksWrite(mode)) {
            if (!retriedWrite) {
                retriedWrite = true;
                continue;
            }
            report(Msg::AccessDenied, e, text);
            mode = readOnlyOf(mode);
            continue;
        }
        if (e == RecordError::InvalidKeyFile && !rebuilt) {
            rebuilt = true;
            report(Msg::RebuildKey, e, text);
            // The layer opens a closed file for the repair itself.
            const int r = file_->buildKeys();
            if (r != RecordError::None) {
                report(Msg::RebuildFailed, r, file_->lastErrorText());
                return ErrorLevel::Fatal;
            }
            continue;
        }
        report(Msg::OpenFailed, e, text);
        return ErrorLevel::Fatal;
    }
}

// --- the record ---------------------------------------------------------------------------------

void FileHandler::primeRecord() {
    // The buffer is cleared first, so the hook starts from a cleared record and the values it sets
    // survive.
    file_->clearBuffer();
    if (primeFields)
        primeFields(*this);
}

int FileHandler::checkField(int field, bool report) {
    // The layout declares no value ranges of its own; the program's check decides.
    if (!validateField)
        return 0;
    return validateField(*this, field, report);
}

// Checks fields in layout order and stops at the first refusal, so at most one field is refused
// per call. failedField may be null and is left untouched when everything passes.
int FileHandler::validateRecord(bool report, int* failedField) {
    const int n = static_cast<int>(layout().fields.size());
    for (int f = 0; f < n; ++f) {
        if (int r = checkField(f, report)) {
            if (failedField)
                *failedField = f;
            // Whatever answered the message, a refusal stays a refusal.
            return r != 0 ? r : static_cast<int>(ErrorLevel::Notify);
        }
    }
    return 0;
}

// The functions capture the file pointer, not the handler, so a later init() or kill() does not
// redirect them. The RecordFile must outlive every copy of the source.
RecordSource FileHandler::recordSource() const {
    RecordFile* file = file_;
    RecordSource src;
    src.image = [file] { return reinterpret_cast<const unsigned char*>(file->buffer()); };
    src.notes = [file](int index) { return file->notes(index); };
    return src;
}

// The notes are removed from a copy, so the file's own layout keeps them. The extra bindings run
// last and see the fields already bound.
void FileHandler::bindFields(SymbolTable& symbols) {
    LayoutDef fieldsOnly = layout();
    fieldsOnly.notes.clear();
    symbols.bindRecord(fieldsOnly, recordSource());
    if (addBindings)
        addBindings(*this, symbols);
}

// --- writing ------------------------------------------------------------------------------------

int FileHandler::tryInsert() {
    // The fallback code guarantees a nonzero result when the file could not be used, since zero
    // would be read as success. The other try functions do the same.
    if (useFile() != ErrorLevel::Benign)
        return file_->lastError() ? file_->lastError() : RecordError::FileNotOpen;
    // An insert numbers the auto-numbered keys; a plain add by a process does not.
    return file_->add(true);
}

int FileHandler::tryUpdate() {
    if (useFile() != ErrorLevel::Benign)
        return file_->lastError() ? file_->lastError() : RecordError::FileNotOpen;
    return file_->put();
}

int FileHandler::tryRemove() {
    if (useFile() != ErrorLevel::Benign)
        return file_->lastError() ? file_->lastError() : RecordError::FileNotOpen;
    return file_->erase();
}

// Validation comes before useFile(), so a refused record does not trigger a postponed open. When
// the file was never opened, useFile() answers Program rather than Fatal, and tryInsert() then
// returns a code that is reported as a failed insert.
ErrorLevel FileHandler::insert() {
    if (validateRecord(true) != 0)
        return ErrorLevel::Notify;
    if (useFile() == ErrorLevel::Fatal)
        return ErrorLevel::Fatal; // the open's message has been shown
    const int e = tryInsert();
    if (e == RecordError::None)
        return ErrorLevel::Benign;
    return reportInsertError(e, file_->lastErrorText());
}

ErrorLevel FileHandler::update() {
    if (validateRecord(true) != 0)
        return ErrorLevel::Notify;
    if (useFile() == ErrorLevel::Fatal)
        return ErrorLevel::Fatal; // the open's message has been shown
    const int e = tryUpdate();
    if (e == RecordError::None)
        return ErrorLevel::Benign;
    return reportUpdateError(e, file_->lastErrorText(), file_->duplicateKey());
}

ErrorLevel FileHandler::remove() {
    if (useFile() == ErrorLevel::Fatal)
        return ErrorLevel::Fatal;
    // No validation precedes a delete, because the field values are not being stored.
    const int e = tryRemove();
    if (e == RecordError::None)
        return ErrorLevel::Benign;
    return reportDeleteError(e, file_->lastErrorText());
}

// The duplicate key number is read from the file here, so no other file operation may come between
// the failed add and this call. The update variant takes it as an argument instead.
ErrorLevel FileHandler::reportInsertError(int code, const QString& errorText) {
    if (code == RecordError::DuplicateKey)
        report(Msg::DuplicateKey, code, errorText, keyDescription(file_->duplicateKey()));
    else
        report(Msg::AddFailed, code, errorText);
    return ErrorLevel::Notify;
}

ErrorLevel FileHandler::reportUpdateError(int code, const QString& errorText, int duplicateKey) {
    if (code == RecordError::RecordChanged)
        report(Msg::RecordChangedByOther, code, errorText);
    else if (code == RecordError::DuplicateKey && !changeDuplicateAsUpdate_)
        report(Msg::DuplicateKey, code, errorText, keyDescription(duplicateKey));
    else
        report(Msg::PutFailed, code, errorText);
    return ErrorLevel::Notify;
}

ErrorLevel FileHandler::reportDeleteError(int code, const QString& errorText) {
    report(Msg::DeleteFailed, code, errorText);
    return ErrorLevel::Notify;
}

// These codes make the reporting read Fatal; any code not listed is treated as a notice after
// which the caller may go on.
bool FileHandler::fatalReadError(int code) {
    switch (code) {
    case RecordError::DamagedFile:
    case RecordError::EmptyFile:
    case RecordError::NotRecordFile:
    case RecordError::InvalidRecordDeclaration:
    case RecordError::PathNotFound:
    case RecordError::FileNotOpen:
        return true;
    default:
        return false;
    }
}

ErrorLevel FileHandler::reportReadError(int code, const QString& errorText) {
    qWarning("reading %s failed: %d %s", qPrintable(fileName_), code, qPrintable(errorText));
    report(Msg::ReadFailed, code, errorText);
    return fatalReadError(code) ? ErrorLevel::Fatal : ErrorLevel::Notify;
}

// Overwrites the reporter's file, error and message, so an omitted message clears the one from an
// earlier failure. A missing error text is looked up from a nonzero code. Without an attached
// reporter a temporary one with the default table is used, so messages customized elsewhere do not
// apply.
int FileHandler::report(int id, int code, const QString& errorText, const QString& message) {
    ErrorReporter fallback;
    ErrorReporter& errors = errors_ ? *errors_ : fallback;
    errors.setFile(fileName_.isEmpty() ? file_->layout().table : fileName_);
    errors.setError(code, errorText.isEmpty() && code ? recordErrorText(code) : errorText);
    errors.setMessage(message);
    return errors.show(id);
}

// --- reading ------------------------------------------------------------------------------------

int FileHandler::tryFetch(int key) {
    // Reading opens a postponed file in the same way as writing, but a failed get is only
    // returned; the caller decides whether to pass it to reportReadError().
    if (useFile() != ErrorLevel::Benign)
        return file_->lastError() ? file_->lastError() : RecordError::FileNotOpen;
    return file_->get(key);
}

int FileHandler::tryFetchPosition(RecordPosition position) {
    if (useFile() != ErrorLevel::Benign)
        return file_->lastError() ? file_->lastError() : RecordError::FileNotOpen;
    return file_->getPosition(position);
}

} // namespace dlv
