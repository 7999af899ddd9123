// The benchmarks' shared harness.
#include "bench/support/Harness.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>

namespace dlv::bench {

namespace {

// Gives the benchmark programs their argument parsing, timing, result lines and failure count. The
// program name and the count are plain globals without a lock: setName comes first so that
// messages carry the right name, fail and countFailure raise the count, and exitStatus reads it at
// the end. A figure that misses its goal is noted on stderr but does not raise the count.
const char* g_program = "bench";
int g_failures = 0;

} // namespace

void setName(const char* program) {
    g_program = program;
}

void fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "%s: %s %s\n", g_program, what, qPrintable(detail));
    countFailure();
}

void countFailure() {
    ++g_failures;
}

// Returns 1 however many failures there were, since a raw count could wrap to 0 in systems that
// keep only eight bits of the status.
int exitStatus() {
    return g_failures ? 1 : 0;
}

double msSince(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// Keeps the shortest run, the one least disturbed by other load. With runs at 0 or less, work is
// not called and the result stays 1e300.
double best(int runs, const std::function<void()>& work) {
    double b = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        b = std::min(b, msSince(t));
    }
    return b;
}

// A baseline of 0 or less means there is nothing to compare with: the ratio prints as 0.00 and the
// goal is not tested. With ours 30 and baseline 20 the ratio is 1.50, a miss for a goal of 1.2.
void figure(const char* name, double ours, double baseline, double goal) {
    std::printf("%s: ours=%.1f ms baseline=%.1f ms ratio=%.2f\n", name, ours, baseline,
                baseline > 0 ? ours / baseline : 0.0);
    std::fflush(stdout);
    if (baseline > 0 && ours / baseline > goal)
        std::fprintf(stderr, "%s: %s misses its goal of %.1f\n", g_program, name, goal);
}

void readWords(int argc, char** argv, std::initializer_list<IntArgument> ints,
               std::initializer_list<TextArgument> texts) {
    for (int i = 1; i + 1 < argc; ++i) {
        bool known = false;
        for (const IntArgument& a : ints)
            if (!known && !std::strcmp(argv[i], a.name)) {
                *a.value = std::atoi(argv[++i]);
                // By now i stands on the value, so without this flag a value that looks like a
                // name would be matched against the remaining arguments.
                known = true;
            }
        for (const TextArgument& a : texts)
            if (!known && !std::strcmp(argv[i], a.name)) {
                *a.value = QString::fromLocal8Bit(argv[++i]);
                known = true;
            }
    }
}

void readPairs(const QStringList& arguments, std::initializer_list<IntArgument> ints,
               std::initializer_list<TextArgument> texts) {
    // Element 0 is skipped and names are expected at 1, 3, 5 and so on, so one stray word puts the
    // names after it out of step. Text that is no number reads as 0.
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        for (const IntArgument& a : ints)
            if (arguments[i] == QLatin1String(a.name))
                *a.value = arguments[i + 1].toInt();
        for (const TextArgument& a : texts)
            if (arguments[i] == QLatin1String(a.name))
                *a.value = arguments[i + 1];
    }
}

// The caller owns the connection and closes it. Neither mode includes the create flag, so a
// missing file is a failure and not a new empty database.
sqlite3* openPlain(const QString& file, bool write) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db,
                        write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK) {
        fail("cannot open", file);
        // SQLite usually hands out a handle even when opening fails, and it must be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db,
                 "PRAGMA synchronous=FULL; PRAGMA cache_size=-16384; PRAGMA temp_store=MEMORY; "
                 "PRAGMA journal_mode=DELETE;",
                 nullptr, nullptr, nullptr);
    return db;
}

// Qt reads this variable when the application object is built, so call this before then.
void offscreenUnlessAsked() {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Writes the folder used back into dir. A QTemporaryDir normally deletes its folder when
// destroyed, so temp must outlive the work done there.
bool enterFolder(QString& dir, const QTemporaryDir& temp) {
    if (dir.isEmpty())
        dir = temp.path();
    QDir().mkpath(dir);
    if (!QDir::setCurrent(dir)) {
        std::fprintf(stderr, "%s: cannot work in %s\n", g_program, qPrintable(dir));
        return false;
    }
    return true;
}

} // namespace dlv::bench
