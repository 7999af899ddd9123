// Report benchmarks: the pending/recurring-by-staff report over generated tasks, walked and
// paginated to a display list (and written to PDF), against a plain SQLite walk of the same rows
// in the same order; and the preview of a long report against that of a one-page report.
// Prints "name: ours=… ms baseline=… ms ratio=…".
//
//   bench_reports [--tasks 10000] [--runs 3] [--dir <folder>]
#include "bench/support/Generator.h"
#include "bench/support/Harness.h"
#include "common/data/DataLayer.h"
#include "platform/base/Services.h"
#include "platform/classlib/data/RecordProcess.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/ReportPreviewView.h"
#include "taskmgr/reports/All_Staff_Assigned_Rept.h"
#include "taskmgr/reports/ReportLayouts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sqlite3.h>

using namespace dlv;
using bench::best;
using bench::figure;
using bench::msSince;

// The benchmark program is built without a build-variant unit: its reports are the A4 build's.
const ReportVariant& buildReportVariant() {
    static const ReportVariant v{Paper::A4, false};
    return v;
}

namespace {

// The report's walk and pagination, as the report procedure does it but without its window.
DisplayList buildReport(const ReportFilterValues& filters) {
    const TaskReportDef& def = All_Staff_Assigned_Rept::definition();
    RecordProcess p(todoFile());
    p.setKeyOrder(def.key);
    p.setFilter(QString::fromLatin1(def.filter));
    p.setStepField(def.stepField);
    ReportEngine engine(taskReportLayout(QStringLiteral("All_Staff_Assigned_Rept"),
                                         ReportVariant{Paper::A4, false}, filters));
    engine.desc().setText(QStringLiteral("?REPORTDATESTAMP"), QStringLiteral("3/14/2026"));
    p.onRecord = [&] {
        engine.printDetail();
        return true;
    };
    if (p.runAll() != 0) {
        std::fprintf(stderr, "bench_reports: walk failed (%s)\n", qPrintable(p.filterError()));
        bench::countFailure();
    }
    engine.finish();
    return engine.take();
}

// The same rows read by plain SQLite in the same key order: image and notes of every task,
// the status tested in place.
int plainWalk(int& passed) {
    sqlite3* db = nullptr;
    const QByteArray file = todoFile().path().toUtf8();
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT img, n0 FROM records ORDER BY k1, pos", -1, &s, nullptr);
    int rows = 0;
    passed = 0;
    char image[296];
    QString notes;
    while (s && sqlite3_step(s) == SQLITE_ROW) {
        const int n = sqlite3_column_bytes(s, 0);
        std::memcpy(image, sqlite3_column_blob(s, 0), std::min<int>(n, sizeof image));
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        notes = QString::fromUtf8(t ? t : "");
        const char* status = image + 165;
        if (std::memcmp(status, "Pending     ", 12) == 0 ||
            std::memcmp(status, "Recurring   ", 12) == 0)
            ++passed;
        ++rows;
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

void reportPages(int runs, DisplayList& built) {
    ReportFilterValues filters;
    int passed = 0;
    const double baseline = best(runs, [&] { plainWalk(passed); });
    DisplayList list;
    const double ours = best(runs, [&] { list = buildReport(filters); });
    // Where the time goes: the walk alone (range, filter, buffer filled per record).
    const double walkOnly = best(runs, [&] {
        const TaskReportDef& def = All_Staff_Assigned_Rept::definition();
        RecordProcess p(todoFile());
        p.setKeyOrder(def.key);
        p.setFilter(QString::fromLatin1(def.filter));
        p.setStepField(def.stepField);
        p.onRecord = [] { return true; };
        p.runAll();
    });
    std::fprintf(stderr, "report_pages: the walk alone takes %.1f ms, pagination about %.1f ms\n",
                 walkOnly, ours - walkOnly);
    int details = 0;
    for (const DisplayPage& pg : list.pages)
        for (const DisplayItem& it : pg.items)
            if (it.use == QLatin1String("?TOD:Task"))
                ++details;
    if (details != passed) {
        std::fprintf(stderr, "bench_reports: report printed %d tasks, the plain walk %d\n", details,
                     passed);
        bench::countFailure();
    }
    std::fprintf(stderr, "report_pages: %d pages, %d tasks, %.0f pages/s to the display list\n",
                 list.pageCount(), details, list.pageCount() * 1000.0 / std::max(ours, 0.001));
    figure("report_pages", ours, baseline, 3.0);
    QElapsedTimer t;
    t.start();
    QString error;
    if (!ReportPdf::write(list, QStringLiteral("report.pdf"), &error)) {
        std::fprintf(stderr, "bench_reports: PDF failed: %s\n", qPrintable(error));
        bench::countFailure();
    }
    const double pdf = msSince(t);
    std::fprintf(stderr, "report_pdf: %d pages in %.0f ms, %.0f pages/s\n", list.pageCount(), pdf,
                 list.pageCount() * 1000.0 / std::max(pdf, 0.001));
    built = std::move(list);
}

double openPreview(const DisplayList& list) {
    QElapsedTimer t;
    t.start();
    ReportPreviewView view;
    view.resize(900, 1000);
    view.setDisplayList(&list);
    view.show();
    view.repaint(); // the first page drawn
    QApplication::processEvents();
    const double ms = msSince(t);
    if (view.pagesDrawn() < 1) {
        std::fprintf(stderr, "bench_reports: the preview drew no page\n");
        bench::countFailure();
    }
    return ms;
}

void previewOpen(int runs, const DisplayList& built) {
    if (built.pageCount() == 0) {
        bench::countFailure();
        return;
    }
    DisplayList many = built;
    while (many.pageCount() < 1000)
        many.pages.insert(many.pages.end(), built.pages.begin(), built.pages.end());
    many.pages.resize(1000);
    DisplayList one = built;
    one.pages.resize(1);
    openPreview(one); // fonts and caches warmed once for both
    const double small = best(runs, [&] { openPreview(one); });
    const double large = best(runs, [&] { openPreview(many); });
    figure("preview_open", large, small, 2.0);
}

} // namespace

int main(int argc, char** argv) {
    bench::offscreenUnlessAsked();
    QApplication app(argc, argv);
    int tasks = 10000, runs = 3;
    QString dir;
    bench::setName("bench_reports");
    bench::readPairs(app.arguments(), {{"--tasks", &tasks}, {"--runs", &runs}}, {{"--dir", &dir}});
    runs = std::max(1, runs);
    QTemporaryDir temp;
    if (!bench::enterFolder(dir, temp))
        return 2;
    setMessages(std::make_shared<ConsoleMessages>());
    bench::Generated g;
    if (!bench::generateTables(tasks, g, 0))
        return 2;
    DataLayerInit();
    if (todoRelation->open() != ErrorLevel::Benign || todoHandler->useFile() != ErrorLevel::Benign)
        return 2;
    DisplayList built;
    reportPages(runs, built);
    previewOpen(runs, built);
    todoRelation->close();
    DataLayerKill();
    return bench::exitStatus();
}
