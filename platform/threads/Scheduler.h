// Logical threads as fibers on the GUI thread: the Qt event loop on the main stack schedules
// them, only one runs program code at a time, and each waits by yielding back to the loop.
//
//   dlv::Scheduler& s = dlv::Scheduler::instance();
//   return s.runProgram([] { ProgramMain(); });   // ProgramMain on thread 1; exits 0 when all end
//   ThreadId t = s.start([] { KVViewToo(); }, 25000); // 0 when 63 threads already exist
//   s.waitUntil([&] { return answered; });          // yield until something wakes us
//
// A started thread first runs when its starter next waits. Events are posted to a thread's
// innermost receiver (its current window's queue, see EventQueue); close-down posted to a thread
// reaches its windows innermost first.
#pragma once

#include "platform/base/LogicalThread.h"
#include "platform/threads/Event.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace dlv {

class EventQueue;

class Scheduler {
public:
    static constexpr int kMaxStarted = 63;                // besides the main thread
    static constexpr std::size_t kMinStack = 1024 * 1024; // whatever the program asks for

    static Scheduler& instance();

    // Runs `programMain` on thread 1 and the Qt event loop until it has returned and every
    // other thread has ended (or halt was called). Returns the exit code: 0, or halt's.
    int runProgram(std::function<void()> programMain);

    // Starts `body` on a new logical thread; returns its number, 0 when none is free.
    ThreadId start(std::function<void()> body, std::size_t stackSize = 0);
    // Starts `body` as thread 1 without running the event loop (tests drive the loop).
    ThreadId startMain(std::function<void()> body);

    ThreadId current() const { return running_; }
    bool inFiber() const { return running_ != 0; }
    bool alive(ThreadId id) const;
    std::vector<ThreadId> aliveThreads() const;
    int aliveCount() const;

    // Yields the running fiber until wake() is called for it (a wake that came first counts).
    void suspend();
    template <typename Pred> void waitUntil(Pred done) {
        while (!done())
            suspend();
    }
    void wake(ThreadId id);

    // Event routing: each thread has a stack of receivers; the innermost gets posted events.
    // Events posted while a thread has none wait until its first receiver is pushed.
    void post(ThreadId id, const Event& e);
    void pushReceiver(EventQueue* q);
    void popReceiver(EventQueue* q);
    EventQueue* innermost(ThreadId id) const;
    std::vector<EventQueue*> receivers(ThreadId id) const;

    // Close-down: posts close-down to `id` and waits until it ended or refused (went back to
    // waiting for events without closing). Returns true when the thread ended.
    bool closeDown(ThreadId id);
    bool closingDown(ThreadId id) const;
    void closeDownRefused(ThreadId id); // the thread's window took close-down and stayed open
    // Set by a receiver while its thread waits for its next event with nothing queued.
    void setWaitingForEvent(ThreadId id, bool waiting);

    // Runs every ready fiber until none is ready; returns true when any ran. Called by the loop
    // and by the test driver.
    bool runReady();
    bool anyReady() const { return !ready_.empty(); }

    // Ends the program at once with `code` (the stop box, a fatal start-up failure): runProgram
    // returns it; outside runProgram the process exits with it.
    [[noreturn]] void halt(int code);
    bool halted() const { return halted_; }
    int exitCode() const { return exitCode_; }

    // Called when everything has ended (or halted); runProgram quits its loop here.
    void setAllEndedHandler(std::function<void()> h) { allEnded_ = std::move(h); }

    // Forgets every thread (tests between cases); only when none is running.
    void reset();

    ~Scheduler();

private:
    Scheduler();
    struct Fiber;
    void resume(Fiber& f);
    void finished(ThreadId id);
    void scheduleRun();
    void checkAllEnded();
    Fiber* fiber(ThreadId id) const;
    ThreadId create(ThreadId id, std::function<void()> body, std::size_t stackSize);

    std::vector<std::unique_ptr<Fiber>> fibers_; // index = thread number, 0 unused
    std::deque<ThreadId> ready_;
    ThreadId running_ = 0;
    bool runPosted_ = false;
    bool halted_ = false;
    bool inProgram_ = false;
    int exitCode_ = 0;
    std::function<void()> allEnded_;
    QObject* poster_ = nullptr;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Shorthands.
inline Scheduler& scheduler() {
    return Scheduler::instance();
}
inline ThreadId startThread(std::function<void()> body, std::size_t stackSize = 0) {
    return Scheduler::instance().start(std::move(body), stackSize);
}
inline void postEvent(ThreadId id, int code, int control = 0) {
    Scheduler::instance().post(id, Event{code, control, 0});
}

} // namespace dlv
