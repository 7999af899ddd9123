// Task browse benchmarks: opening the browse on a large task file with the Active filter until
// the first page and both counters show, and paging down; each against plain SQLite doing the
// same pages and counts on the same file. Prints "name: ours=… ms baseline=… ms ratio=…".
//
//   bench_browse [--tasks 100000] [--pages 200] [--dir <folder>]
#include "bench/support/Generator.h"
#include "bench/support/Harness.h"
#include "bench/support/WindowBench.h"
#include "common/data/DataLayer.h"
#include "platform/testkit/TestDriver.h"
#include "platform/threads/Scheduler.h"
#include "platform/ui/Window.h"
#include "taskmgr/KVViewToo.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <vector>

// The browse is timed as the A4 program runs it; the benchmark is built without a program unit.
#include "taskmgr/variant/VariantA4.cpp"

using namespace dlv;
using bench::activeImage;
using bench::fail;
using bench::figure;
using bench::msSince;

namespace {

// The plain work: the status and due date read straight from the image, as the browse's filter
// and counters need them.
bool pastDueImage(const unsigned char* img, DayNumber today) {
    std::int32_t due;
    std::memcpy(&due, img + 149, 4);
    return std::memcmp(img + 165, "Pending ", 8) == 0 && due != 0 && due <= today;
}

struct Plain {
    sqlite3* db = nullptr;
    sqlite3_stmt* walk = nullptr;
    sqlite3_stmt* first = nullptr;
    sqlite3_stmt* after = nullptr;
    explicit Plain(const char* file) {
        if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            fail("cannot open", QString::fromUtf8(file));
        sqlite3_exec(db, "PRAGMA cache_size=-16384;", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "SELECT img FROM records ORDER BY k0", -1, &walk, nullptr);
        sqlite3_prepare_v2(db, "SELECT k0, img FROM records ORDER BY k0 LIMIT ?1", -1, &first,
                           nullptr);
        sqlite3_prepare_v2(db, "SELECT k0, img FROM records WHERE k0 > ?1 ORDER BY k0 LIMIT ?2", -1,
                           &after, nullptr);
    }
    ~Plain() {
        sqlite3_finalize(walk);
        sqlite3_finalize(first);
        sqlite3_finalize(after);
        sqlite3_close(db);
    }
    void count(int& all, int& pastDue, DayNumber today) {
        all = pastDue = 0;
        while (sqlite3_step(walk) == SQLITE_ROW) {
            const auto* img = static_cast<const unsigned char*>(sqlite3_column_blob(walk, 0));
            if (!activeImage(img))
                continue;
            ++all;
            pastDue += pastDueImage(img, today) ? 1 : 0;
        }
        sqlite3_reset(walk);
    }
    // One page of active rows after `key` (empty: from the start); returns the last key.
    QByteArray page(const QByteArray& key, int n, std::vector<QByteArray>& rows) {
        rows.clear();
        QByteArray last = key;
        while (int(rows.size()) < n) {
            sqlite3_stmt* s = last.isEmpty() ? first : after;
            if (last.isEmpty()) {
                sqlite3_bind_int(s, 1, 2 * n);
            } else {
                sqlite3_bind_blob(s, 1, last.constData(), int(last.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int(s, 2, 2 * n);
            }
            int got = 0;
            while (sqlite3_step(s) == SQLITE_ROW) {
                ++got;
                last = QByteArray(static_cast<const char*>(sqlite3_column_blob(s, 0)),
                                  sqlite3_column_bytes(s, 0));
                const auto* img = static_cast<const unsigned char*>(sqlite3_column_blob(s, 1));
                if (activeImage(img) && int(rows.size()) < n)
                    rows.emplace_back(reinterpret_cast<const char*>(img), 296);
            }
            sqlite3_reset(s);
            if (got < 2 * n)
                break;
        }
        return last;
    }
};

} // namespace

int main(int argc, char** argv) {
    // Runs without a display unless one is asked for.
    bench::offscreenUnlessAsked();
    QApplication app(argc, argv);
    int tasks = 100000;
    int pages = 200;
    QString dir;
    bench::setName("bench_browse");
    bench::readWords(argc, argv, {{"--tasks", &tasks}, {"--pages", &pages}}, {{"--dir", &dir}});
    TestDriver d(bench::windowFolders(dir));
    bench::Generated gen;
    std::fprintf(stderr, "bench_browse: generating %d tasks\n", tasks);
    if (!bench::generateTables(tasks, gen))
        return 1;
    DataLayerInit();

    // browse_open: ours until the first page and both counters show.
    QElapsedTimer t;
    t.start();
    d.start([] { KVViewTooProc(); });
    d.runUntilIdle();
    const double oursOpen = msSince(t);
    Window* w = d.findWindow(QStringLiteral("KVViewToo"));
    if (!w || d.rowCount(*w, QStringLiteral("?Browse:1")) == 0)
        fail("the browse showed no rows");
    const int pageRows = w ? d.rowCount(*w, QStringLiteral("?Browse:1")) : 20;
    QString shownAll = w ? d.text(*w, QStringLiteral("?VarCountAll")).trimmed() : QString();

    double baseOpen = 0;
    QByteArray last;
    {
        Plain p("TODO.TPS");
        int all = 0, pastDue = 0;
        std::vector<QByteArray> rows;
        t.restart();
        p.count(all, pastDue, today());
        last = p.page({}, pageRows, rows);
        baseOpen = msSince(t);
        if (QString::number(all) != shownAll.remove(QLatin1Char(',')))
            fail("counters differ", shownAll + QStringLiteral(" against ") + QString::number(all));
    }
    figure("browse_open", oursOpen, baseOpen, 3.0);

    // browse_scroll: page down `pages` times.
    // The list's own page-down events, as the runtime posts them for the key, handled by the
    // browse on its thread (the test driver's simulated typing is not part of the figure).
    t.restart();
    if (w) {
        const int list = w->number(QStringLiteral("?Browse:1"));
        for (int i = 0; i < pages; ++i)
            w->post(EventPageDown, list, KeyPageDown);
        d.runUntilIdle();
    }
    const double oursScroll = msSince(t);
    if (w && d.row(*w, QStringLiteral("?Browse:1"), 1).value(0).isEmpty())
        fail("no rows after paging");
    double baseScroll = 0;
    {
        Plain p("TODO.TPS");
        std::vector<QByteArray> rows;
        QByteArray key = p.page({}, pageRows, rows);
        t.restart();
        for (int i = 0; i < pages; ++i)
            key = p.page(key, pageRows, rows);
        baseScroll = msSince(t);
    }
    figure("browse_scroll", oursScroll, baseScroll, 3.0);

    if (w)
        d.press(*w, QStringLiteral("?Close"));
    d.runUntilIdle();
    DataLayerKill();
    return bench::exitStatus();
}
