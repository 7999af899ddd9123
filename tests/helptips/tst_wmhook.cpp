// The frame hook's session and power events, and the window hooks' help capture, registration
// queue, release and pass-on behaviour, on plain widgets.
#include "helptips/wmhook.h"

#include <QApplication>
#include <QPushButton>
#include <QWhatsThis>
#include <QtTest>

namespace {

// Checks the frame and window hooks on plain widgets by putting recorders in place of the runtime
// they call. installRuntime makes posted events land in posted with their thread, in order, and
// makes the hooks take their window from current. Tests set current, register messages, send them
// with SendWindowMessage and compare what was posted, answered and passed on. Two extra window
// procedures show whether a hook hands messages on and restores what it replaced.
struct Posted {
    dlv::ThreadId thread;
    int event;
};
std::vector<Posted> posted;
// The hook calls take no window, so this must point to the intended one before each of them.
WindowHandle current = nullptr;
bool immediate = false;

// A procedure that stands for the window's own: records what reached it.
std::vector<std::uint32_t> ownProcSaw;
// The answer 42 to a power message is one that can be recognised, so a test can tell that the
// sender received this procedure's answer and not the hook's.
std::intptr_t ownProc(WindowHandle w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp) {
    ownProcSaw.push_back(m);
    return m == WM_POWERBROADCAST ? 42 : DefaultWindowProc(w, m, wp, lp);
}
// Behaves like the default procedure but has an address of its own, which is what unhooking
// compares.
std::intptr_t intruderProc(WindowHandle w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp) {
    return DefaultWindowProc(w, m, wp, lp);
}

// The callbacks read and write the globals when they are called, so a test can change current
// later without installing the runtime again.
void installRuntime() {
    HookRuntime r;
    r.currentWindow = [] { return current; };
    r.post = [](dlv::ThreadId t, int e) { posted.push_back({t, e}); };
    r.setImmediate = [](WindowHandle) { immediate = true; };
    setHookRuntime(r);
}

// Drops the threads so that a test can compare the sequence of events in one step.
std::vector<int> eventsPosted() {
    std::vector<int> out;
    for (const auto& p : posted)
        out.push_back(p.event);
    return out;
}

// Each match adds 1, so a window registered twice counts as 2 and does not pass for 1.
int registrationsOf(WindowHandle w) {
    int n = 0;
    for (const auto& h : HookedWindows)
        n += h.HANDEL == w;
    return n;
}

} // namespace

// The order of the slots matters. Qt Test runs them as declared, and SetHelpOnlyHook switches on a
// mode that lasts for the rest of the run, so the tests that need ordinary hooking come first and
// assert that the mode is off. Most tests end by releasing their window, since registrations are
// kept in globals.
class TestWmHook : public QObject {
    Q_OBJECT
private slots:
    // Clears what the recorders collected. Help-only mode and the list of hooked messages are left
    // as earlier tests made them.
    void init() {
        installRuntime();
        posted.clear();
        ownProcSaw.clear();
        immediate = false;
    }

    // Runs before help-only mode is set (it stays for the program's run once set).
    void mouseActionPostsTheRuntimesEvents() {
        QVERIFY(!HelpOnlyMode);
        QWidget window;
        window.show();
        current = &window;
        // The hook posts to the thread that is current when a message arrives, which is why each
        // entry below carries 4.
        dlv::ScopedThreadContext t(4);
        HookWindowMessages(WM_CLOSE, false, WM_CLOSE, true, false, HookPostMouse | HookAnswerOne);
        // With the single flag off, the registration covers the whole range, so one call catches
        // the left press, the right release and the move.
        HookWindowMessages(WM_MOUSEMOVE, false, WM_MBUTTONUP, false, false,
                           HookPostMouse | HookAnswerOne);
        // Registered without the answer bit: the timer's event is still posted, but the sender
        // gets 0 and not 1.
        HookWindowMessages(WM_TIMER, false, WM_TIMER, true, false, HookPostMouse);
        QVERIFY(!window.close()); // the close was taken by the hook
        QVERIFY(window.isVisible());
        SendWindowMessage(&window, WM_LBUTTONDOWN, 0, 0);
        SendWindowMessage(&window, WM_RBUTTONUP, 0, 0);
        SendWindowMessage(&window, WM_MOUSEMOVE, 0, 0);
        QCOMPARE(SendWindowMessage(&window, WM_TIMER, 0, 0), 0);
        // One event for each message in the order sent: the close gives 513, the left press 1, the
        // right release 10, the move 13 and the timer 523.
        QCOMPARE(eventsPosted(), (std::vector<int>{513, 1, 10, 13, 523}));
        for (const auto& p : posted)
            QCOMPARE(p.thread, 4);
        // Releases the window. The close that the hook took before now reaches the widget.
        HookWindowMessages(0, true, 0, true, true, 0);
        QVERIFY(window.close());
    }

