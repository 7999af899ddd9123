// Record benchmarks: the system's own paths through the data layer, the record layer and the
// expression evaluator, each timed against plain SQLite doing the same work on the same data in
// the same run. Prints one line per figure: "name: ours=… ms baseline=… ms ratio=…".
//
//   bench_records [--tasks 100000] [--inserts 10000] [--dir <folder>]
#include "bench/support/Generator.h"
#include "bench/support/Harness.h"
#include "common/data/DataLayer.h"
#include "platform/base/Services.h"
#include "platform/expr/Expression.h"
#include "platform/records/KeyEncoder.h"
#include "platform/records/PhysicalFile.h"
#include "platform/records/RecordErrors.h"
#include "platform/records/RecordView.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sqlite3.h>
#include <vector>

using namespace dlv;
using bench::best;
using bench::fail;
using bench::figure;
using bench::msSince;
using bench::openPlain;

namespace {

// On failure the SQLite message goes to fail and the null statement is still returned. Every
// statement handed back belongs to the caller, who must finalize it before closing the connection,
// because sqlite3_close refuses to close while statements are outstanding.
sqlite3_stmt* prepare(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
        fail("prepare", QString::fromUtf8(sqlite3_errmsg(db)));
    return s;
}

void exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    // SQLite allocates the message only when the call fails, so freeing it inside this branch
    // covers every case. It can still be null after a failure, hence the fallback text.
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        fail(sql, QString::fromUtf8(err ? err : ""));
        sqlite3_free(err);
    }
}

// ASCII-case-insensitive compare of a blank-padded text field with an upper-case word.
bool fieldIs(const unsigned char* p, std::size_t size, const char* upperWord) {
    // Only the trailing blanks are dropped, so a 12-byte status holding "Pending" and five blanks
    // shrinks to n = 7 and matches "PENDING". An all-blank field shrinks to 0 and matches only an
    // empty word.
    std::size_t n = size;
    while (n > 0 && p[n - 1] == ' ')
        --n;
    const std::size_t w = std::strlen(upperWord);
    if (n != w)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char c = p[i];
        // Just the field's bytes are folded, by subtracting 32 from a to z. The word must
        // therefore already be in upper case, or its lower-case letters can never match.
        if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - 32);
        if (c != static_cast<unsigned char>(upperWord[i]))
            return false;
    }
    return true;
}

// The case-sensitive partner of fieldIs. The past-due count needs it because our side compares the
// status with "Pending" as it stands, while the active filter applies UPPER: a status of "PENDING"
// is active on both sides but past due on neither.
bool fieldExactly(const unsigned char* p, std::size_t size, const char* word) {
    std::size_t n = size;
    while (n > 0 && p[n - 1] == ' ')
        --n;
    return n == std::strlen(word) && std::memcmp(p, word, n) == 0;
}

// --- count_walk -----------------------------------------------------------------------------

