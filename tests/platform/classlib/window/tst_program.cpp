// A demo program on the window procedure: a frame that starts children on threads of their own,
// close-down reaching every thread (also one waiting in a nested form or without a window),
// a child that refuses, and the exit code once everything has ended.
#include "platform/classlib/WindowProcedure.h"
#include "platform/testkit/TestDriver.h"

#include <QMdiArea>
#include <QtTest>

using namespace dlv;

namespace {

// Null until init() points it at a list; note() drops its text as long as it is null.
QStringList* trace = nullptr;

void note(const QString& s) {
    if (trace)
        *trace << s;
}

WindowDesc childDesc(const QString& caption) {
    WindowDesc w;
    w.caption = caption;
    w.at = {0, 0, 150, 60};
    w.add({.use = "?Call", .kind = ControlKind::Button, .text = "Call", .at = {4, 4, 40, 14}});
    w.add({.use = "?Close", .kind = ControlKind::Button, .text = "Close", .at = {60, 4, 40, 14}});
    return w;
}

// A child window that calls a nested form on its own thread and can refuse to close.
class Child : public WindowProcedure {
public:
    // With refuseOrdinaryClose the child swallows EventCloseWindow only; EventCloseDown still
    // reaches the base class, so the end of the program can close it all the same.
    explicit Child(QString name, bool refuseOrdinaryClose = false)
        : WindowProcedure(std::move(name)), refuse_(refuseOrdinaryClose) {}
    Reply init() override {
        WindowProcedure::init();
        // The window must be open before the close control is named and before takeAccepted() asks
        // for control numbers.
        open(childDesc(procedureName()));
        setCloseControl("?Close");
        // Only registered here; run(1, ViewRecord) in takeAccepted() calls it. The nested form is
        // a Child as well, running on the thread of its caller.
        setUpdateProcedure(1, [] {
            Child nested("Nested");
            nested.run();
        });
        return Reply::GoOn;
    }
    Reply takeAccepted() override {
        if (field() == window().number("?Call")) {
            // The nested form runs to its end inside this call, so the outer child handles no
            // events of its own until then. Close-down therefore has to end the inner form before
            // the outer one can go.
            run(1, ViewRecord);
            return Reply::Cycle;
        }
        return WindowProcedure::takeAccepted();
    }
    Reply takeWindowEvent() override {
        if (event().code == EventCloseWindow && refuse_)
            return Reply::Cycle;
        return WindowProcedure::takeWindowEvent();
    }
    Reply kill() override {
        // Noted before the base class does its work, so the trace shows the order in which the
        // procedures begin to end.
        note("kill " + procedureName());
        return WindowProcedure::kill();
    }

private:
    bool refuse_;
};

// Starts one child, Early, while it sets itself up and a further Browse child for each choice of
// the menu item. Exit needs no branch in takeAccepted(), because its standard action closes the
// frame.
class DemoFrame : public WindowProcedure {
public:
    DemoFrame() : WindowProcedure("Main") {}
    Reply init() override {
        WindowProcedure::init();
        WindowDesc f;
        f.caption = "Demo ";
        f.kind = WindowKind::Frame;
        f.at = {0, 0, 400, 250};
        f.statusWidths = {-1, 80, 120, 45};
        f.addMenu({.use = "?FileMenu", .kind = ControlKind::Menu, .text = "&File"});
        f.addMenu({.use = "?Browse",
                   .kind = ControlKind::Item,
                   .text = "&Browse\tAlt B",
                   .msg = "Open a browse",
                   .parent = "?FileMenu",
                   .key = "Alt+B"});
        f.addMenu({.kind = ControlKind::Separator, .parent = "?FileMenu"});
        f.addMenu({.use = "?Exit",
                   .kind = ControlKind::Item,
                   .text = "E&xit",
                   .parent = "?FileMenu",
                   .std = StdAction::Close});
        // Started before the frame opens: runs only once the frame waits.
        starts << WindowProcedure::start([] { Child("Early").run(); }, 25000);
        open(f);
        return Reply::GoOn;
    }
    Reply takeAccepted() override {
        // No early return: the base class still sees the event after the thread has been started.
        if (field() == window().number("?Browse"))
            starts << WindowProcedure::start([] { Child("Browse").run(); }, 25000);
        return WindowProcedure::takeAccepted();
    }
    Reply kill() override {
        note("kill Main");
        return WindowProcedure::kill();
    }
    QList<ThreadId> starts;
};

} // namespace

