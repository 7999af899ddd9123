// A window's queue of events, waited on by its logical thread.
#include "platform/threads/EventQueue.h"

#include "platform/threads/Scheduler.h"

namespace dlv {

// Holds the events of one receiver and parks the owner's fiber until there is one. Posting queues
// an event and wakes the owner through the scheduler; next() takes from the front and suspends
// while the queue is empty. activate() and deactivate() put the queue on and off the owner's list
// of receivers.
EventQueue::EventQueue(ThreadId owner) : owner_(owner) {}

EventQueue::~EventQueue() {
    deactivate();
}

void EventQueue::post(const Event& e) {
    if (e.code == EventTimer) {
        for (const auto& q : events_)
            if (q.code == EventTimer)
                return;
    }
    events_.push_back(e);
    Scheduler::instance().wake(owner_);
}

void EventQueue::postFront(const Event& e) {
    events_.push_front(e);
    Scheduler::instance().wake(owner_);
}

std::optional<Event> EventQueue::tryNext() {
    if (events_.empty())
        return std::nullopt;
    Event e = events_.front();
    events_.pop_front();
    return e;
}

Event EventQueue::next() {
    auto& s = Scheduler::instance();
    // A wake does not promise an event, so emptiness is tested again each time. beforeWait may
    // itself post, hence the second test.
    while (events_.empty()) {
        if (beforeWait)
            beforeWait();
        if (!events_.empty())
            break;
        s.setWaitingForEvent(owner_, true);
        s.suspend();
        s.setWaitingForEvent(owner_, false);
    }
    Event e = events_.front();
    events_.pop_front();
    return e;
}

void EventQueue::activate() {
    if (active_)
        return;
    active_ = true;
    Scheduler::instance().pushReceiver(this);
}

void EventQueue::deactivate() {
    if (!active_)
        return;
    active_ = false;
    Scheduler::instance().popReceiver(this);
}

} // namespace dlv
