// The window procedure's dispatch: the help hook after the window's own handling, replies that skip
// or end, components, reset on gaining the focus, the selected event reaching the field steps, and
// the frame forwarding a toolbar button to the active child.
#include "platform/classlib/WindowProcedure.h"
#include "platform/testkit/TestDriver.h"

#include <QtTest>

using namespace dlv;

namespace {

// No numbers are given, so the window hands them out in the order of adding: ?One is 1 and ?Two is
// 2, as the expected logs show. Controls that a test creates later follow from 3.
WindowDesc two(const QString& caption) {
    WindowDesc w;
    w.caption = caption;
    w.at = {0, 0, 150, 60};
    w.add({.use = "?One", .kind = ControlKind::Button, .text = "One", .at = {4, 4, 40, 14}});
    w.add({.use = "?Two", .kind = ControlKind::Button, .text = "Two", .at = {60, 4, 40, 14}});
    return w;
}

// A component that notes the code of each event it is given and lets the event go on. It counts
// forced resets and passes over the others, and wantReset decides whether gaining the focus should
// reset it.
struct Recorder : WindowComponent {
    QStringList seen;
    int resets = 0;
    bool wantReset = false;
    Reply takeEvent(WindowProcedure&, const Event& e) override {
        seen << QString::number(e.code);
        return Reply::GoOn;
    }
    void reset(bool force) override { resets += force ? 1 : 0; }
    bool resetOnGainFocus() const override { return wantReset; }
};

// A window procedure that logs its accepted events, with a reply chosen by button so that a test
// can steer the dispatch. The log is held by reference and the component by plain pointer, so both
// must outlive run().
class Traced : public WindowProcedure {
public:
    Traced(QString name, QStringList& log, Recorder* item = nullptr)
        : WindowProcedure(std::move(name)), log_(log), item_(item) {}
    Reply init() override {
        WindowProcedure::init();
        open(two(procedureName()));
        // The component is added once the window is open, and is left out when a test gives none.
        if (item_)
            addItem(item_);
        return Reply::GoOn;
    }
    // The line is logged before the reply is chosen, so the presses that skip or end the loop
    // leave a trace too. Controls other than the two buttons go on to the base class.
    Reply takeAccepted() override {
        log_ << procedureName() + " accepted " + QString::number(field());
        if (field() == window().number("?One"))
            return Reply::Cycle; // the components do not see it
        if (field() == window().number("?Two"))
            return Reply::Break; // ends the loop at once
        return WindowProcedure::takeAccepted();
    }

private:
    QStringList& log_;
    Recorder* item_;
};

} // namespace

class TestDispatch : public QObject {
    Q_OBJECT

private slots:
    void cycleSkipsTheRestAndBreakEndsTheLoop() {
        TestDriver d;
        QStringList log;
        Recorder rec;
        int response = 0;
        d.start([&] { response = Traced("T", log, &rec).run(); });
        Window& w = d.window("T");
        // Opening the window has already sent events to the component; dropping them makes the
        // check below speak of the press alone.
        rec.seen.clear();
        d.press(w, "?One");
        QVERIFY(!rec.seen.contains("1"));
        d.press(w, "?Two");
        QVERIFY(d.allEnded());
        QCOMPARE(log, (QStringList{"T accepted 1", "T accepted 2"}));
        // Break ends the loop without the procedure having been completed, so run() answers
        // cancelled.
        QCOMPARE(response, int(RequestCancelled));
    }