    // Runs first: help-only mode, once set, stays for the program's run.
    void paramMessagePostsItsParameter() {
        QVERIFY(!HelpOnlyMode);
        QWidget window;
        current = &window;
        dlv::ScopedThreadContext t(3);
        HookWindowMessages(25000, false, 25000, true, false, 5);
        const WindowHandle before = LastHookWindow();
        QCOMPARE(SendWindowMessage(&window, 25000, 0, 9), 1);
        // The last term is the lParam that was sent, so 9 gives event 6289 and the value travels
        // in the event number itself.
        QCOMPARE(eventsPosted(), (std::vector<int>{1280 + 5000 + 9}));
        QCOMPARE(LastHookWindow(), before); // not kept as the last captured message
        HookWindowMessages(0, true, 0, true, true, 0);
    }

    void frameHookAnswersTheSessionAndPostsItsEvents() {
        QWidget frame;
        current = &frame;
        // Set before hooking, so that the hook has a procedure other than the default to save and
        // later restore.
        SetWindowProc(&frame, &ownProc);
        FrameHookRecord rec;
        dlv::ScopedThreadContext t(1);
        HookFrameMessages(rec, 1, 1);
        QCOMPARE(rec.HWND, &frame);
        QVERIFY(rec.HWNDPROC == &ownProc);
        QVERIFY(GetWindowProc(&frame) == &FrameHookProc);
        QVERIFY(immediate);

        // Starts as true so that the false checked after the call must have been written by it.
        bool passedOn = true;
        QCOMPARE(SendWindowMessage(&frame, WM_QUERYENDSESSION, 0, 0, &passedOn), 1);
        QVERIFY(!passedOn);
        QCOMPARE(SendWindowMessage(&frame, WM_ENDSESSION, 1, 0, &passedOn), 1);
        QVERIFY(ownProcSaw.empty()); // neither reached the frame's own procedure
        QCOMPARE(eventsPosted(), (std::vector<int>{EventQueryEndSession, EventEndSession}));
        QCOMPARE(posted.front().thread, 1);

        // A session end that was cancelled after the query posts nothing.
        posted.clear();
        // The answer to the query is read from the record when the message arrives, so changing it
        // takes effect without hooking again. The query's event is posted either way.
        rec.RETVALQUERY = 0;
        QCOMPARE(SendWindowMessage(&frame, WM_QUERYENDSESSION, 0, 0), 0);
        // A wParam of 0 says that the session does not end after all.
        SendWindowMessage(&frame, WM_ENDSESSION, 0, 0);
        QCOMPARE(eventsPosted(), (std::vector<int>{EventQueryEndSession}));

        // Anything else goes on to the frame's own procedure.
        SendWindowMessage(&frame, WM_CLOSE, 0, 0);
        QCOMPARE(ownProcSaw, (std::vector<std::uint32_t>{WM_CLOSE}));

        UnhookFrameMessages(rec);
        QVERIFY(GetWindowProc(&frame) == &ownProc);
        posted.clear();
        SendWindowMessage(&frame, WM_ENDSESSION, 1, 0);
        QVERIFY(posted.empty());
    }

