// A fixture for the alarm window: the data layer over a fresh folder, tasks with alarms written
// on a thread of their own, the settings and alarm globals as at program start, and the alarm
// window started as the frame starts it.
#pragma once

#include "common/data/DataLayer.h"
#include "platform/testkit/TestDriver.h"
#include "platform/threads/Scheduler.h"
#include "taskmgr/AlarmStatus.h"
#include "taskmgr/Settings.h"

#include <QtTest>

struct AlarmTask {
    QString task;
    QString status = QStringLiteral("Pending");
    QString activeAlarm = QStringLiteral("Yes");
    int alarmDay = 0;             // days from today; 99999: no alarm date
    dlv::ClockTime alarmTime = 0; // 0: no time
    QString assigned;
    QString priority = QStringLiteral("Medium");
};

struct AlarmFixture {
    dlv::TestDriver d;
    explicit AlarmFixture(dlv::TestDriver::Options o = {}) : d(o) {
        AlarmNameFilter = QString();
        AlarmHideShow = QString();
        UpdateDefaultName = QString();
        UpdateDefaultDept = QString();
        AlarmSnoozeState = QString();
        SavedSnoozeTime = 0;
        SavedSnoozeDate = 0;
        SavedAlarmWindowState = QString();
        AlarmMinimizeOnOpen = 0;
        dlv::DataLayerInit();
    }
    ~AlarmFixture() {
        // Close-down, as the frame does at Exit: no successor, and an open question is dismissed.
        bool done = false;
        d.start([&] {
            for (dlv::ThreadId t : dlv::scheduler().aliveThreads())
                if (t != dlv::currentThreadId())
                    dlv::scheduler().closeDown(t);
            done = true;
        });
        for (int i = 0; i < 20 && !done; ++i) {
            d.runUntil([&] { return done || d.hasPendingDialog(); });
            if (!done && d.hasPendingDialog())
                d.answer(0);
        }
        d.runUntilIdle();
        dlv::DataLayerKill();
    }

    void add(const std::vector<AlarmTask>& tasks) {
        bool done = false;
        d.start([&] {
            using namespace dlv;
            todoRelation->open();
            todoHandler->useFile();
            for (const AlarmTask& s : tasks) {
                todoHandler->primeRecord();
                TodoRecord& t = todoRecord();
                t.Task = s.task;
                t.Status = s.status;
                t.ActiveAlarm = s.activeAlarm;
                t.AlarmDate = s.alarmDay == 99999 ? 0 : dlv::today() + s.alarmDay;
                t.AlarmTime = s.alarmTime;
                t.Assigned = s.assigned;
                t.Priority = s.priority;
                t.PRIORITY123 = s.priority == "High" ? 1 : (s.priority == "Medium" ? 2 : 3);
                QCOMPARE(todoFile().add(), 0);
            }
            todoRelation->close();
            done = true;
        });
        QVERIFY(d.runUntil([&] { return done; }));
    }

    // Changes one task's alarm switch on a thread of its own (another window's save).
    void setActiveAlarm(const QString& task, const QString& value) {
        bool done = false;
        d.start([&] {
            using namespace dlv;
            todoRelation->open();
            todoHandler->useFile();
            todoRecord().Task = task;
            QCOMPARE(todoFile().get(Tod::KEYTASK), 0);
            todoRecord().ActiveAlarm = value;
            QCOMPARE(todoFile().put(), 0);
            todoRelation->close();
            done = true;
        });
        QVERIFY(d.runUntil([&] { return done; }));
    }

    dlv::ThreadId start() {
        const dlv::ThreadId t = d.start([] { AlarmStatusProc(); });
        d.runUntilIdle();
        return t;
    }
    dlv::Window& alarm() { return d.window(QStringLiteral("AlarmStatus")); }
    int count() { return d.text(alarm(), "?VarCountAlarms").trimmed().toInt(); }
    QStringList listed() {
        QStringList out;
        for (const QStringList& r : d.rows(alarm(), "?Browse:1"))
            out << r.value(0);
        return out;
    }
    // One tick of the alarm clock: ten seconds later.
    void tick() { d.advance(1000); }
    int questions() const {
        int n = 0;
        for (const dlv::PendingDialog& p : d.shown())
            n += p.caption == QLatin1String("Dolvan Alarms");
        return n;
    }
    bool questionOpen() const {
        for (const dlv::PendingDialog& p : d.pendingDialogs())
            if (p.caption == QLatin1String("Dolvan Alarms"))
                return true;
        return false;
    }
};
