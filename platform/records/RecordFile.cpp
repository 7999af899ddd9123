// Record files on SQLite: opening and sharing, per-thread buffers, keyed reads and writes with
// change detection, bulk append and key build, and whole-file copy, rename and remove.
#include "platform/records/RecordFile.h"

#include "platform/base/Text.h"
#include "platform/records/FaultInjection.h"
#include "platform/records/KeyEncoder.h"
#include "platform/records/PhysicalFile.h"
#include "platform/records/RecordImage.h"
#include "platform/records/RecordThreadState.h"
#include "platform/records/SqlFunctions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace dlv {

using detail::execSql;
using detail::PhysicalFile;
using detail::RecordThreadState;
using detail::ShareLock;
using detail::SqlFunctions;
using detail::StatementCache;

namespace detail {

// Keeps record images as rows of SQLite tables and serves them through a buffer per logical
// thread. open() creates or verifies the file and builds one PhysicalFile that the threads share.
// Reads seek by key column or position, and takeRow() fills the buffer and keeps a copy of the row
// as read. put() and erase() compare that copy with the stored row before they write, inside
// inWrite(), which commits by itself unless a stream or transaction is running. Bulk loads call
// append() and then buildKeys(). fail() and succeed() record the outcome for the calling thread.
StatementCache::~StatementCache() {
    clear();
}

// The exact SQL text is the lookup key, so callers build the same text for the same kind of
// statement and pass values as bindings. The cache owns what it returns: a caller resets the
// statement (see Finish) but must not finalize it. A failed prepare is not stored, so the next
// call tries again.
sqlite3_stmt* StatementCache::get(const QByteArray& sql, int* rc) {
    auto it = stmts_.find(sql);
    if (it != stmts_.end()) {
        *rc = SQLITE_OK;
        return it.value();
    }
    sqlite3_stmt* s = nullptr;
    *rc = sqlite3_prepare_v3(db_, sql.constData(), static_cast<int>(sql.size()),
                             SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (*rc != SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    stmts_.insert(sql, s);
    return s;
}

// Pointers handed out by get() dangle after this, so no statement of the cache may still be in
// use. markKeysStale() and buildKeys() call it before they drop indexes.
void StatementCache::clear() {
    for (auto* s : stmts_)
        sqlite3_finalize(s);
    stmts_.clear();
}

int PhysicalFile::exec(const QByteArray& sql) {
    return execSql(routeDb, sql.constData());
}

namespace {
// One counter for all record files of the process. An equal value at two moments means that
// noteWrite() did not run in between; a higher one proves no change of data, since opening,
// closing and failed writes raise it too.
std::uint64_t g_writeGeneration = 0;
} // namespace

void noteWrite() {
    ++g_writeGeneration;
}

int execSql(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The timeout is one budget for the whole call: with 2000 ms and a first lock that came after
// 1500, the second may wait 500 at most. On success the turns stay taken, and the caller must end
// them after its COMMIT or ROLLBACK.
int beginInTurn(sqlite3* db, const std::vector<ShareLock*>& locks, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    std::size_t taken = 0;
    for (; taken < locks.size(); ++taken)
        if (!locks[taken]->takeTurn(std::max(0, timeoutMs - int(t.elapsed()))))
            break;
    int rc = SQLITE_BUSY;
    // BEGIN is tried only when every turn was obtained. It gets at least 50 ms even if the queue
    // used up the budget: after 1990 of 2000 ms, max(50, 10) gives 50.
    if (taken == locks.size()) {
        // Another writer outside the queue, or a reader finishing, is waited for in what is left.
        sqlite3_busy_timeout(db, std::max(50, timeoutMs - int(t.elapsed())));
        rc = execSql(db, "BEGIN IMMEDIATE");
        // The shortened wait was for BEGIN alone; later statements on this connection get the full
        // time again.
        sqlite3_busy_timeout(db, timeoutMs);
    }
    // endTurn() goes to the whole list, including locks whose turn was not reached.
    if (rc != SQLITE_OK)
        for (ShareLock* l : locks)
            l->endTurn();
    return rc;
}

namespace {
// Both sets hold path strings, so callers must pass the same spelling for the same file;
// RecordFile uses the absolute path from resolve(). A passed check does not take a path out of the
// damaged set, only forgetFile() does.
struct FileHealth {
    QSet<QString> checked;
    QSet<QString> damaged;
};
// A function-local static is built at first use and shared by the RecordFile objects of the
// process, so two objects on one path see the same health.
FileHealth& health() {
    static FileHealth h;
    return h;
}
} // namespace

bool fileChecked(const QString& path) {
    return health().checked.contains(path);
}

void setFileChecked(const QString& path, bool checked) {
    if (checked)
        health().checked.insert(path);
    else
        health().checked.remove(path);
}

bool fileDamaged(const QString& path) {
    return health().damaged.contains(path);
}

// The warning is logged at the first report alone, however many reads run into the damage. The
// checked mark stays as it is, which does no harm to the rule because physicalOpen() asks for
// damage first.
void setFileDamaged(const QString& path) {
    if (!health().damaged.contains(path))
        qWarning("record file %s is damaged: closed for writing for the rest of the run",
                 qPrintable(path));
    health().damaged.insert(path);
}

void forgetFile(const QString& path) {
    health().checked.remove(path);
    health().damaged.remove(path);
}

// Extended codes carry the primary code in their low byte. SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xFF is 11, SQLITE_CORRUPT, so it has to be tested before the mask or a broken index would
// condemn the whole file. The test works only on connections with extended result codes turned on,
// as physicalOpen() does.
int mapSqliteError(int rc) {
    if (rc == SQLITE_CORRUPT_INDEX)
        return RecordError::InvalidKeyFile; // the records are sound; a key build mends it
    switch (rc & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return RecordError::DamagedFile;
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return 0;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return RecordError::FileLocked;
    case SQLITE_CONSTRAINT:
        return RecordError::DuplicateKey;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return RecordError::AccessDenied;
    case SQLITE_CANTOPEN:
        return RecordError::FileNotFound;
    // On a read, an SQL error such as an unknown column means that the tables do not fit the
    // layout. Writes go through sqlFail(), which reports the same code as a file system error.
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
        return RecordError::InvalidRecordDeclaration;
    default: // NOTADB, CORRUPT, IOERR, FULL, NOMEM, ...
        return RecordError::FileSystemError;
    }
}

} // namespace detail

namespace {

// Milliseconds to wait for another holder, used both as SQLite's busy timeout and as the budget
// given to beginInTurn().
constexpr int kBusyMs = 2000;

QString withExtension(const QString& name) {
    const QFileInfo fi(name);
    if (fi.fileName().contains(u'.'))
        return name;
    return name + QStringLiteral(".TPS");
}

// Finishes a statement on every road out of a read, so no read lock outlives the call.
struct Finish {
    // May be null, in which case the destructor does nothing.
    sqlite3_stmt* s;
    ~Finish() {
        if (s) {
            // The statement lives on in the cache, so it is reset rather than finalized. Clearing
            // the bindings drops the pointers that were bound without a copy and whose memory
            // belongs to the caller.
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    }
};

// A null array becomes SQL NULL, the mark of a record without an entry in an optional key, whereas
// an empty one becomes an empty blob. SQLITE_STATIC makes no copy, so the bytes must outlive the
// step.
void bindBlob(sqlite3_stmt* s, int i, const QByteArray& b) {
    if (b.isNull())
        sqlite3_bind_null(s, i);
    else
        sqlite3_bind_blob(s, i, b.constData(), static_cast<int>(b.size()), SQLITE_STATIC);
}

QString columnText(sqlite3_stmt* s, int i) {
    // The text is fetched before its length, because sqlite3_column_bytes() then counts the bytes
    // of that UTF-8 form.
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(s, i)) : QString();
}

QByteArray columnBlob(sqlite3_stmt* s, int i) {
    const void* p = sqlite3_column_blob(s, i);
    const int n = sqlite3_column_bytes(s, i);
    // SQLite returns a null pointer for an empty blob as well as for NULL, so the column type
    // decides. The empty array built here is not null, which keeps the distinction bindBlob()
    // relies on.
    if (!p)
        return sqlite3_column_type(s, i) == SQLITE_NULL ? QByteArray() : QByteArray("", 0);
    return QByteArray(static_cast<const char*>(p), n);
}

// Columns are named by index: n0, n1 for the notes and k0, k1 for the encoded keys, so the order
// in the layout decides what a column holds. AUTOINCREMENT keeps the position of a deleted record
// from being given out again, so a position someone still holds cannot come to mean a newer
// record.
QByteArray schemaSql(const LayoutDef& layout, const QByteArray& schema) {
    QByteArray s = "CREATE TABLE " + schema + ".meta(name TEXT PRIMARY KEY, value TEXT);";
    s += "CREATE TABLE " + schema +
         ".records(pos INTEGER PRIMARY KEY AUTOINCREMENT, img BLOB NOT NULL";
    for (std::size_t i = 0; i < layout.notes.size(); ++i)
        s += ", n" + QByteArray::number(static_cast<qulonglong>(i)) + " TEXT NOT NULL DEFAULT ''";
    for (std::size_t i = 0; i < layout.keys.size(); ++i)
        s += ", k" + QByteArray::number(static_cast<qulonglong>(i)) + " BLOB";
    s += ");";
    return s;
}

// physicalOpen() compares this text with the one stored in the file, so a change in its wording
// makes existing files report InvalidKeyFile. A unique optional key 1 gives "CREATE UNIQUE INDEX
// main.key1 ON records(k1) WHERE k1 IS NOT NULL".
QByteArray indexSql(const LayoutDef& layout, const QByteArray& schema, std::size_t i) {
    const QByteArray n = QByteArray::number(static_cast<qulonglong>(i));
    const KeyDef& k = layout.keys[i];
    QByteArray s = QByteArray("CREATE ") + (k.unique ? "UNIQUE " : "") + "INDEX " + schema +
                   ".key" + n + " ON records(k" + n + ")";
    // Records without an entry stay out of the index. Queries in key order repeat this condition,
    // which lets SQLite use the partial index for them.
    if (k.optional)
        s += " WHERE k" + n + " IS NOT NULL";
    return s;
}

// Readers count on this order: column 0 is the position, 1 the image, and the notes start at 2.
// step() adds the key column after them, at 2 plus the number of notes.
QByteArray columnsSql(const LayoutDef& layout) {
    QByteArray s = "pos, img";
    for (std::size_t i = 0; i < layout.notes.size(); ++i)
        s += ", n" + QByteArray::number(static_cast<qulonglong>(i));
    return s;
}

QString osError(int err) {
    return QString::fromLocal8Bit(std::strerror(err)) + QStringLiteral(" (") +
           QString::number(err) + u')';
}

// Reads the connection's latest error, so it must be called before a ROLLBACK, close or other
// statement on that connection replaces it.
QString sqlError(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(" (") +
           QString::number(sqlite3_extended_errcode(db)) + u')';
}

// A rename or removal is an entry in the folder, so the folder itself is synced to make it last
// through a power failure. This is best effort: a folder that cannot be opened is passed over.
void syncFolder(const QString& path) {
    const QByteArray d = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(d.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool folderExists(const QString& path) {
    return QFileInfo(QFileInfo(path).absolutePath()).isDir();
}

// Whether a file begins as every SQLite database does (else it is no record file at all).
bool looksLikeDatabase(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The length is given because the sixteenth byte is a zero, at which a plain string conversion
    // would stop.
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

void removeJournal(const QString& path) {
    QFile::remove(path + QStringLiteral("-journal"));
}

// Atomically puts `temp` in the place of `target`; a journal left by a crashed writer of the
// old target must not be replayed into the new file, so it goes first.
int renameOver(const QString& temp, const QString& target, QString* detail) {
    removeJournal(target);
    // rename() replaces the target in one step, so another program finds either the old file or
    // the whole new one. Both names must be on the same file system, which tempBeside() sees to.
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0) {
        *detail = osError(errno);
        QFile::remove(temp);
        return RecordError::FileSystemError;
    }
    syncFolder(target);
    // Comes after the rename, since what was known concerned the old content. A caller that
    // vouches for the new file marks it as checked afterwards.
    detail::forgetFile(target);
    return 0;
}

QString tempBeside(const QString& target, const char* what) {
    const QFileInfo fi(target);
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + u'.' +
           QString::fromLatin1(what) + u'-' + QString::number(::getpid());
}

// Opens an existing file for whole-file work (copy source, rename), rolling back a hot journal.
int openExisting(const QString& path, sqlite3** db, QString* detail) {
    *db = nullptr;
    int rc =
        sqlite3_open_v2(QFile::encodeName(path).constData(), db, SQLITE_OPEN_READWRITE, nullptr);
    // SQLite usually hands out a connection even when the open fails; it holds the message and
    // still has to be closed. On success the caller owns the connection and closes it.
    if (rc != SQLITE_OK) {
        *detail = *db ? sqlError(*db) : QString();
        sqlite3_close(*db);
        *db = nullptr;
        return rc == SQLITE_CANTOPEN ? RecordError::FileNotFound : RecordError::FileSystemError;
    }
    sqlite3_busy_timeout(*db, kBusyMs);
    // Opening alone does not read the file. This first query does, and it is what makes SQLite
    // find a hot journal and roll it back.
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(*db, "SELECT value FROM meta WHERE name='signature'", -1, &s, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(s);
    sqlite3_finalize(s);
    // A row and no row are both accepted: the statement has to run, but the signature is not
    // compared here. A missing meta table fails at the prepare with SQLITE_ERROR and is reported
    // as another declaration.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        const int code = (rc & 0xFF) == SQLITE_ERROR ? RecordError::InvalidRecordDeclaration
                                                     : detail::mapSqliteError(rc);
        *detail = sqlError(*db);
        sqlite3_close(*db);
        *db = nullptr;
        return code == RecordError::InvalidRecordDeclaration || code == RecordError::FileLocked
                   ? code
                   : RecordError::FileSystemError;
    }
    return 0;
}

// The first bytes of a journal: all zero while its writer had not yet synced it (the database
// file was not touched then), so SQLite never plays it back, and never removes it either.
bool journalIsLive(const QString& journal) {
    QFile f(journal);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // A journal shorter than 8 bytes counts as not live as well.
    const QByteArray head = f.read(8);
    return head.size() == 8 && head != QByteArray(8, '\0');
}

// What a writer killed in the middle of a write leaves beside the file once SQLite has rolled
// back whatever it must: a journal it never synced (header all zero) and super-journals of
// multi-file transactions that no journal names any more. Removed only while this connection
// holds the write lock, so no live transaction of another program owns them.
void removeLeftovers(sqlite3* db, const QString& path) {
    const QFileInfo fi(path);
    const QDir dir = fi.absoluteDir();
    const QString journal = path + QStringLiteral("-journal");
    const QStringList supers =
        dir.entryList({fi.fileName() + QStringLiteral("-mj*")}, QDir::Files | QDir::Hidden);
    // This look needs no lock, so an ordinary open with nothing lying about returns without ever
    // asking for the write lock.
    const bool staleJournal = QFileInfo::exists(journal) && !journalIsLive(journal);
    if (!staleJournal && supers.isEmpty())
        return;
    // With no waiting time the lock is tried once, so an open is not held up by a cleanup that can
    // wait.
    sqlite3_busy_timeout(db, 0);
    const bool locked = execSql(db, "BEGIN IMMEDIATE") == SQLITE_OK;
    sqlite3_busy_timeout(db, kBusyMs);
    if (!locked)
        return; // someone is writing: left for a later open
    // Looked at again under the lock: between the first look and now a writer may have synced its
    // header, and then the journal is needed.
    if (staleJournal && !journalIsLive(journal)) {
        qWarning("removing the unsynced journal of an interrupted write: %s", qPrintable(journal));
        QFile::remove(journal);
    }
    for (const QString& name : supers) {
        const QString super = dir.absoluteFilePath(name);
        QFile f(super);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // The super-journal lists the journals of its transaction, each ended by a zero byte.
        bool named = false;
        for (const QByteArray& child : f.readAll().split('\0'))
            if (!child.isEmpty() && journalIsLive(QFile::decodeName(child)))
                named = true;
        f.close();
        // One live journal among those listed is enough to keep the super-journal, since SQLite
        // consults it to decide whether that journal is to be rolled back.
        if (!named) {
            qWarning("removing a super-journal no journal needs: %s", qPrintable(super));
            QFile::remove(super);
        }
    }
    // Nothing in the database was changed; this just gives the write lock back.
    execSql(db, "ROLLBACK");
}

// Notes as they read back from the file (UTF-8 round trip), to compare with on the next write.
std::vector<QString> storedForm(const std::vector<QString>& notes) {
    // A lone surrogate, for example, turns into the replacement character in UTF-8. Compared
    // without this round trip, such a note would look changed at every put().
    std::vector<QString> out;
    out.reserve(notes.size());
    for (const QString& n : notes)
        out.push_back(QString::fromUtf8(n.toUtf8()));
    return out;
}

} // namespace

// The low four bits select writing when they are not zero, and the next four select the sharing.
// 0x42 gives SharedReadWrite, 0x22 and 0x12 give DenyWrite, 0x20 gives ReadOnlyDenyWrite and 0x40
// gives ReadOnly.
OpenMode openModeFromAccess(int access) {
    const bool write = (access & 0x0F) != 0;
    const int share = access & 0xF0;
    if (share == 0x20 || share == 0x10)
        return write ? OpenMode::DenyWrite : OpenMode::ReadOnlyDenyWrite;
    return write ? OpenMode::SharedReadWrite : OpenMode::ReadOnly;
}

// Per-thread states that give back their opens when their thread ends, so a thread that ends
// with the file open does not keep it open for ever.
class RecordFile::ThreadStates : public ThreadLocal<RecordThreadState> {
public:
    explicit ThreadStates(RecordFile* owner) : owner_(owner) {}
    // The count has to be read before the base class drops the state that holds it.
    void drop(ThreadId id) override {
        if (has(id))
            owner_->threadEnded(of(id).openCount);
        ThreadLocal<RecordThreadState>::drop(id);
    }

private:
    RecordFile* owner_;
};

// An empty name falls back to the layout's table name. The layout is registered by address, and
// the id that comes back is what buildKeys() writes into its SQL so that dlv_key can find the
// layout.
RecordFile::RecordFile(const LayoutDef& layout, const QString& name)
    : layout_(layout), name_(name.isEmpty() ? layout.table : name),
      perThread_(std::make_unique<ThreadStates>(this)) {
    layoutId_ = SqlFunctions::registerLayout(&layout_);
}

// Takes the ended thread's opens off the total: with 3 opens, 2 of them from that thread, 1
// remains and the file stays open. A program-wide state belongs to no single thread, so nothing is
// given back for it. During a transaction the connection is left in place.
void RecordFile::threadEnded(int openCount) {
    if (openCount <= 0 || programWide_)
        return;
    totalOpens_ -= openCount;
    if (totalOpens_ <= 0) {
        totalOpens_ = 0;
        if (phys_ && !phys_->transaction)
            physicalClose();
    }
}

RecordFile::~RecordFile() {
    // The connection goes before the layout is unregistered, because its SQL functions refer to
    // the layout by id.
    if (phys_)
        physicalClose();
    SqlFunctions::unregisterLayout(layoutId_);
}

// Takes effect at the next physical open; until then path() keeps reporting the file that is open.
void RecordFile::setName(const QString& name) {
    name_ = name;
}

QString RecordFile::path() const {
    return phys_ ? phys_->path : resolve(name_);
}

QString RecordFile::resolve(const QString& name) {
    const QFileInfo fi(withExtension(name));
    const QString full = fi.absoluteFilePath();
    if (QFileInfo::exists(full))
        return full;
    const QDir dir = fi.absoluteDir();
    const QString file = fi.fileName();
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entries)
        if (e.compare(file, Qt::CaseInsensitive) == 0)
            return dir.absoluteFilePath(e);
    return full;
}

// With programWide_ set, callers on all threads get the same state; otherwise each thread has its
// own buffer, cursor and last error. The state is filled at first use, so a buffer exists and can
// be set even before the file is opened.
RecordThreadState& RecordFile::state() const {
    RecordThreadState* st;
    if (programWide_) {
        if (!shared_)
            const_cast<RecordFile*>(this)->shared_ = std::make_unique<RecordThreadState>();
        st = shared_.get();
    } else {
        st = &perThread_->get();
    }
    if (!st->initialised) {
        st->initialised = true;
        st->buffer = QByteArray(static_cast<qsizetype>(layout_.recordSize), '\0');
        RecordImage::clear(layout_, st->buffer.data());
        st->notes.assign(layout_.notes.size(), QString());
    }
    return *st;
}

// Reporting DamagedFile here marks the path for the whole process, so a read that meets damage
// also stops later writes. For DuplicateKey the key number is left alone: findDuplicate() and
// buildKeys() set it after this call.
int RecordFile::fail(int code, const QString& detail) const {
    if (code == RecordError::DamagedFile && phys_)
        detail::setFileDamaged(phys_->path);
    auto& st = state();
    st.lastError = code;
    st.lastDetail = detail;
    if (code != RecordError::DuplicateKey)
        st.duplicateKey = -1;
    return code;
}

int RecordFile::succeed() const {
    auto& st = state();
    st.lastError = 0;
    st.lastDetail.clear();
    st.duplicateKey = -1;
    return 0;
}

// The disarmed case returns at once and spares normal runs the work on the path. Faults are
// matched by operation and bare file name.
int RecordFile::fault(const char* operation) const {
    if (!FaultInjection::armed())
        return 0;
    return FaultInjection::check(QString::fromLatin1(operation), QFileInfo(path()).fileName());
}

int RecordFile::lastError() const {
    return state().lastError;
}

QString RecordFile::lastErrorText() const {
    const auto& st = state();
    // The stored detail is shown for file system errors alone; the other codes have a text that
    // says enough and that programs may compare.
    if (st.lastError == RecordError::FileSystemError && !st.lastDetail.isEmpty())
        return st.lastDetail;
    return recordErrorText(st.lastError);
}

int RecordFile::duplicateKey() const {
    return state().duplicateKey;
}

// --- opening ------------------------------------------------------------------------------

bool RecordFile::isOpen() const {
    return phys_ && state().openCount > 0;
}

int RecordFile::openCount() const {
    return state().openCount;
}

bool RecordFile::physicallyOpen() const {
    return phys_ != nullptr;
}

OpenMode RecordFile::openMode() const {
    return phys_ ? phys_->mode : OpenMode::SharedReadWrite;
}

int RecordFile::open(OpenMode mode) {
    auto& st = state();
    const bool wantsWrite = mode == OpenMode::SharedReadWrite || mode == OpenMode::DenyWrite;
    if (int f = fault("open"))
        return fail(f);
    if (wantsWrite)
        if (int f = fault("openWrite"))
            return fail(f);
    // The count rises although a nonzero code is returned, so this open needs its own close() too.
    // The cursor and the current record are left as they were.
    if (st.openCount > 0 && phys_) {
        ++st.openCount;
        ++totalOpens_;
        return fail(RecordError::FileAlreadyOpen);
    }
    // Another thread has the file open and its connection is shared. The mode of that first open
    // stands: asking to write is refused if it was opened for reading.
    if (phys_) {
        if (wantsWrite && !phys_->writable())
            return fail(RecordError::AccessDenied);
    } else {
        QString detail;
        if (int e = physicalOpen(mode, false, &detail))
            return fail(e, detail);
    }
    // Counted after everything has succeeded, so a failed open needs no close(). The buffer keeps
    // its content; the current record and the order start afresh.
    ++st.openCount;
    ++totalOpens_;
    st.hasRead = false;
    st.order = -1;
    st.cursor = RecordThreadState::Cursor::Start;
    return succeed();
}

// The file is built whole under a temporary name and then renamed, so a crash halfway leaves the
// target untouched.
int RecordFile::createAt(const QString& target, QString* detail) {
    if (!folderExists(target))
        return RecordError::PathNotFound;
    if (ShareLock::inUse(target))
        return RecordError::AccessDenied;
    const QString temp = tempBeside(target, "new");
    QFile::remove(temp);
    removeJournal(temp);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(temp).constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        // Tables and indexes are made in one transaction, so they cost one synced commit instead
        // of one for each statement.
        QByteArray sql = "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; BEGIN;";
        sql += schemaSql(layout_, "main");
        for (std::size_t i = 0; i < layout_.keys.size(); ++i)
            sql += indexSql(layout_, "main", i) + ';';
        sql += "COMMIT;";
        rc = execSql(db, sql.constData());
    }
    if (rc == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(db, "INSERT INTO meta(name, value) VALUES (?1, ?2)", -1, &s,
                                nullptr);
        const QByteArray sig = layout_.signature().toUtf8();
        const QByteArray table = layout_.table.toUtf8();
        const std::pair<const char*, QByteArray> rows[] = {{"format", "dolvan-records-1"},
                                                           {"signature", sig},
                                                           {"table", table},
                                                           {"keys", "valid"}};
        // The result is SQLITE_OK after the prepare and SQLITE_DONE after each insert, so both let
        // the loop go on, and DONE is turned into OK behind it. "keys" can be "valid" at once
        // because the indexes exist and the table is empty.
        for (const auto& [n, v] : rows) {
            if (rc != SQLITE_OK && rc != SQLITE_DONE)
                break;
            sqlite3_bind_text(s, 1, n, -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 2, v.constData(), static_cast<int>(v.size()), SQLITE_STATIC);
            rc = sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        *detail = db ? sqlError(db) : QString();
        sqlite3_close(db);
        QFile::remove(temp);
        return RecordError::FileSystemError;
    }
    // Closed before the rename, so no connection of ours remains on the temporary name.
    sqlite3_close(db);
    if (int e = renameOver(temp, target, detail))
        return e;
    // What this program has just made needs no check.
    detail::setFileChecked(target, true);
    return 0;
}

int RecordFile::create() {
    if (int f = fault("create"))
        return fail(f);
    // Refused while this object has the file open; holders elsewhere are found by the lock test in
    // createAt().
    if (phys_)
        return fail(RecordError::AccessDenied);
    QString detail;
    detail::noteWrite();
    if (int e = createAt(resolve(name_), &detail))
        return fail(e, detail);
    return succeed();
}

// The new PhysicalFile stays local until the last step, so a failure on the way leaves this object
// closed. forRepair comes from buildKeys(): it creates no missing file and accepts stale or
// missing indexes, which an ordinary open refuses.
int RecordFile::physicalOpen(OpenMode mode, bool forRepair, QString* detail) {
    detail::noteWrite();
    const QString p = resolve(name_);
    if (!QFileInfo::exists(p)) {
        if (!folderExists(p))
            return RecordError::PathNotFound;
        if (!create_ || forRepair)
            return RecordError::FileNotFound;
        if (int f = fault("create"))
            return f;
        if (int e = createAt(p, detail))
            return e;
    }
    // Asked before the share lock and SQLite, so a file known to be damaged is not opened again in
    // this run.
    if (detail::fileDamaged(p))
        return RecordError::DamagedFile;
    // An empty file is no record file, and SQLite would take it for a new database: it is left
    // as it is.
    if (QFileInfo(p).size() == 0)
        return RecordError::EmptyFile;
    auto phys = std::make_unique<PhysicalFile>();
    phys->path = p;
    phys->mode = mode;
    const bool write = mode == OpenMode::SharedReadWrite || mode == OpenMode::DenyWrite;
    const bool deny = mode == OpenMode::DenyWrite || mode == OpenMode::ReadOnlyDenyWrite;
    // The sharing lock comes before the connection, so a refused open has not touched the
    // database. There is nothing to close yet, hence a plain return rather than bail().
    if (int e = phys->lock.acquire(p, write, deny))
        return e;
    // Program code runs on one OS thread (logical threads are fibers), so the connection
    // needs no mutex of its own.
    int rc = sqlite3_open_v2(QFile::encodeName(p).constData(), &phys->db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The message is taken before the close, since it belongs to the connection. A detail set
    // earlier, such as the verdict of the structural check, is kept because it says more.
    auto bail = [&](int code) {
        if (code == RecordError::DamagedFile)
            detail::setFileDamaged(p);
        if (phys->db) {
            if (detail->isEmpty())
                *detail = sqlError(phys->db);
            sqlite3_close(phys->db);
            phys->db = nullptr;
        }
        return code;
    };
    if (rc != SQLITE_OK)
        return bail(rc == SQLITE_CANTOPEN ? RecordError::FileNotFound
                                          : RecordError::FileSystemError);
    // SQLite quietly opens a write-protected file for reading when asked for both, so the result
    // has to be inspected. A reading mode carries on with such a connection.
    if (write && sqlite3_db_readonly(phys->db, "main") == 1)
        return bail(RecordError::AccessDenied);
    sqlite3_busy_timeout(phys->db, kBusyMs);
    // Without extended codes a broken index would arrive as plain SQLITE_CORRUPT, and
    // mapSqliteError() would take the whole file for damaged.
    sqlite3_extended_result_codes(phys->db, 1);
    rc = execSql(phys->db, ("PRAGMA synchronous=FULL; PRAGMA cache_size=" +
                            QByteArray::number(-detail::kUsualCacheKiB) +
                            "; PRAGMA temp_store=MEMORY; PRAGMA journal_mode=DELETE;")
                               .constData());
    // What no statement could read: no database at all, or one whose first page is broken.
    const auto unreadable = [&](int code) {
        if ((code & 0xFF) == SQLITE_BUSY)
            return RecordError::FileLocked;
        if ((code & 0xFF) == SQLITE_NOTADB || (code & 0xFF) == SQLITE_CORRUPT)
            return looksLikeDatabase(p) ? RecordError::DamagedFile : RecordError::NotRecordFile;
        return RecordError::FileSystemError;
    };
    if (rc != SQLITE_OK)
        return bail(unreadable(rc));
    // The stored layout: a file of another layout (or not a record file) is refused.
    QString signature, keys;
    {
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(phys->db, "SELECT name, value FROM meta", -1, &s, nullptr);
        // A successful prepare enters the loop and each row repeats it. A failed prepare skips it
        // and is sorted out below, like any end other than SQLITE_DONE.
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(s);
            if (rc != SQLITE_ROW)
                break;
            const QString n = columnText(s, 0);
            if (n == QLatin1String("signature"))
                signature = columnText(s, 1);
            else if (n == QLatin1String("keys"))
                keys = columnText(s, 1);
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) {
            // A database without the record format's tables is some other program's file.
            if ((rc & 0xFF) == SQLITE_ERROR)
                return bail(RecordError::NotRecordFile);
            return bail(unreadable(rc));
        }
    }
    if (signature.isEmpty())
        return bail(RecordError::NotRecordFile);
    if (signature != layout_.signature())
        return bail(RecordError::InvalidRecordDeclaration);
    // The first open of a file in this run checks its structure, so that damage is found
    // before anything is shown from it or written into it.
    if (!detail::fileChecked(p)) {
        // The first row is "ok" or the first problem found. A pass is remembered by path, so later
        // opens in this run skip the scan of the file.
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(phys->db, "PRAGMA quick_check", -1, &s, nullptr);
        QString verdict;
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(s);
            if (rc == SQLITE_ROW)
                verdict = columnText(s, 0);
        }
        sqlite3_finalize(s);
        // Has to come before the verdict: a busy file yields no row, and the empty verdict would
        // be taken for damage.
        if ((rc & 0xFF) == SQLITE_BUSY)
            return bail(RecordError::FileLocked);
        if (verdict != QLatin1String("ok")) {
            *detail = verdict.isEmpty() ? sqlError(phys->db) : verdict;
            qWarning("record file %s failed its check: %s", qPrintable(p), qPrintable(*detail));
            return bail(RecordError::DamagedFile);
        }
        detail::setFileChecked(p, true);
    }
    // Cleaning up needs the write lock, so reading modes leave it alone.
    if (write)
        removeLeftovers(phys->db, p);
    phys->keysStale = keys != QLatin1String("valid");
    if (!forRepair) {
        bool indexesOk = !phys->keysStale;
        // SQLite stores an index statement without the schema name, so "main.key0" is reduced to
        // "key0" before the comparison. A missing index yields no row and fails the same way as
        // one with another definition, such as a key that has since become unique.
        for (std::size_t i = 0; indexesOk && i < layout_.keys.size(); ++i) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(phys->db,
                               "SELECT sql FROM sqlite_master WHERE type='index' AND "
                               "name=?1",
                               -1, &s, nullptr);
            const QByteArray n = "key" + QByteArray::number(static_cast<qulonglong>(i));
            sqlite3_bind_text(s, 1, n.constData(), static_cast<int>(n.size()), SQLITE_STATIC);
            indexesOk = sqlite3_step(s) == SQLITE_ROW &&
                        columnText(s, 0).toUtf8() ==
                            indexSql(layout_, "main", i).replace("main.key", "key");
            sqlite3_finalize(s);
        }
        if (!indexesOk)
            return bail(RecordError::InvalidKeyFile);
    }
    detail::SqlFunctions::install(phys->db);
    // Statements go to this connection under schema "main" until a transaction changes the route.
    // The route points into the cache that own holds, so own is filled first.
    phys->own = std::make_unique<StatementCache>(phys->db);
    phys->routeDb = phys->db;
    phys->route = phys->own.get();
    phys->layoutId = layoutId_;
    phys_ = std::move(phys);
    return 0;
}

void RecordFile::physicalClose() {
    if (!phys_)
        return;
    detail::noteWrite();
    // Records written since stream() are still uncommitted and would be rolled back by the close.
    // Within a transaction the commit is not this object's to make.
    if (phys_->streaming && !phys_->transaction)
        phys_->exec("COMMIT");
    phys_->streaming = false;
    // Both caches finalize their statements first, because sqlite3_close() refuses a connection
    // that still has some.
    phys_->txCache.reset();
    phys_->own.reset();
    sqlite3_close(phys_->db);
    phys_.reset();
}

int RecordFile::close() {
    auto& st = state();
    if (!phys_ || st.openCount <= 0)
        return fail(RecordError::FileNotOpen);
    --st.openCount;
    --totalOpens_;
    // After the thread's last close the buffer keeps its content but is no longer a current
    // record, so put() and erase() need a new read.
    if (st.openCount == 0)
        st.hasRead = false;
    if (totalOpens_ <= 0) {
        totalOpens_ = 0;
        // The transaction still uses the connection, so it remains although no open is left.
        if (phys_->transaction)
            return succeed(); // closed when the transaction ends
        physicalClose();
    }
    return succeed();
}

// The start of the command decides, ignoring case and outer blanks, so "recover=120" is accepted
// as well. Accepted commands do nothing but report success.
int RecordFile::send(const QString& command) {
    const QString c = command.trimmed();
    if (c.startsWith(QLatin1String("Recover"), Qt::CaseInsensitive))
        return succeed(); // recovery is SQLite's own (hot journals roll back on open)
    if (c.startsWith(QLatin1String("QUICKSCAN"), Qt::CaseInsensitive))
        return succeed(); // views read whole pages in key order already
    return fail(RecordError::BadCommand);
}

// --- buffer ---------------------------------------------------------------------------------

char* RecordFile::buffer() {
    return state().buffer.data();
}

const char* RecordFile::buffer() const {
    return state().buffer.constData();
}

char* RecordFile::checkedBuffer(std::size_t size) {
    Q_ASSERT_X(size == layout_.recordSize, "RecordFile::record", "record type size differs");
    (void)size;
    return buffer();
}

QString RecordFile::notes(int index) const {
    const auto& st = state();
    if (index < 0 || index >= static_cast<int>(st.notes.size()))
        return {};
    return st.notes[index];
}

void RecordFile::setNotes(int index, const QString& text) {
    auto& st = state();
    if (index < 0 || index >= static_cast<int>(st.notes.size()))
        return;
    // The limit counts UTF-16 units. A character that straddles it is left out whole, so the
    // result can be shorter than the limit.
    const auto max = static_cast<qsizetype>(layout_.notes[index].maxChars);
    QString t = text;
    if (t.size() > max) // never inside a character or a grapheme cluster
        t.truncate(max > 0 ? graphemePrefix(t, max, 0) : 0);
    st.notes[index] = t;
}

void RecordFile::clearBuffer() {
    auto& st = state();
    RecordImage::clear(layout_, st.buffer.data());
    for (auto& n : st.notes)
        n.clear();
}

// 0 means no current record; SQLite numbers the rows of this table from 1, so it is not the
// position of a record.
RecordPosition RecordFile::position() const {
    const auto& st = state();
    return st.hasRead ? st.readPos : 0;
}

// --- reading --------------------------------------------------------------------------------

int RecordFile::requireOpen() const {
    if (!phys_ || state().openCount <= 0)
        return fail(RecordError::FileNotOpen);
    return 0;
}

void RecordFile::takeRow(sqlite3_stmt* s) {
    auto& st = state();
    const RecordPosition pos = sqlite3_column_int64(s, 0);
    const void* img = sqlite3_column_blob(s, 1);
    const int n = sqlite3_column_bytes(s, 1);
    const auto size = static_cast<int>(layout_.recordSize);
    // A stored image shorter than the record leaves its tail at the cleared values: 90 bytes into
    // a record of 100 clear everything and then overwrite bytes 0 to 89. A longer image is cut at
    // the record size.
    if (n < size)
        RecordImage::clear(layout_, st.buffer.data());
    if (img)
        std::memcpy(st.buffer.data(), img, static_cast<std::size_t>(std::min(n, size)));
    for (std::size_t i = 0; i < layout_.notes.size(); ++i)
        st.notes[i] = columnText(s, 2 + static_cast<int>(i));
    st.hasRead = true;
    st.readPos = pos;
    st.asReadImage = st.buffer;
    // Plain assignment would share one memory block, and the next write through buffer() would
    // then move the buffer to a new address. The detached copy keeps pointers to the buffer valid
    // and the image as read unchanged.
    st.asReadImage.detach();
    st.asReadNotes = st.notes;
}

int RecordFile::setOrder(int key) {
    if (int e = requireOpen())
        return e;
    if (key < 0 || key >= static_cast<int>(layout_.keys.size()))
        return fail(RecordError::InvalidKeyFile);
    auto& st = state();
    st.order = key;
    st.cursor = RecordThreadState::Cursor::Start;
    return succeed();
}

// Positions on the key values now in the buffer, after which next() begins at the first entry not
// below them and previous() at the last not above. encodePrefix() is used with all parts because
// encode() gives null for a blank optional key, and a comparison with NULL finds nothing.
int RecordFile::setKey(int key) {
    if (int e = setOrder(key))
        return e;
    auto& st = state();
    st.cursor = RecordThreadState::Cursor::FromKey;
    st.cursorKey = KeyEncoder::encodePrefix(layout_, layout_.keys[key], st.buffer.constData(),
                                            static_cast<int>(layout_.keys[key].parts.size()));
    return 0;
}

int RecordFile::setPhysical() {
    if (int e = requireOpen())
        return e;
    auto& st = state();
    st.order = -1;
    st.cursor = RecordThreadState::Cursor::Start;
    return succeed();
}

// Resumes after a given entry without reading it, and the entry need not exist any more, as step()
// just compares with the two values. For a negative key the order is physical and the key bytes
// are not used.
int RecordFile::setKeyPosition(int key, const QByteArray& keyBytes, RecordPosition position) {
    if (key < 0) {
        if (int e = setPhysical())
            return e;
    } else if (int e = setOrder(key)) {
        return e;
    }
    auto& st = state();
    st.cursor = RecordThreadState::Cursor::After;
    st.cursorKey = keyBytes;
    st.cursorPos = position;
    return 0;
}

int RecordFile::step(int direction) {
    if (int f = fault(direction > 0 ? "next" : "previous"))
        return fail(f);
    if (int e = requireOpen())
        return e;
    auto& st = state();
    const bool fwd = direction > 0;
    const bool keyed = st.order >= 0;
    const QByteArray k = keyed ? "k" + QByteArray::number(st.order) : QByteArray();
    using C = RecordThreadState::Cursor;
    // After a record of a key, first the records of the same key value beyond its position,
    // then the next key values: two index seeks however many records share a value.
    const int phases = keyed && st.cursor == C::After ? 2 : 1;
    // With entries A at 3, A at 7 and B at 2, the step forward from A at 3 finds A at 7 in phase
    // 0. From there phase 0 finds nothing, and phase 1 looks for keys above A and finds B at 2.
    for (int phase = 0; phase < phases; ++phase) {
        QByteArray sql = "SELECT " + columnsSql(layout_);
        if (keyed)
            sql += ", " + k;
        sql += " FROM " + phys_->table();
        bool byPos = !keyed;
        if (keyed) {
            // Leaves out records without an entry in this key and matches the condition of an
            // optional key's partial index.
            sql += " WHERE " + k + " IS NOT NULL";
            if (st.cursor == C::FromKey)
                sql += " AND " + k + (fwd ? " >= ?1" : " <= ?1");
            else if (st.cursor == C::After && phase == 0) {
                sql += " AND " + k + " = ?1 AND pos " + (fwd ? ">" : "<") + " ?2";
                byPos = true;
            } else if (st.cursor == C::After)
                sql += " AND " + k + (fwd ? " > ?1" : " < ?1") + " AND ?2 IS NOT NULL";
        } else if (st.cursor == C::After) {
            sql += QByteArray(" WHERE pos ") + (fwd ? ">" : "<") + " ?2";
        }
        // In phase 0 the key value is fixed, so the position alone gives the order. Going
        // backwards reverses both key and position, which makes previous() the exact mirror of
        // next().
        if (byPos)
            sql += fwd ? " ORDER BY pos" : " ORDER BY pos DESC";
        else
            sql += " ORDER BY " + k + (fwd ? ", pos" : " DESC, pos DESC");
        sql += " LIMIT 1";
        int rc;
        sqlite3_stmt* s = phys_->stmt(sql, &rc);
        if (!s)
            return fail(detail::mapSqliteError(rc), sqlError(phys_->routeDb));
        Finish fin{s};
        if (keyed && st.cursor != C::Start)
            bindBlob(s, 1, st.cursorKey);
        // Both phases take ?2. Phase 1 names it in a condition that is true for any position, so
        // the same binding fits either statement.
        if (st.cursor == C::After)
            sqlite3_bind_int64(s, 2, st.cursorPos);
        rc = sqlite3_step(s);
        if (rc == SQLITE_DONE)
            continue;
        if (rc != SQLITE_ROW)
            return fail(detail::mapSqliteError(rc), sqlError(phys_->routeDb));
        takeRow(s);
        // The key comes from the stored column rather than the buffer, so the program may change
        // the buffer between two steps without losing its place.
        st.cursor = C::After;
        st.cursorPos = st.readPos;
        if (keyed)
            st.cursorKey = columnBlob(s, 2 + static_cast<int>(layout_.notes.size()));
        return succeed();
    }
    // The cursor and buffer are left at the last record found, so previous() after running off the
    // end gives the record before that one.
    return fail(RecordError::NotAvailable);
}

int RecordFile::next() {
    return step(1);
}

int RecordFile::previous() {
    return step(-1);
}

// Finds the first record, by position, whose full key equals the values in the buffer. On success
// this key becomes the order and the cursor stands on the record, so next() continues from it; a
// failure leaves order and cursor alone.
int RecordFile::get(int key) {
    if (int f = fault("get"))
        return fail(f);
    if (int e = requireOpen())
        return e;
    if (key < 0 || key >= static_cast<int>(layout_.keys.size()))
        return fail(RecordError::InvalidKeyFile);
    auto& st = state();
    const QByteArray kv = KeyEncoder::encode(layout_, layout_.keys[key], st.buffer.constData());
    // An optional key whose fields are blank has no entries to find, so no query is run.
    if (kv.isNull())
        return fail(RecordError::EntryNotFound);
    const QByteArray k = "k" + QByteArray::number(key);
    const QByteArray sql = "SELECT " + columnsSql(layout_) + " FROM " + phys_->table() + " WHERE " +
                           k + " = ?1 ORDER BY " + k + ", pos LIMIT 1";
    int rc;
    sqlite3_stmt* s = phys_->stmt(sql, &rc);
    if (!s)
        return fail(detail::mapSqliteError(rc), sqlError(phys_->routeDb));
    Finish fin{s};
    bindBlob(s, 1, kv);
    rc = sqlite3_step(s);
    if (rc == SQLITE_DONE)
        return fail(RecordError::EntryNotFound);
    if (rc != SQLITE_ROW)
        return fail(detail::mapSqliteError(rc), sqlError(phys_->routeDb));
    takeRow(s);
    st.order = key;
    st.cursor = RecordThreadState::Cursor::After;
    st.cursorKey = kv;
    st.cursorPos = st.readPos;
    return succeed();
}

// Unlike get(), this leaves order and cursor alone, so a walk with next() carries on where it was.
int RecordFile::getPosition(RecordPosition position) {
    if (int f = fault("get"))
        return fail(f);
    if (int e = requireOpen())
        return e;
    return loadPosition(position);
}

// Makes a row that the caller already holds the current record, as takeRow() does for a fresh one,
// but without a query. Notes missing from the list become empty.
int RecordFile::takeRecord(RecordPosition position, const QByteArray& image,
                           const std::vector<QString>& notes) {
    if (int e = requireOpen())
        return e;
    auto& st = state();
    const auto size = static_cast<qsizetype>(layout_.recordSize);
    if (image.size() < size)
        RecordImage::clear(layout_, st.buffer.data());
    std::memcpy(st.buffer.data(), image.constData(),
                static_cast<std::size_t>(std::min(image.size(), size)));
    for (std::size_t i = 0; i < layout_.notes.size(); ++i)
        st.notes[i] = i < notes.size() ? notes[i] : QString();
    st.hasRead = true;
    st.readPos = position;
    // The image as read is shared with the row rather than copied.
    if (image.size() == size) {
        st.asReadImage = image;
    } else {
        // The image differs in size from the record, so the filled or cut buffer is kept as read,
        // in memory of its own for the same reason as in takeRow().
        st.asReadImage = st.buffer;
        st.asReadImage.detach();
    }
    st.asReadNotes = st.notes;
    return succeed();
}

std::uint64_t RecordFile::writeGeneration() {
    return detail::g_writeGeneration;
}

int RecordFile::loadPosition(RecordPosition position) {
    if (int e = requireOpen())
        return e;
    const QByteArray sql =
        "SELECT " + columnsSql(layout_) + " FROM " + phys_->table() + " WHERE pos = ?1";
    int rc;
    sqlite3_stmt* s = phys_->stmt(sql, &rc);
    if (!s)
        return fail(detail::mapSqliteError(rc), sqlError(phys_->routeDb));
    Finish fin{s};
    sqlite3_bind_int64(s, 1, position);
    rc = sqlite3_step(s);
    // The buffer and the current record stay as they were when the position is gone.
    if (rc == SQLITE_DONE)
        return fail(RecordError::NoRecordAtPosition);
    if (rc != SQLITE_ROW)
        return fail(detail::mapSqliteError(rc), sqlError(phys_->routeDb));
    takeRow(s);
    return succeed();
}

// The condition is pasted into the SQL, so it must begin with a blank and be built by this class.
// A failure also returns 0; lastError() tells it from an empty file.
std::int64_t RecordFile::countWhere(const QByteArray& where) {
    if (requireOpen())
        return 0;
    const QByteArray sql = "SELECT count(*) FROM " + phys_->table() + where;
    int rc;
    sqlite3_stmt* s = phys_->stmt(sql, &rc);
    if (!s) {
        fail(detail::mapSqliteError(rc), sqlError(phys_->routeDb));
        return 0;
    }
    Finish fin{s};
    rc = sqlite3_step(s);
    if (rc != SQLITE_ROW) {
        fail(detail::mapSqliteError(rc), sqlError(phys_->routeDb));
        return 0;
    }
    succeed();
    return sqlite3_column_int64(s, 0);
}

std::int64_t RecordFile::records() {
    return countWhere(QByteArray());
}

// A key number out of range counts all records; a valid one counts those with an entry, which is
// fewer for an optional key with blank values.
std::int64_t RecordFile::records(int key) {
    if (key < 0 || key >= static_cast<int>(layout_.keys.size()))
        return records();
    const QByteArray k = "k" + QByteArray::number(key);
    return countWhere(" WHERE " + k + " IS NOT NULL");
}

// --- writing --------------------------------------------------------------------------------

template <typename F> int RecordFile::inWrite(F&& work) {
    // Runs work() under the write lock and returns its code. Whatever work() compares or looks up
    // still holds when it writes, since no other connection can write in between. It must report
    // its own failure through fail(), as the code is passed on unchanged.
    if (int e = requireOpen())
        return e;
    if (!phys_->writable())
        return fail(RecordError::AccessDenied);
    if (detail::fileDamaged(phys_->path))
        return fail(RecordError::DamagedFile);
    if (int f = fault("begin"))
        return fail(f);
    // Inside a stream or transaction the lock is held already and the commit belongs to whoever
    // began it. A work() that fails there is not rolled back here.
    const bool own = !phys_->transaction && !phys_->streaming;
    if (own) {
        const int rc = detail::beginInTurn(phys_->db, {&phys_->lock}, kBusyMs);
        if (rc != SQLITE_OK) {
            const int code = detail::mapSqliteError(rc);
            return fail(code == RecordError::FileLocked || code == RecordError::DamagedFile
                            ? code
                            : RecordError::FileSystemError,
                        sqlError(phys_->routeDb));
        }
    }
    int r = work();
    detail::noteWrite();
    if (own) {
        // The turn ends when this block is left, after COMMIT or ROLLBACK, so the next writer in
        // the queue finds the database's write lock free.
        struct EndTurn {
            ShareLock& lock;
            ~EndTurn() { lock.endTurn(); }
        } endTurn{phys_->lock};
        if (r != 0) {
            phys_->exec("ROLLBACK");
        } else {
            const int rc = phys_->exec("COMMIT");
            if (rc != SQLITE_OK) {
                // The message is saved first, because ROLLBACK replaces it. The rollback is needed
                // since a COMMIT refused as busy leaves the transaction open.
                const QString d = sqlError(phys_->routeDb);
                phys_->exec("ROLLBACK");
                const int code = detail::mapSqliteError(rc);
                r = fail(code == RecordError::FileLocked || code == RecordError::DamagedFile
                             ? code
                             : RecordError::FileSystemError,
                         d);
            }
        }
    }
    return r;
}

int RecordFile::sqlFail(int rc) {
    int code = detail::mapSqliteError(rc);
    // The layout was compared when the file was opened, so an SQL error during a write is not
    // reported as a wrong declaration.
    if (code == RecordError::InvalidRecordDeclaration)
        code = RecordError::FileSystemError;
    // The folder went away while the file was open: the journal cannot be made beside it.
    if ((code == RecordError::FileNotFound || code == RecordError::FileSystemError) &&
        !folderExists(phys_->path))
        code = RecordError::PathNotFound;
    return fail(code, sqlError(phys_->routeDb));
}

// Element i belongs to column k and i, and is null where an optional key gets no entry. It must be
// computed after the buffer has its final values.
std::vector<QByteArray> RecordFile::keyValues(const char* image) const {
    std::vector<QByteArray> ks;
    ks.reserve(layout_.keys.size());
    for (const auto& k : layout_.keys)
        ks.push_back(KeyEncoder::encode(layout_, k, image));
    return ks;
}

// The first unique key, in registration order, that another record holds the values of.
int RecordFile::findDuplicate(const std::vector<QByteArray>& ks, RecordPosition self) {
    // Asked before the write so that the number of the offending key can be reported. add() passes
    // 0 as the record's own position, which excludes nothing, while put() passes the real one so
    // that a record does not collide with itself.
    for (std::size_t i = 0; i < layout_.keys.size(); ++i) {
        if (!layout_.keys[i].unique || ks[i].isNull())
            continue;
        const QByteArray k = "k" + QByteArray::number(static_cast<qulonglong>(i));
        const QByteArray sql =
            "SELECT pos FROM " + phys_->table() + " WHERE " + k + " = ?1 AND pos <> ?2 LIMIT 1";
        int rc;
        sqlite3_stmt* s = phys_->stmt(sql, &rc);
        if (!s)
            return sqlFail(rc);
        Finish fin{s};
        bindBlob(s, 1, ks[i]);
        sqlite3_bind_int64(s, 2, self);
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            fail(RecordError::DuplicateKey);
            // Set after fail(), which leaves the number of a DuplicateKey error to its caller.
            state().duplicateKey = static_cast<int>(i);
            return RecordError::DuplicateKey;
        }
        if (rc != SQLITE_DONE)
            return sqlFail(rc);
    }
    return 0;
}

// Compares the stored record with what this thread read; 0 when unchanged.
int RecordFile::checkUnchanged() {
    // There is no version column: the stored image and notes are compared with what was read.
    // Inside inWrite() the answer holds until the commit; in the unchanged case of put() it is a
    // plain read.
    auto& st = state();
    const QByteArray sql =
        "SELECT " + columnsSql(layout_) + " FROM " + phys_->table() + " WHERE pos = ?1";
    int rc;
    sqlite3_stmt* s = phys_->stmt(sql, &rc);
    if (!s)
        return sqlFail(rc);
    Finish fin{s};
    sqlite3_bind_int64(s, 1, st.readPos);
    rc = sqlite3_step(s);
    if (rc == SQLITE_DONE)
        return fail(RecordError::NoRecordAtPosition);
    if (rc != SQLITE_ROW)
        return sqlFail(rc);
    const void* img = sqlite3_column_blob(s, 1);
    const int n = sqlite3_column_bytes(s, 1);
    // Sizes are compared first so that memcmp() stays within both, and the empty case avoids
    // handing it the null pointer SQLite gives for an empty blob.
    bool same =
        n == st.asReadImage.size() &&
        (n == 0 || std::memcmp(img, st.asReadImage.constData(), static_cast<std::size_t>(n)) == 0);
    for (std::size_t i = 0; same && i < layout_.notes.size(); ++i)
        same = columnText(s, 2 + static_cast<int>(i)) == st.asReadNotes[i];
    if (!same)
        return fail(RecordError::RecordChanged);
    return 0;
}

// The holder owns the UTF-8 bytes, which are bound without a copy, so it must live until the step
// is done. The first parameter is 2 where ?1 is the image.
void RecordFile::bindNotes(sqlite3_stmt* s, int first, std::vector<QByteArray>& holder) const {
    const auto& st = state();
    holder.clear();
    for (std::size_t i = 0; i < layout_.notes.size(); ++i)
        holder.push_back(st.notes[i].toUtf8());
    for (std::size_t i = 0; i < holder.size(); ++i)
        sqlite3_bind_text(s, first + static_cast<int>(i), holder[i].constData(),
                          static_cast<int>(holder[i].size()), SQLITE_STATIC);
}

int RecordFile::add(bool autoNumber) {
    if (int f = fault("add"))
        return fail(f);
    auto& st = state();
    // Numbering below writes into the buffer, so its bytes are copied to put them back if the
    // insert fails. Building the array from a pointer copies at once and leaves the buffer at its
    // address.
    const QByteArray before = QByteArray(st.buffer.constData(), st.buffer.size());
    const int r = inWrite([&]() -> int {
        for (std::size_t i = 0; i < layout_.keys.size(); ++i) {
            const KeyDef& key = layout_.keys[i];
            if (!autoNumber || !key.autoNumber || key.parts.empty())
                continue;
            const int field = key.parts[0].field;
            // A number the program has set itself is kept; zero asks for a new one.
            if (RecordImage::integer(layout_, st.buffer.constData(), field) != 0)
                continue;
            const QByteArray k = "k" + QByteArray::number(static_cast<qulonglong>(i));
            // Takes the record at the high end of the key, which for a descending key is the first
            // entry. With 41 as the highest the new record gets 42, and without entries top stays
            // 0 and it gets 1. The write lock keeps another program from picking the same number.
            const QByteArray sql = "SELECT img FROM " + phys_->table() + " WHERE " + k +
                                   " IS NOT NULL ORDER BY " + k +
                                   (key.parts[0].descending ? "" : " DESC") + " LIMIT 1";
            int rc;
            sqlite3_stmt* s = phys_->stmt(sql, &rc);
            if (!s)
                return sqlFail(rc);
            Finish fin{s};
            rc = sqlite3_step(s);
            std::int64_t top = 0;
            if (rc == SQLITE_ROW &&
                sqlite3_column_bytes(s, 0) >= static_cast<int>(layout_.recordSize))
                top = RecordImage::integer(
                    layout_, static_cast<const char*>(sqlite3_column_blob(s, 0)), field);
            else if (rc != SQLITE_DONE && rc != SQLITE_ROW)
                return sqlFail(rc);
            RecordImage::setInteger(layout_, st.buffer.data(), field, top + 1);
        }
        // Comes after the numbering, so the keys hold the new number.
        const auto ks = keyValues(st.buffer.constData());
        if (int e = findDuplicate(ks, 0))
            return e;
        QByteArray sql = "INSERT INTO " + phys_->table() + "(img";
        QByteArray vals = "?1";
        // Parameters run image, notes, keys: with one note and two keys, ?2 is the note and ?3 and
        // ?4 are the keys. The bindings below follow the same count.
        int p = 2;
        for (std::size_t i = 0; i < layout_.notes.size(); ++i, ++p) {
            sql += ", n" + QByteArray::number(static_cast<qulonglong>(i));
            vals += ", ?" + QByteArray::number(p);
        }
        for (std::size_t i = 0; i < layout_.keys.size(); ++i, ++p) {
            sql += ", k" + QByteArray::number(static_cast<qulonglong>(i));
            vals += ", ?" + QByteArray::number(p);
        }
        sql += ") VALUES (" + vals + ")";
        int rc;
        sqlite3_stmt* s = phys_->stmt(sql, &rc);
        if (!s)
            return sqlFail(rc);
        Finish fin{s};
        std::vector<QByteArray> notes;
        sqlite3_bind_blob(s, 1, st.buffer.constData(), static_cast<int>(st.buffer.size()),
                          SQLITE_STATIC);
        bindNotes(s, 2, notes);
        for (std::size_t i = 0; i < ks.size(); ++i)
            bindBlob(s, 2 + static_cast<int>(layout_.notes.size() + i), ks[i]);
        rc = sqlite3_step(s);
        if (rc != SQLITE_DONE) {
            if ((rc & 0xFF) == SQLITE_CONSTRAINT) {
                fail(RecordError::DuplicateKey);
                return RecordError::DuplicateKey;
            }
            return sqlFail(rc);
        }
        // Kept aside because the thread's state may change only once inWrite() has committed.
        pendingPos_ = sqlite3_last_insert_rowid(phys_->routeDb);
        return 0;
    });
    if (r != 0) {
        const int dup = st.duplicateKey;
        std::memcpy(st.buffer.data(), before.constData(), static_cast<std::size_t>(before.size()));
        st.duplicateKey = dup;
        return r;
    }
    // The added record becomes the current one, so put() or erase() can follow without a read. The
    // cursor does not move.
    st.hasRead = true;
    st.readPos = pendingPos_;
    st.asReadImage = QByteArray(st.buffer.constData(), st.buffer.size());
    st.asReadNotes = storedForm(st.notes);
    return succeed();
}

int RecordFile::put() {
    if (int f = fault("put"))
        return fail(f);
    auto& st = state();
    // A closed file is reported as such before the missing current record is.
    if (!st.hasRead)
        return requireOpen() ? lastError() : fail(RecordError::NotAvailable);
    if (int e = requireOpen())
        return e;
    if (!phys_->writable())
        return fail(RecordError::AccessDenied);
    // Writing back the record as it was read changes nothing: only whether it is still so
    // counts, and that needs no write lock.
    if (st.buffer.size() == st.asReadImage.size() &&
        std::memcmp(st.buffer.constData(), st.asReadImage.constData(),
                    static_cast<std::size_t>(st.buffer.size())) == 0 &&
        storedForm(st.notes) == st.asReadNotes) {
        if (int e = checkUnchanged())
            return e;
        return succeed();
    }
    const int r = inWrite([&]() -> int {
        // Compared again under the write lock, so no change by another program can slip in between
        // the comparison and the update.
        if (int e = checkUnchanged())
            return e;
        const auto ks = keyValues(st.buffer.constData());
        if (int e = findDuplicate(ks, st.readPos))
            return e;
        QByteArray sql = "UPDATE " + phys_->table() + " SET img = ?1";
        int p = 2;
        for (std::size_t i = 0; i < layout_.notes.size(); ++i, ++p)
            sql += ", n" + QByteArray::number(static_cast<qulonglong>(i)) + " = ?" +
                   QByteArray::number(p);
        for (std::size_t i = 0; i < layout_.keys.size(); ++i, ++p)
            sql += ", k" + QByteArray::number(static_cast<qulonglong>(i)) + " = ?" +
                   QByteArray::number(p);
        // After the loops p is the next free parameter: with one note and two keys it is 5. The
        // key columns are set in the same statement as the image, so the two cannot disagree.
        sql += " WHERE pos = ?" + QByteArray::number(p);
        int rc;
        sqlite3_stmt* s = phys_->stmt(sql, &rc);
        if (!s)
            return sqlFail(rc);
        Finish fin{s};
        std::vector<QByteArray> notes;
        sqlite3_bind_blob(s, 1, st.buffer.constData(), static_cast<int>(st.buffer.size()),
                          SQLITE_STATIC);
        bindNotes(s, 2, notes);
        for (std::size_t i = 0; i < ks.size(); ++i)
            bindBlob(s, 2 + static_cast<int>(layout_.notes.size() + i), ks[i]);
        sqlite3_bind_int64(s, p, st.readPos);
        rc = sqlite3_step(s);
        if (rc != SQLITE_DONE) {
            if ((rc & 0xFF) == SQLITE_CONSTRAINT)
                return fail(RecordError::DuplicateKey);
            return sqlFail(rc);
        }
        return 0;
    });
    if (r != 0)
        return r;
    // The saved record is now the one as read, so a second put() compares with it and not with the
    // older state.
    st.asReadImage = QByteArray(st.buffer.constData(), st.buffer.size());
    st.asReadNotes = storedForm(st.notes);
    return succeed();
}

// Removes the current record if it is still as it was read. The buffer keeps its content, and the
// cursor still works since step() compares positions and does not look the old record up.
int RecordFile::erase() {
    if (int f = fault("delete"))
        return fail(f);
    auto& st = state();
    if (!st.hasRead)
        return requireOpen() ? lastError() : fail(RecordError::NotAvailable);
    const int r = inWrite([&]() -> int {
        if (int e = checkUnchanged())
            return e;
        const QByteArray sql = "DELETE FROM " + phys_->table() + " WHERE pos = ?1";
        int rc;
        sqlite3_stmt* s = phys_->stmt(sql, &rc);
        if (!s)
            return sqlFail(rc);
        Finish fin{s};
        sqlite3_bind_int64(s, 1, st.readPos);
        rc = sqlite3_step(s);
        if (rc != SQLITE_DONE)
            return sqlFail(rc);
        return 0;
    });
    if (r != 0)
        return r;
    // A second erase() now reports NotAvailable instead of searching for the deleted row.
    st.hasRead = false;
    return succeed();
}

// Must run inside inWrite(): dropping the indexes and setting the mark belong to one commit, so
// the file cannot end up without indexes yet marked valid. Until buildKeys() has run, an ordinary
// open reports InvalidKeyFile.
int RecordFile::markKeysStale() {
    QByteArray sql;
    for (std::size_t i = 0; i < layout_.keys.size(); ++i)
        sql += "DROP INDEX IF EXISTS " + phys_->schema + ".key" +
               QByteArray::number(static_cast<qulonglong>(i)) + ';';
    sql += "UPDATE " + phys_->meta() + " SET value = 'stale' WHERE name = 'keys';";
    phys_->route->clear(); // statements planned with the dropped indexes
    const int rc = phys_->exec(sql);
    if (rc != SQLITE_OK)
        return sqlFail(rc);
    phys_->keysStale = true;
    return 0;
}

// Adds a record without filling its key columns and without looking for duplicates, so key order
// does not show it until buildKeys(). Without stream() each call commits by itself, which is slow
// for a long load.
int RecordFile::append() {
    if (int f = fault("append"))
        return fail(f);
    auto& st = state();
    const int r = inWrite([&]() -> int {
        // The first append drops the indexes; later ones find the flag set and go straight to the
        // insert.
        if (!phys_->keysStale)
            if (int e = markKeysStale())
                return e;
        QByteArray sql = "INSERT INTO " + phys_->table() + "(img";
        QByteArray vals = "?1";
        for (std::size_t i = 0; i < layout_.notes.size(); ++i) {
            sql += ", n" + QByteArray::number(static_cast<qulonglong>(i));
            vals += ", ?" + QByteArray::number(static_cast<qulonglong>(i + 2));
        }
        sql += ") VALUES (" + vals + ")";
        int rc;
        sqlite3_stmt* s = phys_->stmt(sql, &rc);
        if (!s)
            return sqlFail(rc);
        Finish fin{s};
        std::vector<QByteArray> notes;
        sqlite3_bind_blob(s, 1, st.buffer.constData(), static_cast<int>(st.buffer.size()),
                          SQLITE_STATIC);
        bindNotes(s, 2, notes);
        rc = sqlite3_step(s);
        if (rc != SQLITE_DONE)
            return sqlFail(rc);
        pendingPos_ = sqlite3_last_insert_rowid(phys_->routeDb);
        return 0;
    });
    if (r != 0)
        return r;
    st.hasRead = true;
    st.readPos = pendingPos_;
    st.asReadImage = QByteArray(st.buffer.constData(), st.buffer.size());
    st.asReadNotes = storedForm(st.notes);
    return succeed();
}

int RecordFile::buildKeys() {
    if (int f = fault("build"))
        return fail(f);
    // A file that is not open (an open that reported InvalidKeyFile) is opened for the repair.
    bool temporary = false;
    auto& st = state();
    // forRepair lets the file open despite stale keys, and DenyWrite keeps other writers out while
    // the keys are rebuilt.
    if (!phys_) {
        QString detail;
        if (int e = physicalOpen(OpenMode::DenyWrite, true, &detail))
            return fail(e, detail);
        temporary = true;
    }
    // inWrite() demands an open count on this thread, so the temporary open is counted until the
    // work is done.
    if (temporary)
        ++st.openCount;
    const int r = inWrite([&]() -> int {
        // The keys are computed from the stored images inside SQLite: for layout 3 with two keys
        // the text is "UPDATE main.records SET k0 = dlv_key(img, 3, 0), k1 = dlv_key(img, 3, 1)".
        QByteArray sql = "UPDATE " + phys_->table() + " SET ";
        for (std::size_t i = 0; i < layout_.keys.size(); ++i) {
            if (i)
                sql += ", ";
            sql += "k" + QByteArray::number(static_cast<qulonglong>(i)) + " = dlv_key(img, " +
                   QByteArray::number(layoutId_) + ", " +
                   QByteArray::number(static_cast<qulonglong>(i)) + ")";
        }
        phys_->route->clear();
        // Every page of the file changes: held in memory until the commit rather than spilled
        // (with a journal sync each time) once the usual cache is full.
        phys_->exec("PRAGMA " + phys_->schema + ".cache_size=" +
                    QByteArray::number(-detail::kLargeCacheKiB));
        // Its destructor brings the usual cache size back on each way out of the work, including
        // the early returns on errors.
        struct UsualCache {
            detail::PhysicalFile* p;
            ~UsualCache() {
                p->exec("PRAGMA " + p->schema + ".cache_size=" +
                        QByteArray::number(-detail::kUsualCacheKiB));
            }
        } usualCache{phys_.get()};
        // The indexes go first: kept while every key column changes, each would be updated
        // row by row only to be rebuilt afterwards. A failure rolls them back with the rest.
        int rc = SQLITE_OK;
        for (std::size_t i = 0; i < layout_.keys.size() && rc == SQLITE_OK; ++i)
            rc = phys_->exec("DROP INDEX IF EXISTS " + phys_->schema + ".key" +
                             QByteArray::number(static_cast<qulonglong>(i)));
        // Without keys the SET list would be empty and the statement invalid.
        if (rc == SQLITE_OK && !layout_.keys.empty())
            rc = phys_->exec(sql);
        if (rc != SQLITE_OK)
            return sqlFail(rc);
        for (std::size_t i = 0; i < layout_.keys.size(); ++i) {
            rc = phys_->exec(indexSql(layout_, phys_->schema, i));
            // Creating a unique index fails when two records share a value, and i is then the key
            // to report. The rollback brings back the former indexes and key columns.
            if ((rc & 0xFF) == SQLITE_CONSTRAINT) {
                fail(RecordError::DuplicateKey);
                st.duplicateKey = static_cast<int>(i);
                return RecordError::DuplicateKey;
            }
            if (rc != SQLITE_OK)
                return sqlFail(rc);
        }
        // Part of the same commit as the indexes, so the mark cannot say valid without them.
        rc = phys_->exec("UPDATE " + phys_->meta() + " SET value = 'valid' WHERE name = 'keys'");
        if (rc != SQLITE_OK)
            return sqlFail(rc);
        return 0;
    });
    if (r == 0)
        phys_->keysStale = false;
    // The file is closed again, so the caller has to open it in the mode it wants.
    if (temporary) {
        --st.openCount;
        const int dup = st.duplicateKey;
        physicalClose();
        st.duplicateKey = dup;
    }
    if (r != 0)
        return r;
    return succeed();
}

// Opens one transaction around the writes that follow, so a thousand appends cost one commit. The
// turn and the write lock are held until flush() or close, and other writers wait or get
// FileLocked meanwhile. It succeeds without doing anything when a stream or transaction is running
// or the file is open for reading.
int RecordFile::stream() {
    if (int e = requireOpen())
        return e;
    if (phys_->streaming || phys_->transaction || !phys_->writable())
        return succeed();
    if (detail::fileDamaged(phys_->path))
        return fail(RecordError::DamagedFile);
    const int rc = detail::beginInTurn(phys_->db, {&phys_->lock}, kBusyMs);
    if (rc != SQLITE_OK)
        return sqlFail(rc);
    phys_->streaming = true;
    return succeed();
}

int RecordFile::flush() {
    if (int e = requireOpen())
        return e;
    if (!phys_->streaming)
        return succeed();
    // Cleared first, so after either outcome the next write begins its own transaction.
    phys_->streaming = false;
    detail::noteWrite();
    if (phys_->transaction)
        return succeed();
    const int rc = phys_->exec("COMMIT");
    if (rc != SQLITE_OK) {
        // sqlFail() reads the error before ROLLBACK replaces it. What was written since stream()
        // is lost, and the turn is given back as after a success.
        const int e = sqlFail(rc);
        phys_->exec("ROLLBACK");
        phys_->lock.endTurn();
        return e;
    }
    phys_->lock.endTurn();
    return succeed();
}

// --- whole files ----------------------------------------------------------------------------

int RecordFile::copyTo(const QString& target) {
    // The copy reads through a connection of its own, which does not see uncommitted records.
    if (phys_ && phys_->streaming)
        flush();
    QString detail;
    const int e = copyPaths(path(), target, &detail);
    return e ? fail(e, detail) : succeed();
}

int RecordFile::copyFile(const QString& source, const QString& target) {
    QString detail;
    // Only the code comes back; the detail text is dropped and no thread's last error is set.
    return copyPaths(source, target, &detail);
}

int RecordFile::copyPaths(const QString& source, const QString& target, QString* detail) {
    if (int f =
            FaultInjection::check(QStringLiteral("copy"), QFileInfo(resolve(source)).fileName()))
        return f;
    const QString sp = resolve(source);
    if (!QFileInfo::exists(sp))
        return RecordError::FileNotFound;
    const QString tp = resolve(target);
    // Canonical paths see through links, so copying a file onto itself counts as done. A target
    // that does not exist has an empty canonical path and differs from the source.
    if (QFileInfo(sp).canonicalFilePath() == QFileInfo(tp).canonicalFilePath())
        return 0;
    if (ShareLock::inUse(tp))
        return RecordError::AccessDenied;
    sqlite3* src = nullptr;
    if (int e = openExisting(sp, &src, detail))
        return e;
    const QString temp = tempBeside(tp, "copy");
    QFile::remove(temp);
    removeJournal(temp);
    sqlite3* dst = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(temp).constData(), &dst,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    int code = 0;
    if (rc == SQLITE_OK) {
        // The backup interface copies one consistent state of the source even if other programs
        // have it open.
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
        if (!b) {
            rc = sqlite3_errcode(dst);
        } else {
            for (int tries = 0;; ++tries) {
                // -1 asks for all remaining pages at once. A busy source is tried again up to 250
                // times with 20 ms between, 5 seconds of sleep besides SQLite's own waiting.
                rc = sqlite3_backup_step(b, -1);
                if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && tries < 250) {
                    QThread::msleep(20);
                    continue;
                }
                break;
            }
            sqlite3_backup_finish(b);
            // An error met in finishing the backup shows in the target connection, so its code
            // decides.
            if (rc == SQLITE_DONE)
                rc = sqlite3_errcode(dst);
        }
    }
    if (rc == SQLITE_OK) {
        // Verified before it takes the target's place.
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(dst, "PRAGMA quick_check", -1, &s, nullptr);
        if (rc == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW &&
            columnText(s, 0) == QLatin1String("ok"))
            rc = SQLITE_OK;
        else
            rc = SQLITE_CORRUPT;
        sqlite3_finalize(s);
    }
    if (rc != SQLITE_OK) {
        *detail = dst ? sqlError(dst) : sqlError(src);
        code = (rc & 0xFF) == SQLITE_BUSY ? RecordError::FileLocked : RecordError::FileSystemError;
    }
    // Both are closed before the temporary file is removed or renamed. Closing a null connection
    // does nothing.
    sqlite3_close(dst);
    sqlite3_close(src);
    if (code) {
        QFile::remove(temp);
        return code;
    }
    if (int e = renameOver(temp, tp, detail))
        return e;
    // Has to follow renameOver(), which forgets what was known about this path.
    detail::setFileChecked(tp, true); // verified above
    return 0;
}

