// Logical threads as fibers: start limits, when a started thread first runs, posting, close-down.
#include "platform/threads/EventQueue.h"
#include "platform/threads/Scheduler.h"

#include <QCoreApplication>
#include <QtTest>

using namespace dlv;

// The tests work on the one program-wide scheduler. Most start a main thread whose body starts
// others, let runAll() carry them as far as they can go, and then compare what the threads left in
// local variables. Those locals are captured by reference, so they must live until the threads
// have ended or been forgotten.
class TestScheduler : public QObject {
    Q_OBJECT

    void runAll() {
        // Stops when nothing ran and nothing is ready. Suspended threads are not ready, so they
        // may still be alive afterwards. The limit of 1000 rounds keeps threads that wake each
        // other for ever from hanging the test.
        for (int i = 0; i < 1000; ++i) {
            QCoreApplication::processEvents();
            if (!scheduler().runReady() && !scheduler().anyReady())
                break;
        }
    }

private slots:
    // Qt Test calls this after each test function, failed ones included. Threads that can still
    // finish do so first; then reset() drops the rest, so the next test starts with free thread
    // numbers.
    void cleanup() {
        runAll();
        scheduler().reset();
    }

    void sixtyThreeThreadsBesidesTheMainOne() {
        std::vector<ThreadId> ids;
        bool release = false;
        scheduler().startMain([&] {
            // Each started thread waits for release, so none ends and gives its number back during
            // the loop. Of the 70 starts the first 63 succeed, and the last 7 must return 0.
            for (int i = 0; i < 70; ++i)
                ids.push_back(
                    startThread([&] { scheduler().waitUntil([&] { return release; }); }, 25000));
        });
        runAll();
        QCOMPARE(int(ids.size()), 70);
        int started = 0;
        for (int i = 0; i < 63; ++i)
            if (ids[i] != 0)
                ++started;
        QCOMPARE(started, 63);
        for (int i = 63; i < 70; ++i)
            QCOMPARE(ids[i], 0);
        QCOMPARE(scheduler().aliveCount(), 63); // the main thread has returned
        // Set before the threads are woken: each checks its condition again on waking and would go
        // back to waiting if it were still false.
        release = true;
        // The list also holds the seven zeros of the refused starts, so wake() has to put up with
        // 0.
        for (ThreadId id : ids)
            scheduler().wake(id);
        runAll();
        QCOMPARE(scheduler().aliveCount(), 0);
        // Numbers are free again once their threads ended.
        ThreadId again = 0;
        bool ran = false;
        scheduler().reset();
        scheduler().startMain([&] { again = startThread([&] { ran = true; }); });
        runAll();
        // The main thread is number 1, so the first thread it starts gets 2.
        QCOMPARE(again, 2);
        QVERIFY(ran);
    }

    void startedThreadRunsOnlyWhenStarterWaits() {
        QStringList order;
        EventQueue* q = nullptr;
        scheduler().startMain([&] {
            EventQueue queue(currentThreadId());
            queue.activate();
            q = &queue;
            // Starting only makes the thread ready. It first runs when the starter waits in
            // next(), so "starter goes on" comes before its line. Its event then wakes the
            // starter.
            ThreadId other = startThread([&] {
                order << QString("other runs as %1").arg(currentThreadId());
                postEvent(1, EventUser + 1);
            });
            order << "starter goes on";
            QVERIFY(other >= 2);
            const Event e = queue.next();
            order << QString("starter got %1").arg(e.code);
            q = nullptr;
        });
        runAll();
        // 1025 is EventUser + 1, written out as a number.
        QCOMPARE(order, (QStringList{"starter goes on", "other runs as 2", "starter got 1025"}));
        QVERIFY(q == nullptr);
        QCOMPARE(scheduler().aliveCount(), 0);
    }

    void endedThreadDropsItsPerThreadData() {
        static ThreadLocal<int> value;
        // Starts at -1 so that a second thread that never ran cannot be taken for one that read
        // the expected 0.
        int seenBySecond = -1;
        scheduler().startMain([&] {
            ThreadId a = startThread([&] { value.get() = 42; });
            QCOMPARE(a, 2);
            EventQueue queue(1);
            queue.activate();
            // Serves as a signal: this thread is started after the one that stores 42, so when its
            // event reaches the main thread, the first has run and ended. Only then is the reading
            // thread started, which must not find the 42 even if it gets the freed number.
            startThread([&] { postEvent(1, EventUser); });
            queue.next();
            startThread([&] {
                seenBySecond = value.get();
                postEvent(1, EventUser);
            });
            queue.next();
        });
        runAll();
        QCOMPARE(seenBySecond, 0);
    }

