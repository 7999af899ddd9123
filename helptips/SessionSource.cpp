// The desktop's end of the session, turned into the runtime's session notices. A refused query
// cancels the session manager's shutdown; a signal cannot be refused, so it ends the session only
// when the frame agreed (otherwise it is a cancelled end and the frame stays).
#include "helptips/SessionSource.h"

#include "platform/ui/Desktop.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int queryAnswer = 1;
int signalPipe[2] = {-1, -1};

struct SavedSignals {
    struct sigaction term {};
    struct sigaction hup {};
    bool saved = false;
};
SavedSignals savedSignals;

void onSignal(int) {
    const char c = 1;
    if (signalPipe[1] >= 0)
        (void)!::write(signalPipe[1], &c, 1);
}

// The session manager asks before it ends the session, and then asks the program to quit.
class QuitWatcher : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == qApp && e->type() == QEvent::Quit) {
            dlv::session().notify(dlv::SessionService::EndSession, 1);
            return true; // the frame closes itself; the program ends when every thread has
        }
        return false;
    }
};

struct Source {
    QPointer<QObject> watcher;
    QMetaObject::Connection commit;
    QPointer<QSocketNotifier> notifier;
};
Source source;

void askAndEnd() {
    dlv::session().notify(dlv::SessionService::QueryEndSession);
    dlv::session().notify(dlv::SessionService::EndSession, queryAnswer != 0 ? 1 : 0);
}

} // namespace

int lastSessionQueryAnswer() {
    return queryAnswer;
}

void setLastSessionQueryAnswer(int answer) {
    queryAnswer = answer;
}

void startSessionSource() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || source.watcher)
        return;
    source.watcher = new QuitWatcher;
    source.watcher->setParent(app);
    app->installEventFilter(source.watcher);
    source.commit = QObject::connect(
        app, &QGuiApplication::commitDataRequest, app, [](QSessionManager& manager) {
            queryAnswer = 1;
            dlv::session().notify(dlv::SessionService::QueryEndSession);
            if (queryAnswer == 0)
                manager.cancel();
        });
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        signalPipe[0] = signalPipe[1] = -1;
        return;
    }
    source.notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, app);
    QObject::connect(source.notifier, &QSocketNotifier::activated, app, [] {
        char buf[16];
        while (::read(signalPipe[0], buf, sizeof buf) > 0) {
        }
        queryAnswer = 1;
        askAndEnd();
    });
    struct sigaction sa {};
    sa.sa_handler = &onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, &savedSignals.term);
    sigaction(SIGHUP, &sa, &savedSignals.hup);
    savedSignals.saved = true;
}

void stopSessionSource() {
    if (savedSignals.saved) {
        sigaction(SIGTERM, &savedSignals.term, nullptr);
        sigaction(SIGHUP, &savedSignals.hup, nullptr);
        savedSignals.saved = false;
    }
    delete source.notifier;
    QObject::disconnect(source.commit);
    delete source.watcher;
}
