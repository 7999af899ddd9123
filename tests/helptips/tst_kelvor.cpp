// The help-request interface on real windows: registration (exclusions, tab pages, flags), the
// title-bar help path, the right-click popup, the tip request handed to the tip window, the
// diagnostic switches and the release at clean-up.
#include "helptips/CommandSwitch.h"
#include "helptips/Kelvor.h"
#include "helptips/WindowHelp.h"
#include "helptips/wmhook.h"
#include "platform/testkit/TestDriver.h"

#include <QWhatsThis>
#include <QtTest>

using namespace dlv;

namespace {

// Opens a real window under the test driver and checks how clicks and direct calls turn into tip
// requests. The start helper fills the shared setup first and then starts a thread whose HelpTest
// reads it while it is constructed. In place of a tip window, recordTip is hung on TipWindowStart
// and adds each request to tips, together with the thread it ran on. Before each test init resets
// these shared values, and cleanup closes the window and checks that no thread is left before the
// driver goes.
struct TipShown {
    TipRequest request;
    ThreadId ranOn;
};
// Emptied by init, so the sizes the tests compare count the requests of one test only.
std::vector<TipShown> tips;

// Opens no window and returns at once. The thread id tells a request handled on a thread of its
// own from one handled on the caller's thread.
void recordTip(TipRequest r) {
    tips.push_back({r, currentThreadId()});
}

// Handed over through a global because the thread body in start captures nothing and constructs
// HelpTest without arguments. The single bar is the form of an empty exclusion list.
struct Setup {
    QString exclusions = QStringLiteral("|");
    int flags = 1;
    WindowKind kind = WindowKind::Dialog;
};
Setup setup;

// What the window does in one of its events, for tests that ask for tips directly.
std::function<void(WindowProcedure&)> onUser;

class HelpTest : public WindowProcedure {
public:
    // The table names four of the seven controls. The sheet and the two tabs are left out, which
    // is why a help click on the sheet finds no tip.
    HelpTest()
        : WindowProcedure(QStringLiteral("HelpTest")),
          help(*this,
               {{"?Name", "ENTRY"}, {"?Ok", "BUTTON"}, {"?Notes", "ENTRY"}, {"?Cancel", "BUTTON"}},
               setup.exclusions, setup.flags) {}

    // Controls are numbered from 1 in the order of the add calls. Exclusion lists such as "2|4||"
    // and the expected alerts use these numbers, so a control inserted or moved here changes what
    // those tests check.
    static WindowDesc desc() {
        WindowDesc w;
        w.caption = QStringLiteral("Help test");
        w.help = QStringLiteral("HelpTestTopic");
        w.at = {-1, -1, 200, 120};
        w.kind = setup.kind;
        auto add = [&w](const char* use, ControlKind kind, QRect at, const char* parent = "") {
            ControlDesc c;
            c.use = QString::fromLatin1(use);
            c.kind = kind;
            // The text is the use name without its question mark, so "?Ok" reads "Ok".
            c.text = QString::fromLatin1(use).mid(1);
            c.at = at;
            c.parent = QString::fromLatin1(parent);
            w.add(c);
        };
        add("?Name", ControlKind::Entry, {10, 10, 80, 10});           // 1
        add("?Ok", ControlKind::Button, {10, 25, 40, 14});            // 2
        add("?Sheet", ControlKind::Sheet, {10, 45, 180, 60});         // 3
        add("?Tab1", ControlKind::Tab, {}, "?Sheet");                 // 4
        add("?Notes", ControlKind::Entry, {20, 65, 80, 10}, "?Tab1"); // 5
        add("?Tab2", ControlKind::Tab, {}, "?Sheet");                 // 6
        add("?Cancel", ControlKind::Button, {60, 25, 40, 14});        // 7
        return w;
    }

    // By the time prepare runs, open has made the window and its controls. If the base class
    // answers anything but GoOn, that answer is passed on and neither step is taken.
    Reply init() override {
        if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
            return r;
        open(desc());
        help.prepare();
        return Reply::GoOn;
    }
    // The help is released before the base class does its own clean-up;
    // releaseGivesTheWindowItsProcedureBack checks that the window has left HookedWindows
    // afterwards.
    Reply kill() override {
        help.release();
        return WindowProcedure::kill();
    }
    // Lets a test run code on the window's own thread: it sets onUser and posts EventUser + 1. The
    // event goes on to the base class in either case.
    Reply takeWindowEvent() override {
        if (event().code == EventUser + 1 && onUser)
            onUser(*this);
        return WindowProcedure::takeWindowEvent();
    }

