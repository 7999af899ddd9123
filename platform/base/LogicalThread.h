// The program's logical threads as seen by code below the runtime: the current thread's number
// and per-thread data. The fiber runtime installs the provider; tests may switch by hand.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace dlv {

using ThreadId = int; // 1 is the main program thread; 0 means none

// The logical thread running program code now.
ThreadId currentThreadId();
// The runtime installs this; without one, the thread set by ScopedThreadContext (default 1).
void setCurrentThreadProvider(std::function<ThreadId()> provider);

// Called by the runtime when a thread ends: every per-thread value of that thread is dropped,
// so a thread that later gets the same number starts zeroed.
void logicalThreadEnded(ThreadId id);

// Makes `id` the current thread for its lifetime (tests and tools without the fiber runtime).
class ScopedThreadContext {
public:
    explicit ScopedThreadContext(ThreadId id);
    ~ScopedThreadContext();
    ScopedThreadContext(const ScopedThreadContext&) = delete;
    ScopedThreadContext& operator=(const ScopedThreadContext&) = delete;

private:
    ThreadId previous_;
};

namespace detail {
class ThreadSlotBase {
public:
    ThreadSlotBase();
    virtual ~ThreadSlotBase();
    virtual void drop(ThreadId id) = 0;
};
} // namespace detail

// One value of T per logical thread, value-initialised on first use by that thread.
template <typename T> class ThreadLocal : public detail::ThreadSlotBase {
public:
    T& get() {
        // The same thread asks many times in a row (a walk, a line of an export): its value
        // is kept at hand until another thread asks or the thread ends.
        const ThreadId id = currentThreadId();
        if (last_ && lastId_ == id)
            return *last_;
        auto& p = values_[id];
        if (!p)
            p = std::make_unique<T>();
        lastId_ = id;
        last_ = p.get();
        return *p;
    }
    T& of(ThreadId id) {
        auto& p = values_[id];
        if (!p)
            p = std::make_unique<T>();
        return *p;
    }
    bool has(ThreadId id) const { return values_.count(id) != 0; }
    T* operator->() { return &get(); }
    void drop(ThreadId id) override {
        if (id == lastId_)
            last_ = nullptr;
        values_.erase(id);
    }

private:
    std::map<ThreadId, std::unique_ptr<T>> values_;
    ThreadId lastId_ = 0;
    T* last_ = nullptr;
};

} // namespace dlv
