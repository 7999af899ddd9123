// Generated tables for the benchmarks, written with the record layer's bulk path.
#include "bench/support/Generator.h"

#include "common/data/Tables.h"
#include "platform/base/Services.h"
#include "platform/records/RecordErrors.h"
#include "platform/records/RecordFile.h"

#include <cstdio>
#include <cstring>
#include <random>

namespace dlv::bench {

namespace {

// Fills four record files with made-up rows for timing runs and hands the names and counts back in
// the caller's Generated. generateTables builds the name lists, then gives bulk one layout and one
// fill lambda per table; bulk takes the file from create to close and passes the code of each step
// but the closing to check, which prints the file's own error text and turns the code into a bool.
// One random generator feeds the task rows and then the archive rows, so adding, dropping or
// moving a draw changes the values drawn after it. A table that fails keeps the later ones from
// being written.
bool check(int code, RecordFile& f, const char* what) {
    if (code == 0)
        return true;
    std::fprintf(stderr, "%s %s: %s\n", what, qPrintable(f.name()), qPrintable(f.lastErrorText()));
    return false;
}

// Creates the file, appends `n` records from `fill`, builds the keys.
template <typename Fill> bool bulk(const LayoutDef& layout, int n, Fill fill) {
    RecordFile f(layout);
    f.setProgramWide(true);
    if (!check(f.create(), f, "create") || !check(f.open(), f, "open"))
        return false;
    // From here on a failure just clears ok, so control still reaches the close below. With n = 0
    // the loop is skipped and the keys are built over no records.
    bool ok = check(f.stream(), f, "stream");
    for (int i = 0; ok && i < n; ++i) {
        f.clearBuffer();
        fill(f, i);
        ok = check(f.append(), f, "append");
    }
    // The && chain fixes the order: keys are built after the flush, and not at all once an append
    // or the flush has failed.
    ok = ok && check(f.flush(), f, "flush") && check(f.buildKeys(), f, "build keys");
    f.close();
    return ok;
}

// Ten evenly drawn slots act as weights: five are Pending, three Complete, one Recurring and one
// On Hold, so about half of the tasks come out pending.
const char* const kStatus[] = {"Pending",  "Pending",  "Pending",  "Pending", "Recurring",
                               "Complete", "Complete", "Complete", "On Hold", "Pending"};
const char* const kPriority[] = {"High", "Medium", "Low"};

} // namespace

QString generatedTaskName(int i) {
    return QStringLiteral("Task %1 for the office").arg(i, 7, 10, QLatin1Char('0'));
}

bool generateTables(int tasks, Generated& out, int archived, double hotShare, unsigned seed) {
    std::mt19937 rng(seed);
    out = Generated{};
    for (int i = 0; i < 200; ++i)
        out.staff << QStringLiteral("Staff Member %1").arg(i, 3, 10, QLatin1Char('0'));
    for (int i = 0; i < 30; ++i)
        out.depts << QStringLiteral("Department %1").arg(i, 2, 10, QLatin1Char('0'));
    const DayNumber now = today();
    // Turns the share into an interval: 0.05 gives 20.5, cut to 20, so rows 0, 20, 40 and so on
    // are hot. A share of zero or less gives 0, which the test in the lambda checks before it
    // divides by it.
    const int hotEvery = hotShare > 0 ? static_cast<int>(1.0 / hotShare + 0.5) : 0;

    // The fields a task and an archived task share by name; returns the priority's index.
    auto task = [&](auto& r, int i, bool counted) {
        const bool hot = hotEvery > 0 && i % hotEvery == 0;
        // Other rows draw 1 to 199, which keeps staff[0] for the hot ones. A hot row makes no draw
        // here.
        const int staff = hot ? 0 : 1 + static_cast<int>(rng() % 199);
        if (hot && counted)
            ++out.hotTasks;
        r.Assigned = out.staff[staff];
        r.TaskDept = out.depts[rng() % 30];
        const int pr = static_cast<int>(rng() % 3);
        // The record stores the priority from 1 while the caller gets the index from 0, so number
        // and text agree: index 0 stores 1 and picks "High".
        r.PRIORITY123 = static_cast<std::int16_t>(pr + 1);
        return pr;
    };

    bool ok = bulk(staffLayout(), 200, [&](RecordFile& f, int i) {
        auto& r = f.record<StaffRecord>();
        r.STAFFNAME = out.staff[i];
        r.DEPARTMENT = out.depts[i % 30];
    });
    ok = ok && bulk(deptLayout(), 30,
                    [&](RecordFile& f, int i) { f.record<DeptRecord>().DEPTNAME = out.depts[i]; });
    ok = ok && bulk(todoLayout(), tasks, [&](RecordFile& f, int i) {
             auto& r = f.record<TodoRecord>();
             r.Task = generatedTaskName(i);
             r.Priority = kPriority[task(r, i, true)];
             r.ShowOverDue = rng() % 4 ? "Show" : "NoShow";
             r.DateEntered = now - static_cast<int>(rng() % 400);
             // About one task in ten gets 0 instead of a date; the others fall between 200 days
             // before today and 199 days after.
             r.DueDate = rng() % 10 == 0 ? 0 : now - 200 + static_cast<int>(rng() % 400);
             // The status has to be set before the test below reads it back. The age of a
             // completion comes from i, not from a draw: task 7 was completed 407 days ago, task 6
             // only 36.
             r.Status = kStatus[rng() % 10];
             // Five of six complete tasks were done over a year ago (the archiving range).
             if (r.Status.str() == QLatin1String("Complete"))
                 r.DateComplete = now - (i % 6 ? 400 + i % 300 : 30 + i % 300);
             const bool alarm = rng() % 5 == 0;
             r.ActiveAlarm = alarm ? "Yes" : "No";
             if (alarm) {
                 r.AlarmDate = now + static_cast<int>(rng() % 30);
                 r.AlarmTime =
                     clockOf(static_cast<int>(8 + rng() % 10), static_cast<int>(rng() % 60));
             }
             if (rng() % 5 == 0) {
                 f.setNotes(0, QStringLiteral("Notes of task %1: call back before noon.").arg(i));
                 r.ISNOTE = "*";
             }
         });
    ok = ok && bulk(archiveLayout(), archived, [&](RecordFile& f, int i) {
             auto& r = f.record<ArchiveRecord>();
             r.AUTONUMBER = static_cast<std::uint32_t>(i + 1);
             r.TASK = QStringLiteral("Archived task %1").arg(i);
             r.PRIORITY = kPriority[task(r, i, false)];
             // Entered at least 500 days ago and completed at most 399 days ago, so no archived
             // row is completed before it was entered.
             r.DATEENTERED = now - 500 - static_cast<int>(rng() % 400);
             r.STATUS = "Complete";
             r.DATECOMPLETE = now - static_cast<int>(rng() % 400);
             r.ACTIVEALARM = "No";
         });
    // These are the requested numbers, set after a failed write too, so look at the result before
    // relying on them.
    out.tasks = tasks;
    out.archived = archived;
    return ok;
}

// "Pending" is compared with the blank behind it, so a longer word with the same start does not
// match. The image must hold at least 174 bytes, the end of the longer comparison.
bool activeImage(const unsigned char* img) {
    return std::memcmp(img + 165, "Pending ", 8) == 0 ||
           std::memcmp(img + 165, "Recurring", 9) == 0;
}

} // namespace dlv::bench