    // Maps each power code to the event it posts. Code 18 has no event of its own and falls back
    // to 2584, the same as code 7.
    void powerBroadcasts_data() {
        QTest::addColumn<int>("wParam");
        QTest::addColumn<int>("event");
        QTest::newRow("query suspend") << 0 << 2583;
        QTest::newRow("query standby") << 1 << 2582;
        QTest::newRow("suspend") << 4 << 2581;
        QTest::newRow("standby") << 5 << 2580;
        QTest::newRow("resume suspend") << 7 << 2584;
        QTest::newRow("battery low") << 9 << 2579;
        QTest::newRow("power status change") << 10 << 2578;
        QTest::newRow("unknown") << 18 << 2584;
    }
    // Unlike the session messages, a power message does both: its event is posted and the frame's
    // own procedure still sees it and gives the answer.
    void powerBroadcasts() {
        QFETCH(int, wParam);
        QFETCH(int, event);
        QWidget frame;
        current = &frame;
        SetWindowProc(&frame, &ownProc);
        FrameHookRecord rec;
        HookFrameMessages(rec, 1, 1);
        // Passed on: the answer is the frame's own procedure's.
        QCOMPARE(SendWindowMessage(&frame, WM_POWERBROADCAST, std::uintptr_t(wParam), 0), 42);
        QCOMPARE(ownProcSaw, (std::vector<std::uint32_t>{WM_POWERBROADCAST}));
        QCOMPARE(eventsPosted(), (std::vector<int>{event}));
        UnhookFrameMessages(rec);
    }

    // Unhooking restores the saved procedure only while the hook's is still the one in place. Here
    // another was set on top, and putting the old one back would cut it off.
    void unhookLeavesALaterProcedureAlone() {
        QWidget frame;
        current = &frame;
        FrameHookRecord rec;
        HookFrameMessages(rec, 1, 1);
        SetWindowProc(&frame, &intruderProc);
        UnhookFrameMessages(rec);
        QVERIFY(GetWindowProc(&frame) == &intruderProc);
    }

    void helpRequestOnAControlIsCapturedAndSwallowed() {
        QWidget window;
        auto* button = new QPushButton("OK", &window);
        window.resize(200, 100);
        window.show();
        // The window has to be on screen before the click, or the click would not reach the
        // button.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        current = &window;
        dlv::ScopedThreadContext t(7);
        SetHelpOnlyHook();
        HookWindowMessages(WM_HELP, false, WM_HELP, false, false, 5);
        QVERIFY(GetWindowProc(&window) == &WindowHookProc);
        QVERIFY(GetWindowProc(button) == &DefaultWindowProc); // only the window itself
        QCOMPARE(registrationsOf(&window), 1);

        // In this mode Qt turns the next click into a help request for the widget under it, and
        // the button itself is not pressed. The request climbs to the window, where the hook
        // waits.
        QWhatsThis::enterWhatsThisMode();
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!QWhatsThis::inWhatsThisMode());
        QCOMPARE(posted.size(), std::size_t(1));
        QCOMPARE(posted[0].event, HookEventBase);
        QCOMPARE(posted[0].thread, 7);
        QCOMPARE(LastHookWindow(), &window);
        QCOMPARE(LastHookMessage(), WM_HELP);
        // The lParam carries the address of the hook's own copy of the help data, so it can still
        // be read after the message has been handled.
        const auto* info = reinterpret_cast<const HelpInfo*>(LastHookLParam());
        QCOMPARE(info, &LastHelpInfo());
        QCOMPARE(info->hItemHandle, static_cast<QWidget*>(button));
        QCOMPARE(info->MousePos, button->mapToGlobal(button->rect().center()));

