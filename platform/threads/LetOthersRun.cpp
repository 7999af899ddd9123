// One turn for everyone else: the thread is woken again from the event loop.
#include "platform/threads/LetOthersRun.h"

#include "platform/threads/Scheduler.h"

#include <QTimer>

namespace dlv {

void letOthersRun() {
    Scheduler& s = scheduler();
    const ThreadId me = s.current();
    if (me == 0)
        return;
    QTimer::singleShot(0, [me] { scheduler().wake(me); });
    s.suspend();
}

} // namespace dlv
