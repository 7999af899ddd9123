// Upgrader benchmark: upgrade22's body on a version-2.0 task file against a plain SQLite copy of
// the same rows into a new file with the same indexes. Prints
// "upgrade_100k: ours=… ms baseline=… ms ratio=…".
//
//   bench_upgrade [--tasks 100000] [--runs 3] [--dir <folder>]
#include "platform/base/Services.h"
#include "platform/records/RecordErrors.h"
#include "platform/records/RecordFile.h"
#include "upgrade/Convert22Main.h"
#include "upgrade/OldTaskLayouts.h"
#include "upgrade/UpgradeProgress.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <sqlite3.h>

using namespace dlv;

namespace {

// Written once by writeV20 and then only read: ours() upgrades a fresh copy of it, while
// baseline() and keyBuildAlone() read it directly, so each run starts from the same rows.
const QString kPristine = QStringLiteral("SOURCE20.TPS");
const QString kTaskFile = QStringLiteral("TODO.TPS");

// Failures are counted rather than ending the run, so the figure is still printed; main turns a
// nonzero count into exit status 1.
int g_failures = 0;

void fail(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "bench_upgrade: %s %s\n", what, qPrintable(detail));
    ++g_failures;
}

// Works from nanoseconds so that fractions of a millisecond survive.
double msSince(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// A version-2.0 task file of `n` tasks, written as that version left it (keys built).
bool writeV20(int n) {
    // The fixed seed gives the same sequence of draws on every start, which keeps runs with the
    // same n comparable; the dates still move with today().
    std::mt19937 rng(20261221);
    // "Pending" fills three of the five slots, so about 60 % of the tasks are pending.
    const char* const status[] = {"Pending", "Pending", "Pending", "Complete", "On Hold"};
    const char* const priority[] = {"High", "Medium", "Low"};
    RecordFile f(taskRecord20Layout(), kPristine);
    f.setProgramWide(true);
    // These calls return nonzero on failure, so the chain stops at the first step that fails.
    if (f.create() || f.open() || f.stream())
        return false;
    const DayNumber now = today();
    for (int i = 0; i < n; ++i) {
        // The alarm date, alarm time and note mark are set only for some tasks; without clearing,
        // a task could keep those of the one before.
        f.clearBuffer();
        auto& r = f.record<TaskRecord20>();
        // The number is padded with zeros to seven digits: i = 42 gives "Task 0000042 for the
        // office".
        r.TASK = QStringLiteral("Task %1 for the office").arg(i, 7, 10, QLatin1Char('0'));
        r.ASSIGNED = QStringLiteral("Staff Member %1").arg(rng() % 200, 3, 10, QLatin1Char('0'));
        r.TASKDEPT = QStringLiteral("Department %1").arg(rng() % 30, 2, 10, QLatin1Char('0'));
        r.DATEENTERED = now - static_cast<int>(rng() % 400);
        // About one task in ten gets 0 instead of a due date; the others fall between 200 days
        // before today and 199 days after it.
        r.DUEDATE = rng() % 10 == 0 ? 0 : now - 200 + static_cast<int>(rng() % 400);
        const int pr = static_cast<int>(rng() % 3);
        r.PRIORITY = priority[pr];
        // The number follows the word chosen above: High is 1, Medium 2 and Low 3.
        r.PRIORITY123 = static_cast<std::int16_t>(pr + 1);
        r.STATUS = status[rng() % 5];
        r.SHOWOVERDUE = rng() % 4 ? "Show" : "NoShow";
        const bool alarm = rng() % 5 == 0;
        r.ACTIVEALARM = alarm ? "Yes" : "No";
        if (alarm) {
            r.ALARMDATE = now + static_cast<int>(rng() % 30);
            r.ALARMTIME = clockOf(static_cast<int>(8 + rng() % 10), static_cast<int>(rng() % 60));
        }
        if (rng() % 5 == 0) {
            f.setNotes(0, QStringLiteral("Notes of task %1: call back before noon.").arg(i));
            r.ISNOTE = "*";
        }
        if (f.append())
            return false;
    }
    // The keys are built once, after the last append, and only if the flush succeeded.
    const bool ok = f.flush() == 0 && f.buildKeys() == 0;
    f.close();
    return ok;
}

// Marks when the records start to flow and when the last one was written.
class PhaseProgress : public UpgradeProgress {
public:
    // Keeps a reference to the caller's timer, not a copy, so the timer must outlive this object
    // and be started before the first callback.
    explicit PhaseProgress(const QElapsedTimer& t) : t_(t) {}
    void open(const QString&) override { opened = msSince(t_); }
    // Each call overwrites the time before, so what remains after the run is the time of the last
    // call.
    void show(std::uint32_t) override { lastRecord = msSince(t_); }
    void close() override {}
    double opened = 0, lastRecord = 0;

private:
    const QElapsedTimer& t_;
};

// Our path: the whole upgrade22 body (backup, conversion, key build, final copy, deletions).
double ours() {
    // What an earlier run left is removed and the source copied before the timer starts, so none
    // of this preparation counts as upgrade time.
    RecordFile::removeFile(kTaskFile);
    RecordFile::removeFile(QStringLiteral("oldtodo2.TPS"));
    if (int e = RecordFile::copyFile(kPristine, kTaskFile))
        fail("copy of the 2.0 file", recordErrorText(e));
    QElapsedTimer t;
    PhaseProgress progress(t);
    Convert22Main body(progress);
    t.start();
    const int exit = body.run();
    const double ms = msSince(t);
    std::fprintf(stderr,
                 "upgrade22: backup and opens %.0f ms, records %.0f ms, keys, copy and the rest "
                 "%.0f ms\n",
                 progress.opened, progress.lastRecord - progress.opened, ms - progress.lastRecord);
    // A zero exit is not enough: a run that took another road would have timed something other
    // than the conversion.
    if (exit != 0 || body.road() != TaskFileUpgrade::Road::Converted)
        fail("upgrade22 did not convert", QString::number(body.error()));
    return ms;
}

// Without `create` a missing file is an error instead of a new empty database. SQLite can hand
// back a handle even when opening fails, so it is closed on that path too.
sqlite3* openPlain(const QString& file, bool create) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, flags, nullptr) != SQLITE_OK) {
        fail("cannot open", file);
        sqlite3_close(db);
        return nullptr;
    }
    // A negative cache_size is in KiB, so -16384 allows about 16 MB of page cache.
    sqlite3_exec(db,
                 "PRAGMA synchronous=FULL; PRAGMA cache_size=-16384; PRAGMA temp_store=MEMORY; "
                 "PRAGMA journal_mode=DELETE;",
                 nullptr, nullptr, nullptr);
    return db;
}

