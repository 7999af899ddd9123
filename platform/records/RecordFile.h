// A keyed record file declaration on SQLite: per-thread (or program-wide) record buffer, notes,
// open count and position; keyed and positional reads, writes with change detection, bulk
// append and key build, and consistent file copy, replace and remove.
//
// Usage:
//   static RecordFile todo(todoLayout());          // file name "TODO.TPS" from the layout
//   todo.setCreate(true);                           // create when missing (only on open)
//   if (int e = todo.open()) ... recordErrorText(e) // shared read/write; counted per thread
//   auto& rec = todo.record<TodoRecord>();          // this thread's buffer
//   rec.Task = "Call Ann";  todo.setNotes(0, "...");
//   if (todo.add() == RecordError::DuplicateKey)    // todo.duplicateKey() names the key
//   todo.setKey(keyTask);                           // >= the buffer's key value
//   while (todo.next() == 0) { ... todo.put() ... } // put fails with 89 when changed meanwhile
//   todo.close();
//
// Every operation returns 0 or a RecordError code and records it as this thread's last error
// (lastError(), lastErrorText() for %ErrorText). Writes run in their own BEGIN IMMEDIATE
// transaction unless a RecordTransaction over the file is active. No SQL statement stays open
// between calls, so another program's commits are seen at the next read.
//
// Sharing across programs: every physical open takes advisory locks (Linux open file
// description locks) on a hidden companion lock file ".<file name>.lck" beside the data file
// (".TODO.TPS.lck"): one byte says "open for writing", one "denies writing", one "open". An open
// that asks for write access fails with AccessDenied while another holder denies writing; an open
// that denies writing fails with AccessDenied while another holder (in this or another process) has
// the file open for writing. create(), copyFile() onto, renameFile() and removeFile() refuse
// (AccessDenied) a file that is open anywhere. A logical thread that ends (logicalThreadEnded)
// gives back its opens.
//
// The format: one SQLite database per file (rollback journal, synchronous=FULL), with
// meta(name, value) holding the layout's signature and whether the keys are built, and
// records(pos INTEGER PRIMARY KEY AUTOINCREMENT, img BLOB, n0.. TEXT, k0.. BLOB): the image
// whole, the notes as text, one memcmp-ordered key column per key (KeyEncoder), NULL where an
// optional key holds no entry. Index key<i> per key, UNIQUE for unique keys, partial (k IS NOT
// NULL) for optional ones. Error codes and their texts: RecordErrors.h; test faults:
// FaultInjection.h.
#pragma once

#include "platform/base/LogicalThread.h"
#include "platform/records/Layout.h"
#include "platform/records/RecordErrors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

struct sqlite3_stmt;

namespace dlv {

class RecordView;
class RecordTransaction;
namespace detail {
struct PhysicalFile;
struct RecordThreadState;
} // namespace detail

using RecordPosition = std::int64_t; // never reused within a file; 0 = none

enum class OpenMode {
    SharedReadWrite, // read and write, others may read and write (the default)
    ReadOnly,        // read only, others may read and write
    DenyWrite,       // read and write, others may read but not write
    ReadOnlyDenyWrite,
};

// The driver's access-mode numbers: 0x42 (66) shared read/write, 0x40 read-only shared,
// 0x22 (34) read/write deny write, 0x20 read-only deny write, 0 read-only compatibility,
// 2 read/write compatibility (treated as shared), 0x12 read/write deny all (as deny write).
OpenMode openModeFromAccess(int accessMode);

class RecordFile {
public:
    // `name` empty: the layout's table name with ".TPS". A name without extension gets ".TPS".
    // Relative names are resolved against the working folder at open time.
    explicit RecordFile(const LayoutDef& layout, const QString& name = {});
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    const LayoutDef& layout() const { return layout_; }

