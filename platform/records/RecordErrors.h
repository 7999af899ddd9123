// Error codes of the record layer: the driver numbers the system tests for, with their texts.
// Every operation of RecordFile, RecordView and RecordTransaction returns one of these (0 = ok).
#pragma once

#include <QString>

namespace dlv {

namespace RecordError {
constexpr int None = 0;
constexpr int FileNotFound = 2;        // "File Not Found": no file of that name in its folder
constexpr int PathNotFound = 3;        // "Folder Not Found": the file's folder does not exist
constexpr int AccessDenied = 5;        // "Access Denied": sharing refused (another holder denies
                                       // what we ask, or we deny what another holds), write on a
                                       // read-only open
constexpr int EntryNotFound = 30;      // "Entry Not Found": get by key value found no record
constexpr int FileLocked = 32;         // "File Is Already Locked": a write or transaction could
                                       // not get the lock within its time
constexpr int NotAvailable = 33;       // "Record Not Available": next/previous walked past the end
                                       // (or before the start), or there is no current record
constexpr int NoRecordAtPosition = 35; // "Record Not Found": position unknown or deleted
constexpr int DamagedFile = 36;        // "File Is Damaged": the file's structure is broken (found
                                       // by the check at its first open in a run, or by a read
                                       // or write); no write reaches it for the rest of the run
constexpr int FileNotOpen = 37;        // "File Not Open"
constexpr int EmptyFile = 38;          // "File Is Empty": a file of zero bytes, left as it is
constexpr int DuplicateKey = 40;       // "Creates Duplicate Key": see RecordFile::duplicateKey()
constexpr int InvalidKeyFile = 46;     // "Invalid Key File": keys stale or not matching the layout;
                                       // buildKeys() repairs
constexpr int InvalidRecordDeclaration = 47; // "Invalid Record Declaration": the file was written
                                             // with another layout
constexpr int NotRecordFile = 48; // "Not A Record File": no database, or one without the
                                  // record format's tables
constexpr int FileAlreadyOpen = 52; // "File Already Open": open while this thread has it open
                                    // (the open count still rises; callers may treat as ok)
constexpr int RecordChanged = 89;   // "Record Changed By Another Station": change or delete of
                                    // a record that changed since this thread read it
constexpr int FileSystemError = 90; // "File System Error": damaged file, disk full, I/O error
constexpr int BadCommand = 100;     // "Invalid Driver Command" (unknown send() command)
} // namespace RecordError

// The text for %ErrorText of an error code ("Record Not Found" for 35); unknown codes give
// "Unknown Error".
QString recordErrorText(int code);

} // namespace dlv