    void threadsLeftWaitingAreForgottenWithTheirData() {
        static ThreadLocal<int> value;
        scheduler().startMain([&] {
            startThread([&] {
                value.get() = 7;
                // The thread stays alive but is never ready, so runAll() returns and its value is
                // still there under number 2. It is reset() that drops both the thread and the
                // value.
                scheduler().suspend(); // never woken
            });
        });
        runAll();
        QVERIFY(value.has(2));
        scheduler().reset();
        QVERIFY(!value.has(2));
        QCOMPARE(scheduler().aliveCount(), 0);
    }

    void closeDownGoesToInnermostFirstThenOutwards() {
        QStringList order;
        ThreadId worker = 0;
        scheduler().startMain([&] {
            worker = startThread([&] {
                EventQueue outer(currentThreadId());
                outer.activate();
                {
                    // The inner queue lives only within this block. Its end makes the outer queue
                    // the innermost one, and that queue must then get a close-down of its own. 514
                    // is the code of that event.
                    EventQueue inner(currentThreadId());
                    inner.activate();
                    Event e = inner.next();
                    order << QString("inner %1").arg(e.code);
                }
                Event e = outer.next();
                order << QString("outer %1").arg(e.code);
            });
            EventQueue mine(1);
            mine.activate();
            startThread([&] { postEvent(1, EventUser); });
            mine.next(); // the worker has opened both queues by now
            // Returns once the worker has ended, so "ended 1" comes last. True is written as 1.
            const bool ended = scheduler().closeDown(worker);
            order << QString("ended %1").arg(ended);
        });
        runAll();
        QCOMPARE(order, (QStringList{"inner 514", "outer 514", "ended 1"}));
    }

    void closeDownRefusedLeavesTheThreadRunning() {
        bool refused = false;
        bool stop = false;
        scheduler().startMain([&] {
            ThreadId w = startThread([&] {
                EventQueue q(currentThreadId());
                q.activate();
                for (;;) {
                    Event e = q.next();
                    if (e.code == EventCloseDown) {
                        // Without this call the thread asking for the close would not learn that
                        // it was turned down. It makes closeDown() return false while this thread
                        // goes on reading events.
                        scheduler().closeDownRefused(currentThreadId());
                        continue;
                    }
                    if (e.code == EventUser)
                        break;
                }
            });
            // The worker has not run yet at this point, so the request has to wait until its queue
            // is open. After the refusal an ordinary event is needed to end the thread, or it
            // would still be alive at the last check.
            refused = !scheduler().closeDown(w);
            stop = true;
            postEvent(w, EventUser);
        });
        runAll();
        QVERIFY(refused);
        QVERIFY(stop);
        QCOMPARE(scheduler().aliveCount(), 0);
    }

    void eventsPostedBeforeAWindowWaitForIt() {
        int got = 0;
        scheduler().startMain([&] {
            ThreadId w = startThread([&] {
                EventQueue q(currentThreadId());
                q.activate();
                got = q.next().code;
            });
            // The worker has no queue yet, as it first runs when the main thread returns. The
            // event is kept for it and comes out of the first queue it opens.
            postEvent(w, EventUser + 7);
        });
        runAll();
        QCOMPARE(got, EventUser + 7);
    }

    void haltEndsTheProgramWithItsCode() {
        bool afterHalt = false;
        const int code = scheduler().runProgram([&] {
            startThread([&] {
                EventQueue q(currentThreadId());
                q.activate();
                q.next(); // waits for ever: the halt ends it anyway
            });
            startThread([&] {
                // Does not return to its caller: the program ends with code 3 though another
                // thread is still waiting, and afterHalt stays false.
                scheduler().halt(3);
                afterHalt = true;
            });
        });
        QCOMPARE(code, 3);
        QVERIFY(!afterHalt);
        scheduler().reset();
        // The halt is remembered until reset(). Left in place, it would carry over into the tests
        // that follow.
        QVERIFY(!scheduler().halted());
    }

    void runProgramExitsWithZeroWhenAllEnded() {
        bool ran = false;
        // The main body returns at once, yet runProgram() goes on until the thread it started has
        // ended too.
        const int code = scheduler().runProgram([&] { startThread([&] { ran = true; }); });
        QCOMPARE(code, 0);
        QVERIFY(ran);
        QCOMPARE(scheduler().aliveCount(), 0);
    }
};

QTEST_MAIN(TestScheduler)
#include "tst_scheduler.moc"