    // The help check follows the window's own handling of each event, the components' too,
    // also when that handling skips the rest of the event; an event that ends the loop ends it.
    void helpHookRunsAfterTheWindowsOwnHandling() {
        TestDriver d;
        QStringList log;
        // The hook is set for window procedures in general, not for one object, and this one
        // writes to a local log by reference. That is why it is taken out again before the test
        // returns.
        WindowProcedure::setHelpHook([&](WindowProcedure& p) {
            log << "help " + QString::number(p.event().code);
            return Reply::GoOn;
        });
        Recorder rec;
        d.start([&] { Traced("H", log, &rec).run(); });
        Window& w = d.window("H");
        QVERIFY(log.contains(QString("help %1").arg(EventOpenWindow)));
        log.clear();
        d.press(w, "?One");
        // The order matters here: the window's own line comes first, and the help check still
        // follows although ?One answers Cycle.
        QCOMPARE(log, (QStringList{"H accepted 1", QString("help %1").arg(EventAccepted)}));
        log.clear();
        // A user event belongs to no control, so takeAccepted adds nothing and the help line
        // stands alone in the log.
        d.post(w.thread(), EventUser + 80);
        QCOMPARE(log, (QStringList{QString("help %1").arg(EventUser + 80)}));
        QVERIFY(rec.seen.contains(QString::number(EventUser + 80))); // seen before the check
        log.clear();
        d.press(w, "?Two"); // the click gives the button the focus first (a selected event)
        QVERIFY(!log.isEmpty());
        // Break stops before the help check, so the window's line is the last one and no help line
        // for the accepted event follows it.
        QCOMPARE(log.back(), QString("H accepted 2"));
        QVERIFY(!log.contains(QString("help %1").arg(EventAccepted)));
        QVERIFY(d.allEnded());
        WindowProcedure::setHelpHook(nullptr);
    }

    void componentsAreResetWhenTheWindowGainsFocus() {
        TestDriver d;
        QStringList log;
        Recorder a, b;
        b.wantReset = true;
        d.start([&] { Traced("A", log, &a).run(); });
        d.start([&] { Traced("B", log, &b).run(); });
        // Taken after both windows are open, so resets made while opening do not count towards the
        // check.
        const int before = b.resets;
        d.activate(d.window("A"));
        d.activate(d.window("B"));
        QVERIFY(b.resets > before);
        // A was activated as well, but its component did not ask to be reset on gaining the focus,
        // so its count stays at zero.
        QCOMPARE(a.resets, 0);
        d.press(d.window("A"), "?Two");
        d.press(d.window("B"), "?Two");
    }

    void selectedReachesTheFieldStepsOnce() {
        // Entering a field runs takeSelected, takeFieldEvent and the components, never
        // takeWindowEvent; a list called from there hands the focus back without a second one.
        TestDriver d;
        QStringList log;
        Recorder rec;
        // Traces which steps a selected event passes through. The inherited constructor can't set
        // the log pointer and Traced keeps its own private, so s.log must be set before run().
        struct Selecting : Traced {
            using Traced::Traced;
            QStringList* log = nullptr;
            QString a, b;
            Reply init() override {
                // The base opens the window first; the two entries can then be created in it.
                Traced::init();
                window().create({.use = "?A",
                                 .kind = ControlKind::Entry,
                                 .at = {4, 24, 60, 10},
                                 .bind = bind(a)});
                window().create({.use = "?B",
                                 .kind = ControlKind::Entry,
                                 .at = {4, 40, 60, 10},
                                 .bind = bind(b)});
                return Reply::GoOn;
            }
            Reply takeSelected() override {
                *log << "selected " + window().control(field()).use();
                // Entering ?B calls another window from inside the step. run() returns when that
                // list has closed, so "list closed" comes before the field event of ?B in the log.
                if (field() == window().number("?B")) {
                    // The list gets a log of its own, so its button press does not mix with the
                    // lines under test.
                    QStringList inner;
                    Traced("List", inner).run(); // a called list on this thread
                    *log << "list closed";
                }
                return WindowProcedure::takeSelected();
            }
            Reply takeFieldEvent() override {
                if (event().code == EventSelected)
                    *log << "field event " + QString::number(field());
                return WindowProcedure::takeFieldEvent();
            }
            // This line must not turn up: the exact comparisons below fail if a selected event
            // gets here.
            Reply takeWindowEvent() override {
                if (event().code == EventSelected)
                    *log << "window event";
                return WindowProcedure::takeWindowEvent();
            }
        };
        d.start([&] {
            Selecting s("S", log, &rec);
            s.log = &log;
            s.run();
        });
        Window& w = d.window("S");
        log.clear();
        rec.seen.clear();
        d.focus(w, "?A");
        const QString a = QString::number(w.number("?A"));
        QCOMPARE(log, (QStringList{"selected ?A", "field event " + a}));
        // The component sees the event once, and nothing else comes with it.
        QCOMPARE(rec.seen, (QStringList{QString::number(EventSelected)}));
        log.clear();
        d.focus(w, "?B");
        QVERIFY(d.findWindow("List"));
        d.press(d.window("List"), "?Two");
        QVERIFY(!d.findWindow("List"));
        d.activate(w);
        QCOMPARE(w.focused(), w.number("?B")); // the focus came back where it was
        const QString b = QString::number(w.number("?B"));
        // One "selected ?B" in the whole log shows that coming back from the list did not select
        // the entry a second time.
        QCOMPARE(log, (QStringList{"selected ?B", "list closed", "field event " + b}));
        d.press(w, "?Two");
        QVERIFY(d.allEnded());
    }