    // --- declaration -------------------------------------------------------------------
    void setName(const QString& name); // takes effect at the next physical open
    QString name() const { return name_; }
    // The path the name resolves to now (matched ignoring case in its folder; when no file
    // exists, the name as given with ".TPS" added when it had no extension).
    QString path() const;
    void setCreate(bool create) { create_ = create; }
    bool createWhenMissing() const { return create_; }
    // One buffer, open count and position for the whole program instead of one per thread.
    // Set before the first open.
    void setProgramWide(bool programWide) { programWide_ = programWide; }
    bool programWide() const { return programWide_; }

    // --- opening -------------------------------------------------------------------------
    // Opens for this thread (counted). The physical open happens when no thread has the file
    // open; the first open decides the mode. Missing file: created when createWhenMissing(),
    // else FileNotFound. A second open by the same thread returns FileAlreadyOpen and counts.
    int open(OpenMode mode = OpenMode::SharedReadWrite);
    // Closes once for this thread; the physical file closes when no thread has it open.
    int close();
    bool isOpen() const;         // by this thread
    int openCount() const;       // this thread's count
    bool physicallyOpen() const; // by any thread
    OpenMode openMode() const;
    // Creates the file empty in this layout, replacing an existing file of that name (fails
    // with AccessDenied when it is open anywhere). Does not open it.
    int create();
    // Driver commands: "Recover=n" and "QUICKSCAN=on|off" are accepted and ignored.
    int send(const QString& command);

    // --- buffer ----------------------------------------------------------------------------
    char* buffer();
    const char* buffer() const;
    template <typename T> T& record() {
        static_assert(std::is_standard_layout_v<T>);
        return *reinterpret_cast<T*>(checkedBuffer(sizeof(T)));
    }
    QString notes(int index) const;
    void setNotes(int index, const QString& text); // cut to the notes field's size
    // Text fields blank, everything else zero, notes empty. The position is kept.
    void clearBuffer();
    // The record position of the buffer's record (last read or written); 0 when none.
    RecordPosition position() const;

    // --- positioning and reading ------------------------------------------------------------
    // Before the first record of key `key` (reversed: before its last, for previous()).
    int setOrder(int key);
    // Like a keyed SET: the next next() reads the first record whose key is >= the buffer's
    // key value (previous(): the last one <= it).
    int setKey(int key);
    // In physical order (by position), before the first record.
    int setPhysical();
    // Positions on the key value and position of a record known from a view row, so next()
    // reads the record after it and previous() the one before.
    int setKeyPosition(int key, const QByteArray& keyBytes, RecordPosition position);
    // Read the next/previous record in the current order into the buffer; NotAvailable at the
    // end (the buffer is left as it was).
    int next();
    int previous();
    // Exact get by the buffer's key value (all parts): EntryNotFound when none.
    int get(int key);
    // Get by record position: NoRecordAtPosition when none (also for a deleted record).
    int getPosition(RecordPosition position);
    // Number of records in the file.
    std::int64_t records();
    // Number of records in key `key` (an optional key counts only records it holds).
    std::int64_t records(int key);

    // --- writing -----------------------------------------------------------------------------
    // Adds the buffer as a new record: DuplicateKey names the first unique key (registration
    // order) holding the values; nothing is written. With `autoNumber`, an auto-numbered key
    // field that is 0 is set to the highest number + 1 (written back into the buffer); a plain
    // add stores the field as it is, so a record written with 0 has no entry in an optional
    // auto-numbered key.
    int add(bool autoNumber = false);
    // Writes the buffer over the record last read by this thread: RecordChanged when that
    // record (image or notes) changed since it was read, NoRecordAtPosition when it is gone,
    // DuplicateKey as for add. A buffer still as read is only checked, nothing is written.
    int put();
    // Deletes the record last read by this thread, with the same change check as put().
    int erase();
    // Adds the buffer without maintaining keys (bulk load); the file's keys are marked stale
    // until buildKeys(). Use stream()/flush() around many appends.
    int append();
    // Rebuilds every key column and index from the images (also the repair for
    // InvalidKeyFile). DuplicateKey when a unique key holds the same values twice.
    int buildKeys();
    // Batches the writes of this file into one transaction until flush() (bulk access).
    int stream();
    int flush();

