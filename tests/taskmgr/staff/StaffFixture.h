// A fixture for the staff and department windows: the data layer over a fresh folder, staff,
// departments and tasks written and read on logical threads of their own, and a list or form
// run on a thread of its own with a request, as its callers run it.
#pragma once

#include "common/data/DataLayer.h"
#include "platform/classlib/WindowProcedure.h"
#include "platform/testkit/TestDriver.h"

#include <QtTest>
#include <functional>
#include <map>

struct StaffFixture {
    dlv::TestDriver d;
    StaffFixture() { dlv::DataLayerInit(); }
    ~StaffFixture() {
        // Windows a test left open end here, so that no thread keeps this folder's files.
        for (int guard = 0; guard < 8 && !d.windows().empty(); ++guard) {
            d.scriptButton(dlv::ButtonNo); // a form's "Save Record": leave without saving
            d.closeBox(*d.windows().back());
            for (int n = 0; n < 8 && d.hasPendingDialog(); ++n)
                if (!d.answerButton(dlv::ButtonNo))
                    d.answer(0);
        }
        d.runUntilIdle();
        dlv::DataLayerKill();
    }

    // Runs `body` on a logical thread of its own with the staff, department and task tables open.
    void onThread(const std::function<void()>& body) {
        bool done = false;
        d.start([&] {
            dlv::todoRelation->open();
            // The handlers open lazily; the files are read and written directly here.
            for (dlv::FileHandler* h : {dlv::todoHandler, dlv::staffHandler, dlv::deptHandler})
                QCOMPARE(h->useFile(), dlv::ErrorLevel::Benign);
            body();
            dlv::todoRelation->close();
            done = true;
        });
        QVERIFY(d.runUntil([&] { return done; }));
    }

    void addStaff(const QStringList& names) {
        onThread([&] {
            for (const QString& n : names) {
                dlv::staffFile().clearBuffer();
                dlv::staffRecord().STAFFNAME = n;
                QCOMPARE(dlv::staffFile().add(), 0);
            }
        });
    }

    // Departments, each with its cost centre so that rows of the same name can be told apart.
    void addDepts(const QStringList& names) {
        onThread([&] {
            int centre = 0;
            for (const QString& n : names) {
                dlv::deptFile().clearBuffer();
                dlv::deptRecord().DEPTNAME = n;
                dlv::deptRecord().COSTCENTER = dlv::Decimal::fromInt(++centre);
                QCOMPARE(dlv::deptFile().add(), 0);
            }
        });
    }

    struct Task {
        QString task, assigned, dept;
    };
    void addTasks(const std::vector<Task>& tasks) {
        onThread([&] {
            for (const Task& t : tasks) {
                dlv::todoHandler->primeRecord();
                dlv::todoRecord().Task = t.task;
                dlv::todoRecord().Assigned = t.assigned;
                dlv::todoRecord().TaskDept = t.dept;
                QCOMPARE(dlv::todoFile().add(), 0);
            }
        });
    }

    // Every record of a table in physical order: the name field.
    QStringList names(dlv::RecordFile& (*file)()) {
        QStringList out;
        onThread([&] {
            dlv::RecordFile& f = file();
            f.setPhysical();
            while (f.next() == 0)
                out << QString::fromUtf8(f.buffer(), 35).trimmed();
        });
        return out;
    }
    QStringList staffNames() { return names(&dlv::staffFile); }
    QStringList deptNames() { return names(&dlv::deptFile); }

    // Task description -> staff member, or -> department.
    std::map<QString, QString> tasks(bool dept = false) {
        std::map<QString, QString> out;
        onThread([&] {
            dlv::RecordFile& f = dlv::todoFile();
            f.setPhysical();
            while (f.next() == 0) {
                const dlv::TodoRecord& t = dlv::todoRecord();
                out[t.Task.str().trimmed()] =
                    (dept ? t.TaskDept.str() : t.Assigned.str()).trimmed();
            }
        });
        return out;
    }

    // A list or form run on a thread of its own, as the frame, a browse or the task tree runs it.
    struct Run {
        int response = -1;
        bool ended = false;
        QString chosen;       // the name in the table's buffer when it ended
        int chosenCentre = 0; // departments: the chosen row's cost centre
    };
    // `prepare` runs on the thread before the procedure (loading the record of a change).
    void start(Run& run, void (*procedure)(), int request, std::function<void()> prepare = {}) {
        d.start([&run, procedure, request, prepare] {
            dlv::todoRelation->open();
            for (dlv::FileHandler* h : {dlv::todoHandler, dlv::staffHandler, dlv::deptHandler})
                h->useFile();
            if (prepare)
                prepare();
            dlv::globalRequest() = request;
            procedure();
            run.response = dlv::globalResponse();
            run.chosen = dlv::staffRecord().STAFFNAME.str().trimmed();
            if (run.chosen.isEmpty()) {
                run.chosen = dlv::deptRecord().DEPTNAME.str().trimmed();
                run.chosenCentre = int(dlv::deptRecord().COSTCENTER.get().units);
            }
            dlv::todoRelation->close();
            run.ended = true;
        });
        d.runUntilIdle();
    }

    // Loads the staff member (or department) of that name into this thread's buffer.
    static void loadStaff(const QString& name) {
        dlv::staffRecord().STAFFNAME = name;
        QCOMPARE(dlv::staffFile().get(dlv::Sta::KeyStaffname), 0);
    }
    static void loadDept(const QString& name) {
        dlv::deptRecord().DEPTNAME = name;
        QCOMPARE(dlv::deptFile().get(dlv::Dep::KeyDept), 0);
    }

    QStringList messageCaptions() const {
        QStringList out;
        for (const auto& m : d.shownMessages())
            out << m.caption;
        return out;
    }
};
