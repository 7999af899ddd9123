// One physical open of a record file: its SQLite connection, sharing lock, prepared statements
// and the route its statements take (its own connection, or a transaction's host connection).
#pragma once

#include "platform/records/RecordFile.h"
#include "platform/records/ShareLock.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace dlv::detail {

// Prepared statements of one connection by SQL text, finalized together.
class StatementCache {
public:
    explicit StatementCache(sqlite3* db) : db_(db) {}
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    // Null on a prepare error (the connection's error is then set).
    sqlite3_stmt* get(const QByteArray& sql, int* rc);
    void clear();
    sqlite3* db() const { return db_; }

private:
    sqlite3* db_;
    QHash<QByteArray, sqlite3_stmt*> stmts_;
};

struct PhysicalFile {
    QString path;
    sqlite3* db = nullptr;
    OpenMode mode = OpenMode::SharedReadWrite;
    ShareLock lock;
    std::unique_ptr<StatementCache> own;

    // Where statements go: the own connection with schema "main", or the host connection of
    // an active transaction with this file attached under its schema name.
    sqlite3* routeDb = nullptr;
    QByteArray schema = "main";
    StatementCache* route = nullptr;
    std::unique_ptr<StatementCache> txCache;
    RecordTransaction* transaction = nullptr;

    bool streaming = false;
    bool keysStale = false;
    int layoutId = -1;

    QByteArray table() const { return schema + ".records"; }
    QByteArray meta() const { return schema + ".meta"; }
    bool writable() const {
        return mode == OpenMode::SharedReadWrite || mode == OpenMode::DenyWrite;
    }
    sqlite3_stmt* stmt(const QByteArray& sql, int* rc) { return route->get(sql, rc); }
    // Runs SQL without results on the route; returns the SQLite code.
    int exec(const QByteArray& sql);
};

// SQLite result code to record error code.
int mapSqliteError(int rc);
// What this run knows of a file's health, by its absolute path: whether the structural check
// of its first open has passed, and whether it was found damaged (then nothing writes to it
// for the rest of the run).
bool fileChecked(const QString& path);
void setFileChecked(const QString& path, bool checked);
bool fileDamaged(const QString& path);
void setFileDamaged(const QString& path);
// Another file now stands at `path` (replaced through the layer): what was known is dropped.
void forgetFile(const QString& path);
// Page cache of a connection (KiB): the usual one, and the one of a key rebuild or a large
// transaction, which keeps every page it changes until the commit.
inline constexpr int kUsualCacheKiB = 16384;
inline constexpr int kLargeCacheKiB = 262144;
// Marks that this program wrote (or may have written) a record file: RecordFile::writeGeneration.
void noteWrite();
// Runs SQL without results on a connection.
int execSql(sqlite3* db, const char* sql);
// BEGIN IMMEDIATE on `db` once the writers' turn has come on every lock (taken in the order
// given): the SQLite code, SQLITE_BUSY when the turn or the write lock did not come within
// `timeoutMs`. On failure no turn is kept.
int beginInTurn(sqlite3* db, const std::vector<ShareLock*>& locks, int timeoutMs);

} // namespace dlv::detail
