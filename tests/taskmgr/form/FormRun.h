// The task form run on a thread of its own as a list runs it: the task read by description (or
// a new record primed), then the request; the response and the end are kept for the test.
#pragma once

#include "tests/taskmgr/browse/TaskFixture.h"

#include "taskmgr/Updatetodo.h"

struct FormRun {
    int response = -1;
    bool ended = false;
};

inline void startForm(TaskFixture& f, FormRun& run, int request, const QString& task = {}) {
    using namespace dlv;
    f.d.start([&run, request, task] {
        todoRelation->open();
        todoHandler->useFile();
        if (request == InsertRecord) {
            todoHandler->primeRecord();
        } else {
            todoRecord().Task = task;
            QCOMPARE(todoFile().get(Tod::KEYTASK), 0);
        }
        globalRequest() = request;
        UpdatetodoProc();
        run.response = globalResponse();
        todoRelation->close();
        run.ended = true;
    });
    f.d.runUntilIdle();
}
