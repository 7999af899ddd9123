// Real and manual window timers.
#include "platform/threads/TimerService.h"

#include <QTimer>
#include <vector>

namespace dlv {

namespace {
// Keeps one process-wide timer service that setTimers() can swap, and implements its two kinds.
// One hands each timer to a QTimer on the event loop; the other has a clock that moves only in
// advance(). Both number their handles from 1, so 0 can mean that nothing was started.
std::shared_ptr<TimerService>& slot() {
    static std::shared_ptr<TimerService> t = std::make_shared<RealTimers>();
    return t;
}
} // namespace

TimerService& timers() {
    return *slot();
}

void setTimers(std::shared_ptr<TimerService> t) {
    slot() = t ? std::move(t) : std::make_shared<RealTimers>();
}

RealTimers::~RealTimers() {
    for (auto& [h, t] : timers_)
        delete t;
}

int RealTimers::schedule(int hundredths, std::function<void()> fire) {
    if (hundredths <= 0)
        return 0;
    auto* t = new QTimer;
    // QTimer counts milliseconds: 25 hundredths become 250.
    t->setInterval(hundredths * 10);
    QObject::connect(t, &QTimer::timeout, t, [f = std::move(fire)] { f(); });
    t->start();
    const int h = next_++;
    timers_[h] = t;
    return h;
}

void RealTimers::cancel(int handle) {
    auto it = timers_.find(handle);
    if (it == timers_.end())
        return;
    it->second->stop();
    // A handler may cancel its own timer, so the QTimer must outlive the current call.
    it->second->deleteLater();
    timers_.erase(it);
}

int ManualTimers::schedule(int hundredths, std::function<void()> fire) {
    if (hundredths <= 0)
        return 0;
    const int h = next_++;
    timers_[h] = Timer{hundredths, now_ + hundredths, std::move(fire)};
    return h;
}

void ManualTimers::cancel(int handle) {
    timers_.erase(handle);
}

void ManualTimers::advance(long long hundredths) {
    const long long target = now_ + hundredths;
    for (;;) {
        // The earliest due timer fires next; a timer cancelled by a handler is skipped.
        int best = 0;
        long long bestDue = 0;
        for (const auto& [h, t] : timers_)
            if (t.due <= target && (best == 0 || t.due < bestDue)) {
                best = h;
                bestDue = t.due;
            }
        if (best == 0)
            break;
        now_ = bestDue;
        Timer& t = timers_[best];
        // The due time moves on before the handler runs, and the handler is copied, so it may
        // cancel its own timer. With period 10, advance(25) from 0 fires at 10 and 20 and leaves
        // the clock at 25.
        t.due += t.period;
        auto fire = t.fire;
        fire();
    }
    now_ = target;
}

long long ManualTimers::nextDue() const {
    long long best = -1;
    for (const auto& [h, t] : timers_)
        if (best < 0 || t.due < best)
            best = t.due;
    return best;
}

void ManualTimers::fireAll() {
    // Handlers are copied first because they may change the map.
    std::vector<std::function<void()>> fs;
    for (const auto& [h, t] : timers_)
        fs.push_back(t.fire);
    for (auto& f : fs)
        f();
}

} // namespace dlv