void countWalk(int runs) {
    // The expression has no record of its own: it reads whichever image this pointer holds,
    // through the callback below. The walk must set it before each test, or the filter would judge
    // the previous row or a null image.
    const char* current = nullptr;
    SymbolTable symbols;
    RecordSource src;
    src.image = [&current] { return reinterpret_cast<const unsigned char*>(current); };
    // The filter looks only at TOD:Status, so the notes can be answered with an empty string and
    // cost the walk nothing.
    src.notes = [](int) { return QString(); };
    // The record is bound before the compile below, which has to find TOD:Status in this symbol
    // table.
    symbols.bindRecord(todoLayout(), src);
    const Expression active = Expression::compile(
        "(UPPER(TOD:Status) = 'PENDING' OR UPPER(TOD:Status) = 'RECURRING')", symbols);
    if (!active.isValid())
        return fail("expression", active.error());

    long long oursActive = 0, oursPast = 0;
    const double ours = best(runs, [&] {
        // Both totals start again from zero inside the timed body, so that repeated runs do not
        // add up. What is compared with the baseline afterwards is the count of one whole walk.
        oursActive = oursPast = 0;
        // As the task browse counts: the filter through the expression, past due from the
        // record with today's date taken once per walk.
        const DayNumber day = today();
        RecordView v(todoFile());
        v.setKeyOrder(Tod::KEYTASK);
        v.walk([&](const char* image, RecordPosition) {
            current = image;
            if (active.test())
                ++oursActive;
            const auto* t = reinterpret_cast<const TodoRecord*>(image);
            // A due date of 0 is left out explicitly, since 0 would otherwise pass the test
            // against today and count every undated pending task as past due. A task due today
            // does count.
            if (t->Status.str() == QLatin1String("Pending") && t->DueDate.get() != 0 &&
                t->DueDate.get() <= day)
                ++oursPast;
            // Returning true for every row carries the walk on to the end of the file; both
            // counters need all the records.
            return true;
        });
    });

    sqlite3* db = openPlain("TODO.TPS", false);
    if (!db)
        return;
    const DayNumber now = today();
    long long baseActive = 0, basePast = 0;
    const double baseline = best(runs, [&] {
        baseActive = basePast = 0;
        // The rows are taken in key order, although the counts do not depend on it, so that the
        // baseline also pays for an ordered walk like the one through KEYTASK above.
        sqlite3_stmt* s = prepare(db, "SELECT img FROM records ORDER BY k0");
        while (sqlite3_step(s) == SQLITE_ROW) {
            const auto* img = static_cast<const unsigned char*>(sqlite3_column_blob(s, 0));
            const unsigned char* status = img + offsetof(TodoRecord, Status);
            std::int32_t due;
            // The date is copied out byte by byte because a blob from SQLite need not be aligned
            // for a 32-bit read at this offset.
            std::memcpy(&due, img + offsetof(TodoRecord, DueDate), 4);
            if (fieldIs(status, 12, "PENDING") || fieldIs(status, 12, "RECURRING"))
                ++baseActive;
            if (fieldExactly(status, 12, "Pending") && due != 0 && due <= now)
                ++basePast;
        }
        sqlite3_finalize(s);
    });
    sqlite3_close(db);
    // The times are comparable only if both sides did the same work, so differing counts are
    // reported as a failure before the figure is printed.
    if (oursActive != baseActive || oursPast != basePast)
        fail("count_walk counts differ", QStringLiteral("%1/%2 vs %3/%4")
                                             .arg(oursActive)
                                             .arg(oursPast)
                                             .arg(baseActive)
                                             .arg(basePast));
    std::fprintf(stderr, "count_walk: %lld active, %lld past due\n", oursActive, oursPast);
    figure("count_walk", ours, baseline, 2.0);
}

// --- page_read ------------------------------------------------------------------------------