// A failed statement is counted and the caller carries on. SQLite allocates the message, so it has
// to be released with sqlite3_free.
void exec(sqlite3* db, const QByteArray& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        fail(sql.constData(), QString::fromUtf8(err ? err : ""));
        sqlite3_free(err);
    }
}

// The baseline: row by row with prepared statements, the same rows (image, notes, key columns)
// into a new file of the same table, then the same indexes (unique and partial as ours).
double baseline() {
    const QString target = QStringLiteral("PLAIN.db");
    QFile::remove(target);
    // A rollback journal left beside the old file must go too, or SQLite could try to apply it to
    // the new database.
    QFile::remove(target + QStringLiteral("-journal"));
    // The source is opened before the timer starts and closed after it is read; creating, filling
    // and closing the target are all timed.
    sqlite3* src = openPlain(RecordFile::resolve(kPristine), false);
    QElapsedTimer t;
    t.start();
    sqlite3* dst = openPlain(target, true);
    if (!src || !dst)
        return 0;
    const LayoutDef& layout = todoLayout();
    QByteArray cols = "img, n0, n1";
    // One column per key of the layout: with three keys the list is "img, n0, n1, k0, k1, k2".
    for (std::size_t i = 0; i < layout.keys.size(); ++i)
        cols += ", k" + QByteArray::number(static_cast<qulonglong>(i));
    QByteArray create = "CREATE TABLE records(pos INTEGER PRIMARY KEY AUTOINCREMENT, img BLOB NOT "
                        "NULL, n0 TEXT NOT NULL DEFAULT '', n1 TEXT NOT NULL DEFAULT ''";
    for (std::size_t i = 0; i < layout.keys.size(); ++i)
        create += ", k" + QByteArray::number(static_cast<qulonglong>(i)) + " BLOB";
    create += ")";
    exec(dst, create);
    // One transaction spans the inserts and the index builds; otherwise every insert would commit,
    // and wait for the disk, on its own.
    exec(dst, "BEGIN");
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(src, "SELECT " + cols + " FROM records ORDER BY pos", -1, &read, nullptr);
    QByteArray values = "?1";
    // One parameter per column, the three fixed ones first: three keys give ?1 to ?6.
    for (int i = 2; i <= 3 + int(layout.keys.size()); ++i)
        values += ", ?" + QByteArray::number(i);
    sqlite3_prepare_v2(dst, "INSERT INTO records(" + cols + ") VALUES (" + values + ")", -1, &write,
                       nullptr);
    const int n = 3 + int(layout.keys.size());
    while (sqlite3_step(read) == SQLITE_ROW) {
        // Result columns count from 0 but parameters from 1. Values are passed on as they are, so
        // a NULL key stays NULL.
        for (int c = 0; c < n; ++c)
            sqlite3_bind_value(write, c + 1, sqlite3_column_value(read, c));
        if (sqlite3_step(write) != SQLITE_DONE)
            fail("insert", QString::fromUtf8(sqlite3_errmsg(dst)));
        sqlite3_reset(write);
    }
    // Both statements are finalized before the databases are closed, since sqlite3_close refuses a
    // connection with open statements.
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    for (std::size_t i = 0; i < layout.keys.size(); ++i) {
        const QByteArray k = QByteArray::number(static_cast<qulonglong>(i));
        // For a unique, optional key 1 this yields "CREATE UNIQUE INDEX key1 ON records(k1) WHERE
        // k1 IS NOT NULL", which leaves rows without that key out of the index.
        QByteArray s = QByteArray("CREATE ") + (layout.keys[i].unique ? "UNIQUE " : "") +
                       "INDEX key" + k + " ON records(k" + k + ")";
        if (layout.keys[i].optional)
            s += " WHERE k" + k + " IS NOT NULL";
        exec(dst, s);
    }
    exec(dst, "COMMIT");
    sqlite3_close(dst);
    const double ms = msSince(t);
    sqlite3_close(src);
    return ms;
}

