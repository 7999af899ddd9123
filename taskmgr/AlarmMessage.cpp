// Message boxes that a close-down dismisses: the box waits on a helper thread while the asking
// thread waits for either its answer or its own close-down.
#include "taskmgr/AlarmMessage.h"

#include "platform/threads/Scheduler.h"
#include "platform/ui/PendingDialogs.h"

#include <memory>

using namespace dlv;

namespace {

struct Asking {
    CustomMessage message;
    ThreadId caller = 0;
    ThreadId asker = 0;
    bool dismissed = false;
    bool done = false;
    int answer = 0;
};

} // namespace

int askAlarmMessage(const CustomMessage& message) {
    Scheduler& s = scheduler();
    const ThreadId me = s.current();
    if (me == 0)
        return askMessage(message);
    auto st = std::make_shared<Asking>();
    st->message = message;
    st->caller = me;
    auto body = [st] {
        // Spare threads (see below) and a box dismissed before it was shown end at once.
        if (currentThreadId() != st->asker || st->dismissed)
            return;
        st->answer = askMessage(st->message);
        st->done = true;
        scheduler().wake(st->caller);
    };
    // A closing frame closes the other threads in ascending number. The helper must come after
    // us, so that the close-down reaches this thread, which can react, and not the helper, which
    // waits inside the box.
    ThreadId helper = 0;
    for (;;) {
        helper = s.start(body, 25000);
        if (helper == 0 || helper > me)
            break;
    }
    if (helper == 0)
        return askMessage(message); // no thread left: the box waits here
    st->asker = helper;
    s.waitUntil([&] { return st->done || s.closingDown(me); });
    if (st->done)
        return st->answer;
    st->dismissed = true;
    for (const PendingDialog& d : PendingDialogs::instance().all())
        if (d.thread == helper)
            PendingDialogs::instance().answer(d.id, 0);
    return 0;
}
