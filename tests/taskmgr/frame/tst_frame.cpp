// The program's start-up and frame as the user meets them: settings read at open, the drag
// setting, the menu's starts, toolbar forwarding, splash and About, session end and Exit.
#include "common/data/DataLayer.h"
#include "helptips/SessionSource.h"
#include "helptips/wmhook.h"
#include "platform/classlib/WindowProcedure.h"
#include "platform/profile/ProfileFile.h"
#include "platform/testkit/TestDriver.h"
#include "taskmgr/Main.h"
#include "taskmgr/ProgramMain.h"
#include "taskmgr/Settings.h"

#include <QtTest>
#include <set>

using namespace dlv;

namespace {

// What the stand-ins for windows not built yet saw.
struct Seen {
    // Taken from the procedure's own thread() and field() at the moment of the event, so an entry
    // tells which browse got it and for which control.
    ThreadId thread;
    int control;
};
std::vector<Seen> accepted;  // accepted events reaching the stand-in browses
std::vector<QString> closed; // procedures in the order their windows closed
// The test's init() presets it to "(not run)", so an empty value proves that the alarm ran and saw
// a blank filter.
QString filterSeenByAlarm;   // AlarmNameFilter when the alarm stand-in first ran

WindowDesc standInWindow(const QString& caption) {
    WindowDesc w;
    w.caption = caption;
    w.at = {10, 10, 160, 80};
    ControlDesc b;
    b.use = QStringLiteral("?Close");
    b.kind = ControlKind::Button;
    b.text = QStringLiteral("Close");
    b.at = {10, 10, 40, 14};
    w.add(b);
    return w;
}

// A browse: takes the record buttons the frame forwards to it.
class StandInBrowse : public WindowProcedure {
public:
    // The name has to equal the one the body is registered under: windowsOf() and findWindow()
    // look windows up by it.
    StandInBrowse() : WindowProcedure(QStringLiteral("KVViewToo")) {}
    Reply init() override {
        WindowProcedure::init();
        open(standInWindow(QStringLiteral("Tasks")));
        return Reply::GoOn;
    }
    Reply takeAccepted() override {
        // Recorded before the base class handles the event, so the entry exists even if that
        // handling ends the window.
        accepted.push_back({thread(), field()});
        return WindowProcedure::takeAccepted();
    }
    Reply kill() override {
        // kill() is the common way out of a procedure, whatever closed it, so the order of entries
        // in `closed` is the order in which the procedures ended.
        closed.push_back(procedureName());
        return WindowProcedure::kill();
    }
};

// The alarm window refuses an ordinary close; close-down ends it.
class StandInAlarm : public WindowProcedure {
public:
    StandInAlarm() : WindowProcedure(QStringLiteral("AlarmStatus")) {}
    Reply init() override {
        WindowProcedure::init();
        // Copied before the window opens and then left alone. A later change of the setting does
        // not show here, which is how the tests can tell whether the settings were read before
        // this procedure ran.
        filterSeenByAlarm = AlarmNameFilter.str();
        open(standInWindow(QStringLiteral("Alarms")));
        return Reply::GoOn;
    }
    Reply takeWindowEvent() override {
        // Cycle is returned without calling the base class, so the close request goes no further.
        // Other window events, EventCloseDown among them, still reach the base class, which ends
        // the procedure.
        if (event().code == EventCloseWindow)
            return Reply::Cycle;
        return WindowProcedure::takeWindowEvent();
    }
    Reply kill() override {
        closed.push_back(procedureName());
        return WindowProcedure::kill();
    }
};

void browseBody() {
    StandInBrowse p;
    p.run();
}
void alarmBody() {
    StandInAlarm p;
    p.run();
}

// Writes `n` pending tasks "Task 01".. into the task file, as another program would have.
void writeTasks(TestDriver& d, int n) {
    // The started body holds `done` by reference. The runUntil() below keeps this function from
    // returning before the body has set it.
    bool done = false;
    // The data layer is set up and taken down inside this one thread, with the file closed in
    // between, so nothing stays open when the program later opens the same file.
    d.start([&] {
        DataLayerInit();
        todoRelation->open();
        todoHandler->useFile();
        for (int i = 1; i <= n; ++i) {
            todoHandler->primeRecord();
            // Padding to two digits makes text order equal number order: "Task 02" sorts before
            // "Task 10", where "Task 2" would sort after it.
            todoRecord().Task = QStringLiteral("Task %1").arg(i, 2, 10, QLatin1Char('0'));
            todoFile().add();
        }
        todoRelation->close();
        DataLayerKill();
        done = true;
    });
    d.runUntil([&] { return done; });
}

// Counts over all threads. The bool adds 1 for an open window of the procedure and 0 for any
// other.
int windowsOf(const QString& procedure) {
    int n = 0;
    for (Window* w : Window::all())
        n += w->isOpen() && w->procedure() == procedure;
    return n;
}

} // namespace