// For the breakdown: the record layer's key build alone on a work file like ours.
void keyBuildAlone(int n) {
    // Only buildKeys is timed here; the result goes to stderr and has no part in the ratio.
    RecordFile src(taskRecord20Layout(), kPristine);
    RecordFile work(todoLayout(), QStringLiteral("KEYS0001"));
    src.setProgramWide(true);
    work.setProgramWide(true);
    if (src.open(OpenMode::ReadOnly) || work.create() || work.open() || work.stream())
        return fail("key build set-up");
    src.setPhysical();
    while (src.next() == 0) {
        work.clearBuffer();
        // The old record's bytes go to the start of the new layout's buffer, which must be at
        // least that large; anything beyond them stays as clearBuffer left it. Notes are not
        // copied.
        std::memcpy(work.buffer(), src.buffer(), sizeof(TaskRecord20));
        work.append();
    }
    work.flush();
    QElapsedTimer t;
    t.start();
    const int e = work.buildKeys();
    std::fprintf(stderr, "record layer: building the keys of %d records takes %.0f ms (%s)\n", n,
                 msSince(t), qPrintable(recordErrorText(e)));
    work.close();
    src.close();
    RecordFile::removeFile(QStringLiteral("KEYS0001"));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int tasks = 100000, runs = 3;
    QString dir;
    const QStringList args = app.arguments();
    // Arguments are taken in pairs: an unknown option is skipped with its value, and a last option
    // without a value is ignored.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--tasks"))
            tasks = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--dir"))
            dir = args[i + 1];
    }
    // Lives until main returns, because its destructor deletes the folder; a folder given with
    // --dir is kept.
    QTemporaryDir temp;
    if (dir.isEmpty())
        dir = temp.path();
    QDir().mkpath(dir);
    // The data files are named without a folder, so the working directory decides where they go.
    if (!QDir::setCurrent(dir)) {
        std::fprintf(stderr, "bench_upgrade: cannot work in %s\n", qPrintable(dir));
        return 2;
    }
    setMessages(std::make_shared<ScriptedMessages>());

    QElapsedTimer t;
    t.start();
    if (!writeV20(tasks)) {
        std::fprintf(stderr, "bench_upgrade: cannot write the 2.0 task file\n");
        return 2;
    }
    std::fprintf(stderr, "wrote a 2.0 task file of %d tasks in %.0f ms\n", tasks, msSince(t));

    double bestOurs = 1e300, bestBase = 1e300;
    // The two sides alternate, so a slow spell of the machine tends to touch both, and the fastest
    // time of each is kept.
    for (int i = 0; i < runs; ++i) {
        bestOurs = std::min(bestOurs, ours());
        bestBase = std::min(bestBase, baseline());
    }
    keyBuildAlone(tasks);
    const QString name =
        tasks == 100000 ? QStringLiteral("upgrade_100k") : QStringLiteral("upgrade_%1").arg(tasks);
    std::printf("%s: ours=%.1f ms baseline=%.1f ms ratio=%.2f\n", qPrintable(name), bestOurs,
                bestBase, bestBase > 0 ? bestOurs / bestBase : 0.0);
    std::fflush(stdout);
    // Missing the goal is only reported: 900 ms against 400 ms gives 2.25 and prints this line,
    // but the exit status depends on g_failures alone.
    if (bestBase > 0 && bestOurs / bestBase > 2.0)
        std::fprintf(stderr, "bench_upgrade: %s misses its goal of 2.0\n", qPrintable(name));
    return g_failures ? 1 : 0;
}
