// Task tree benchmark: opening the task tree on a large task file, with the task browse open as
// in the program, until both trees show their first page (every staff member and department,
// each probed for an active task), against plain SQLite reading the same node rows and probing
// the same task rows on the same files.
// Prints "name: ours=… ms baseline=… ms ratio=…".
//
//   bench_tree [--tasks 100000] [--dir <folder>]
#include "bench/support/Generator.h"
#include "bench/support/Harness.h"
#include "bench/support/WindowBench.h"
#include "common/data/DataLayer.h"
#include "platform/records/KeyEncoder.h"
#include "platform/records/RecordImage.h"
#include "platform/testkit/TestDriver.h"
#include "platform/threads/Scheduler.h"
#include "platform/ui/Window.h"
#include "taskmgr/KVViewToo.h"
#include "taskmgr/TaskTreeWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <vector>

// The tree is timed as the A4 program runs it; the benchmark is built without a program unit.
#include "taskmgr/variant/VariantA4.cpp"

using namespace dlv;
using bench::activeImage;
using bench::fail;
using bench::figure;
using bench::msSince;

namespace {

// One tree read plainly: the nodes in their key, and for each the tasks of its name in the
// task key until the first active one. Returns the number of nodes with an active task.
int plainTree(const char* nodeFile, int taskKey) {
    sqlite3* nodes = nullptr;
    sqlite3* todo = nullptr;
    sqlite3_open_v2(nodeFile, &nodes, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2("TODO.TPS", &todo, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* walk = nullptr;
    sqlite3_stmt* probe = nullptr;
    sqlite3_prepare_v2(nodes, "SELECT img FROM records ORDER BY k0, pos", -1, &walk, nullptr);
    const QByteArray k = "k" + QByteArray::number(taskKey);
    const QByteArray sql = "SELECT " + k + ", pos, img FROM records WHERE " + k + " >= ?1 AND " +
                           k + " < ?2 AND (" + k + " > ?3 OR (" + k + " = ?3 AND pos > ?4)) " +
                           "ORDER BY " + k + ", pos LIMIT ?5";
    sqlite3_prepare_v2(todo, sql.constData(), -1, &probe, nullptr);
    const LayoutDef& tl = todoLayout();
    const KeyDef& key = tl.keys[taskKey];
    QByteArray image(int(tl.recordSize), '\0');
    int active = 0;
    while (sqlite3_step(walk) == SQLITE_ROW) {
        const char* node = static_cast<const char*>(sqlite3_column_blob(walk, 0));
        // Both node tables hold the name first, 35 bytes.
        const QString name = QString::fromUtf8(node, 35).trimmed();
        RecordImage::clear(tl, image.data());
        RecordImage::setText(tl, image.data(), key.parts.front().field, name);
        const QByteArray low = KeyEncoder::encodePrefix(tl, key, image.constData(), 1);
        const QByteArray high = KeyEncoder::prefixEnd(low);
        QByteArray after = low;
        sqlite3_int64 afterPos = -1;
        int limit = 16;
        bool found = false;
        for (;;) {
            sqlite3_bind_blob(probe, 1, low.constData(), int(low.size()), SQLITE_STATIC);
            sqlite3_bind_blob(probe, 2, high.constData(), int(high.size()), SQLITE_STATIC);
            sqlite3_bind_blob(probe, 3, after.constData(), int(after.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(probe, 4, afterPos);
            sqlite3_bind_int(probe, 5, limit);
            int got = 0;
            while (sqlite3_step(probe) == SQLITE_ROW) {
                ++got;
                after = QByteArray(static_cast<const char*>(sqlite3_column_blob(probe, 0)),
                                   sqlite3_column_bytes(probe, 0));
                afterPos = sqlite3_column_int64(probe, 1);
                if (activeImage(static_cast<const unsigned char*>(sqlite3_column_blob(probe, 2)))) {
                    found = true;
                    break;
                }
            }
            sqlite3_reset(probe);
            if (found || got < limit)
                break;
            limit = std::min(limit * 4, 2000);
        }
        active += found ? 1 : 0;
    }
    sqlite3_finalize(walk);
    sqlite3_finalize(probe);
    sqlite3_close(nodes);
    sqlite3_close(todo);
    return active;
}

int contractedNodes(TestDriver& d, Window& w, const QString& list) {
    ListSource* s = d.control(w, list).source();
    int n = 0;
    for (int i = 0; s && i < s->rowCount(); ++i)
        n += s->level(i) < 0 ? 1 : 0;
    return n;
}

} // namespace

int main(int argc, char** argv) {
    // Runs without a display unless one is asked for.
    bench::offscreenUnlessAsked();
    QApplication app(argc, argv);
    int tasks = 100000;
    QString dir;
    bench::setName("bench_tree");
    bench::readWords(argc, argv, {{"--tasks", &tasks}}, {{"--dir", &dir}});
    TestDriver d(bench::windowFolders(dir));
    bench::Generated gen;
    std::fprintf(stderr, "bench_tree: generating %d tasks\n", tasks);
    if (!bench::generateTables(tasks, gen))
        return 1;
    DataLayerInit();

    // The program opens the tree from its frame, where the task browse started with it holds
    // the tables open; so does the benchmark.
    d.start([] { KVViewTooProc(); });
    d.runUntilIdle();
    if (!d.findWindow(QStringLiteral("KVViewToo")))
        fail("the task browse did not open");

    // tree_open: ours until both trees show every node, probed. Two runs of each side warm the
    // caches; the figure is the best of the next seven, so that a busy machine does not decide it.
    constexpr int warmUp = 2;
    constexpr int runs = warmUp + 7;
    double ours = 0;
    double baseline = 0;
    QElapsedTimer t;
    for (int run = 0; run < runs; ++run) {
        t.start();
        d.start([] { TaskTreeProc(); });
        d.runUntilIdle();
        const double ms = msSince(t);

        ours = run == warmUp ? ms : std::min(ours, ms);
        Window* w = d.findWindow(QStringLiteral("TaskTree"));
        if (!w || d.rowCount(*w, QStringLiteral("?RelTree")) != gen.staff.size() + 1 ||
            d.rowCount(*w, QStringLiteral("?RelTree:2")) < 2) {
            fail("the tree showed other rows than the nodes");
            break;
        }
        t.restart();
        const int staffActive = plainTree("STAFF.TPS", Tod::KeyStaff);
        const int deptActive = plainTree("DEPT.TPS", Tod::KeyDept);
        const double base = msSince(t);

        baseline = run == warmUp ? base : std::min(baseline, base);
        if (contractedNodes(d, *w, QStringLiteral("?RelTree")) != staffActive ||
            contractedNodes(d, *w, QStringLiteral("?RelTree:2")) != deptActive)
            fail("the trees and the plain reads differ");
        d.press(*w, QStringLiteral("?Close"));
        d.runUntilIdle();
    }
    figure("tree_open", ours, baseline, 2.0);
    if (Window* b = d.findWindow(QStringLiteral("KVViewToo")))
        d.press(*b, QStringLiteral("?Close"));

    DataLayerKill();
    return bench::exitStatus();
}
