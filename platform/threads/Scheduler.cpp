// Fiber scheduling on the GUI thread; the event loop resumes ready fibers one at a time.
#include "platform/threads/Scheduler.h"

#include "platform/threads/EventQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <algorithm>
#include <boost/context/fiber.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace ctx = boost::context;

namespace dlv {

namespace {
// Runs each logical thread as a fiber, all of them on the one stack that calls runReady().
// create() and wake() put ids into ready_ and post a run event, whose handler resumes the fibers
// in turn; each keeps control until it suspends or ends. impl_->mainContext is the way back to the
// main stack while a fiber runs. Events go to a fiber's innermost receiver, or wait in its pending
// list until one is pushed.
const QEvent::Type kRunEvent = static_cast<QEvent::Type>(QEvent::User + 611);

class RunPoster : public QObject {
public:
    explicit RunPoster(Scheduler* s) : s_(s) {}
    bool event(QEvent* e) override {
        if (e->type() == kRunEvent) {
            s_->runReady();
            return true;
        }
        return QObject::event(e);
    }

private:
    Scheduler* s_;
};
} // namespace

struct Scheduler::Fiber {
    ThreadId id = 0;
    ctx::fiber context;
    std::function<void()> body;
    enum State { Ready, Running, Blocked, Done } state = Ready;
    // Notes a wake that came while the fiber was running, so that its next suspend() returns at
    // once and the wake is not lost.
    bool woken = false;
    bool closingDown = false;
    bool closeDownTaken = false;
    bool waitingForEvent = false;
    ThreadId closeWaiter = 0; // a thread waiting in closeDown() for this one
    // Innermost last. The pointers are not owned; popReceiver() takes a queue off.
    std::vector<EventQueue*> receivers;
    std::deque<Event> pending; // posted before any receiver
};

struct Scheduler::Impl {
    ctx::fiber mainContext; // the main stack while a fiber runs
};

Scheduler& Scheduler::instance() {
    static Scheduler s;
    return s;
}

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {
    // Indexed by thread id. Slot 0 stays empty, since a running_ of 0 means the main stack.
    fibers_.resize(kMaxStarted + 2);
    setCurrentThreadProvider([this] { return running_; });
}

Scheduler::~Scheduler() {
    // Suspended fibers are abandoned at exit: unwinding them now would run program code after
    // its globals are gone.
    for (auto& f : fibers_)
        if (f && f->context)
            (void)f.release();
    setCurrentThreadProvider(nullptr);
}

Scheduler::Fiber* Scheduler::fiber(ThreadId id) const {
    if (id <= 0 || id >= static_cast<int>(fibers_.size()))
        return nullptr;
    return fibers_[id].get();
}

bool Scheduler::alive(ThreadId id) const {
    auto* f = fiber(id);
    return f && f->state != Fiber::Done;
}

std::vector<ThreadId> Scheduler::aliveThreads() const {
    std::vector<ThreadId> out;
    for (int i = 1; i < static_cast<int>(fibers_.size()); ++i)
        if (alive(i))
            out.push_back(i);
    return out;
}

int Scheduler::aliveCount() const {
    return static_cast<int>(aliveThreads().size());
}

ThreadId Scheduler::create(ThreadId id, std::function<void()> body, std::size_t stackSize) {
    auto f = std::make_unique<Fiber>();
    f->id = id;
    f->body = std::move(body);
    const std::size_t size = std::max(stackSize, kMinStack);
    Fiber* raw = f.get();
    // The body runs at the first resume, not here. raw stays valid because the Fiber is freed only
    // after control has left its stack.
    f->context = ctx::fiber(
        std::allocator_arg, ctx::protected_fixedsize_stack(size), [this, raw](ctx::fiber&& caller) {
            impl_->mainContext = std::move(caller);
            try {
                raw->body();
            } catch (const ctx::detail::forced_unwind&) {
                // Boost.Context unwinds a destroyed fiber with this exception; it has to pass
                // through, so the catch-all below must not swallow it.
                throw;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "thread %d ended by an error: %s\n", raw->id, e.what());
            } catch (...) {
                std::fprintf(stderr, "thread %d ended by an error\n", raw->id);
            }
            raw->state = Fiber::Done;
            return std::move(impl_->mainContext);
        });
    fibers_[id] = std::move(f);
    ready_.push_back(id);
    scheduleRun();
    return id;
}

ThreadId Scheduler::start(std::function<void()> body, std::size_t stackSize) {
    if (halted_)
        return 0;
    // Thread 1 is the main program thread; started threads take 2..64.
    for (int id = 2; id <= kMaxStarted + 1; ++id) {
        // A finished thread's slot is empty again, so the lowest free number is reused.
        if (!fibers_[id])
            return create(id, std::move(body), stackSize);
    }
    return 0;
}

