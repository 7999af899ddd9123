// Multi-file write transactions: the first file's connection hosts, the others are attached to
// it for the transaction's life, so one commit (with a super-journal) covers them all.
#include "platform/records/RecordTransaction.h"

#include "platform/records/FaultInjection.h"
#include "platform/records/PhysicalFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <map>

namespace dlv {

using detail::PhysicalFile;

namespace {
// Makes writes to several record files one SQLite transaction. begin attaches the other files'
// databases to the first file's connection and points each PhysicalFile at that connection, so
// ordinary operations on the files join in; commit and rollback end the SQL transaction and then
// call finish, which puts the routing back and detaches. That order matters, since SQLite will not
// detach a database still in an open transaction. The RecordFile objects are borrowed and must
// outlive the active transaction.
constexpr int kBusyMs = 2000;


// SQLite keeps only the latest error of a connection, so this has to be read before the next call
// on it, such as the DETACH in undo.
QString sqlError(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(" (") +
           QString::number(sqlite3_extended_errcode(db)) + u')';
}
} // namespace

RecordTransaction::~RecordTransaction() {
    if (active_)
        rollback();
}

// The checks on the files run before anything is attached or rerouted, so those early returns have
// nothing to undo. An empty list returns 0 with no transaction active, and a later commit then
// does nothing.
int RecordTransaction::begin(const std::vector<RecordFile*>& files, int timeoutMs) {
    if (files.empty())
        return 0;
    RecordFile* first = files.front();
    if (active_)
        return first->fail(RecordError::FileLocked);
    for (RecordFile* f : files)
        if (!f->physical() || f->openCount() <= 0)
            return f->fail(RecordError::FileNotOpen);
    if (int e = FaultInjection::check(QStringLiteral("begin"), QFileInfo(first->path()).fileName()))
        return first->fail(e);
    PhysicalFile* host = first->physical();
    for (RecordFile* f : files)
        if (f->physical()->transaction)
            return f->fail(RecordError::FileLocked);
    for (RecordFile* f : files)
        if (detail::fileDamaged(f->physical()->path))
            return f->fail(RecordError::DamagedFile);
    for (RecordFile* f : files)
        if (f->physical()->streaming)
            f->flush();
    sqlite3* db = host->db;
    std::map<QString, QByteArray> schemas;
    // The host's path is entered first, so a second declaration of that file finds main instead of
    // being attached again. With files A, B, A the schemas are main, tx1, main.
    schemas[host->path] = "main";
    std::vector<QByteArray> attached;
    auto undo = [&]() {
        for (RecordFile* f : files) {
            PhysicalFile* p = f->physical();
            p->transaction = nullptr;
            p->txCache.reset();
            p->routeDb = p->db;
            p->schema = "main";
            p->route = p->own.get();
        }
        for (const auto& a : attached)
            detail::execSql(db, ("DETACH DATABASE " + a).constData());
    };
    int n = 0;
    for (RecordFile* f : files) {
        PhysicalFile* p = f->physical();
        auto it = schemas.find(p->path);
        QByteArray schema;
        if (it != schemas.end()) {
            schema = it->second;
        } else {
            schema = "tx" + QByteArray::number(++n);
            sqlite3_stmt* s = nullptr;
            // The path is bound as a parameter, so quotes in a file name need no escaping.
            const QByteArray sql = "ATTACH DATABASE ?1 AS " + schema;
            int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
            const QByteArray path = QFile::encodeName(p->path);
            if (rc == SQLITE_OK) {
                sqlite3_bind_text(s, 1, path.constData(), static_cast<int>(path.size()),
                                  SQLITE_STATIC);
                rc = sqlite3_step(s);
            }
            sqlite3_finalize(s);
            if (rc != SQLITE_DONE) {
                const QString d = sqlError(db);
                undo();
                return first->fail(RecordError::FileSystemError, d);
            }
            attached.push_back(schema);
            schemas[p->path] = schema;
            // One commit is atomic across attached files only with a rollback journal, not in WAL
            // mode. Both settings are made before the transaction begins, because SQLite does not
            // change them inside one.
            detail::execSql(db, ("PRAGMA " + schema + ".synchronous=FULL; PRAGMA " + schema +
                                 ".journal_mode=DELETE")
                                    .constData());
        }
        p->transaction = this;
        // The host already uses this connection through its own cache. Any other declaration, even
        // one of the host's file, gets a cache on the host connection.
        if (p != host) {
            p->routeDb = db;
            p->schema = schema;
            p->txCache = std::make_unique<detail::StatementCache>(db);
            p->route = p->txCache.get();
        }
    }
    // Turns in the order of the paths, so two programs framing overlapping sets of files
    // never each hold a turn the other waits for.
    // One turn per file, however many declarations of it take part.
    std::vector<PhysicalFile*> byPath;
    for (RecordFile* f : files)
        if (std::none_of(byPath.begin(), byPath.end(),
                         [&](const PhysicalFile* p) { return p->path == f->physical()->path; }))
            byPath.push_back(f->physical());
    std::sort(byPath.begin(), byPath.end(),
              [](const PhysicalFile* a, const PhysicalFile* b) { return a->path < b->path; });
    std::vector<detail::ShareLock*> locks;
    for (PhysicalFile* p : byPath)
        locks.push_back(&p->lock);
    const int rc = detail::beginInTurn(db, locks, timeoutMs);
    sqlite3_busy_timeout(db, kBusyMs);
    if (rc != SQLITE_OK) {
        const QString d = sqlError(db);
        undo();
        // The low byte holds the primary code, so extended forms count as well: 517 & 0xFF is 5,
        // SQLITE_BUSY.
        return first->fail((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED
                               ? RecordError::FileLocked
                               : RecordError::FileSystemError,
                           d);
    }
    // A negative cache_size is in KiB, not pages. The setting belongs to one database, so each
    // schema gets its own.
    if (large_)
        for (const auto& [path, schema] : schemas)
            detail::execSql(db, ("PRAGMA " + schema + ".cache_size=" +
                                 QByteArray::number(-detail::kLargeCacheKiB))
                                    .constData());
    // Recorded only after success: when begin fails here, active_ stays false and the destructor
    // rolls nothing back.
    files_ = files;
    attached_ = attached;
    active_ = true;
    return first->succeed();
}

void RecordTransaction::finish() {
    detail::noteWrite();
    PhysicalFile* host = files_.front()->physical();
    sqlite3* db = host->db;
    for (RecordFile* f : files_) {
        PhysicalFile* p = f->physical();
        if (!p)
            continue;
        p->lock.endTurn();
        p->transaction = nullptr;
        p->txCache.reset();
        p->routeDb = p->db;
        p->schema = "main";
        p->route = p->own.get();
    }
    for (const auto& a : attached_)
        detail::execSql(db, ("DETACH DATABASE " + a).constData());
    attached_.clear();
    if (large_) // the pages beyond the usual cache are let go
        detail::execSql(
            db, ("PRAGMA main.cache_size=" + QByteArray::number(-detail::kUsualCacheKiB)).constData());
    active_ = false;
    // Files closed by every thread while the transaction ran close now.
    for (RecordFile* f : files_)
        if (f->physical() && f->totalOpens_ == 0)
            f->physicalClose();
    files_.clear();
}

int RecordTransaction::commit() {
    if (!active_)
        return 0;
    RecordFile* first = files_.front();
    if (int e =
            FaultInjection::check(QStringLiteral("commit"), QFileInfo(first->path()).fileName())) {
        rollback();
        return first->fail(e);
    }
    sqlite3* db = first->physical()->db;
    const int rc = detail::execSql(db, "COMMIT");
    if (rc != SQLITE_OK) {
        const QString d = sqlError(db);
        // A COMMIT refused as busy leaves the transaction open, so it is ended explicitly before
        // finish detaches.
        detail::execSql(db, "ROLLBACK");
        finish();
        return first->fail(
            (rc & 0xFF) == SQLITE_BUSY ? RecordError::FileLocked : RecordError::FileSystemError, d);
    }
    finish();
    return first->succeed();
}

int RecordTransaction::rollback() {
    if (!active_)
        return 0;
    RecordFile* first = files_.front();
    detail::execSql(first->physical()->db, "ROLLBACK");
    finish();
    return 0;
}

} // namespace dlv
