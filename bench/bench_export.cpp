// Export and archiving benchmarks, each through the program's own window run headless against
// plain SQLite doing the same work on the same data in the same run:
//   csv_export   every task with the thirteen columns into a CSV file, against the sqlite3
//                shell's -csv output of thirteen columns of the same file in the same key order
//   archive_25k  the complete tasks of the default range (about a quarter of the tasks) moved
//                into ARCHIVE, against one plain SQLite transaction that moves the same rows
//
//   bench_export [--tasks 100000] [--dir <folder>] [--only csv_export|archive_25k]
#include "bench/support/Generator.h"
#include "bench/support/Harness.h"
#include "bench/support/WindowBench.h"
#include "common/data/DataLayer.h"
#include "platform/records/KeyEncoder.h"
#include "platform/records/RecordImage.h"
#include "platform/testkit/TestDriver.h"
#include "taskmgr/export/Archive.h"
#include "taskmgr/export/Export.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

using namespace dlv;
using bench::fail;
using bench::figure;
using bench::msSince;

namespace {

// Thirteen columns of the task file as the sqlite3 shell can give them: the texts of the image
// and the notes, the dates and times in hex, ordered by the status key.
QString shellQuery() {
    const LayoutDef& l = todoLayout();
    QStringList cols;
    for (int f : {int(Tod::Task), int(Tod::Assigned), int(Tod::TaskDept), int(Tod::DateEntered),
                  int(Tod::DueDate), int(Tod::Priority), int(Tod::Status), int(Tod::AlarmTime),
                  int(Tod::AlarmDate), int(Tod::DateComplete), int(Tod::UpdateDate),
                  int(Tod::UpdateTime)}) {
        const FieldDef& d = l.fields[std::size_t(f)];
        const QString part = QStringLiteral("substr(img, %1, %2)").arg(d.offset + 1).arg(d.size);
        cols << (d.type == FieldType::Text ? QStringLiteral("rtrim(CAST(%1 AS TEXT))").arg(part)
                                           : QStringLiteral("hex(%1)").arg(part));
    }
    cols.insert(7, QStringLiteral("n0"));
    return QStringLiteral("SELECT %1 FROM records ORDER BY k%2")
        .arg(cols.join(QStringLiteral(", ")))
        .arg(int(Tod::KEYSTATUS));
}

// Runs the export window: all thirteen columns, OK, the file named; until the chooser closed.
double exportThroughWindow(TestDriver& d, const QString& path) {
    d.start([] { ExportProc(); });
    d.runUntilIdle();
    Window* w = d.findWindow(QStringLiteral("Export"));
    if (!w) {
        fail("the export window did not open");
        return 0;
    }
    d.selectRow(*w, QStringLiteral("?AllFieldsList"), 1);
    d.key(*w, KeyCtrl | KeyShift | KeyEnd, QStringLiteral("?AllFieldsList"));
    d.press(*w, QStringLiteral("?AddButton"));
    if (d.rowCount(*w, QStringLiteral("?ExportFieldsList")) != 13)
        fail("not every column was added");
    d.scriptFile(path);
    QElapsedTimer t;
    t.start();
    d.press(*w, QStringLiteral("?OkButton"));
    while (d.findWindow(QStringLiteral("Export")) && !d.hasPendingDialog())
        d.advance(1);
    const double ms = msSince(t);
    if (d.hasPendingDialog())
        fail("the export asked something", d.pendingDialogs().front().caption);
    return ms;
}

double archiveThroughWindow(TestDriver& d) {
    d.start([] { ArchiveProc(); });
    d.runUntilIdle();
    Window* w = d.findWindow(QStringLiteral("Archive"));
    if (!w) {
        fail("the archive window did not open");
        return 0;
    }
    QElapsedTimer t;
    t.start();
    d.press(*w, QStringLiteral("?BUTTON4"));
    while ((d.findWindow(QStringLiteral("ArchiveProcess")) ||
            d.findWindow(QStringLiteral("ArchiveRemoveProcess"))) &&
           !d.hasPendingDialog())
        d.advance(1);
    const double ms = msSince(t);
    if (d.hasPendingDialog())
        fail("archiving asked something", d.pendingDialogs().front().caption);
    d.closeBox(*d.findWindow(QStringLiteral("Archive")));
    return ms;
}

// The archive image of a task image: the auto-number 0 and the task's first 18 fields.
QByteArray archiveImage(const char* task) {
    const LayoutDef& t = todoLayout();
    const LayoutDef& a = archiveLayout();
    QByteArray img(qsizetype(a.recordSize), '\0');
    const std::size_t n = t.fields[Tod::UpdateDate].offset;
    std::memcpy(img.data() + a.fields[Arc::TASK].offset, task, n);
    return img;
}

// The plain move: every complete task of the range, from TODO into ARCHIVE, in one transaction.
int plainMove(const QString& todoPath, const QString& archivePath, DayNumber last) {
    sqlite3* db = bench::openPlain(todoPath, true);
    if (!db)
        return 0;
    const QByteArray attach = "ATTACH DATABASE '" + archivePath.toUtf8() + "' AS arc";
    sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    const LayoutDef& tl = todoLayout();
    const LayoutDef& al = archiveLayout();
    QByteArray insert = "INSERT INTO arc.records(img, n0, n1";
    QByteArray values = "?1, ?2, ?3";
    for (std::size_t k = 0; k < al.keys.size(); ++k) {
        insert += ", k" + QByteArray::number(qulonglong(k));
        values += ", ?" + QByteArray::number(qulonglong(k + 4));
    }
    insert += ") VALUES (" + values + ")";
    sqlite3_stmt* scan = nullptr;
    sqlite3_stmt* ins = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_prepare_v2(db, "SELECT pos, img, n0, n1 FROM main.records ORDER BY k5", -1, &scan,
                       nullptr);
    sqlite3_prepare_v2(db, insert.constData(), -1, &ins, nullptr);
    sqlite3_prepare_v2(db, "DELETE FROM main.records WHERE pos = ?1", -1, &del, nullptr);
    int moved = 0;
    while (sqlite3_step(scan) == SQLITE_ROW) {
        const char* img = static_cast<const char*>(sqlite3_column_blob(scan, 1));
        if (RecordImage::text(tl, img, Tod::Status).trimmed() != QLatin1String("Complete"))
            continue;
        const auto done = RecordImage::integer(tl, img, Tod::DateComplete);
        if (done < 65382 || done > last)
            continue;
        const QByteArray a = archiveImage(img);
        sqlite3_bind_blob(ins, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_value(ins, 2, sqlite3_column_value(scan, 2));
        sqlite3_bind_value(ins, 3, sqlite3_column_value(scan, 3));
        for (std::size_t k = 0; k < al.keys.size(); ++k) {
            const QByteArray key = KeyEncoder::encode(al, al.keys[k], a.constData());
            if (key.isNull())
                sqlite3_bind_null(ins, int(k + 4));
            else
                sqlite3_bind_blob(ins, int(k + 4), key.constData(), int(key.size()),
                                  SQLITE_TRANSIENT);
        }
        if (sqlite3_step(ins) != SQLITE_DONE)
            fail("plain insert", QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_reset(ins);
        sqlite3_bind_int64(del, 1, sqlite3_column_int64(scan, 0));
        sqlite3_step(del);
        sqlite3_reset(del);
        ++moved;
    }
    sqlite3_finalize(scan);
    sqlite3_finalize(ins);
    sqlite3_finalize(del);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("plain commit", QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_close(db);
    return moved;
}

} // namespace

int main(int argc, char** argv) {
    bench::offscreenUnlessAsked();
    QApplication app(argc, argv);
    int tasks = 100000;
    QString dir;
    QString only; // "csv_export" or "archive_25k": that figure alone
    bench::setName("bench_export");
    bench::readWords(argc, argv, {{"--tasks", &tasks}}, {{"--dir", &dir}, {"--only", &only}});
    TestDriver d(bench::windowFolders(dir));
    bench::Generated gen;
    std::fprintf(stderr, "bench_export: generating %d tasks\n", tasks);
    if (!bench::generateTables(tasks, gen, 0))
        return 1;
    const QString work = QDir::currentPath();
    if (RecordFile::copyFile(work + "/TODO.TPS", work + "/PLAIN_TODO.TPS") ||
        RecordFile::copyFile(work + "/ARCHIVE.TPS", work + "/PLAIN_ARCHIVE.TPS"))
        fail("cannot copy the tables");
    DataLayerInit();

    // csv_export: the best of three runs of each, alternating, on a busy machine.
    if (only.isEmpty() || only == QLatin1String("csv_export")) {
        double oursExport = 1e300, baseExport = 1e300;
        for (int run = 0; run < 3; ++run) {
            QFile::remove(work + "/ours.csv"); // the save dialog would ask before replacing
            oursExport = std::min(oursExport, exportThroughWindow(d, work + "/ours.csv"));
            QElapsedTimer t;
            t.start();
            QProcess shell;
            shell.setStandardOutputFile(work + "/shell.csv");
            shell.start(QStringLiteral("sqlite3"),
                        {QStringLiteral("-csv"), QStringLiteral("-readonly"),
                         work + "/PLAIN_TODO.TPS", shellQuery()});
            if (!shell.waitForFinished(600000) || shell.exitCode() != 0)
                fail("the sqlite3 shell failed",
                     QString::fromLocal8Bit(shell.readAllStandardError()));
            baseExport = std::min(baseExport, msSince(t));
        }
        std::fprintf(stderr, "bench_export: csv files of %lld and %lld bytes\n",
                     QFile(work + "/ours.csv").size(), QFile(work + "/shell.csv").size());
        figure("csv_export", oursExport, baseExport, 1.5);
    }
    if (!only.isEmpty() && only != QLatin1String("archive_25k")) {
        DataLayerKill();
        return bench::exitStatus();
    }

    // archive_25k
    const double oursArchive = archiveThroughWindow(d);
    const int archived = static_cast<int>(archiveFile().open() == 0 ? archiveFile().records() : 0);
    archiveFile().close();
    QElapsedTimer t;
    t.start();
    const int moved =
        plainMove(work + "/PLAIN_TODO.TPS", work + "/PLAIN_ARCHIVE.TPS", today() - 365);
    const double baseArchive = msSince(t);
    std::fprintf(stderr, "bench_export: archived %d tasks, the plain move %d\n", archived, moved);
    if (archived != moved)
        fail("the two moves differ");
    figure("archive_25k", oursArchive, baseArchive, 2.0);
    DataLayerKill();
    return bench::exitStatus();
}