        HookWindowMessages(0, true, 0, true, true, 0);
    }

    void secondRegistrationChangesTheAction() {
        QWidget window;
        current = &window;
        HookWindowMessages(WM_HELP, false, WM_HELP, false, false, 5);
        // The same window and message again: the action of the existing registration is replaced
        // and no second one is added.
        HookWindowMessages(WM_HELP, false, WM_HELP, true, false, HookPostEvent);
        QCOMPARE(registrationsOf(&window), 1);
        for (const auto& h : HookedWindows)
            if (h.HANDEL == &window)
                QCOMPARE(h.ACTION, HookPostEvent);
        // Without the answer bit nor pass-on, the answer is 0.
        HelpInfo info;
        info.hItemHandle = &window;
        QCOMPARE(SendWindowMessage(&window, WM_HELP, 0, reinterpret_cast<std::intptr_t>(&info)), 0);
        HookWindowMessages(0, true, 0, true, true, 0);
    }

    void releaseRestoresEveryWindowOfTheTree() {
        QWidget window;
        auto* inner = new QWidget(&window);
        auto* deeper = new QWidget(inner);
        SetWindowProc(&window, &ownProc);
        current = &window;
        HookWindowMessages(WM_HELP, false, WM_HELP, false, false, 5);
        // This widget lies two levels down, with an unhooked one between, so releasing from the
        // top must search the whole tree and not just the direct children.
        current = deeper;
        HookWindowMessages(WM_HELP, false, WM_HELP, false, false, 5);
        QCOMPARE(registrationsOf(deeper), 1);

        current = &window;
        HookWindowMessages(0, true, 0, true, true, 0);
        QVERIFY(GetWindowProc(&window) == &ownProc);
        QVERIFY(GetWindowProc(deeper) == &DefaultWindowProc);
        QVERIFY(GetWindowProc(inner) == &DefaultWindowProc); // never hooked, left alone
        QCOMPARE(registrationsOf(&window) + registrationsOf(deeper), 0);
        // Message 83 is WM_HELP. Releasing the windows does not take the message off the list of
        // hooked ones.
        QVERIFY(std::find(HookedMessages.begin(), HookedMessages.end(), 83) !=
                HookedMessages.end());
        // The list of children filled during the release must be empty again, or the next release
        // would begin with leftovers.
        QVERIFY(ChildWindows.empty());
    }

    void unhookNeedsAllThreeFlags_data() {
        QTest::addColumn<bool>("single");
        QTest::addColumn<bool>("passOn");
        QTest::newRow("single only") << true << false;
        QTest::newRow("pass-on only") << false << true;
        QTest::newRow("neither") << false << false;
    }
    // The unhook flag is set in each row, but at least one of the other two is missing. Such a
    // call must leave both the registration and the procedure in place; the full call after it
    // then releases them.
    void unhookNeedsAllThreeFlags() {
        QFETCH(bool, single);
        QFETCH(bool, passOn);
        QWidget window;
        current = &window;
        HookWindowMessages(WM_HELP, false, WM_HELP, false, false, 5);
        HookWindowMessages(0, true, 0, single, passOn, 0);
        QCOMPARE(registrationsOf(&window), 1);
        QVERIFY(GetWindowProc(&window) == &WindowHookProc);
        HookWindowMessages(0, true, 0, true, true, 0);
        QCOMPARE(registrationsOf(&window), 0);
    }

    void helpOnlyModePassesEverythingElseOn() {
        QWidget window;
        window.show();
        current = &window;
        SetHelpOnlyHook();
        // Registered without pass-on. Outside help-only mode such a close is taken and the window
        // stays open, as an earlier test shows.
        HookWindowMessages(WM_CLOSE, false, WM_CLOSE, true, false, 5);
        HookWindowMessages(WM_HELP, false, WM_HELP, true, false, 5);
        // A registered close is still handed on unchanged in help-only mode: the window closes.
        QVERIFY(window.close());
        QVERIFY(posted.empty());
        HookWindowMessages(0, true, 0, true, true, 0);
    }

    void helpOnAnUnhookedWindowGoesOnToTheToolkit() {
        QWidget window;
        auto* button = new QPushButton(&window);
        HelpInfo info;
        info.hItemHandle = button;
        // Starts as false, so the true checked below has to come from the call.
        bool passedOn = false;
        SendWindowMessage(button, WM_HELP, 0, reinterpret_cast<std::intptr_t>(&info), &passedOn);
        QVERIFY(passedOn);
        QVERIFY(posted.empty());
    }

    void destroyedWindowLeavesNoRegistration() {
        auto* window = new QWidget;
        current = window;
        HookWindowMessages(WM_HELP, false, WM_HELP, false, false, 5);
        QCOMPARE(registrationsOf(window), 1);
        delete window;
        // The pointer is only compared with the stored handles here and not followed, since the
        // widget is gone. A registration left behind would hold a dangling handle.
        QCOMPARE(registrationsOf(window), 0);
        // The widget was destroyed by hand, so the pointer is cleared before anything can ask the
        // runtime for the current window.
        current = nullptr;
    }
};

QTEST_MAIN(TestWmHook)
#include "tst_wmhook.moc"
