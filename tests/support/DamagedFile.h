// Damage made to order in a record file, as a failing disk or a cut copy leaves it: a page of
// the record table or of a key overwritten, or the file cut short by a page.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <sqlite3.h>

namespace dlvtest {

enum class Damage { RecordPage, KeyPage, CutByAPage };

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The first page of the record table or of a key's index, and the page size.
inline int rootPage(const QString& path, Damage d, int* pageSize, const char* key) {
    sqlite3* db = nullptr;
    int page = 0;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &s, nullptr);
        if (sqlite3_step(s) == SQLITE_ROW)
            *pageSize = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &s,
                           nullptr);
        sqlite3_bind_text(s, 1, d == Damage::KeyPage ? key : "records", -1, SQLITE_STATIC);
        if (sqlite3_step(s) == SQLITE_ROW)
            page = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return page;
}

// Damages a closed record file (for a key page, the index of key number `key`); false when it
// could not.
inline bool damageFile(const QString& path, Damage d, int key = 0) {
    int pageSize = 4096;
    const QByteArray index = "key" + QByteArray::number(key);
    const int page = rootPage(path, d, &pageSize, index.constData());
    QFile f(path);
    if (page <= 1 || !f.open(QIODevice::ReadWrite))
        return false;
    if (d == Damage::CutByAPage)
        return f.resize(f.size() - pageSize);
    // What a failing sector reads back as: bytes that make no page.
    QByteArray junk(pageSize, '\0');
    for (int i = 0; i < pageSize; ++i)
        junk[i] = char((i * 131 + 7) & 0xFF);
    f.seek(qint64(page - 1) * pageSize);
    return f.write(junk) == pageSize;
}

} // namespace dlvtest
