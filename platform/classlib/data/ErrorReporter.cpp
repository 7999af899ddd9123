// The class library's message table and the placeholder filling of the error reporter.
#include "platform/classlib/data/ErrorReporter.h"

namespace dlv {

// Turns a message number into a filled-in message box and returns the button chosen. The
// constructor loads the default table; callers then set the file, field and error details, and
// show() looks up the definition, replaces its placeholders with those details and passes the
// request to present(). The details stay set between calls, so values from an earlier failure
// reappear unless they are overwritten first. Separately, a procedure name is tracked per thread,
// and two free functions forward name changes to hooks installed at run time.
ErrorReporter::ErrorReporter() {
    const auto E = MessageIcon::Exclamation;
    const auto Q = MessageIcon::Question;
    using L = ErrorLevel;
    const MessageDef table[] = {
        {Msg::CreateFailed, L::Fatal, "File Creation Error", "Error: (%ErrorText) creating %File.",
         E, ButtonOk, ButtonOk},
        {Msg::AccessDenied, L::Notify, "Access Denied",
         "Could not get write access to %File so trying read-only.", E, ButtonOk, ButtonOk},
        {Msg::RebuildKey, L::Notify, "Invalid Key",
         "%File key file is invalid. Key must be rebuilt.", E, ButtonOk, ButtonOk},
        {Msg::RebuildFailed, L::Fatal, "Key was not built",
         "Error: (%ErrorText) repairing key for %File.", E, ButtonOk, ButtonOk},
        {Msg::OpenFailed, L::Fatal, "File Access Error",
         "File %File could not be opened.  Error: %ErrorText.", E, ButtonOk, ButtonOk},
        {Msg::DuplicateKey, L::Notify, "Duplicate Key Error",
         "Adding this record creates a duplicate entry for the key: %Message", E, ButtonOk,
         ButtonOk},
        {Msg::AddFailed, L::Notify, "Record Insert Error",
         "An error was experienced during the creation of a record.|File: %File|Error: "
         "%ErrorText.",
         E, ButtonOk, ButtonOk},
        {Msg::FieldOutOfRange, L::Notify, "Range Error",
         "The value of %Field must be in range %Message.", E, ButtonOk, ButtonOk},
        {Msg::RecordChangedByOther, L::Notify, "Record Was Not Updated",
         "This record was changed by another station since it was read, so your changes were "
         "not saved.|File: %File",
         E, ButtonOk, ButtonOk},
        {Msg::PutFailed, L::Notify, "Record was not updated",
         "An error (%ErrorText) was experienced when making changes to the %File file.", E,
         ButtonOk, ButtonOk},
        {Msg::DeleteFailed, L::Notify, "Record was not deleted",
         "An error (%ErrorText) was experienced when deleting a record from the %File file.", E,
         ButtonOk, ButtonOk},
        {Msg::TransactionCancelled, L::Notify, "Transaction cancelled",
         "Error: (%ErrorText) attempting to frame the transaction on %File.", E, ButtonOk,
         ButtonOk},
        {Msg::RetryUpdate, L::User, "Record Update Error",
         "An error was experienced changing this record. Do you want to try to save again?", Q,
         ButtonYes | ButtonNo, ButtonYes},
        {Msg::SaveChanges, L::User, "Save Record",
         "Do you want to save the changes to this record?", Q, ButtonYes | ButtonNo | ButtonCancel,
         ButtonCancel},
        {Msg::ConfirmDelete, L::User, "Confirm Delete",
         "Are you sure you want to delete the highlighted record?", Q, ButtonYes | ButtonNo,
         ButtonNo},
        {Msg::NoRecords, L::Notify, "No Records", "There are no records available to process.",
         MessageIcon::Information, ButtonOk, ButtonOk},
        {Msg::InsertIllegal, L::Notify, "Invalid Request",
         "This form cannot be used to insert a record", E, ButtonOk, ButtonOk},
        {Msg::UpdateIllegal, L::Notify, "Invalid Request",
         "This form cannot be used to update a record", E, ButtonOk, ButtonOk},
        {Msg::DeleteIllegal, L::Notify, "Invalid Request",
         "This form cannot be used to delete a record", E, ButtonOk, ButtonOk},
        {Msg::ReadFailed, L::Notify, "File Read Error", "Error: (%ErrorText) reading %File.", E,
         ButtonOk, ButtonOk},
        {Msg::EntryRefused, L::Notify, "Invalid Entry",
         "%Field cannot be read as typed.  Enter %Message.", E, ButtonOk, ButtonOk},
    };
    // Entries are stored by their own number, not by table position, so rows can be reordered
    // freely; if two rows shared a number, the later one would win.
    for (const auto& m : table)
        messages_[m.id] = m;
}

void ErrorReporter::addMessage(const MessageDef& def) {
    messages_[def.id] = def;
}

// The pointer refers to the entry inside the map. Replacing that message through addMessage()
// assigns over the same entry, so a pointer still held then shows the new contents.
const MessageDef* ErrorReporter::find(int id) const {
    auto it = messages_.find(id);
    return it == messages_.end() ? nullptr : &it->second;
}

QString ErrorReporter::substitute(const QString& text) const {
    // Longest names first where one is the start of another ("%File" / "%Field").
    const std::pair<QString, QString> names[] = {
        {QStringLiteral("%ErrorText"), errorText_},
        {QStringLiteral("%ErrorCode"), QString::number(errorCode_)},
        {QStringLiteral("%Message"), message_},
        {QStringLiteral("%Procedure"), procedureName()},
        {QStringLiteral("%Field"), field_},
        {QStringLiteral("%File"), file_},
    };
    QString out;
    out.reserve(text.size() + 64);
    for (qsizetype i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == u'%') {
            for (const auto& [name, value] : names) {
                // The first name that matches wins, so the array order matters if a new
                // placeholder begins with the name of another.
                if (QStringView(text).mid(i).startsWith(name)) {
                    out += value;
                    i += name.size();
                    replaced = true;
                    break;
                }
            }
        }
        // A percent sign that starts no known name is copied like any other character, so "50%
        // done" comes out unchanged.
        if (!replaced)
            out += text[i++];
    }
    return out;
}

