// Texts of the record layer's error codes, as %ErrorText shows them.
#include "platform/records/RecordErrors.h"

namespace dlv {

// Turns a record error code into its fixed English text with one switch, holding no state and
// touching no file. RecordFile and LineFile fall back on it for their last error text and put the
// system's own message in its place when a file system error comes with detail. Callers pass the
// stored code unchanged, so a new code in RecordError needs its case here as well.
QString recordErrorText(int code) {
    switch (code) {
    case RecordError::None:
        return QStringLiteral("No Error");
    case RecordError::FileNotFound:
        return QStringLiteral("File Not Found");
    case RecordError::AccessDenied:
        return QStringLiteral("Access Denied");
    case RecordError::PathNotFound:
        return QStringLiteral("Folder Not Found");
    case RecordError::DamagedFile:
        return QStringLiteral("File Is Damaged");
    case RecordError::EmptyFile:
        return QStringLiteral("File Is Empty");
    case RecordError::NotRecordFile:
        return QStringLiteral("Not A Record File");
    case RecordError::EntryNotFound:
        return QStringLiteral("Entry Not Found");
    case RecordError::FileLocked:
        return QStringLiteral("File Is Already Locked");
    case RecordError::NotAvailable:
        return QStringLiteral("Record Not Available");
    case RecordError::NoRecordAtPosition:
        return QStringLiteral("Record Not Found");
    case RecordError::FileNotOpen:
        return QStringLiteral("File Not Open");
    case RecordError::DuplicateKey:
        return QStringLiteral("Creates Duplicate Key");
    case RecordError::InvalidKeyFile:
        return QStringLiteral("Invalid Key File");
    case RecordError::InvalidRecordDeclaration:
        return QStringLiteral("Invalid Record Declaration");
    case RecordError::FileAlreadyOpen:
        return QStringLiteral("File Already Open");
    case RecordError::RecordChanged:
        return QStringLiteral("Record Changed By Another Station");
    case RecordError::FileSystemError:
        return QStringLiteral("File System Error");
    case RecordError::BadCommand:
        return QStringLiteral("Invalid Driver Command");
    // Reached by a code without a case above, for example 1, so a caller gets readable text rather
    // than an empty string.
    default:
        return QStringLiteral("Unknown Error");
    }
}

} // namespace dlv
