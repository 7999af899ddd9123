// Running the second-stage program and waiting for it on the calling logical thread.
#include "upgrade/ProcessRunner.h"

#include "platform/threads/Scheduler.h"

#include <QProcess>
#include <memory>

namespace dlv {

// Starts a program and reduces its end to one number: its exit code, Crashed or CouldNotRun. The
// signal handlers record the result, while the caller either blocks in QProcess or, on a logical
// thread, yields to the scheduler.
int ProcessRunner::run(const QString& program, const QStringList& arguments) {
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->setInputChannelMode(QProcess::ForwardedInputChannel);
    bool done = false;
    int code = CouldNotRun;
    const ThreadId me = scheduler().current();
    QObject::connect(p.get(), &QProcess::finished, p.get(),
                     [&, me](int exitCode, QProcess::ExitStatus status) {
                         code = status == QProcess::NormalExit ? exitCode : Crashed;
                         // Set before the wake, so the waiting condition already holds when the
                         // thread resumes.
                         done = true;
                         if (me)
                             scheduler().wake(me);
                     });
    QObject::connect(p.get(), &QProcess::errorOccurred, p.get(), [&, me](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return; // a crash also reports finished
        code = CouldNotRun;
        done = true;
        if (me)
            scheduler().wake(me);
    });
    p->start(program, arguments);
    if (me == 0) {
        // The wait functions emit the signals themselves, so the handlers run here without an
        // event loop.
        if (p->waitForStarted(-1))
            p->waitForFinished(-1);
        return done ? code : CouldNotRun;
    }
    // The handlers refer to this call's locals, so it must not return before done is set.
    scheduler().waitUntil([&] { return done; });
    return code;
}

} // namespace dlv