int RecordFile::renameFile(const QString& source, const QString& target) {
    if (int f =
            FaultInjection::check(QStringLiteral("rename"), QFileInfo(resolve(source)).fileName()))
        return f;
    const QString sp = resolve(source);
    if (!QFileInfo::exists(sp))
        return RecordError::FileNotFound;
    const QString tp = resolve(target);
    if (ShareLock::inUse(sp) || ShareLock::inUse(tp))
        return RecordError::AccessDenied;
    QString detail;
    sqlite3* db = nullptr;
    // SQLite finds a journal by the database's name. One left under the old name would not follow
    // the file, so the rollback has to happen before the rename.
    if (int e = openExisting(sp, &db, &detail)) // rolls back a journal left by a crash
        return e;
    sqlite3_close(db);
    if (int e = renameOver(sp, tp, &detail))
        return e;
    QFile::remove(ShareLock::lockPath(sp));
    return 0;
}

int RecordFile::removeFile(const QString& name) {
    if (int f =
            FaultInjection::check(QStringLiteral("remove"), QFileInfo(resolve(name)).fileName()))
        return f;
    const QString p = resolve(name);
    if (!QFileInfo::exists(p))
        return RecordError::FileNotFound;
    if (ShareLock::inUse(p))
        return RecordError::AccessDenied;
    if (!QFile::remove(p))
        return RecordError::FileSystemError;
    // A journal left behind could be played back into a later file of the same name.
    removeJournal(p);
    QFile::remove(ShareLock::lockPath(p));
    syncFolder(p);
    detail::forgetFile(p);
    return 0;
}

// Holds one read transaction over many reads, so they see the same state of the file and take the
// shared lock once. Where a transaction or stream is running it does nothing. SQLite cannot nest
// transactions, so a write through this file does not belong within its scope.
RecordFile::ReadBatch::ReadBatch(RecordFile& file) {
    detail::PhysicalFile* p = file.phys_.get();
    if (!p || p->transaction || p->streaming || !p->routeDb || !sqlite3_get_autocommit(p->routeDb))
        return;
    if (p->exec("BEGIN") == SQLITE_OK)
        phys_ = p;
}

RecordFile::ReadBatch::~ReadBatch() {
    // SQLite ends a transaction by itself after some errors, and then there is nothing left to
    // commit. The pointer is a plain one, so the file must stay open for as long as the batch
    // lives.
    if (phys_ && !sqlite3_get_autocommit(phys_->routeDb))
        phys_->exec("COMMIT");
}

} // namespace dlv
