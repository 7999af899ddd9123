// Task files of the earlier layouts for the upgraders' tests: a writer and a reader built on the
// same layouts as the programs, the tasks they hold, and the earlier versions' files.
#pragma once

#include "common/data/Tables.h"
#include "platform/base/Dates.h"
#include "platform/base/Decimal.h"
#include "platform/records/RecordErrors.h"
#include "platform/records/RecordFile.h"
#include "upgrade/OldTaskLayouts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

namespace upgradetest {

using namespace dlv;

// Turns plain Task values into record files of three layouts and back, so that a test can compare
// what it planted with what an upgrader left behind. writeTaskFile creates the file and sends each
// task through fillBuffer; readTaskFile walks the records and rebuilds tasks with readBuffer. Both
// take the layout from layoutOf and then pick the matching record struct by the same Version, so
// the value passed has to fit the file. A new field needs a line in the fill and in the read path,
// or the round trip loses it. The remaining helpers plant and look up files by name in the current
// directory, which the test must have set beforehand.
enum class Version { V15, V20, Current };

// Current leaves the switch and shares the final return, so the function has a result on every
// path. Without a default label, a compiler can still warn when a new enumerator has no case.
inline const LayoutDef& layoutOf(Version v) {
    switch (v) {
    case Version::V15:
        return taskRecord15Layout();
    case Version::V20:
        return taskRecord20Layout();
    case Version::Current:
        break;
    }
    return todoLayout();
}

// Every field of every layout since 1.5 (the later ones simply ignore what they lack).
struct Task {
    // Texts left unset are null strings; Qt compares null and empty strings as equal, so a blank
    // field read from a record still matches.
    QString task, assigned, dept;
    DayNumber entered = 0, due = 0;
    QString priority, status, showOverDue;
    ClockTime alarmTime = 0;
    QString activeAlarm;
    DayNumber alarmDate = 0, dateComplete = 0;
    // These are compared as text after a trip through a decimal, so they must be written as the
    // field reads back: cost with no decimals, percent with two. "45.5" would not equal "45.50".
    QString cost = QStringLiteral("0"), percent = QStringLiteral("0.00");
    QString isNote, other;
    int priority123 = 0; // 2.0 and current
    QString other2;
    DayNumber updateDate = 0; // current
    ClockTime updateTime = 0;
    QString memo, memo2;