    void frameForwardsAToolbarButtonToTheActiveChildsThread() {
        TestDriver d;
        QStringList log;
        d.startMain([&] {
            struct Frame : WindowProcedure {
                QStringList& log;
                explicit Frame(QStringList& l) : WindowProcedure("Main"), log(l) {}
                Reply init() override {
                    WindowProcedure::init();
                    WindowDesc f;
                    f.kind = WindowKind::Frame;
                    f.caption = "Frame";
                    f.at = {0, 0, 400, 250};
                    // The tool has a fixed number, 3001, which the frame tests for and passes on
                    // to the child.
                    f.addTool({.number = 3001,
                               .use = "?Toolbar:Insert",
                               .kind = ControlKind::Button,
                               .icon = "Note16.ico"});
                    open(f);
                    return Reply::GoOn;
                }
                // A press of 3001 is posted, number and all, to the thread of the active window,
                // and Cycle keeps the frame from handling it as well. Without an active window, or
                // when that window is on the frame's own thread, the frame handles the press
                // itself; posting it to itself would bring it back here again.
                Reply takeAccepted() override {
                    Window* active = Window::active();
                    if (field() == 3001 && active && active->thread() != thread()) {
                        postEvent(active->thread(), EventAccepted, 3001);
                        return Reply::Cycle;
                    }
                    log << "frame handled";
                    return WindowProcedure::takeAccepted();
                }
            } frame(log);
            frame.run();
        });
        struct Child : WindowProcedure {
            QStringList& log;
            explicit Child(QStringList& l) : WindowProcedure("Child"), log(l) {}
            Reply init() override {
                WindowProcedure::init();
                open(two("Child"));
                return Reply::GoOn;
            }
            // Logs the number as it arrives. 3001 is no control of this window, yet field() gives
            // it, because the number travels with the posted event.
            Reply takeAccepted() override {
                log << QString("child got %1").arg(field());
                return WindowProcedure::takeAccepted();
            }
        };
        QString typed;
        d.start([&] {
            struct Typing : Child {
                using Child::Child;
                // init binds the entry through this pointer, so it must be set between the
                // constructor and run().
                QString* typed = nullptr;
                Reply init() override {
                    Child::init();
                    window().create({.use = "?Entry",
                                     .kind = ControlKind::Entry,
                                     .at = {4, 24, 60, 10},
                                     .bind = bind(*typed)});
                    return Reply::GoOn;
                }
            } c(log);
            c.typed = &typed;
            c.run();
        });
        Window& child = d.window("Child");
        QCOMPARE(Window::active(), &child);
        // Typed but not yet left: the toolbar press reads it back first.
        d.focus(child, "?Entry");
        d.typeKeys(child, "?Entry", "half typed");
        d.press(d.window("Main"), "?Toolbar:Insert");
        QCOMPARE(typed, QString("half typed"));
        // Number 3 is ?Entry, the control created after the two buttons. Its accepted event comes
        // before the forwarded 3001, so the child already has the typed text when the toolbar
        // button reaches it. No "frame handled" line appears.
        QCOMPARE(log, (QStringList{"child got 3", "child got 3001"}));
        // Closing the frame ends the child too, which got no close of its own.
        d.post(d.window("Main").thread(), EventCloseWindow);
        QVERIFY(d.allEnded());
    }
};

QTEST_MAIN(TestDispatch)
#include "tst_dispatch.moc"