    // --- whole files ---------------------------------------------------------------------------
    // A consistent copy of this (open or closed) file to `target` (backup API into a temp file
    // beside the target, verified, then renamed over it atomically).
    int copyTo(const QString& target);
    // The same by names: `source` must be a record file; `target` is replaced. AccessDenied
    // when the target is open anywhere; FileNotFound when the source is missing.
    static int copyFile(const QString& source, const QString& target);
    // Renames (moves) a closed record file, replacing the target, atomically.
    static int renameFile(const QString& source, const QString& target);
    // Removes a closed record file (with its journal and lock file). AccessDenied when open
    // anywhere, FileNotFound when missing.
    static int removeFile(const QString& name);
    // Resolves a record file name as open() does: folder of the name (working folder when
    // none), ".TPS" added when there is no extension, file matched ignoring case.
    static QString resolve(const QString& name);

    // --- errors ------------------------------------------------------------------------------
    // Holds one read transaction over a run of reads that does not wait for events (a tree's
    // probes): the reads see one state of the file and take its lock once. Does nothing when
    // the file is not open, or is inside a transaction or a stream.
    class ReadBatch {
    public:
        explicit ReadBatch(RecordFile& file);
        ~ReadBatch();
        ReadBatch(const ReadBatch&) = delete;
        ReadBatch& operator=(const ReadBatch&) = delete;

    private:
        detail::PhysicalFile* phys_ = nullptr;
    };

    int lastError() const;
    // The text for %ErrorText; for FileSystemError the operating system's / SQLite's text.
    QString lastErrorText() const;
    // After DuplicateKey: the key index (into layout().keys) that holds the values; -1 else.
    int duplicateKey() const;

    // --- for RecordView / RecordTransaction ---------------------------------------------------
    detail::PhysicalFile* physical() const { return phys_.get(); }
    detail::RecordThreadState& state() const;
    int fail(int code, const QString& detail = {}) const; // records and returns the code
    int succeed() const;                                  // records 0
    // Loads a record by position into the buffer as read (image, notes, as-read copy).
    int loadPosition(RecordPosition position);
    // Puts a record read elsewhere (a view's page) into the buffer as read, without reading it.
    int takeRecord(RecordPosition position, const QByteArray& image,
                   const std::vector<QString>& notes);
    // Changes whenever this program writes any record file (each write, commit, rollback, bulk
    // flush, file replacement, physical open or close): what was read before it may be stale.
    static std::uint64_t writeGeneration();

private:
    char* checkedBuffer(std::size_t size);
    int physicalOpen(OpenMode mode, bool forRepair, QString* detail);
    void physicalClose();
    int createAt(const QString& target, QString* detail);
    int requireOpen() const;
    int fault(const char* operation) const;
    int step(int direction);
    void takeRow(sqlite3_stmt* s);
    std::int64_t countWhere(const QByteArray& where);
    template <typename F> int inWrite(F&& work);
    int sqlFail(int rc);
    std::vector<QByteArray> keyValues(const char* image) const;
    int findDuplicate(const std::vector<QByteArray>& keys, RecordPosition self);
    int checkUnchanged();
    void bindNotes(sqlite3_stmt* s, int first, std::vector<QByteArray>& holder) const;
    int markKeysStale();
    static int copyPaths(const QString& source, const QString& target, QString* detail);
    void threadEnded(int openCount);
    class ThreadStates;

    LayoutDef layout_;
    QString name_;
    bool create_ = false;
    bool programWide_ = false;
    std::unique_ptr<detail::PhysicalFile> phys_;
    int totalOpens_ = 0;
    int layoutId_ = -1;
    RecordPosition pendingPos_ = 0;
    std::unique_ptr<ThreadLocal<detail::RecordThreadState>> perThread_;
    std::unique_ptr<detail::RecordThreadState> shared_;

    friend class RecordView;
    friend class RecordTransaction;
};

} // namespace dlv