    WindowHelp help;
};

} // namespace

class TestKelvor : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDriver> d;
    ThreadId thread = 0;

    // The setup must be written before the thread starts, since the HelpTest constructor reads it
    // there. Running until idle lets init open the window before it is looked up by name.
    Window& start(const QString& exclusions, int flags, WindowKind kind = WindowKind::Dialog) {
        setup = {exclusions, flags, kind};
        thread = d->start([] {
            HelpTest p;
            p.run();
        });
        d->runUntilIdle();
        return d->window("HelpTest");
    }

    QWidget* widgetOf(Window& w, const char* use) { return d->control(w, use).widget(); }

private slots:
    // Runs before each test and each data row. A test that needs another value, such as a blank
    // WhatsThisText or no TipWindowStart, changes it afterwards and before it calls start.
    void init() {
        d = std::make_unique<TestDriver>();
        tips.clear();
        onUser = nullptr;
        TipWindowStart = &recordTip;
        WhatsThisText = QStringLiteral("&What's This?");
        clearCommandSwitchArguments();
    }
    // A test may have closed the window itself, so the close is posted only while the window is
    // found. Checking allEnded here makes a thread left running fail the test that started it.
    void cleanup() {
        if (d->findWindow("HelpTest")) {
            d->post(thread, EventCloseWindow);
            d->runUntilIdle();
        }
        QVERIFY(d->allEnded());
        d.reset();
        TipWindowStart = nullptr;
        clearCommandSwitchArguments();
    }

    void exclusionList_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("control");
        QTest::addColumn<bool>("excluded");
        QTest::newRow("first of six") << "6|2|3|4|5|1||" << 6 << true;
        QTest::newRow("last of six") << "6|2|3|4|5|1||" << 1 << true;
        QTest::newRow("not listed") << "6|2|3|4|5|1||" << 7 << false;
        QTest::newRow("alone") << "1||" << 1 << true;
        // The numbers are compared whole, with a bar on both sides: "|1|" does not occur in
        // "|11|", so 1 is not excluded by 11, and the next row checks the reverse.
        QTest::newRow("digit of a longer number") << "11||" << 1 << false;
        QTest::newRow("longer number of a digit") << "1||" << 11 << false;
        QTest::newRow("empty list") << "|" << 1 << false;
    }
    void exclusionList() {
        QFETCH(QString, list);
        QFETCH(int, control);
        QFETCH(bool, excluded);
        QCOMPARE(isExcludedControl(wrapExclusions(list), control), excluded);
    }

    void rightClickAlertSkipsExcludedControlsAndTabPages() {
        // Tab 4 is listed, tab 6 is not: neither gets the alert.
        Window& w = start("2|4||", 1);
        // Control 5 lies on the listed tab 4 and still expects the alert, so excluding a tab page
        // does not exclude what lies on it. The sheet, 3, is treated like an ordinary control.
        const std::map<int, bool> expected = {{1, true}, {2, false}, {3, true}, {4, false},
                                              {5, true}, {6, false}, {7, true}};
        for (auto [n, alerted] : expected)
            QVERIFY2(w.alerted(MouseRight, n) == alerted, qPrintable(QString::number(n)));
        // An alerted entry shows no context menu of its own; an excluded button keeps its policy.
        QCOMPARE(widgetOf(w, "?Name")->contextMenuPolicy(), Qt::PreventContextMenu);
        QCOMPARE(widgetOf(w, "?Ok")->contextMenuPolicy(), Qt::DefaultContextMenu);
    }

    void flagDecidesTheTitleBarHelpButton_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("button");
        QTest::newRow("flag 0") << 0 << true;
        QTest::newRow("flag 1") << 1 << false;
    }
    void flagDecidesTheTitleBarHelpButton() {
        QFETCH(int, flags);
        QFETCH(bool, button);
        Window& w = start("|", flags);
        QCOMPARE(w.widget()->windowFlags().testFlag(Qt::WindowContextHelpButtonHint), button);
        // The hook procedure and the button go together: flag 0 brings both, flag 1 neither.
        QCOMPARE(GetWindowProc(w.widget()) == &WindowHookProc, button);
        // Qt hides a widget when its window flags are changed, so a window that was given the
        // button must have been shown again.
        QVERIFY(w.widget()->isVisible());
    }

    void helpButtonThenAControlShowsItsTip() {
        Window& w = start("|", 0);
        // Does from code what the title-bar button does: the next click asks for help on the
        // widget under it instead of pressing it.
        QWhatsThis::enterWhatsThisMode();
        QTest::mouseClick(widgetOf(w, "?Ok"), Qt::LeftButton);
        d->runUntilIdle();
        QCOMPARE(tips.size(), std::size_t(1));
        const TipRequest& r = tips[0].request;
        QCOMPARE(r.TipControlName, QString("?Ok"));
        QCOMPARE(r.TipControlType, QString("BUTTON"));
        QCOMPARE(r.TipProcedureName, QString("HelpTest"));
        QCOMPARE(r.TipFileName, QString("Dolvan22.klv"));
        QCOMPARE(r.TipCallerThread, thread);
        QVERIFY(tips[0].ranOn != thread); // on a thread of its own
        // The request carries screen coordinates, so the control's corner is mapped to the screen
        // first. A difference of up to 2 pixels either way is accepted.
        const QPoint at = widgetOf(w, "?Ok")->mapToGlobal(QPoint(0, 0));
        QVERIFY(qAbs(r.TipControlX - at.x()) <= 2);
        QVERIFY(qAbs(r.TipControlY - at.y()) <= 2);
        QVERIFY(r.TipControlWidth > 0 && r.TipControlHeight > 0);
        QCOMPARE(LastHelpControl, 0); // used up by the request
        // The click ends the mode; if it stayed on, later clicks would ask for help too.
        QVERIFY(!QWhatsThis::inWhatsThisMode());
    }

    void mdiChildGetsTheButtonAndTheTip() {
        // A plain frame for the child to live in.
        d->start([] {
            struct Frame : WindowProcedure {
                Frame() : WindowProcedure(QStringLiteral("TestFrame")) {}
                Reply init() override {
                    WindowProcedure::init();
                    WindowDesc f;
                    f.caption = QStringLiteral("Frame");
                    f.at = {0, 0, 400, 300};
                    f.kind = WindowKind::Frame;
                    open(f);
                    return Reply::GoOn;
                }
            } p;
            p.run();
        });
        // The frame has to be open before the MDI child is started.
        d->runUntilIdle();
        Window& w = start("|", 0, WindowKind::MdiChild);
        QVERIFY(w.widget()->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
        QVERIFY(w.widget()->isVisible());
        QWhatsThis::enterWhatsThisMode();
        QTest::mouseClick(widgetOf(w, "?Name"), Qt::LeftButton);
        d->runUntilIdle();
        QCOMPARE(tips.size(), std::size_t(1));
        QCOMPARE(tips[0].request.TipControlName, QString("?Name"));
        // Both threads are closed here because cleanup knows only the HelpTest thread and would
        // leave the frame running, which fails its allEnded check.
        d->post(thread, EventCloseWindow);
        d->post(d->window("TestFrame").thread(), EventCloseWindow);
    }

    void helpOnNoControlOrAnUnlistedOneShowsNothing() {
        Window& w = start("|", 0);
        QWhatsThis::enterWhatsThisMode();
        // The point is close to the top edge, above the first row of controls, so the click meets
        // none of them.
        QTest::mouseClick(w.client(), Qt::LeftButton, {}, QPoint(195, 2));
        d->runUntilIdle();
        QWhatsThis::enterWhatsThisMode(); // the sheet has no tip in the window's table
        QTest::mouseClick(widgetOf(w, "?Sheet"), Qt::LeftButton, {}, QPoint(3, 3));
        d->runUntilIdle();
        QVERIFY(tips.empty());
        // The mode belongs to the whole application, so if a click without a result left it on, it
        // would reach into the next test.
        if (QWhatsThis::inWhatsThisMode())
            QWhatsThis::leaveWhatsThisMode();
    }

    void rightClickPopupChosenShowsTheTip() {
        Window& w = start("|", 1);
        // Scripted before the click, because the popup is answered while the click is being
        // handled. 1 takes the first choice and 0 dismisses the popup.
        d->scriptPopup(1);
        QTest::mouseClick(widgetOf(w, "?Cancel"), Qt::RightButton);
        d->runUntilIdle();
        QVERIFY(!d->shown().empty());
        const PendingDialog& popup = d->shown().back();
        QCOMPARE(popup.kind, PendingDialog::Popup);
        QCOMPARE(popup.choices, QStringList{"&What's This?"});
        QCOMPARE(tips.size(), std::size_t(1));
        QCOMPARE(tips[0].request.TipControlName, QString("?Cancel"));
    }

    void rightClickPopupDismissedShowsNothing() {
        Window& w = start("|", 1);
        d->scriptPopup(0);
        QTest::mouseClick(widgetOf(w, "?Cancel"), Qt::RightButton);
        d->runUntilIdle();
        // Shows that the popup did come, so the missing tip is due to its dismissal.
        QVERIFY(!d->shown().empty());
        QVERIFY(tips.empty());
    }

    void blankWhatsThisTextReadsWhatsThis() {
        // Cleared before start because the default is filled in while the window starts: the check
        // below finds it before any click. The default has neither the ampersand nor the question
        // mark that init sets.
        WhatsThisText.clear();
        Window& w = start("|", 1);
        QCOMPARE(WhatsThisText, QString("What's This"));
        d->scriptPopup(0);
        QTest::mouseClick(widgetOf(w, "?Ok"), Qt::RightButton);
        d->runUntilIdle();
        QCOMPARE(d->shown().back().choices, QStringList{"What's This"});
    }

    void requestsAreCopiedToEachTipWindow() {
        start("|", 1);
        // Both requests are made within one event, so the second may be written before the first
        // tip thread runs. Were the values shared and not copied, both tips could name "?Name".
        onUser = [](WindowProcedure& p) {
            ShowControlTip(p.window().number("?Ok"), "BUTTON", "?Ok", "HelpTest", "");
            ShowControlTip(p.window().number("?Name"), "ENTRY", "?Name", "HelpTest", "");
        };
        d->post(thread, EventUser + 1);
        d->runUntilIdle();
        QCOMPARE(tips.size(), std::size_t(2));
        QCOMPARE(tips[0].request.TipControlName, QString("?Ok"));
        QCOMPARE(tips[1].request.TipControlName, QString("?Name"));
        QCOMPARE(tips[0].request.TipFileName, QString("Kelvor.Tps")); // none given
    }

    void ideTipRunsOnTheCallersThread() {
        start("|", 1);
        int answer = -1;
        onUser = [&answer](WindowProcedure&) {
            // The type "IDE" makes the tip run inside the call, on the thread that made it, and
            // the request then names no caller thread.
            answer = ShowControlTip(0, "IDE", "?Ok", "HelpTest", "Dolvan22.klv");
        };
        d->post(thread, EventUser + 1);
        d->runUntilIdle();
        QCOMPARE(answer, 0);
        QCOMPARE(tips.size(), std::size_t(1));
        QCOMPARE(tips[0].ranOn, thread);
        QCOMPARE(tips[0].request.TipCallerThread, 0);
    }

    void noTipWindowYetOpensNothing() {
        TipWindowStart = nullptr;
        start("|", 1);
        int answer = -1;
        onUser = [&answer](WindowProcedure&) {
            answer = ShowControlTip(1, "ENTRY", "?Name", "HelpTest", "Dolvan22.klv");
        };
        d->post(thread, EventUser + 1);
        d->runUntilIdle();
        QCOMPARE(answer, 0);
        // The request's values are filled in even though no tip thread is started; the one live
        // thread is that of HelpTest.
        QCOMPARE(TipControlName, QString("?Name"));
        QCOMPARE(d->aliveCount(), 1);
    }

    void releaseGivesTheWindowItsProcedureBack() {
        Window& w = start("|", 0);
        QWidget* top = w.widget();
        QVERIFY(GetWindowProc(top) == &WindowHookProc);
        d->post(thread, EventCloseWindow);
        d->runUntilIdle();
        // The widget may be gone after the close, so its pointer is only compared here and not
        // followed.
        for (const auto& h : HookedWindows)
            QVERIFY(h.HANDEL != top);
    }

    void f1OpensTheHelpTopicNotATip() {
        Window& w = start("|", 0);
        d->key(w, KeyF1, "?Ok");
        QVERIFY(tips.empty());
        QCOMPARE(d->helpRequests().requests.size(), std::size_t(1));
        // The id is the help topic given to the window in desc, although the key was pressed on a
        // button that has a tip of its own.
        QCOMPARE(d->helpRequests().requests[0].id, QString("HelpTestTopic"));
    }

    void listTipFromTheListsOwnMenu() {
        start("|", 0);
        onUser = [](WindowProcedure& p) { WindowHelp::of(&p)->showListTip("?Name"); };
        d->post(thread, EventUser + 1);
        QCOMPARE(tips.size(), std::size_t(1));
        // The type is fixed by showListTip: the window's table has "ENTRY" for this control.
        QCOMPARE(tips[0].request.TipControlType, QString("LIST"));
        QCOMPARE(tips[0].request.TipControlName, QString("?Name"));
        // The leading dash is a separator item, so the text can be put behind the items a menu
        // already has.
        QCOMPARE(WindowHelp::whatsThisMenuItems(), QString("-|&What's This?"));
    }

    void timerDiagnosticWhileTheFocusStays() {
        auto scripted = std::make_shared<ScriptedMessages>();
        setMessages(scripted);
        setCommandSwitchArguments({"/kvq"});
        Window& w = start("|", 1);
        w.setTimer(10);
        d->runUntilIdle();
        d->advance(10); // the first tick only notes the focused control
        QVERIFY(scripted->stops.isEmpty());
        // This tick finds the focus where the first one noted it, and that is what writes the
        // line.
        d->advance(10);
        QCOMPARE(scripted->stops, QStringList{"options = 0 ok = 1 delay = 0"});
        setMessages(nullptr);
    }

    void editModeAndWhatsThisText() {
        SetTipEditMode(2);
        QCOMPARE(EditMode, 2);
        // The text is cut to 100 characters, not refused: 120 go in and the first 100 can stay.
        SetWhatsThisText(QString(120, QLatin1Char('x')));
        QCOMPARE(WhatsThisText.size(), 100);
    }

    void diagnosticSwitches() {
        auto scripted = std::make_shared<ScriptedMessages>();
        setMessages(scripted);
        setCommandSwitchArguments({"/KVDEBUG", "/kvtrace", "/klv", "/klvdbg"});
        Window& w = start("2|4||", 0);
        // The walk runs from control 1 to 7. The traced list is "2|4||" with one more bar at each
        // end, which gives the first number a bar on its left as well.
        QVERIFY(scripted->stops.contains("Firstfield = 1 Lastfield = 7 nt = |2|4|||"));
        QVERIFY(scripted->stops.contains("a = 1 nt = |2|4|||"));
        QVERIFY(scripted->stops.contains("ignoring = 2 nt = |2|4|||"));
        QVERIFY(!scripted->stops.contains("ignoring = 4 nt = |2|4|||")); // a tab: never walked
        SetTipEditMode(2);
        QCOMPARE(scripted->stops.last(), QString(" Set Edit : 2"));

        d->scriptPopup(0);
        QTest::mouseClick(widgetOf(w, "?Name"), Qt::RightButton);
        d->runUntilIdle();
        QVERIFY(scripted->stops.contains("field= 1"));

        QWhatsThis::enterWhatsThisMode();
        // A help click that meets no control still leaves a trace line with the last control's
        // number, but no tip.
        QTest::mouseClick(w.client(), Qt::LeftButton, {}, QPoint(195, 2));
        d->runUntilIdle();
        QVERIFY(scripted->stops.contains(" lastfield = 7"));

        QWhatsThis::enterWhatsThisMode();
        QTest::mouseClick(widgetOf(w, "?Ok"), Qt::LeftButton);
        d->runUntilIdle();
        QCOMPARE(tips.size(), std::size_t(1));
        QVERIFY(scripted->stops.last().startsWith("Start returned : "));
        // The line ends in the result of starting the tip thread, and 0 would mean that none was
        // started.
        QVERIFY(scripted->stops.last() != "Start returned : 0");
        setMessages(nullptr);
    }
};

QTEST_MAIN(TestKelvor)
#include "tst_kelvor.moc"
