// The tip file's layouts, its checked open with the standard warnings, and the upgrade of a tip
// file of the older layout.
#include "helptips/TipFile.h"

#include "platform/base/Services.h"
#include "platform/base/Text.h"
#include "platform/threads/LetOthersRun.h"
#include "platform/ui/Ctl.h"
#include "platform/ui/Window.h"

#include <QDebug>
#include <cstddef>

using namespace dlv;

namespace {

// Names the key with its layout's prefix, as in KLV:PROCEDURENAMEKEY. The part numbers are
// positions in the layout's field list (0 procedure, 1 control, 2 control type), so the first
// three fields must keep their order.
KeyDef tipKey(const QString& prefix, const char* name, std::vector<KeyPart> parts) {
    KeyDef k;
    k.name = prefix + QLatin1Char(':') + QString::fromLatin1(name);
    k.description = k.name;
    k.parts = std::move(parts);
    k.optional = true; // no entry for a record whose key fields are all blank
    return k;
}

// Builds the current layout for either prefix. Both results describe the same table and record and
// differ only in the names of fields, notes and keys, so a change here reaches both.
LayoutDef makeTipLayout(const QString& prefix) {
    LayoutDef l;
    l.table = QStringLiteral("KELVOR");
    l.prefix = prefix;
    l.recordSize = sizeof(TipRecord);
    auto f = [&](const char* name, FieldType t, std::size_t offset, std::size_t size) {
        l.fields.push_back(
            {prefix + QLatin1Char(':') + QString::fromLatin1(name), t, offset, size});
    };
    // Name, offset and size are given by hand and must follow TipRecord. With its packing the
    // offsets are 0, 50, 100, 120, 124, 125 and 126, and the last byte ends the record at 127.
    f("PROCEDURENAME", FieldType::Text, offsetof(TipRecord, PROCEDURENAME), 50);
    f("CONTROLNAME", FieldType::Text, offsetof(TipRecord, CONTROLNAME), 50);
    f("CONTROLTYPE", FieldType::Text, offsetof(TipRecord, CONTROLTYPE), 20);
    f("LASTEDITDATE", FieldType::Long, offsetof(TipRecord, LASTEDITDATE), 4);
    f("READONLY", FieldType::Byte, offsetof(TipRecord, READONLY), 1);
    f("ARCHIVE", FieldType::Byte, offsetof(TipRecord, ARCHIVE), 1);
    f("TIPSTYLE", FieldType::Byte, offsetof(TipRecord, TIPSTYLE), 1);
    // Listed in the order of Klv::Notes, whose values pick the note in setNotes() and notes().
    // Adding or moving one means changing both places.
    l.notes = {{prefix + QStringLiteral(":HELPTIP"), std::size_t(Klv::MemoChars)},
               {prefix + QStringLiteral(":SETTINGS"), std::size_t(Klv::MemoChars)},
               {prefix + QStringLiteral(":OTHER"), std::size_t(Klv::OtherChars)}};
    // Listed in the order of Klv::Keys. The third key uses the fields of the first in reverse,
    // which brings the tips of one control together across procedures.
    l.keys = {tipKey(prefix, "PROCEDURENAMEKEY", {{0}, {1}}),
              tipKey(prefix, "CONTROLTYPEKEY", {{2}}),
              tipKey(prefix, "CONTROLNAMEKEY", {{1}, {0}})};
    return l;
}

// Here the tip text and settings are fixed fields inside the record and there are no notes: 120
// bytes of names, 900 of text and 1500 of settings make 2520. It must keep matching files already
// written, so it does not follow changes to TipRecord.
LayoutDef makeOldLayout() {
    const QString prefix = QStringLiteral("KLG");
    LayoutDef l;
    l.table = QStringLiteral("KELVOR");
    l.prefix = prefix;
    l.recordSize = sizeof(OldTipRecord);
    auto f = [&](const char* name, std::size_t offset, std::size_t size) {
        l.fields.push_back(
            {prefix + QLatin1Char(':') + QString::fromLatin1(name), FieldType::Text, offset, size});
    };
    f("PROCEDURENAME", offsetof(OldTipRecord, PROCEDURENAME), 50);
    f("CONTROLNAME", offsetof(OldTipRecord, CONTROLNAME), 50);
    f("CONTROLTYPE", offsetof(OldTipRecord, CONTROLTYPE), 20);
    f("HELPTIP", offsetof(OldTipRecord, HELPTIP), 900);
    f("SETTINGS", offsetof(OldTipRecord, SETTINGS), 1500);
    l.keys = {tipKey(prefix, "PROCEDURENAMEKEY", {{0}, {1}}),
              tipKey(prefix, "CONTROLTYPEKEY", {{2}}),
              tipKey(prefix, "CONTROLNAMEKEY", {{1}, {0}})};
    return l;
}

// Decides whether a refused open is worth repeating for reading; a mode that already asked only to
// read gains nothing from a second try.
bool asksWrite(OpenMode m) {
    return m == OpenMode::SharedReadWrite || m == OpenMode::DenyWrite;
}

// Gives up writing but keeps the sharing rule: a caller that shut out other writers still does so
// while reading.
OpenMode readOnlyOf(OpenMode m) {
    return m == OpenMode::DenyWrite ? OpenMode::ReadOnlyDenyWrite : OpenMode::ReadOnly;
}

// Falls back on the general text for the code when the file supplied none, and puts the code in
// brackets after it.
QString errorWithCode(int code, const QString& text) {
    return QStringLiteral("%1 (%2)").arg(text.isEmpty() ? recordErrorText(code) : text).arg(code);
}

// Creation and the open that follows have separate warnings, so the user can tell which step
// failed. When only the open fails, the new file stays on disk.
int CreateMissingFile(RecordFile& file, OpenMode mode) {
    if (int e = file.create()) {
        ShowFileWarning(WarnCreate, file.name(), e, file.lastErrorText());
        return e;
    }
    const int e = file.open(mode);
    if (e != RecordError::None && e != RecordError::FileAlreadyOpen) {
        ShowFileWarning(WarnCreatedOpen, file.name(), e, file.lastErrorText());
        return e;
    }
    return 0;
}

// The upgrade's progress: a plain light-yellow window with one text and a bar.
class UpgradeProgressWindow {
public:
    explicit UpgradeProgressWindow(int records) {
        WindowDesc w;
        w.at = {-1, -1, 134, 34};
        w.kind = WindowKind::Dialog;
        w.attrs = WinNoTitle;
        w.backColor = 0xC0F8F8; // RGB 248, 248, 192
        w.add(
            Ctl::string("?String1", {4, 4, 126, 12}, "Please wait... upgrading Kelvor Tip file...")
                .font("Arial", 10)
                .fontColor(0xFF0000));
        // An upper bound of at least 1 keeps the bar's range from collapsing to 0..0 when the old
        // file has no records.
        w.add(Ctl(ControlKind::Progress, "?Progress1", {4, 19, 126, 10})
                  .range(0, double(std::max(records, 1))));
        window_ = std::make_unique<Window>(w, QStringLiteral("UpgradeTipFile"));
        window_->open();
        letOthersRun();
    }
    // Closing in the destructor takes the window down on each way out of the upgrade, including
    // the early returns inside the copy loop.
    ~UpgradeProgressWindow() { window_->close(); }
    void show(int counter) { window_->control(QStringLiteral("?Progress1")).setProgress(counter); }

private:
    std::unique_ptr<Window> window_;
};

void upgradeMessage(const QString& text) {
    message(text, QString(), MessageIcon::None);
}

} // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid
// for the record files made from it.
const LayoutDef& tipFileLayout() {
    static const LayoutDef l = makeTipLayout(QStringLiteral("KLV"));
    return l;
}

