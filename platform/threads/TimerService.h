// Window timers in hundredths of a second. The program uses real timers; tests install manual
// timers that fire when the fake clock is moved on.
#pragma once

#include <functional>
#include <map>
#include <memory>

class QTimer;

namespace dlv {

class TimerService {
public:
    virtual ~TimerService() = default;
    // Calls `fire` every `hundredths` until cancelled; returns a handle. 0 hundredths cancels.
    virtual int schedule(int hundredths, std::function<void()> fire) = 0;
    virtual void cancel(int handle) = 0;
};

class RealTimers : public TimerService {
public:
    ~RealTimers() override;
    int schedule(int hundredths, std::function<void()> fire) override;
    void cancel(int handle) override;

private:
    std::map<int, QTimer*> timers_;
    int next_ = 1;
};

// Fires only when advance() moves time past a timer's next due time.
class ManualTimers : public TimerService {
public:
    int schedule(int hundredths, std::function<void()> fire) override;
    void cancel(int handle) override;
    // Moves time on by `hundredths`, firing each due timer once per period passed (in order).
    void advance(long long hundredths);
    // Fires every live timer once, as if each period had passed.
    void fireAll();
    int count() const { return static_cast<int>(timers_.size()); }
    // When the next timer is due (in this clock's hundredths), -1 when none runs.
    long long nextDue() const;
    long long now() const { return now_; }

private:
    struct Timer {
        int period;
        long long due;
        std::function<void()> fire;
    };
    std::map<int, Timer> timers_;
    long long now_ = 0;
    int next_ = 1;
};

TimerService& timers();
void setTimers(std::shared_ptr<TimerService> t); // nullptr restores real timers

} // namespace dlv