class TestProgram : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, so the trace holds only the notes of the
    // current one.
    void init() {
        static QStringList t;
        t.clear();
        trace = &t;
    }

    void startedBeforeTheFrameRunsOnceTheFrameWaits() {
        TestDriver d;
        bool frameOpenWhenEarlyRan = false;
        // The frame runs on the main thread of the driver, the children on threads the frame
        // starts itself.
        d.startMain([&] {
            DemoFrame f;
            f.run();
        });
        Window* early = d.findWindow("Early");
        QVERIFY(early);
        frameOpenWhenEarlyRan = d.findWindow("Main") != nullptr;
        QVERIFY(frameOpenWhenEarlyRan);
        // A window of its own would have no parent widget; having one shows that the child was
        // placed inside the frame.
        QCOMPARE(early->widget()->parentWidget() != nullptr, true); // an MDI child of the frame
        d.press(d.window("Main"), "?Exit");
        QVERIFY(d.allEnded());
    }

    // Builds up each state a thread can be in when Exit comes: waiting in its window, waiting in a
    // nested form, and alive without a window. Then it checks that all of them end before the
    // frame does.
    void exitClosesEveryThreadInnermostFirstAndEndsWithZero() {
        TestDriver d;
        bool mainReturned = false;
        d.startMain([&] {
            DemoFrame f;
            f.run();
            mainReturned = true;
        });
        Window& frame = d.window("Main");
        d.press(frame, "?Browse");
        d.press(frame, "?Browse");
        // A thread that has no window yet when close-down comes: it gets it with its first.
        d.start([&] {
            // Gives up control before opening anything, so the thread counts as alive but has no
            // window.
            scheduler().suspend();
            note("late opens");
            Child("Late").run();
        });
        // One browse waits in a nested form.
        Window* browse = d.findWindow("Browse");
        QVERIFY(browse);
        d.press(*browse, "?Call");
        QVERIFY(d.findWindow("Nested"));
        // Main, Early, two Browse and Late; Nested is not counted, since it shares the thread of
        // its Browse.
        QCOMPARE(d.aliveCount(), 5);
        d.press(frame, "?Exit");
        QVERIFY(mainReturned);
        QVERIFY(d.allEnded());
        QVERIFY(trace->contains("kill Nested"));
        QVERIFY(trace->contains("kill Late"));
        // Two children note "kill Browse", and the one without a nested form may do so first. Only
        // the last such note is sure to come after the nested form.
        QVERIFY(trace->indexOf("kill Nested") < trace->lastIndexOf("kill Browse"));
        QCOMPARE(trace->back(), QString("kill Main"));
        QCOMPARE(scheduler().exitCode(), 0);
    }

    void aChildThatRefusesKeepsTheFrameOpen() {
        TestDriver d;
        d.startMain([&] {
            struct Frame : DemoFrame {
                Reply takeAccepted() override {
                    // Replaces the frame's own handling of Browse, so the item starts the stubborn
                    // child and no ordinary one; other controls still go to DemoFrame.
                    if (field() == window().number("?Browse")) {
                        WindowProcedure::start(
                            [] {
                                struct Stubborn : Child {
                                    Stubborn() : Child("Stubborn") {}
                                    Reply takeWindowEvent() override {
                                        // Only close-down is refused. Other window events go on to
                                        // Child, which is why the ordinary close further down
                                        // still works.
                                        if (event().code == EventCloseDown)
                                            return Reply::Cycle;
                                        return Child::takeWindowEvent();
                                    }
                                } s;
                                s.run();
                            },
                            25000);
                        return Reply::Cycle;
                    }
                    return DemoFrame::takeAccepted();
                }
            } f;
            f.run();
        });
        Window& frame = d.window("Main");
        d.press(frame, "?Browse");
        QVERIFY(d.findWindow("Stubborn"));
        d.press(frame, "?Exit");
        // One refusal is enough to keep the frame, and the refusing child itself stays open too.
        QVERIFY(d.findWindow("Main"));
        QVERIFY(d.findWindow("Stubborn"));
        QVERIFY(!d.findWindow("Early")); // closed before the refusal
        // The refusal is over: an ordinary close of the child, then Exit works.
        d.press(d.window("Stubborn"), "?Close");
        d.press(d.window("Main"), "?Exit");
        QVERIFY(d.allEnded());
    }

    void wholeProgramExitsWithZero() {
        // The real loop: a helper thread closes the frame once it is up.
        int code = -1;
        bool closed = false;
        // Runs without the TestDriver, so this test drives the scheduler itself and gets the exit
        // code as the return value.
        code = scheduler().runProgram([&] {
            startThread([&] {
                Window* f = nullptr;
                // The helper starts before the frame exists. It posts an event to itself so that
                // it will be woken again, then yields to let the frame's thread get on; without
                // the yield the loop would never see a frame.
                while (!(f = Window::frame()))
                    postEvent(currentThreadId(), EventUser), scheduler().suspend();
                // Posted to the frame's thread and not handled here, so the frame closes on its
                // own thread.
                postEvent(f->thread(), EventCloseWindow);
                closed = true;
            });
            DemoFrame frame;
            frame.run();
        });
        QVERIFY(closed);
        QCOMPARE(code, 0);
        QCOMPARE(scheduler().aliveCount(), 0);
        // The scheduler is shared by all tests, and no driver clears it up here.
        scheduler().reset();
    }

    void windowlessThreadWaitingForEventsGetsCloseDown() {
        TestDriver d;
        d.startMain([&] {
            DemoFrame f;
            f.run();
        });
        // Started, but the frame never let it open a window before Exit.
        bool sawCloseDown = false;
        d.start([&] {
            // The thread reads its queue directly, with no window procedure to take the close-down
            // for it. Other events are simply dropped by the loop.
            EventQueue q(currentThreadId());
            q.activate();
            while (q.next().code != EventCloseDown) {
            }
            sawCloseDown = true;
        });
        d.press(d.window("Main"), "?Exit");
        // Set only after the loop has ended, so it proves that close-down arrived and the thread
        // was not just cut off.
        QVERIFY(sawCloseDown);
        QVERIFY(d.allEnded());
    }
};

QTEST_MAIN(TestProgram)
#include "tst_program.moc"