    // Compares every member, including those a layout lacks. Reading a 2.0 file leaves updateDate
    // and updateTime at 0, so expected tasks for that layout must leave them at 0 too.
    bool operator==(const Task&) const = default;
};

// Each arg() call fills the lowest-numbered markers still open, so the arguments must stay in
// marker order. The long memo is cut to its length and first 40 characters; two memos of equal
// size that differ later print alike here, although operator== tells them apart.
inline QString describe(const Task& t) {
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|")
               .arg(t.task, t.assigned, t.dept)
               .arg(t.entered)
               .arg(t.due)
               .arg(t.priority, t.status, t.showOverDue)
               .arg(t.alarmTime) +
           QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|")
               .arg(t.activeAlarm)
               .arg(t.alarmDate)
               .arg(t.dateComplete)
               .arg(t.cost, t.percent, t.isNote, t.other)
               .arg(t.priority123)
               .arg(t.other2) +
           QStringLiteral("%1|%2|memo %3 chars:%4|memo2:%5")
               .arg(t.updateDate)
               .arg(t.updateTime)
               .arg(t.memo.size())
               .arg(t.memo.left(40), t.memo2);
}

template <typename R> void fillCommon(R& r, const Task& t) {
    r.TASK = t.task;
    r.ASSIGNED = t.assigned;
    r.TASKDEPT = t.dept;
    r.DATEENTERED = t.entered;
    r.DUEDATE = t.due;
    r.PRIORITY = t.priority;
    r.STATUS = t.status;
    r.SHOWOVERDUE = t.showOverDue;
    r.ALARMTIME = t.alarmTime;
    r.ACTIVEALARM = t.activeAlarm;
    r.ALARMDATE = t.alarmDate;
    r.DATECOMPLETE = t.dateComplete;
    // The parse result is dereferenced without a check, so test data must hold text that parses at
    // the given scale, such as "-250" at 0 and "99.99" at 2.
    r.ESTIMATEDCOST = *Decimal::parse(t.cost, 0);
    r.PERCENTCOMPLETE = *Decimal::parse(t.percent, 2);
    r.ISNOTE = t.isNote;
    r.OTHER = t.other;
    r.OTHER2 = t.other2;
}

// The mirror of fillCommon. A member filled there but not read here would keep its default and
// show up as a difference in the comparison.
template <typename R> void readCommon(const R& r, Task& t) {
    t.task = r.TASK.str();
    t.assigned = r.ASSIGNED.str();
    t.dept = r.TASKDEPT.str();
    t.entered = r.DATEENTERED.get();
    t.due = r.DUEDATE.get();
    t.priority = r.PRIORITY.str();
    t.status = r.STATUS.str();
    t.showOverDue = r.SHOWOVERDUE.str();
    t.alarmTime = r.ALARMTIME.get();
    t.activeAlarm = r.ACTIVEALARM.str();
    t.alarmDate = r.ALARMDATE.get();
    t.dateComplete = r.DATECOMPLETE.get();
    t.cost = r.ESTIMATEDCOST.get().toString();
    t.percent = r.PERCENTCOMPLETE.get().toString();
    t.isNote = r.ISNOTE.str();
    t.other = r.OTHER.str();
    t.other2 = r.OTHER2.str();
}

inline void fillBuffer(RecordFile& f, Version v, const Task& t) {
    // Clears first, because the same buffer serves each task in turn and the 1.5 and 2.0 branches
    // do not set every field of Task; values of the previous task must not carry over.
    f.clearBuffer();
    if (v == Version::V15) {
        fillCommon(f.record<TaskRecord15>(), t);
    } else if (v == Version::V20) {
        auto& r = f.record<TaskRecord20>();
        fillCommon(r, t);
        r.PRIORITY123 = static_cast<short>(t.priority123);
    } else {
        auto& r = f.record<TodoRecord>();
        r.Task = t.task;
        r.Assigned = t.assigned;
        r.TaskDept = t.dept;
        r.DateEntered = t.entered;
        r.DueDate = t.due;
        r.Priority = t.priority;
        r.Status = t.status;
        r.ShowOverDue = t.showOverDue;
        r.AlarmTime = t.alarmTime;
        r.ActiveAlarm = t.activeAlarm;
        r.AlarmDate = t.alarmDate;
        r.DateComplete = t.dateComplete;
        r.ESTIMATEDCOST = *Decimal::parse(t.cost, 0);
        r.PERCENTCOMPLETE = *Decimal::parse(t.percent, 2);
        r.ISNOTE = t.isNote;
        r.OTHER = t.other;
        r.PRIORITY123 = static_cast<short>(t.priority123);
        r.OTHER2 = t.other2;
        r.UpdateDate = t.updateDate;
        r.UpdateTime = t.updateTime;
    }
    // Notes are set through the file and not the record struct: number 0 is memo, number 1 is
    // memo2. readBuffer relies on the same numbering.
    f.setNotes(0, t.memo);
    f.setNotes(1, t.memo2);
}

// Starts from a default Task, so a field the layout has no place for comes back as its default and
// not as a leftover.
inline Task readBuffer(RecordFile& f, Version v) {
    Task t;
    if (v == Version::V15) {
        readCommon(f.record<TaskRecord15>(), t);
    } else if (v == Version::V20) {
        const auto& r = f.record<TaskRecord20>();
        readCommon(r, t);
        t.priority123 = r.PRIORITY123.get();
    } else {
        const auto& r = f.record<TodoRecord>();
        t.task = r.Task.str();
        t.assigned = r.Assigned.str();
        t.dept = r.TaskDept.str();
        t.entered = r.DateEntered.get();
        t.due = r.DueDate.get();
        t.priority = r.Priority.str();
        t.status = r.Status.str();
        t.showOverDue = r.ShowOverDue.str();
        t.alarmTime = r.AlarmTime.get();
        t.activeAlarm = r.ActiveAlarm.str();
        t.alarmDate = r.AlarmDate.get();
        t.dateComplete = r.DateComplete.get();
        t.cost = r.ESTIMATEDCOST.get().toString();
        t.percent = r.PERCENTCOMPLETE.get().toString();
        t.isNote = r.ISNOTE.str();
        t.other = r.OTHER.str();
        t.priority123 = r.PRIORITY123.get();
        t.other2 = r.OTHER2.str();
        t.updateDate = r.UpdateDate.get();
        t.updateTime = r.UpdateTime.get();
    }
    t.memo = f.notes(0);
    t.memo2 = f.notes(1);
    return t;
}

// Writes `tasks` as a task file of layout `v` (keys maintained, as the program of that version
// left it). Returns 0 or the record layer's error.
inline int writeTaskFile(Version v, const QList<Task>& tasks,
                         const QString& name = QStringLiteral("TODO.TPS")) {
    RecordFile f(layoutOf(v), name);
    f.setProgramWide(true);
    if (int e = f.create())
        return e;
    if (int e = f.open())
        return e;
    for (const Task& t : tasks) {
        fillBuffer(f, v, t);
        // The add error is kept in e before closing, so the caller learns why the record was
        // refused and not how the close went.
        if (int e = f.add()) {
            f.close();
            return e;
        }
    }
    // The close result counts as well: a file that could not be closed properly is not reported as
    // written.
    return f.close();
}

// The list is empty both for a failed open and for a file without records, so error has to be
// looked at to tell them apart.
struct ReadResult {
    int error = 0; // the open's error: 47 when the file is not of layout v
    QList<Task> tasks;
};

// The tasks of a file in physical order, or in the order of key `key` when key >= 0.
inline ReadResult readTaskFile(Version v, const QString& name = QStringLiteral("TODO.TPS"),
                               int key = -1) {
    ReadResult r;
    RecordFile f(layoutOf(v), name);
    f.setProgramWide(true);
    r.error = f.open(OpenMode::ReadOnly);
    if (r.error)
        return r;
    // A key shows its own order and may leave records out; physical order is what the tests use to
    // compare complete task lists.
    if (key >= 0)
        f.setOrder(key);
    else
        f.setPhysical();
    // Any non-zero result ends the loop, the end of the file included, so a read that stops early
    // appears as a shorter list.
    while (f.next() == 0)
        r.tasks << readBuffer(f, v);
    f.close();
    return r;
}

inline bool exists(const QString& name) {
    return QFileInfo::exists(RecordFile::resolve(name));
}

// The files that earlier versions installed, in mixed spellings, as plain files.
inline QStringList earlierVersionFiles() {
    return {QStringLiteral("guide15.tps"),  QStringLiteral("DOLVAN15.KLV"),
            QStringLiteral("Guide20.tps"),  QStringLiteral("dolvan20.klv"),
            QStringLiteral("Dolvan16.exe"), QStringLiteral("DOLVAN16.ICO"),
            QStringLiteral("xfer15.EXE"),   QStringLiteral("Xfer20.exe"),
            QStringLiteral("remap20.exe"),  QStringLiteral("REMAP21.EXE"),
            QStringLiteral("dolvan21.KLV"), QStringLiteral("GUIDE21.TPS"),
            QStringLiteral("dolvan.dll")};
}

// Uses the names exactly as spelled, relative to the current directory. The mixed case makes the
// upgraders' deletions prove themselves against spellings that follow no one pattern.
inline void plantEarlierVersionFiles() {
    for (const QString& n : earlierVersionFiles()) {
        QFile f(n);
        f.open(QIODevice::WriteOnly);
        f.write("old");
    }
}

// Which of the planted files are still there (by the spelling they were planted with).
inline QStringList survivingEarlierFiles() {
    // Keeps the order of earlierVersionFiles, so an expected list must name its files in that
    // order to compare equal.
    QStringList out;
    for (const QString& n : earlierVersionFiles())
        if (QFileInfo::exists(n))
            out << n;
    return out;
}

// A file that cannot be opened gives the same empty result as an empty one; use exists() where the
// difference matters.
inline QByteArray fileBytes(const QString& name) {
    QFile f(RecordFile::resolve(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace upgradetest