QString ErrorReporter::captionOf(int id) const {
    const MessageDef* m = find(id);
    return m ? substitute(m->caption) : QStringLiteral("Error");
}

// An unknown number still gives a readable text: 99 yields "Unknown message 99.", while
// captionOf() falls back to "Error".
QString ErrorReporter::textOf(int id) const {
    const MessageDef* m = find(id);
    return m ? substitute(m->text) : QStringLiteral("Unknown message %1.").arg(id);
}

// The message is stored before the text is built, since substitution reads message_. It stays
// stored afterwards and also fills %Message in later calls to show(id).
int ErrorReporter::show(int id, const QString& message) {
    message_ = message;
    return show(id);
}

int ErrorReporter::show(int id) {
    MessageRequest r;
    r.caption = captionOf(id);
    r.text = textOf(id);
    // For an unknown number the icon and buttons keep the defaults of MessageRequest; the caption
    // and text have already been given their fallbacks.
    if (const MessageDef* m = find(id)) {
        r.icon = m->icon;
        r.buttons = m->buttons;
        r.defaultButton = m->defaultButton;
    }
    return present(r);
}

ErrorLevel ErrorReporter::levelOf(int id) const {
    const MessageDef* m = find(id);
    return m ? m->level : ErrorLevel::Notify;
}

// Overriding this redirects the output of both show() overloads without touching lookup or
// substitution.
int ErrorReporter::present(const MessageRequest& request) {
    return messages().message(request);
}

// The previous name is copied out before the assignment. The caller has to keep it and give it
// back, since no stack is held here; nested procedures must restore in reverse order.
QString ErrorReporter::setProcedureName(const QString& name) {
    QString previous = procedure_.get();
    procedure_.get() = name;
    return previous;
}

void ErrorReporter::restoreProcedureName(const QString& previous) {
    procedure_.get() = previous;
}

QString ErrorReporter::procedureName() const {
    return procedure_.get();
}

namespace {
// The hook lives in a function-local static, so it is constructed on first use and can be set even
// during another file's static initialization.
std::function<QString(const QString&)>& enterHook() {
    static std::function<QString(const QString&)> h;
    return h;
}
std::function<void(const QString&)>& leaveHook() {
    static std::function<void(const QString&)> h;
    return h;
}
} // namespace

// Both hooks are replaced together, so a name returned by one enter hook should not be pending
// when the pair changes: its leave would go to the new hook.
void setProcedureNameHooks(std::function<QString(const QString&)> enter,
                           std::function<void(const QString&)> leave) {
    enterHook() = std::move(enter);
    leaveHook() = std::move(leave);
}

// With no hook installed the name is dropped and an empty string comes back; leaveProcedureName()
// then also does nothing, so callers need no check of their own.
QString enterProcedureName(const QString& name) {
    return enterHook() ? enterHook()(name) : QString();
}

void leaveProcedureName(const QString& previous) {
    if (leaveHook())
        leaveHook()(previous);
}

} // namespace dlv
