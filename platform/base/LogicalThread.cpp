// Current-thread bookkeeping for code that runs beneath the fiber runtime.
#include "platform/base/LogicalThread.h"

#include <algorithm>

namespace dlv {
namespace {

// Tells lower code which logical thread is running and passes a thread's end on to each registered
// per-thread slot. The number comes from the installed provider, or else from a hand-set one that
// starts at 1.
ThreadId& manualThread() {
    static ThreadId id = 1;
    return id;
}

std::function<ThreadId()>& provider() {
    static std::function<ThreadId()> p;
    return p;
}

std::vector<detail::ThreadSlotBase*>& slots() {
    static std::vector<detail::ThreadSlotBase*> s;
    return s;
}

} // namespace

ThreadId currentThreadId() {
    const auto& p = provider();
    return p ? p() : manualThread();
}

void setCurrentThreadProvider(std::function<ThreadId()> p) {
    provider() = std::move(p);
}

void logicalThreadEnded(ThreadId id) {
    for (auto* s : slots())
        s->drop(id);
}

ScopedThreadContext::ScopedThreadContext(ThreadId id) : previous_(manualThread()) {
    manualThread() = id;
}

ScopedThreadContext::~ScopedThreadContext() {
    manualThread() = previous_;
}

namespace detail {
ThreadSlotBase::ThreadSlotBase() {
    slots().push_back(this);
}
ThreadSlotBase::~ThreadSlotBase() {
    // A static slot's constructor has already called slots(), so the vector outlives it and can
    // still be searched here; a pointer left behind would be called at the next thread end.
    auto& s = slots();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
}
} // namespace detail

} // namespace dlv