void pageRead(int runs) {
    // The order of this list matters: views holds one entry for each key and stmts two, both in
    // this order, and the timed loops choose 0, 1 or 2 by comparing the key. A key added or moved
    // here needs the same change in both of those selections.
    const int keys[] = {Tod::KEYTASK, Tod::KEYASSIGNED, Tod::KEYDUEDATEDEPT};
    struct Spot {
        int key;
        QByteArray keyBytes;
        RecordPosition pos;
        QByteArray image;
    };
    std::vector<Spot> spots;
    sqlite3* db = openPlain("TODO.TPS", false);
    if (!db)
        return;
    for (int key : keys) {
        const QByteArray col = "k" + QByteArray::number(key);
        // Rows whose key column is null are not in that key, so they are left out of this count
        // and of the query below. Otherwise an offset worked out from the count could point past
        // the last row.
        sqlite3_stmt* c = prepare(db, "SELECT count(*) FROM records WHERE " + col + " IS NOT NULL");
        sqlite3_step(c);
        const long long rows = sqlite3_column_int64(c, 0);
        sqlite3_finalize(c);
        sqlite3_stmt* s =
            prepare(db, "SELECT " + col + ", pos, img FROM records WHERE " + col +
                            " IS NOT NULL ORDER BY " + col + ", pos LIMIT 1 OFFSET ?");
        for (int i = 0; i < 20; ++i) {
            // The spots are spread evenly over the key: with 100000 rows the offsets are 0, 5000,
            // 10000 and so on up to 95000. Multiplying before dividing keeps the spread for small
            // files too: 110 rows put the last spot at 104, where dividing first would give 95.
            sqlite3_bind_int64(s, 1, rows * i / 20);
            if (sqlite3_step(s) == SQLITE_ROW)
                spots.push_back({key,
                                 QByteArray(static_cast<const char*>(sqlite3_column_blob(s, 0)),
                                            sqlite3_column_bytes(s, 0)),
                                 sqlite3_column_int64(s, 1),
                                 QByteArray(static_cast<const char*>(sqlite3_column_blob(s, 2)),
                                            sqlite3_column_bytes(s, 2))});
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
    }

    const int reps = 10;
    long long oursBytes = 0;
    // One view for each key is built before the clock starts and kept for all runs, so the figure
    // covers reading pages and not setting up views. The baseline likewise prepares its statements
    // outside its timing.
    std::vector<std::unique_ptr<RecordView>> views;
    for (int key : keys) {
        views.push_back(std::make_unique<RecordView>(todoFile()));
        views.back()->setKeyOrder(key);
    }
    const double ours = best(runs, [&] {
        oursBytes = 0;
        std::vector<RecordView::Row> page;
        for (int r = 0; r < reps; ++r)
            for (const Spot& s : spots) {
                RecordView& v = *views[s.key == Tod::KEYTASK       ? 0
                                       : s.key == Tod::KEYASSIGNED ? 1
                                                                   : 2];
                // The bookmark is rebuilt from the spot's saved image and position, so each page
                // starts just after that row, wherever the view stood before. A true result means
                // the read failed.
                if (v.readAfter(v.bookmarkOf(s.image.constData(), s.pos), 50, page))
                    return fail("page read");
                for (const auto& row : page)
                    oursBytes += row.image.size();
            }
    });

    // The plain keyset page: the rest of the bookmark's key value by position, then the
    // following key values, each an index seek.
    long long baseBytes = 0;
    // Two statements for each key, stored side by side, so which * 2 + part finds them: 0 and 1
    // for the first key, 4 and 5 for the third. The second statement has no ?2, but its limit
    // keeps the number ?3 so that both are bound alike.
    std::vector<sqlite3_stmt*> stmts;
    for (int key : keys) {
        const QByteArray col = "k" + QByteArray::number(key);
        stmts.push_back(prepare(db, "SELECT pos, img, " + col + " FROM records WHERE " + col +
                                        " = ?1 AND pos > ?2 ORDER BY pos LIMIT ?3"));
        stmts.push_back(prepare(db, "SELECT pos, img, " + col + " FROM records WHERE " + col +
                                        " > ?1 ORDER BY " + col + ", pos LIMIT ?3"));
    }
    const double baseline = best(runs, [&] {
        baseBytes = 0;
        for (int r = 0; r < reps; ++r)
            for (const Spot& s : spots) {
                const int which = s.key == Tod::KEYTASK ? 0 : s.key == Tod::KEYASSIGNED ? 1 : 2;
                // The rows still missing from the page pass from the first part to the second. If
                // 12 rows share the bookmark's key value and lie after it, part 0 returns those 12
                // and part 1 is asked for 38. If part 0 fills the page, part 1 is skipped.
                int left = 50;
                for (int part = 0; part < 2 && left > 0; ++part) {
                    sqlite3_stmt* st = stmts[which * 2 + part];
                    // SQLite keeps only the pointer here, which holds because spots is not changed
                    // again before the statements are finalized.
                    sqlite3_bind_blob(st, 1, s.keyBytes.constData(), int(s.keyBytes.size()),
                                      SQLITE_STATIC);
                    if (part == 0)
                        sqlite3_bind_int64(st, 2, s.pos);
                    sqlite3_bind_int(st, 3, left);
                    while (sqlite3_step(st) == SQLITE_ROW) {
                        // Keep each row as a page does: its position, key and image.
                        QByteArray img(static_cast<const char*>(sqlite3_column_blob(st, 1)),
                                       sqlite3_column_bytes(st, 1));
                        QByteArray k(static_cast<const char*>(sqlite3_column_blob(st, 2)),
                                     sqlite3_column_bytes(st, 2));
                        baseBytes += img.size();
                        --left;
                    }
                    sqlite3_reset(st);
                }
            }
    });
    for (auto* s : stmts)
        sqlite3_finalize(s);
    sqlite3_close(db);
    // Totals of image bytes stand in for row counts: equal sums show that both sides returned
    // pages of the same length in all.
    if (oursBytes != baseBytes)
        fail("page_read rows differ", QStringLiteral("%1 vs %2").arg(oursBytes).arg(baseBytes));
    figure("page_read", ours, baseline, 2.0);
}

// --- cascade_rename -------------------------------------------------------------------------

// The plain form of a rename: every task of the old name gets the new one, with the image and
// each key column that holds the name rewritten, in one transaction.
void plainRename(sqlite3* db, const QString& from, const QString& to) {
    const LayoutDef& l = todoLayout();
    // Collects the keys that have Assigned among their parts, each once thanks to the break,
    // because a column may be set only once in the UPDATE. Key columns without the name stay as
    // they are.
    std::vector<int> touched;
    for (int k = 0; k < int(l.keys.size()); ++k)
        for (const auto& p : l.keys[k].parts)
            if (p.field == Tod::Assigned) {
                touched.push_back(k);
                break;
            }
    QByteArray probe(296, ' ');
    std::memset(probe.data(), 0, 296);
    reinterpret_cast<TodoRecord*>(probe.data())->Assigned = from;
    // The old name is encoded as a key value so that the rows can be found by equality. The query
    // below names column k8 outright, so k8 has to be the column of Tod::KeyStaff; renumbering the
    // keys means changing both.
    const QByteArray old = KeyEncoder::encode(l, l.keys[Tod::KeyStaff], probe.constData());
    QByteArray sql = "UPDATE records SET img = ?1";
    for (std::size_t i = 0; i < touched.size(); ++i)
        sql += ", k" + QByteArray::number(touched[i]) + " = ?" + QByteArray::number(int(i) + 2);
    // Parameter 1 is the image, the touched keys follow from 2, and the position comes last. With
    // three touched keys they take ?2 to ?4 and the position is ?5, which the binds below repeat.
    sql += " WHERE pos = ?" + QByteArray::number(int(touched.size()) + 2);
    exec(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* sel = prepare(db, "SELECT pos, img FROM records WHERE k8 = ?1");
    sqlite3_bind_blob(sel, 1, old.constData(), int(old.size()), SQLITE_STATIC);
    // All matching rows are read before the first update. The updates rewrite k8, the very column
    // the query searches, so changing rows while stepping through it could disturb the walk.
    std::vector<std::pair<long long, QByteArray>> rows;
    while (sqlite3_step(sel) == SQLITE_ROW)
        rows.emplace_back(sqlite3_column_int64(sel, 0),
                          QByteArray(static_cast<const char*>(sqlite3_column_blob(sel, 1)),
                                     sqlite3_column_bytes(sel, 1)));
    sqlite3_finalize(sel);
    sqlite3_stmt* up = prepare(db, sql);
    // The encoded keys are bound without a copy, so they must outlive the step. Keeping them
    // outside the loop does that; a temporary inside it would leave SQLite with a dangling
    // pointer.
    std::vector<QByteArray> keys(touched.size());
    for (auto& [pos, img] : rows) {
        // The new name goes into the image first, since the keys below are encoded from that image
        // and would otherwise still hold the old name.
        reinterpret_cast<TodoRecord*>(img.data())->Assigned = to;
        sqlite3_bind_blob(up, 1, img.constData(), int(img.size()), SQLITE_STATIC);
        for (std::size_t i = 0; i < touched.size(); ++i) {
            keys[i] = KeyEncoder::encode(l, l.keys[touched[i]], img.constData());
            if (keys[i].isNull())
                sqlite3_bind_null(up, int(i) + 2);
            else
                sqlite3_bind_blob(up, int(i) + 2, keys[i].constData(), int(keys[i].size()),
                                  SQLITE_STATIC);
        }
        sqlite3_bind_int64(up, int(touched.size()) + 2, pos);
        if (sqlite3_step(up) != SQLITE_DONE)
            fail("plain update", QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_reset(up);
    }
    sqlite3_finalize(up);
    exec(db, "COMMIT");
}

void cascadeRename(const bench::Generated& g) {
    if (RecordFile::copyFile("TODO.TPS", "BASE_CASCADE.TPS"))
        return fail("copy for the cascade baseline");
    sqlite3* db = openPlain("BASE_CASCADE.TPS", true);
    if (!db)
        return;
    const QString names[] = {g.staff[0], QStringLiteral("Renamed Staff Member")};
    // Ours and the baseline take turns, so that a slower spell of the disk weighs on both.
    double ours = 1e300, baseline = 1e300;
    // Names swap on each turn, in the file and in the copy alike, so both always start a turn from
    // the same state. The number of turns must stay even: turns 0 and 2 rename away from
    // g.staff[0], turns 1 and 3 rename back, and the closing count looks for the tasks under that
    // first name.
    for (int i = 0; i < 4; ++i) {
        const QString& from = names[i % 2];
        const QString& to = names[(i + 1) % 2];
        staffFile().clearBuffer();
        staffRecord().STAFFNAME = from;
        // The staff record is fetched by its present name before the new one is put in, so the
        // update works on the existing record. A true result means that no such member was found.
        if (staffHandler->tryFetch(Sta::KeyStaffname))
            return fail("staff member not found", from);
        staffRecord().STAFFNAME = to;
        QElapsedTimer t;
        t.start();
        if (staffRelation->update() != ErrorLevel::Benign)
            return fail("rename");
        ours = std::min(ours, msSince(t));
        t.restart();
        plainRename(db, from, to);
        baseline = std::min(baseline, msSince(t));
    }
    sqlite3_close(db);
    RecordFile::removeFile("BASE_CASCADE.TPS");
    RecordView check(todoFile());
    check.setKeyOrder(Tod::KeyStaff);
    check.setRangeEqual(QVariantList{names[0]});
    const long long held = check.count();
    if (held != g.hotTasks)
        fail("rename left tasks behind", QStringLiteral("%1 of %2").arg(held).arg(g.hotTasks));
    std::fprintf(stderr, "cascade_rename: %lld tasks renamed\n", held);
    figure("cascade_rename", ours, baseline, 2.0);
}

// --- insert ---------------------------------------------------------------------------------

void fillNewTask(TodoRecord& r, int i, const bench::Generated& g) {
    // Number 42 gives "New task 000042 to do". Staff and departments are dealt out in turn by
    // remainder, so neither list may be empty, and due dates run from today to 89 days ahead.
    // Fields not set here keep what the priming before the call gave them.
    r.Task = QStringLiteral("New task %1 to do").arg(i, 6, 10, QLatin1Char('0'));
    r.Assigned = g.staff[i % g.staff.size()];
    r.TaskDept = g.depts[i % g.depts.size()];
    r.DueDate = today() + i % 90;
    r.ShowOverDue = "Show";
    r.PRIORITY123 = 2;
}

void insertTasks(int count, const bench::Generated& g) {
    // Both sides insert into a copy made the same way, so that their pages lie alike.
    todoRelation->close();
    // The task file is copied out and back while the relation is closed, and reopened below before
    // anything uses it. The second copy is tried only if the first succeeded.
    if (RecordFile::copyFile("TODO.TPS", "BASE_INSERT.TPS") ||
        RecordFile::copyFile("BASE_INSERT.TPS", "TODO.TPS"))
        return fail("copy for the insert baseline");
    if (todoRelation->open() != ErrorLevel::Benign || todoHandler->useFile() != ErrorLevel::Benign)
        return fail("open after the copy");
    sqlite3* db = openPlain("BASE_INSERT.TPS", true);
    if (!db)
        return;
    const LayoutDef& l = todoLayout();
    QByteArray sql = "INSERT INTO records(img, n0, n1";
    for (std::size_t k = 0; k < l.keys.size(); ++k)
        sql += ", k" + QByteArray::number(int(k));
    sql += ") VALUES (?1, '', ''";
    for (std::size_t k = 0; k < l.keys.size(); ++k)
        sql += ", ?" + QByteArray::number(int(k) + 2);
    sql += ")";
    sqlite3_stmt* ins = prepare(db, sql);
    std::vector<QByteArray> keys(l.keys.size());
    QByteArray img(296, '\0');

    // In turns of a tenth each, so that the disk's slower spells weigh on both alike.
    double ours = 0, baseline = 0;
    // A count of 10000 gives ten turns of 1000. Fewer than ten inserts would give a chunk of 0 and
    // a loop that never advances, so it is held at 1 or more. With 25 the chunk is 2, and the
    // thirteenth turn takes the single one left.
    const int chunk = std::max(1, count / 10);
    for (int from = 0; from < count; from += chunk) {
        const int to = std::min(count, from + chunk);
        QElapsedTimer t;
        t.start();
        for (int i = from; i < to; ++i) {
            todoHandler->primeRecord();
            fillNewTask(todoRecord(), i, g);
            if (todoHandler->insert() != ErrorLevel::Benign)
                return fail("insert");
        }
        ours += msSince(t);
        t.restart();
        for (int i = from; i < to; ++i) {
            // The same record as the data layer writes: cleared, defaults, the task's values.
            todoFile().clearBuffer();
            TaskPrimeFields(*todoHandler);
            fillNewTask(todoRecord(), i, g);
            std::memcpy(img.data(), todoFile().buffer(), 296);
            sqlite3_bind_blob(ins, 1, img.constData(), 296, SQLITE_STATIC);
            for (std::size_t k = 0; k < l.keys.size(); ++k) {
                keys[k] = KeyEncoder::encode(l, l.keys[k], img.constData());
                if (keys[k].isNull())
                    sqlite3_bind_null(ins, int(k) + 2);
                else
                    sqlite3_bind_blob(ins, int(k) + 2, keys[k].constData(), int(keys[k].size()),
                                      SQLITE_STATIC);
            }
            // Each row has a transaction of its own, so the baseline pays for a commit per insert
            // instead of spreading one over the whole turn.
            exec(db, "BEGIN IMMEDIATE");
            if (sqlite3_step(ins) != SQLITE_DONE)
                fail("plain insert", QString::fromUtf8(sqlite3_errmsg(db)));
            sqlite3_reset(ins);
            exec(db, "COMMIT");
        }
        baseline += msSince(t);
    }
    sqlite3_finalize(ins);
    sqlite3_close(db);
    RecordFile::removeFile("BASE_INSERT.TPS");
    figure("insert", ours, baseline, 1.5);
}

// What the structural check of a file's first open in a run adds to opening the task file: the
// first physical open (with the check) against a later one (without), both through the layer
// on the same file, the file in the system's cache for both.
void firstOpenCheck(int runs) {
    const QString path = RecordFile::resolve(QStringLiteral("TODO"));
    RecordFile probe(todoLayout(), QStringLiteral("TODO")); // a connection of its own
    auto openOnce = [&](bool check) {
        // Clearing the file's mark makes the next open run the check again; without this only the
        // first of the timed runs would include it.
        if (check)
            detail::setFileChecked(path, false);
        if (probe.open() != 0)
            fail("first open", probe.lastErrorText());
        probe.close();
    };
    openOnce(false); // the file read into the system's cache once
    const double withCheck = best(runs, [&] { openOnce(true); });
    // Relies on the opens before it having left the file marked as checked, so it has to come
    // after the measurement with the check.
    const double without = best(runs, [&] { openOnce(false); });
    std::fprintf(stderr, "first_open_check: the check adds %.1f ms to opening %s\n",
                 withCheck - without, qPrintable(path));
    // Unlike the other figures, both times here are the record layer's own, and the ratio compares
    // opening with the check to opening without it.
    figure("first_open_check", withCheck, without, 1e6);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int tasks = 100000, inserts = 10000, runs = 3;
    QString dir;
    bench::setName("bench_records");
    bench::readPairs(app.arguments(),
                     {{"--tasks", &tasks}, {"--inserts", &inserts}, {"--runs", &runs}},
                     {{"--dir", &dir}});
    // A --runs of 0 or less becomes 1, so every timed body runs at least once and fills the totals
    // compared after it. The rename and insert benchmarks do not use this number: they have their
    // own fixed turns.
    runs = std::max(1, runs);
    // Declared in main so that the folder lasts until every benchmark is done; QTemporaryDir
    // deletes its folder when it is destroyed.
    QTemporaryDir temp;
    if (!bench::enterFolder(dir, temp))
        return 2;
    setMessages(std::make_shared<ConsoleMessages>());

    bench::Generated g;
    QElapsedTimer t;
    t.start();
    // The tables are written before the data layer is started and opens them. A failure in this
    // preparation ends with 2, while the benchmarks' own outcome is returned through exitStatus.
    if (!bench::generateTables(tasks, g))
        return 2;
    std::fprintf(stderr, "generated %d tasks (%d for %s), 200 staff, 30 departments in %.0f ms\n",
                 g.tasks, g.hotTasks, qPrintable(g.staff[0]), msSince(t));

    DataLayerInit();
    if (todoRelation->open() != ErrorLevel::Benign ||
        todoHandler->useFile() != ErrorLevel::Benign ||
        staffHandler->useFile() != ErrorLevel::Benign)
        return 2;
    // The order counts. The reading benchmarks come first, on the tables as generated. The rename
    // has to precede the inserts, because new tasks are also dealt to g.staff[0]: 10000 inserts
    // over 200 staff would give that name 50 more tasks, and the check against hotTasks would
    // fail.
    firstOpenCheck(runs);
    countWalk(runs);
    pageRead(runs);
    cascadeRename(g);
    insertTasks(inserts, g);
    todoRelation->close();
    DataLayerKill();
    return bench::exitStatus();
}