ThreadId Scheduler::startMain(std::function<void()> body) {
    if (fibers_[1])
        return 0;
    // The size 0 is raised to kMinStack in create().
    return create(1, std::move(body), 0);
}

void Scheduler::scheduleRun() {
    // At most one run event is outstanding; one pass drains the whole ready list.
    if (runPosted_ || ready_.empty())
        return;
    if (!poster_) {
        if (!QCoreApplication::instance())
            return; // the driver runs fibers by hand
        poster_ = new RunPoster(this);
    }
    runPosted_ = true;
    QCoreApplication::postEvent(poster_, new QEvent(kRunEvent));
}

void Scheduler::resume(Fiber& f) {
    running_ = f.id;
    f.state = Fiber::Running;
    // Resuming uses up the old context. What comes back is the fiber's next suspension point, or
    // an empty context once it has ended, so it must be stored.
    f.context = std::move(f.context).resume();
    running_ = 0;
    if (f.state == Fiber::Done || !f.context)
        finished(f.id);
}

bool Scheduler::runReady() {
    // Cleared before any fiber runs, so that a wake during the pass can post a new run event.
    runPosted_ = false;
    if (running_ != 0 || halted_)
        return false; // only the main stack schedules
    bool any = false;
    while (!ready_.empty() && !halted_) {
        const ThreadId id = ready_.front();
        ready_.pop_front();
        Fiber* f = fiber(id);
        if (!f || f->state != Fiber::Ready)
            continue;
        any = true;
        resume(*f);
    }
    checkAllEnded();
    return any;
}

void Scheduler::finished(ThreadId id) {
    Fiber* f = fiber(id);
    if (!f)
        return;
    f->state = Fiber::Done;
    // Read now, because resetting the slot frees f. The waiter is woken after that, so closeDown()
    // finds the slot empty and returns true.
    const ThreadId waiter = f->closeWaiter;
    // Receivers left behind by a thread that ended without closing its windows stop routing.
    f->receivers.clear();
    fibers_[id].reset();
    logicalThreadEnded(id);
    if (waiter)
        wake(waiter);
}

void Scheduler::checkAllEnded() {
    // Tested after every pass, so the handler can be called again while no thread is alive.
    if (aliveCount() == 0 && allEnded_)
        allEnded_();
}

void Scheduler::suspend() {
    Fiber* f = fiber(running_);
    if (!f) {
        std::fprintf(stderr, "suspend called outside a logical thread\n");
        std::abort();
    }
    // An early wake cancels this wait without a switch, so callers must test their condition again
    // after suspend().
    if (f->woken) {
        f->woken = false;
        return;
    }
    f->state = Fiber::Blocked;
    impl_->mainContext = std::move(impl_->mainContext).resume();
    // Resumed by the scheduler.
    f->woken = false;
}

void Scheduler::wake(ThreadId id) {
    Fiber* f = fiber(id);
    if (!f)
        return;
    // The change to Ready queues a blocked fiber just once. One that is already Ready needs
    // nothing more, as it will run anyway.
    if (f->state == Fiber::Blocked) {
        f->state = Fiber::Ready;
        ready_.push_back(id);
        scheduleRun();
    } else if (f->state == Fiber::Running) {
        f->woken = true;
    }
}

void Scheduler::post(ThreadId id, const Event& e) {
    Fiber* f = fiber(id);
    if (!f)
        return;
    // Set before delivery, so that popReceiver() passes the request on when the receiving window
    // closes.
    if (e.code == EventCloseDown)
        f->closingDown = true;
    if (!f->receivers.empty()) {
        f->receivers.back()->post(e);
        return;
    }
    f->pending.push_back(e);
    wake(id);
}

void Scheduler::pushReceiver(EventQueue* q) {
    Fiber* f = fiber(q->owner());
    if (!f)
        return;
    f->receivers.push_back(q);
    // Moved in order through the queue's own post(), so two pending timer events become one.
    while (!f->pending.empty()) {
        q->post(f->pending.front());
        f->pending.pop_front();
    }
}

void Scheduler::popReceiver(EventQueue* q) {
    Fiber* f = fiber(q->owner());
    if (!f)
        return;
    auto& r = f->receivers;
    // Must be found before the erase. With A, B and C stacked, popping C sends close-down to B,
    // while popping A from beneath B sends nothing.
    const bool wasInnermost = !r.empty() && r.back() == q;
    r.erase(std::remove(r.begin(), r.end(), q), r.end());
    // Close-down goes on outwards: the window that now is innermost gets it next.
    if (wasInnermost && f->closingDown) {
        if (!r.empty())
            r.back()->post(Event{EventCloseDown, 0, 0});
        else
            f->pending.push_back(Event{EventCloseDown, 0, 0});
    }
}