class TestFrame : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDriver> d;
    // Shared with the program through setDragSetting(), so the test can still read the recorded
    // changes after the program has ended.
    std::shared_ptr<FakeDragSetting> drag;
    void (*realBrowse)() = nullptr;
    void (*realAlarm)() = nullptr;

    void startProgram() {
        d->startMain([] { ProgramMain(); });
        QVERIFY(d->frame());
    }
    // Exit is pressed on the frame only, so allEnded() also checks that the frame took its
    // children down with it.
    void exitProgram() {
        d->press(*d->frame(), "?EXIT");
        QVERIFY(d->allEnded());
    }
    // advance() counts in hundredths of a second, so 100 is the one second the splash stays.
    void closeSplash() {
        d->advance(100);
        QVERIFY(!d->findWindow("StartUpSplash"));
    }

private slots:
    void init() {
        d = std::make_unique<TestDriver>();
        drag = std::make_shared<FakeDragSetting>(false);
        setDragSetting(drag);
        accepted.clear();
        closed.clear();
        filterSeenByAlarm = QStringLiteral("(not run)");
        realBrowse = procedureBody("KVViewToo");
        realAlarm = procedureBody("AlarmStatus");
        setProcedureBody("KVViewToo", &browseBody);
        setProcedureBody("AlarmStatus", &alarmBody);
    }
    // Also runs after a failed or skipped test, when the program may still be up, so it presses
    // Exit itself. The driver is released only after every thread has ended.
    void cleanup() {
        if (!d->allEnded() && d->frame()) {
            d->press(*d->frame(), "?EXIT");
        }
        QVERIFY(d->allEnded());
        setProcedureBody("KVViewToo", realBrowse);
        setProcedureBody("AlarmStatus", realAlarm);
        d.reset();
        // These settings are globals that outlive the driver, so a value left here would be seen
        // by the next test.
        AlarmNameFilter = "";
        UpdateDefaultName = "";
        UpdateDefaultDept = "";
        AlarmHideShow = "";
    }

    void settingsBlankWithoutConfigOptions() {
        // The file exists but has no ConfigOptions section, so the blanks come from missing
        // entries and not from a missing file.
        putProfileString("DLV22.INI", "Main", "XPos", "10");
        AlarmNameFilter = "All Staff"; // left from an earlier run: the frame's open blanks it
        startProgram();
        QCOMPARE(AlarmNameFilter.str(), QString());
        QCOMPARE(UpdateDefaultName.str(), QString());
        QCOMPARE(UpdateDefaultDept.str(), QString());
        QCOMPARE(AlarmHideShow.str(), QString());
        // Empty and not "(not run)": the alarm did run, and the old "All Staff" was already gone
        // by then.
        QCOMPARE(filterSeenByAlarm, QString());
        exitProgram();
    }

    void settingsReadAtOpenAndCutToWidth() {
        putProfileString("DLV22.INI", "ConfigOptions", "NameFilter", "Ann Smith");
        // Longer than the setting holds: of 40 letters 35 remain. In the same way the 7 characters
        // of "Show it" below are cut to the 6 of "Show i".
        putProfileString("DLV22.INI", "ConfigOptions", "UpdateDefaultName", QString(40, 'n'));
        putProfileString("DLV22.INI", "ConfigOptions", "UpdateDefaultDept", "Sales");
        putProfileString("DLV22.INI", "ConfigOptions", "AlarmHideShow", "Show it");
        startProgram();
        QCOMPARE(AlarmNameFilter.str(), QString("Ann Smith"));
        QCOMPARE(UpdateDefaultName.str(), QString(35, 'n'));
        QCOMPARE(UpdateDefaultDept.str(), QString("Sales"));
        QCOMPARE(AlarmHideShow.str(), QString("Show i"));
        // Started before the frame opened, the alarm window ran only after the settings were read.
        QCOMPARE(filterSeenByAlarm, QString("Ann Smith"));
        exitProgram();
    }

    // No time is advanced after the start, so the splash is still there to be found.
    void startUpOpensAlarmBrowseAndSplash() {
        startProgram();
        Window* f = d->frame();
        QCOMPARE(f->caption(), QString("Dolvan "));
        QCOMPARE(windowsOf("AlarmStatus"), 1);
        QCOMPARE(windowsOf("KVViewToo"), 1);
        QVERIFY(d->findWindow("StartUpSplash"));
        QVERIFY(GetWindowProc(f->widget()) == &FrameHookProc);
        for (const auto& b : recordButtons()) {
            // The number on the frame must match the table's. The button is also disabled,
            // although a browse is open, since the splash is in front at this moment.
            QCOMPARE(f->number(b.control), b.number);
            QVERIFY(!d->enabled(*f, b.control));
        }
        for (const auto& s : frameStarts())
            QVERIFY2(f->has(QString::fromLatin1(s.control)), s.control);
        exitProgram();
    }

    // The lists are the changes the fake records. If dragging was on, it is switched off at the
    // start and on again at Exit: {false}, then {false, true}. If it was off, the setting is never
    // written.
    void dragSettingRestored_data() {
        QTest::addColumn<bool>("onAtStart");
        QTest::addColumn<std::vector<bool>>("whileRunning");
        QTest::addColumn<std::vector<bool>>("afterExit");
        QTest::newRow("on") << true << std::vector<bool>{false} << std::vector<bool>{false, true};
        QTest::newRow("off") << false << std::vector<bool>{} << std::vector<bool>{};
    }
    void dragSettingRestored() {
        QFETCH(bool, onAtStart);
        QFETCH(std::vector<bool>, whileRunning);
        QFETCH(std::vector<bool>, afterExit);
        // Replaces the fake made by init(). This must come before startProgram(), which is when
        // the setting is read and switched off.
        drag = std::make_shared<FakeDragSetting>(onAtStart);
        setDragSetting(drag);
        startProgram();
        QCOMPARE(drag->changes, whileRunning);
        QCOMPARE(drag->fullWindowDrag(), false);
        exitProgram();
        QCOMPARE(drag->changes, afterExit);
        QCOMPARE(drag->fullWindowDrag(), onAtStart);
        restoreFullWindowDrag(); // what the way out after a halt does: nothing more now
        QCOMPARE(drag->changes, afterExit);
    }

    void dragSettingRestoredOnTheHaltPath() {
        drag = std::make_shared<FakeDragSetting>(true);
        setDragSetting(drag);
        startProgram();
        // A halt never returns to ProgramMain; the program's way out restores the setting.
        restoreFullWindowDrag();
        // The restore is done once only. The Exit that follows runs the normal restore as well,
        // and the list must stay at two entries.
        QCOMPARE(drag->changes, (std::vector<bool>{false, true}));
        exitProgram();
        QCOMPARE(drag->changes, (std::vector<bool>{false, true}));
    }

    // The real task browse: the record buttons follow it, enabled as they apply, and move it.
    void recordButtonsFollowTheActiveBrowse_data() {
        QTest::addColumn<int>("tasks");
        QTest::newRow("no rows") << 0;
        QTest::newRow("rows") << 30;
    }
    void recordButtonsFollowTheActiveBrowse() {
        QFETCH(int, tasks);
        // The tasks are written before the program starts, so the browse finds them when it first
        // fills its list.
        writeTasks(*d, tasks);
        setProcedureBody("KVViewToo", realBrowse);
        startProgram();
        closeSplash();
        Window* f = d->frame();
        Window& browse = d->window("KVViewToo");
        d->activate(browse);
        for (const auto& b : recordButtons()) {
            // Without rows there is nothing to change, delete or move to, so Insert alone is
            // enabled. With 30 tasks every record button is.
            const bool applies = tasks > 0 || QString(b.control) == "?TOOLBAR:INSERT";
            QVERIFY2(d->enabled(*f, b.control) == applies, b.control);
        }
        if (tasks > 0) {
            // The moves below go down to row 3, so the list must hold more rows than that.
            QCOMPARE(d->rowCount(browse, "?Browse:1") > 3, true);
            d->selectRow(browse, "?Browse:1", 1);
            d->press(*f, "?TOOLBAR:DOWN");
            // The selection goes from row 1 to 2 to 3 with two presses of Down, and Up brings it
            // back to 2.
            QCOMPARE(browse.control("?Browse:1").selected(), 2);
            d->press(*f, "?TOOLBAR:DOWN");
            QCOMPARE(browse.control("?Browse:1").selected(), 3);
            d->press(*f, "?TOOLBAR:UP");
            QCOMPARE(browse.control("?Browse:1").selected(), 2);
            d->press(*f, "?TOOLBAR:BOTTOM");
            // The row is found through selected(), since the last task's row number depends on how
            // many rows the list has loaded.
            QCOMPARE(d->row(browse, "?Browse:1", browse.control("?Browse:1").selected()).value(0)
                         .contains("Task 30"),
                     true);
            d->press(*f, "?TOOLBAR:TOP");
            QCOMPARE(d->row(browse, "?Browse:1", 1).join(' ').contains("Task 01"), true);
            QCOMPARE(browse.control("?Browse:1").selected(), 1);
            // Change opens the selected task's form on the browse's thread.
            d->press(*f, "?TOOLBAR:CHANGE");
            Window& form = d->window("Updatetodo");
            // The same thread means that the browse called the form itself and did not start it
            // beside itself.
            QCOMPARE(form.thread(), browse.thread());
            QCOMPARE(d->text(form, "?TOD:TASK").trimmed(), QString("Task 01"));
            d->press(form, "?Cancel");
            QVERIFY(!d->findWindow("Updatetodo"));
        }
        // With no browse active the buttons go back to disabled.
        d->press(*f, "?BROWSEMAINTAINLISTSSTAFFLIST");
        QVERIFY(d->findWindow("lookupName"));
        // Bringing the staff list to the front takes the browse out of it, and Down must then be
        // disabled though the browse is still open.
        d->activate(d->window("lookupName"));
        QVERIFY(!d->enabled(*f, "?TOOLBAR:DOWN"));
        exitProgram();
    }

    // The frame's accelerators start their items on the first press whatever child is active,
    // ahead of the child's own mnemonics ("&Complete", "Task &Data", ...).
    void acceleratorsWinInEveryChild_data() {
        QTest::addColumn<QString>("child");
        QTest::newRow("task browse") << "KVViewToo";
        QTest::newRow("task form") << "Updatetodo";
    }
    void acceleratorsWinInEveryChild() {
        QFETCH(QString, child);
        writeTasks(*d, 3);
        setProcedureBody("KVViewToo", realBrowse);
        startProgram();
        closeSplash();
        Window* w = &d->window("KVViewToo");
        d->activate(*w);
        if (child == "Updatetodo") {
            // The form is opened from the browse's row, and from here on `w` is the form, so the
            // same keys are tried with it in front.
            d->doubleClickRow(*w, "?Browse:1", 1);
            w = &d->window("Updatetodo");
        }
        QCOMPARE(Window::active(), w);
        // The key is sent to the child and not to the frame, so it has to be taken over before the
        // child's own mnemonic uses it.
        d->key(*w, KeyAlt | 'C');
        QVERIFY(d->findWindow("ConfigOptions"));
        d->press(d->window("ConfigOptions"), "?Cancel");
        QVERIFY(!d->findWindow("ConfigOptions"));
        // The options window had been in front; the child is made active again so that the next
        // key starts from the same state.
        d->activate(*w);
        d->key(*w, KeyAlt | 'H');
        // Exactly one request shows that a single press was enough and was not handled twice.
        QCOMPARE(d->helpRequests().requests.size(), std::size_t(1));
        QVERIFY(d->helpRequests().requests[0].search);
        d->key(*w, KeyAlt | 'T');
        // The browse of start-up and the one just started make two. The new one must also be in
        // front and be a different window from `w`.
        QCOMPARE(windowsOf("KVViewToo"), 2);
        Window* second = Window::active();
        QVERIFY(second && second != w && second->procedure() == "KVViewToo");
        // The second browse and then the form are closed by hand, so that Exit does not meet a
        // form still being edited.
        if (child == "Updatetodo") {
            d->closeBox(*second);
            d->activate(*w);
            d->press(*w, "?Cancel");
            QVERIFY(!d->findWindow("Updatetodo"));
        }
        exitProgram();
    }

    void recordButtonWithTheFrameActiveIsNotForwarded() {
        // With no body registered, start-up opens no browse, and the alarm is the only child
        // besides the splash.
        setProcedureBody("KVViewToo", nullptr);
        startProgram();
        closeSplash();
        Window* f = d->frame();
        // Only the alarm stand-in is open; make it go away so that no child is active.
        QVERIFY(windowsOf("AlarmStatus") == 1);
        d->post(d->findWindow("AlarmStatus")->thread(), EventCloseDown);
        QVERIFY(!Window::active() || Window::active() == f);
        QVERIFY(!d->enabled(*f, "?TOOLBAR:UP")); // no browse is served
        d->press(*f, "?TOOLBAR:UP");
        QVERIFY(accepted.empty());
        // The one thread left is the frame's own, so the press started nothing.
        QCOMPARE(d->aliveCount(), 1);
        exitProgram();
    }

    void todoTasksTwiceOpensTwoBrowses() {
        startProgram();
        d->press(*d->frame(), "?BROWSEBROWSETODOTASKLIST");
        d->press(*d->frame(), "?BUTTON2");
        QCOMPARE(windowsOf("KVViewToo"), 3); // with the one of start-up
        std::set<ThreadId> threads;
        for (Window* w : Window::all())
            if (w->procedure() == "KVViewToo")
                threads.insert(w->thread());
        // Three windows on three different threads: each start runs its own copy of the browse,
        // and none is reused.
        QCOMPARE(threads.size(), std::size_t(3));
        exitProgram();
    }

    void itemsOfProceduresNotBuiltStartNothing() {
        startProgram();
        // Taken after start-up, so the alarm, browse and splash threads are already in the number
        // and any increase comes from the presses.
        const int before = d->aliveCount();
        int pressed = 0;
        for (const auto& s : frameStarts()) {
            // Items whose procedure has a body would really start a thread, so they are passed
            // over.
            if (procedureBody(QString::fromLatin1(s.procedure)))
                continue;
            d->press(*d->frame(), QString::fromLatin1(s.control));
            ++pressed;
        }
        QCOMPARE(d->aliveCount(), before);
        // QSKIP leaves the function at once, before exitProgram(); cleanup() then ends the
        // program.
        if (pressed == 0)
            QSKIP("every procedure of the frame exists");
        exitProgram();
    }

    void helpTopicsOpensTheHelpFilesSearch() {
        startProgram();
        d->press(*d->frame(), "?HELP");
        QCOMPARE(d->helpRequests().requests.size(), std::size_t(1));
        QCOMPARE(d->helpRequests().requests[0].file, QString("dlv23.HLP"));
        QVERIFY(d->helpRequests().requests[0].search);
        exitProgram();
    }

    void sessionEndClosesEveryChildAndSavesThePosition() {
        startProgram();
        d->press(*d->frame(), "?BROWSEBROWSETODOTASKLIST");
        session().notify(SessionService::QueryEndSession);
        // An answer of 1 agrees to the end of the session. Closing waits for the EndSession notice
        // that follows.
        QCOMPARE(lastSessionQueryAnswer(), 1);
        d->runUntilIdle();
        QVERIFY(d->frame()); // the query alone closes nothing
        // The 1 says that the session really ends; with 0 the notice means it was cancelled and
        // nothing closes.
        session().notify(SessionService::EndSession, 1);
        d->runUntilIdle();
        // Nobody pressed Exit: the notice alone has ended every thread, the refusing alarm's too.
        QVERIFY(d->allEnded());
        // Children in the order they were started; the alarm refused only an ordinary close.
        QCOMPARE(closed, (std::vector<QString>{"AlarmStatus", "KVViewToo", "KVViewToo"}));
        QVERIFY(!getProfileString("DLV22.INI", "Main", "Width").isEmpty());
        QVERIFY(!getProfileString("DLV22.INI", "Main", "XPos").isEmpty());
    }

    void sessionManagersQuitRequestEndsTheSession() {
        startProgram();
        // Posted to the application object, as Qt does for a quit request from outside. The
        // children must still go through their own kill(), which the entries in `closed` show.
        QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
        d->runUntilIdle();
        QVERIFY(d->allEnded());
        QCOMPARE(closed, (std::vector<QString>{"AlarmStatus", "KVViewToo"}));
        QVERIFY(!getProfileString("DLV22.INI", "Main", "Width").isEmpty());
    }

    void cancelledSessionEndLeavesEverythingOpen() {
        startProgram();
        session().notify(SessionService::QueryEndSession);
        session().notify(SessionService::EndSession, 0);
        d->runUntilIdle();
        QVERIFY(d->frame());
        QCOMPARE(windowsOf("AlarmStatus"), 1);
        // No kill() has run, so the children were not closed and opened again in between.
        QVERIFY(closed.empty());
        exitProgram();
    }

    void exitEndsEverythingWithCodeZeroAndWritesThePosition() {
        startProgram();
        exitProgram();
        // The program has returned from ProgramMain normally; a halt would set this flag.
        QVERIFY(!Scheduler::instance().halted());
        QCOMPARE(Scheduler::instance().exitCode(), 0);
        QVERIFY(!getProfileString("DLV22.INI", "Main", "Height").isEmpty());
        QCOMPARE(closed.back(), QString("KVViewToo"));
    }

    void splashClosesAfterOneSecond() {
        startProgram();
        // One tick short of the second the splash must still be open, and the next tick closes it:
        // 99 + 1 = 100.
        d->advance(99);
        QVERIFY(d->findWindow("StartUpSplash"));
        d->advance(1);
        QVERIFY(!d->findWindow("StartUpSplash"));
        exitProgram();
    }

    void splashHasNoTitleBar() {
        startProgram();
        Window& s = d->window("StartUpSplash");
        QVERIFY(s.widget()->windowFlags() & Qt::FramelessWindowHint);
        // The picture fills the window: no caption or frame around it.
        QCOMPARE(s.widget()->size(), s.client()->size());
        exitProgram();
    }

    void splashClosesOnAClick() {
        startProgram();
        Window& s = d->window("StartUpSplash");
        // A real mouse event on the picture's widget, which covers the window. runUntilIdle() then
        // lets the close be carried out before the check.
        QTest::mouseClick(s.control("?Image1").widget(), Qt::LeftButton);
        d->runUntilIdle();
        QVERIFY(!d->findWindow("StartUpSplash"));
        exitProgram();
    }

    void splashClosesWhenAnotherWindowIsActivated() {
        startProgram();
        Window& s = d->window("StartUpSplash");
        QCOMPARE(Window::active(), &s); // started last, it is in front
        d->activate(*d->findWindow("KVViewToo"));
        QVERIFY(!d->findWindow("StartUpSplash"));
        exitProgram();
    }

    void aboutClosesAfterThirtySeconds() {
        startProgram();
        closeSplash();
        d->press(*d->frame(), "?ABOUT");
        QVERIFY(d->findWindow("AboutDolvan"));
        // The timing starts after closeSplash(), so the ticks spent on the splash do not count:
        // 2999 + 1 = 3000 hundredths are the thirty seconds.
        d->activate(d->window("AboutDolvan"));
        d->advance(2999);
        QVERIFY(d->findWindow("AboutDolvan"));
        d->advance(1);
        QVERIFY(!d->findWindow("AboutDolvan"));
        exitProgram();
    }

    void aboutClosesWhenAnotherWindowIsActivated() {
        startProgram();
        closeSplash();
        d->press(*d->frame(), "?ABOUT");
        // The About window must first be the active one, so that activating the browse takes the
        // front away from it.
        d->activate(d->window("AboutDolvan"));
        d->activate(*d->findWindow("KVViewToo"));
        QVERIFY(!d->findWindow("AboutDolvan"));
        exitProgram();
    }

    void aboutCloseButtonAndLink() {
        startProgram();
        closeSplash();
        d->press(*d->frame(), "?ABOUT");
        Window& a = d->window("AboutDolvan");
        d->activate(a);
        d->press(a, "?INTERNETLINK");
        // The link goes to the driver's recorded requests, where it must appear once and as a full
        // https address.
        QCOMPARE(d->shellRequests().opened, QStringList{"https://www.corvane.example"});
        d->press(a, "?CLOSE");
        QVERIFY(!d->findWindow("AboutDolvan"));
        exitProgram();
    }
};

QTEST_MAIN(TestFrame)
#include "tst_frame.moc"
