// The tip file: one record per tip, keyed by procedure, control and control type, with the tip
// text, its per-control settings and its width in notes fields; the older layout it is upgraded
// from; the checked open with repair and the standard warnings of that open.
#pragma once

#include "platform/base/Fields.h"
#include "platform/records/RecordFile.h"

#include <QString>

#pragma pack(push, 1)
struct TipRecord {
    dlv::FixedText<50> PROCEDURENAME; // blank: the control's tip in every procedure
    dlv::FixedText<50> CONTROLNAME;   // blank: the tip of a whole control type
    dlv::FixedText<20> CONTROLTYPE;
    dlv::Long LASTEDITDATE; // DayNumber of the last save
    unsigned char READONLY; // written 0, never read
    unsigned char ARCHIVE;
    unsigned char TIPSTYLE;
};
struct OldTipRecord {
    dlv::FixedText<50> PROCEDURENAME;
    dlv::FixedText<50> CONTROLNAME;
    dlv::FixedText<20> CONTROLTYPE;
    dlv::FixedText<900> HELPTIP;
    dlv::FixedText<1500> SETTINGS;
};
#pragma pack(pop)
static_assert(sizeof(TipRecord) == 127);
static_assert(sizeof(OldTipRecord) == 2520);

namespace Klv {
enum Notes { HELPTIP, SETTINGS, OTHER };
enum Keys { PROCEDURENAMEKEY, CONTROLTYPEKEY, CONTROLNAMEKEY };
inline constexpr int MemoChars = 10000;
inline constexpr int OtherChars = 1000;
} // namespace Klv

// `TipFile` (prefix KLV) and `TipLinkFile` (LIN) declare the same record; `OldTipFile` (KLG)
// the older one, without notes.
const dlv::LayoutDef& tipFileLayout();
const dlv::LayoutDef& tipLinkFileLayout();
const dlv::LayoutDef& oldTipFileLayout();

// The name of the copy the upgrade keeps of the old file, in the working folder.
QString tipUpgradeBackupName();

// The standard warnings of the checked open and of the link list.
enum TipFileWarning {
    WarnInvalidFile = 1,
    WarnInvalidKey = 2,
    WarnKeyRebuild = 3,
    WarnCreate = 4,
    WarnCreatedOpen = 5,
    WarnAccess = 30,
    WarnRetrieval = 35,
    WarnViewOpen = 36,
};
// Shows warning `number` about the file named `file` for error `code` with its text; returns
// the button chosen (dlv::ButtonYes / ButtonNo for the key question, else ButtonOk).
int ShowFileWarning(int number, const QString& file, int code, const QString& errorText);

// Opens `file` for this thread, repairing what it can: a locked file is tried once more, a
// missing one created (createWhenMissing and not neverCreate), damaged keys rebuilt when the
// user agrees, a file that refuses writing opened for reading. 0 when open (also read-only);
// otherwise the error, after its warning. It never ends the program: a tip that cannot be read
// is simply not shown.
int OpenFileChecked(dlv::RecordFile& file, bool createWhenMissing, bool neverCreate,
                    dlv::OpenMode mode, bool sharedMode);

// Converts the tip file `name` from the older layout to the current one: the old file is copied
// to tipUpgradeBackupName() and the copy checked against it, the new file is written beside the
// old one and then replaces it in one step. 0 when converted; otherwise the error, after its
// message, with the file as it was.
int UpgradeTipFile(const QString& name);