const LayoutDef& tipLinkFileLayout() {
    static const LayoutDef l = makeTipLayout(QStringLiteral("LIN"));
    return l;
}

const LayoutDef& oldTipFileLayout() {
    static const LayoutDef l = makeOldLayout();
    return l;
}

QString tipUpgradeBackupName() {
    // The old name held shell characters; a plain name serves the same purpose.
    return QStringLiteral("kvTemp.klv");
}

// Only the invalid key warning asks a question; the others just inform. An unknown number shows
// nothing and returns ButtonOk, which a caller testing for ButtonYes takes as a refusal.
int ShowFileWarning(int number, const QString& file, int code, const QString& errorText) {
    const QString e = errorWithCode(code, errorText);
    switch (number) {
    case WarnInvalidFile:
        return message(QStringLiteral("Error: (%1) accessing %2.").arg(e, file),
                       QStringLiteral("Invalid File"));
    case WarnInvalidKey:
        return message(
            file + QStringLiteral(" key file is invalid.  Do you want to rebuild the key?"),
            QStringLiteral("Invalid Key"), MessageIcon::Question, ButtonYes | ButtonNo, ButtonYes);
    case WarnKeyRebuild:
        return message(QStringLiteral("Error: (%1) repairing key for %2.").arg(e, file),
                       QStringLiteral("Key Rebuild Error"));
    case WarnCreate:
        return message(QStringLiteral("Error: (%1) creating %2.").arg(e, file),
                       QStringLiteral("File Creation Error"));
    case WarnCreatedOpen:
        return message(QStringLiteral("Error: (%1) opening created file:%2.").arg(e, file),
                       QStringLiteral("File Creation Error"));
    case WarnAccess:
        return message(QStringLiteral("File (%1) could not be opened.  Error: %2.").arg(file, e),
                       QStringLiteral("File Access Error"));
    case WarnRetrieval:
        return message(QStringLiteral("Error: (%1) attempting to access a record from the %2 file. "
                                      " Returning to previous window.")
                           .arg(e, file),
                       QStringLiteral("Record Retrieval Error"));
    case WarnViewOpen:
        return message(QStringLiteral("Error: (%1) attempting to open the current VIEW. Filter and "
                                      "Range Limits ignored.")
                           .arg(e),
                       QStringLiteral("View Open Error"));
    default:
        return ButtonOk;
    }
}