EventQueue* Scheduler::innermost(ThreadId id) const {
    Fiber* f = fiber(id);
    return f && !f->receivers.empty() ? f->receivers.back() : nullptr;
}

std::vector<EventQueue*> Scheduler::receivers(ThreadId id) const {
    Fiber* f = fiber(id);
    return f ? f->receivers : std::vector<EventQueue*>{};
}

bool Scheduler::closingDown(ThreadId id) const {
    Fiber* f = fiber(id);
    return f && f->closingDown;
}

void Scheduler::closeDownRefused(ThreadId id) {
    if (Fiber* f = fiber(id)) {
        // With the flag cleared, popReceiver() no longer hands close-down outwards, and the
        // waiting closer can see the refusal.
        f->closingDown = false;
        if (f->closeWaiter)
            wake(f->closeWaiter);
        f->pending.erase(std::remove_if(f->pending.begin(), f->pending.end(),
                                        [](const Event& e) { return e.code == EventCloseDown; }),
                         f->pending.end());
    }
}

void Scheduler::setWaitingForEvent(ThreadId id, bool waiting) {
    if (Fiber* f = fiber(id)) {
        f->waitingForEvent = waiting;
        // closeDown() accepts a refusal only once the thread waits for events again, so the closer
        // is woken here to look once more.
        if (waiting && !f->closingDown && f->closeWaiter)
            wake(f->closeWaiter);
    }
}

bool Scheduler::closeDown(ThreadId id) {
    if (!alive(id) || id == running_)
        return !alive(id);
    post(id, Event{EventCloseDown, 0, 0});
    const ThreadId me = running_;
    // The main stack cannot suspend, so it posts the request and reports the present state without
    // waiting for the outcome.
    if (me == 0)
        return !alive(id);
    for (;;) {
        // Looked up anew on each turn, since the fiber may have been freed while this one was
        // suspended.
        Fiber* t = fiber(id);
        if (!t || t->state == Fiber::Done)
            return true;
        if (!t->closingDown && t->waitingForEvent) {
            t->closeWaiter = 0;
            return false;
        }
        t->closeWaiter = me;
        suspend();
    }
}

void Scheduler::halt(int code) {
    halted_ = true;
    exitCode_ = code;
    if (QCoreApplication::instance())
        QCoreApplication::exit(code);
    if (inProgram_ && running_ != 0) {
        // Never resumed: the loop ends and runProgram returns the code.
        Fiber* f = fiber(running_);
        // Blocked still counts as alive, so the all-ended handler does not run and exit with 0 in
        // place of the code.
        f->state = Fiber::Blocked;
        impl_->mainContext = std::move(impl_->mainContext).resume();
    }
    // _Exit() does not flush the C streams, so that is done first.
    std::fflush(nullptr);
    std::_Exit(code);
}

int Scheduler::runProgram(std::function<void()> programMain) {
    inProgram_ = true;
    exitCode_ = 0;
    // This only queues the fiber, so the handler set next is in place before the program runs.
    startMain(std::move(programMain));
    setAllEndedHandler([] {
        if (QCoreApplication::instance())
            QCoreApplication::exit(0);
    });
    scheduleRun();
    if (!QCoreApplication::instance()) {
        // A tool without an application object: the threads run until none can go on.
        while (aliveCount() > 0 && !halted_ && runReady()) {
        }
    } else if (aliveCount() > 0) {
        QCoreApplication::exec();
    }
    inProgram_ = false;
    return halted_ ? exitCode_ : 0;
}

void Scheduler::reset() {
    // Works from the main stack only; a call from within a fiber does nothing.
    if (running_ != 0)
        return;
    for (std::size_t id = 0; id < fibers_.size(); ++id) {
        auto& f = fibers_[id];
        if (!f)
            continue;
        if (f->context)
            (void)f.release(); // a test left it waiting; abandoning beats unwinding into it
        else
            f.reset();
        // A later thread of the same number starts with its per-thread data zeroed.
        logicalThreadEnded(static_cast<ThreadId>(id));
    }
    // Ids left from dropped fibers must not queue a new thread of the same number twice.
    ready_.clear();
    halted_ = false;
    exitCode_ = 0;
    allEnded_ = nullptr;
}

} // namespace dlv
