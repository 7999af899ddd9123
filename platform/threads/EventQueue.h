// One receiver of events on a logical thread (a window): a queue its owner waits on.
#pragma once

#include "platform/base/LogicalThread.h"
#include "platform/threads/Event.h"

#include <deque>
#include <functional>
#include <optional>

namespace dlv {

class EventQueue {
public:
    explicit EventQueue(ThreadId owner);
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    ThreadId owner() const { return owner_; }
    // Appends and wakes the owner. A timer event is not queued twice.
    void post(const Event& e);
    // Puts `e` in front (the runtime's own follow-up events).
    void postFront(const Event& e);
    // Waits on the owner's fiber until an event is queued and returns it.
    Event next();
    std::optional<Event> tryNext();
    bool empty() const { return events_.empty(); }
    std::size_t size() const { return events_.size(); }
    const std::deque<Event>& pending() const { return events_; }

    // Registered with the scheduler as the thread's innermost receiver while active.
    void activate();
    void deactivate();
    bool active() const { return active_; }

    // Called just before the owner waits with nothing queued (a window redraws, etc.).
    std::function<void()> beforeWait;

private:
    ThreadId owner_;
    std::deque<Event> events_;
    bool active_ = false;
};

} // namespace dlv