// Tries the open, then the remedies in a fixed order: one retry for a lock, one for refused
// writing, then the switch on whatever error remains. Each retry replaces e, so the later tests
// and the final warning concern the latest attempt.
int OpenFileChecked(RecordFile& file, bool createWhenMissing, bool neverCreate, OpenMode mode,
                    bool sharedMode) {
    // sharedMode overrides the mode passed in. From here on m is the mode in force, and it may be
    // lowered to reading below.
    OpenMode m = sharedMode ? OpenMode::SharedReadWrite : mode;
    file.setCreate(false); // a missing file is created here, with its own warnings
    int e = file.open(m);
    if (e == RecordError::FileLocked) {
        // Asks the file driver to recover the lock before the single retry. If the file is still
        // locked, the switch ends in the general access warning.
        file.send(QStringLiteral("Recover=10"));
        e = file.open(m);
    }
    if (e == RecordError::AccessDenied && asksWrite(m)) {
        qWarning() << "tip file" << file.name() << "refuses writing; opened for reading";
        // The lowered mode is stored in m so that a reopen after a key rebuild asks for reading
        // too, instead of running into the same refusal.
        m = readOnlyOf(m);
        e = file.open(m);
    }
    switch (e) {
    case RecordError::None:
    // A file this object already has open is as usable as one just opened, so both count as
    // success.
    case RecordError::FileAlreadyOpen:
        return 0;
    case RecordError::FileNotFound:
        // neverCreate wins over createWhenMissing: the missing file is then reported with the
        // access warning, not the creation one.
        if (neverCreate)
            break;
        if (createWhenMissing)
            return CreateMissingFile(file, m);
        ShowFileWarning(WarnCreate, file.name(), e, file.lastErrorText());
        return e;
    case RecordError::InvalidRecordDeclaration:
        ShowFileWarning(WarnInvalidFile, file.name(), e, file.lastErrorText());
        return e;
    case RecordError::InvalidKeyFile: {
        // Anything but Yes leaves the keys alone and returns the original error without a second
        // warning, since the question has already named the problem.
        if (ShowFileWarning(WarnInvalidKey, file.name(), e, file.lastErrorText()) != ButtonYes)
            return e;
        if (int r = file.buildKeys()) {
            ShowFileWarning(WarnKeyRebuild, file.name(), r, file.lastErrorText());
            return r;
        }
        // A rebuild does not leave the file open for the caller, so it is opened once more. A
        // failure now falls through to the access warning with the new error.
        e = file.open(m);
        if (e == RecordError::None || e == RecordError::FileAlreadyOpen)
            return 0;
        break;
    }
    default:
        break;
    }
    ShowFileWarning(WarnAccess, file.name(), e, file.lastErrorText());
    return e;
}

