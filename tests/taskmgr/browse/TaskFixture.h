// A test fixture for the task windows: the data layer over a fresh folder, tasks written on a
// logical thread of their own, and the task browse started as the frame starts it.
#pragma once

#include "common/data/DataLayer.h"
#include "platform/testkit/TestDriver.h"
#include "platform/threads/Scheduler.h"
#include "taskmgr/KVViewToo.h"
#include "taskmgr/Settings.h"
#include "taskmgr/TaskDefaults.h"

#include <QtTest>

struct TaskRow {
    QString task;
    QString status = QStringLiteral("Pending");
    int dueOffset = 99999; // days from today; 99999: no due date
    QString priority = QStringLiteral("Medium");
    QString assigned;
    QString dept;
    QString showOverDue = QStringLiteral("Show");
    QString activeAlarm = QStringLiteral("No");
    QString memo;
};

struct TaskFixture {
    dlv::TestDriver d;
    TaskFixture() {
        NewTaskDefaultName = QString();
        NewTaskDefaultDept = QString();
        UpdateDefaultName = QString();
        UpdateDefaultDept = QString();
        dlv::DataLayerInit();
    }
    ~TaskFixture() {
        // Every window ends before the data layer does, so no file stays open for the next test.
        bool done = false;
        d.start([&] {
            for (dlv::ThreadId t : dlv::scheduler().aliveThreads())
                if (t != dlv::currentThreadId())
                    dlv::scheduler().closeDown(t);
            done = true;
        });
        for (int i = 0; i < 20 && !done; ++i) {
            d.runUntil([&] { return done || d.hasPendingDialog(); });
            if (d.hasPendingDialog())
                d.answerButton(dlv::ButtonNo); // a form left changed by a failed test
        }
        d.runUntilIdle();
        dlv::DataLayerKill();
    }
    dlv::DayNumber today() const { return dlv::today(); }

    void add(const std::vector<TaskRow>& tasks) {
        bool done = false;
        d.start([&] {
            using namespace dlv;
            todoRelation->open();
            dlv::todoHandler->useFile();
            for (const TaskRow& s : tasks) {
                todoHandler->primeRecord();
                TodoRecord& t = todoRecord();
                t.Task = s.task;
                t.Status = s.status;
                t.DueDate = s.dueOffset == 99999 ? 0 : dlv::today() + s.dueOffset;
                t.Priority = s.priority;
                t.PRIORITY123 = s.priority == "High" ? 1 : (s.priority == "Medium" ? 2 : 3);
                t.Assigned = s.assigned;
                t.TaskDept = s.dept;
                t.ShowOverDue = s.showOverDue;
                t.ActiveAlarm = s.activeAlarm;
                t.ISNOTE = s.memo.isEmpty() ? QString() : QStringLiteral("*");
                todoFile().setNotes(Tod::memo, s.memo);
                QCOMPARE(todoFile().add(), 0);
            }
            todoRelation->close();
            done = true;
        });
        QVERIFY(d.runUntil([&] { return done; }));
    }

    // Reads a task by description on a thread of its own.
    bool fetch(const QString& task, dlv::TodoRecord& out, QString* memo = nullptr) {
        bool found = false, done = false;
        d.start([&] {
            using namespace dlv;
            todoRelation->open();
            dlv::todoHandler->useFile();
            todoRecord().Task = task;
            found = todoFile().get(Tod::KEYTASK) == 0;
            if (found) {
                out = todoRecord();
                if (memo)
                    *memo = todoFile().notes(Tod::memo);
            }
            todoRelation->close();
            done = true;
        });
        d.runUntil([&] { return done; });
        return found;
    }

    int taskCount() {
        int n = 0;
        bool done = false;
        d.start([&] {
            dlv::todoRelation->open();
            dlv::todoHandler->useFile();
            n = int(dlv::todoFile().records());
            dlv::todoRelation->close();
            done = true;
        });
        d.runUntil([&] { return done; });
        return n;
    }

    dlv::Window& openBrowse() {
        d.start([] { KVViewTooProc(); });
        d.runUntilIdle();
        return d.window(QStringLiteral("KVViewToo"));
    }
};