// Works in stages: count the old records, copy the file to the backup name, check the copy,
// convert from the copy into a work file, then rename the work file over the original. Until that
// rename the original is only read, so an error at an earlier stage leaves it as it was.
int UpgradeTipFile(const QString& name) {
    const QString backup = tipUpgradeBackupName();
    RecordFile old(oldTipFileLayout(), name);
    std::int64_t count = 0;
    if (int e = old.open(OpenMode::DenyWrite)) {
        if (e == RecordError::AccessDenied)
            upgradeMessage(QStringLiteral("Unable to access Tip file : %1 because someone else is "
                                          "using it.")
                               .arg(rtrimmed(name)));
        else
            upgradeMessage(QStringLiteral("Unable to access Tip file : %1 because %2")
                               .arg(rtrimmed(name), old.lastErrorText()));
        return e;
    }
    count = old.records();
    // The count is taken while the file is open, and the file is closed again before copyFile()
    // works on it by name.
    old.close();

    // The old contents are kept, and checked, before anything is replaced.
    if (int e = RecordFile::copyFile(name, backup)) {
        upgradeMessage(QStringLiteral("Error Upgrading file : ") + recordErrorText(e));
        return e;
    }
    RecordFile copy(oldTipFileLayout(), backup);
    if (int e = copy.open(OpenMode::DenyWrite)) {
        upgradeMessage(QStringLiteral("Error Upgrading file : ") + copy.lastErrorText());
        return e;
    }
    // The record count is the test of the copy: if 120 were counted and the copy holds 119, the
    // upgrade stops before a work file exists.
    if (copy.records() != count) {
        copy.close();
        upgradeMessage(QStringLiteral("Error Upgrading file : ") +
                       recordErrorText(RecordError::FileSystemError));
        return RecordError::FileSystemError;
    }

    // The new file is written beside the old one and replaces it only once it is whole.
    const QString work = name + QStringLiteral(".upg");
    RecordFile fresh(tipFileLayout(), work);
    // The common way out once the work file may exist: both files are closed first, then the
    // half-written one is removed. The backup copy stays. Callers pass the error text as an
    // argument, so it is fetched before the files are closed.
    auto fail = [&](int e, const QString& text) {
        copy.close();
        fresh.close();
        RecordFile::removeFile(work);
        upgradeMessage(QStringLiteral("Error Upgrading file : ") + text);
        return e;
    };
    if (int e = fresh.create())
        return fail(e, fresh.lastErrorText());
    if (int e = fresh.open(OpenMode::DenyWrite))
        return fail(e, fresh.lastErrorText());
    fresh.stream();

    UpgradeProgressWindow progress{int(count)};
    int counter = 1;
    const DayNumber now = today();
    // Reads the records themselves and not through a key. The keys are optional and have no entry
    // for a record whose key fields are blank, so a keyed pass could miss some.
    copy.setPhysical();
    for (;;) {
        const int r = copy.next();
        // NotAvailable is the normal end of the file. Any other error abandons the upgrade, so a
        // partly converted file does not replace the old one.
        if (r == RecordError::NotAvailable)
            break;
        if (r != RecordError::None)
            return fail(r, copy.lastErrorText());
        letOthersRun();
        progress.show(++counter);
        const auto& from = copy.record<OldTipRecord>();
        // Clears what the previous record left in the buffer before the new fields are set.
        fresh.clearBuffer();
        auto& to = fresh.record<TipRecord>();
        to.PROCEDURENAME = from.PROCEDURENAME.str();
        to.CONTROLNAME = from.CONTROLNAME.str();
        to.CONTROLTYPE = from.CONTROLTYPE.str();
        // The older record has no date, so each converted tip gets the day of the upgrade, read
        // once before the loop.
        to.LASTEDITDATE = now;
        to.READONLY = 0;
        to.ARCHIVE = 0;
        to.TIPSTYLE = 0;
        // The old limits of 900 and 1500 characters fit well inside the 10000 of the new notes, so
        // neither text is cut.
        fresh.setNotes(Klv::HELPTIP, from.HELPTIP.str());
        fresh.setNotes(Klv::SETTINGS, from.SETTINGS.str());
        fresh.setNotes(Klv::OTHER, QString());
        if (int e = fresh.add())
            return fail(e, fresh.lastErrorText());
    }
    // Ends the run begun with stream(). Its result is checked while the original is still in
    // place, so a late write error can still call off the replacement.
    if (int e = fresh.flush())
        return fail(e, fresh.lastErrorText());
    // Both files must be closed before the rename, which works on the names.
    copy.close();
    fresh.close();
    if (int e = RecordFile::renameFile(work, name)) {
        RecordFile::removeFile(work);
        upgradeMessage(QStringLiteral("Error Upgrading file : ") + recordErrorText(e));
        return e;
    }
    return 0;
}
