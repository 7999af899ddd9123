// Windows from descriptions on logical threads: events posted between threads, close-down
// innermost first, timers on the fake clock, controls' properties, lists and trees, the frame.
#include "platform/testkit/TestDriver.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Images.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/ListSource.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QtTest>

using namespace dlv;

namespace {

// Runs windows built from small descriptions and compares the events they receive with what the
// driver did to them. A test starts a logical thread whose body is usually loop(), which opens one
// window and writes its events to a Log until a closing event comes. The test slot then acts
// through the driver and reads the Log, the controls and the bound variables, all shared with the
// thread by reference. Most tests finish by closing their windows, so that the threads end while
// the shared data still exists.
struct Log {
    QStringList lines;
    void add(const QString& who, const Event& e) {
        // Focus and size come and go with the offscreen platform's activation; not logged.
        if (e.code == EventGainFocus || e.code == EventLoseFocus || e.code == EventSelected ||
            e.code == EventSized)
            return;
        // The line is name, event code, control number: "Inner 1029 0" is an event of the window
        // itself, "Form 1 2" an accepted on control 2.
        lines << QString("%1 %2 %3").arg(who).arg(e.code).arg(e.control);
    }
};

// Opens `d` and logs every event until close-window, close-down or `stopAt` arrives.
void loop(const WindowDesc& d, const QString& name, Log& log, int stopAt = -1,
          std::function<void(Window&, const Event&)> each = nullptr) {
    // The window lives as long as this call, so when the loop ends it is gone and the window below
    // it on the same thread becomes the innermost.
    Window w(d, name);
    w.open();
    for (;;) {
        const Event e = w.nextEvent();
        log.add(name, e);
        // Called after logging and before the check for the end, so a callback sees the closing
        // event too. Tests use it to set alerts and list sources at open-window, on the window's
        // own thread.
        if (each)
            each(w, e);
        // With stopAt left at -1, the loop is meant to end by one of the two closing events.
        if (e.code == EventCloseWindow || e.code == EventCloseDown || e.code == stopAt)
            break;
    }
}

// A small window with two controls. Controls are numbered from 1 in the order they are added, so
// ?Entry is 1 and ?Button is 2 in the logged lines, and the next one a test adds is 3.
WindowDesc plain(const QString& caption, WindowKind kind = WindowKind::Dialog) {
    WindowDesc d;
    d.caption = caption;
    d.at = {0, 0, 150, 60};
    d.kind = kind;
    d.add({.use = "?Entry", .kind = ControlKind::Entry, .at = {4, 4, 60, 10}});
    d.add({.use = "?Button", .kind = ControlKind::Button, .text = "Press", .at = {4, 20, 40, 14}});
    return d;
}

// List contents held in memory. Rows and columns count from 0 here, while the list control and the
// driver count rows from 1: the driver's row 2 is cell(1, ...). The list is given a pointer to
// this object, so it has to outlive the use the window makes of it.
class Rows : public ListSource {
public:
    // One entry for each row; its size is the row count. After a change the list needs reset() to
    // show it.
    QStringList text;
    // Left empty for a flat list. When filled, it needs an entry for each row, since level()
    // indexes it without a check.
    std::vector<int> levels;
    int rowCount() const override { return int(text.size()); }
    ListCell cell(int row, int column) const override {
        ListCell c;
        // Column 0 shows the text and the other columns show the row number counted from 1, so row
        // index 1 of the list test reads "beta", "2".
        c.text = column == 0 ? text[row] : QString::number(row + 1);
        // The low byte is red in these colours, so the first row is written in red.
        if (row == 0)
            c.textColor = 0x0000FF;
        // The number refers to an icon the list was given with setIconName(1, ...), not to an
        // image name.
        c.icon = column == 0 ? 1 : 0;
        return c;
    }
    // The size is the depth and a minus sign marks a contracted node: -2 is a closed node at depth
    // 2.
    int level(int row) const override { return levels.empty() ? 1 : levels[row]; }
};

} // namespace

// Each slot builds its own driver, log and descriptions, so event lines and window numbers do not
// carry over from one test to the next.
class TestWindows : public QObject {
    Q_OBJECT

private slots:
    // Two windows are open on one thread, Inner over Outer, and the same thread id is used for
    // both posts. Which window gets the event depends on what the thread has open at that moment.
    void eventsPostedBetweenThreadsReachTheInnermostWindow() {
        TestDriver d;
        Log log;
        ThreadId target = 0;
        target = d.start([&] {
            Window outer(plain("Outer"), "Outer");
            outer.open();
            // Outer's own open event is taken here without logging, so it does not appear in the
            // expected lines.
            outer.nextEvent(); // open
            // Returns once EventUser + 5 arrives, which destroys Inner and lets Outer go on to its
            // own loop.
            loop(plain("Inner"), "Inner", log, EventUser + 5);
            for (;;) {
                Event e = outer.nextEvent();
                log.add("Outer", e);
                if (e.code == EventUser + 6)
                    break;
            }
        });
        // Each goes to the window that is innermost when it is posted.
        d.post(target, EventUser + 5);
        // Inner has stopped at the first post by now, so this one finds Outer as the innermost
        // window.
        d.post(target, EventUser + 6);
        // 515 is open-window. The user events start at 1024, which makes the two posts 1029 and
        // 1030.
        QCOMPARE(log.lines, (QStringList{"Inner 515 0", "Inner 1029 0", "Outer 1030 0"}));
        QVERIFY(d.allEnded());
    }

    // Close-down is sent to a thread, not to one window. Inner gets it first and has to leave its
    // loop before Outer can get its own.
    void closeDownGoesToTheInnermostWindowFirst() {
        TestDriver d;
        Log log;
        ThreadId t = d.start([&] {
            Window outer(plain("Outer"), "Outer");
            outer.open();
            outer.nextEvent();
            loop(plain("Inner"), "Inner", log);
            for (;;) {
                Event e = outer.nextEvent();
                log.add("Outer", e);
                if (e.code == EventCloseDown)
                    break;
            }
        });
        bool ended = false;
        // Asked for from a second logical thread. The result is true when the target has ended,
        // which needs both of its loops to leave on close-down.
        d.start([&] { ended = scheduler().closeDown(t); });
        QVERIFY(ended);
        // 514 is close-down: it is logged once for each window, Inner before Outer.
        QCOMPARE(log.lines, (QStringList{"Inner 515 0", "Inner 514 0", "Outer 514 0"}));
    }

    // The fake clock moves only when the test advances it, so the counts are exact. Timer values
    // and advance() both use hundredths of a second.
    void timersFireThroughTheFakeClock() {
        TestDriver d;
        Log log;
        WindowDesc desc = plain("Timed");
        desc.timer = 1000; // ten seconds
        d.start([&] { loop(desc, "Timed", log, EventUser); });
        // One hundredth short of the interval: nothing may fire yet.
        d.advance(999);
        QCOMPARE(log.lines.count("Timed 523 0"), 0);
        d.advance(1);
        QCOMPARE(log.lines.count("Timed 523 0"), 1);
        // Three more whole intervals pass in a single step, and each gives its own event: 1 + 3 =
        // 4.
        d.advance(3000);
        QCOMPARE(log.lines.count("Timed 523 0"), 4);
        // 999 + 1 + 3000 is 4000 hundredths, or 40 seconds after the clock's start at 12:00.
        QCOMPARE(d.clock().now(), clockOf(12, 0, 40));
        // A new timer value starts counting again; 0 stops it.
        Window& w = d.window("Timed");
        w.setTimer(100);
        d.advance(100);
        QCOMPARE(log.lines.count("Timed 523 0"), 5);
        w.setTimer(0);
        // A hundred seconds, enough for many events at either of the earlier intervals, so the
        // unchanged count shows that the timer is stopped.
        d.advance(10000);
        QCOMPARE(log.lines.count("Timed 523 0"), 5);
        // EventUser is the stopAt given to loop() above; it ends the window without a close box.
        d.post(w.thread(), EventUser);
    }

    void buttonsEntriesAndAlertKeys() {
        TestDriver d;
        Log log;
        QString value;
        WindowDesc desc = plain("Form");
        // plain() leaves its entry unbound. The binding is added before the start, as the window
        // is built from the description on the thread.
        desc.controls[0].bind = bind(value);
        d.start([&] {
            loop(desc, "Form", log, -1, [](Window& w, const Event& e) {
                // An alert belongs to a window that exists, so it is set when the open event
                // arrives and is in place before the test presses a key.
                if (e.code == EventOpenWindow)
                    w.alert(KeyF1 | KeyCtrl);
            });
        });
        Window& w = d.window("Form");
        d.type(w, "?Entry", "hello");
        QCOMPARE(value, QString("hello"));
        d.press(w, "?Button");
        // The alert was set for the whole window, yet the event carries the number of the control
        // where the key was pressed, here 1.
        d.key(w, KeyF1 | KeyCtrl, "?Entry");
        QVERIFY(log.lines.contains("Form 1 1"));  // entry accepted
        QVERIFY(log.lines.contains("Form 1 2"));  // button accepted
        QVERIFY(log.lines.contains("Form 15 1")); // the alert key, on the entry
        d.closeBox(w);
        // 513 is close-window. It has to be the last line, because the loop ends on it.
        QCOMPARE(log.lines.back(), QString("Form 513 0"));
        QVERIFY(d.allEnded());
    }

    // The program moves the default button: Enter presses the new one only.
    void defaultButtonMoves() {
        TestDriver d;
        Log log;
        WindowDesc desc = plain("Form");
        // ?Button starts as the default through its attribute; ?Other is added after it and
        // becomes control 3.
        desc.controls[1].attrs |= AttrDefault;
        desc.add({.use = "?Other", .kind = ControlKind::Button, .text = "Other",
                  .at = {50, 20, 40, 14}});
        d.start([&] { loop(desc, "Form", log); });
        Window& w = d.window("Form");
        QCOMPARE(w.defaultButton(), w.number("?Button"));
        // The key goes to the entry, not to a button, and still the accepted event comes from the
        // default button, number 2.
        d.key(w, KeyEnter, "?Entry");
        QCOMPARE(log.lines.back(), QString("Form 1 2"));
        w.setDefaultButton(w.number("?Other"));
        QCOMPARE(w.defaultButton(), 3);
        // Moving the default has to clear the old button as well, otherwise two buttons would
        // claim the Enter key.
        QVERIFY(!w.control("?Button").isDefault());
        // The Qt button must agree with the window's own record of the default.
        QVERIFY(qobject_cast<QPushButton*>(w.control("?Other").widget())->isDefault());
        d.key(w, KeyEnter, "?Entry");
        QCOMPARE(log.lines.back(), QString("Form 1 3"));
        d.closeBox(w);
        QVERIFY(d.allEnded());
    }

    // Only Shift+F1 is alerted in the window. Ctrl+F1 can raise the event just as long as it is an
    // alias of that key.
    void aliasedKeyActsAsItsAlias() {
        TestDriver d;
        Log log;
        d.start([&] {
            loop(plain("Alias"), "Alias", log, -1, [](Window& w, const Event& e) {
                if (e.code == EventOpenWindow)
                    w.alert(KeyF1 | KeyShift);
            });
        });
        Window& w = d.window("Alias");
        // The first argument is the key pressed, the second the key it acts as. The alias is set
        // without naming a window.
        setKeyAlias(KeyF1 | KeyCtrl, KeyF1 | KeyShift);
        d.key(w, KeyF1 | KeyCtrl, "?Entry");
        QVERIFY(log.lines.contains(QString("Alias %1 1").arg(EventAlertKey)));
        // An alias of 0 takes the alias away, and Ctrl+F1 is an ordinary key again.
        setKeyAlias(KeyF1 | KeyCtrl, 0);
        // Without this the line from the first key press would still be in the log and the check
        // for its absence would fail.
        log.lines.clear();
        d.key(w, KeyF1 | KeyCtrl, "?Entry");
        QVERIFY(!log.lines.contains(QString("Alias %1 1").arg(EventAlertKey)));
        d.closeBox(w);
    }

    void f1OpensHelpAtTheWindowsHelpId() {
        TestDriver d;
        Log log;
        setHelpFile("dlv23.HLP");
        WindowDesc desc = plain("Helped");
        desc.help = "BrowseAll";
        d.start([&] { loop(desc, "Helped", log); });
        // The entry has no help id of its own, so the request carries the id of the window
        // together with the file set above.
        d.key(d.window("Helped"), KeyF1, "?Entry");
        QCOMPARE(d.helpRequests().requests.size(), std::size_t(1));
        QCOMPARE(d.helpRequests().requests[0].file, QString("dlv23.HLP"));
        QCOMPARE(d.helpRequests().requests[0].id, QString("BrowseAll"));
        d.closeBox(d.window("Helped"));
    }

    void controlPropertiesReadBack() {
        TestDriver d;
        Log log;
        WindowDesc desc = plain("Props");
        desc.add({.use = "?Later",
                  .kind = ControlKind::Prompt,
                  .text = "&Later:",
                  .at = {80, 4, 40, 10},
                  .attrs = AttrHidden,
                  .tip = "A tip"});
        d.start([&] { loop(desc, "Props", log); });
        Window& w = d.window("Props");
        QVERIFY(!d.visible(w, "?Later"));
        // Set directly on the control while its window is open; the change shows without a call to
        // display().
        w.control("?Later").show();
        QVERIFY(d.visible(w, "?Later"));
        QCOMPARE(w.control("?Later").tip(), QString("A tip"));
        w.control("?Button").disable();
        QVERIFY(!d.enabled(w, "?Button"));
        w.control("?Button").setText("Other");
        QCOMPARE(d.text(w, "?Button"), QString("Other"));
        // Text colour first, background second. The low byte is red, so 0x0000FF gives red text
        // and 0xFF0000 a blue background, the reverse of the order used by QColor.
        w.control("?Entry").setColor(0x0000FF, 0xFF0000);
        auto* e = w.control("?Entry").widget();
        QCOMPARE(e->palette().color(QPalette::Text), QColor(255, 0, 0));
        QCOMPARE(e->palette().color(QPalette::Base), QColor(0, 0, 255));
        // Positions are in dialog units, as in the description, and become pixels by the scale of
        // this window.
        w.control("?Entry").move(10, 30);
        QCOMPARE(e->pos(), QPoint(w.pixelsX(10), w.pixelsY(30)));
        // Created at run time, numbered after the designed ones.
        Control& extra = w.create(
            {.use = "?Extra", .kind = ControlKind::Button, .text = "New", .at = {4, 40, 30, 12}});
        // The three designed controls are 1 to 3, so the next number is 4.
        QCOMPARE(extra.number(), 4);
        // A control made at run time sends its events through the same loop as the designed ones.
        d.press(w, "?Extra");
        QVERIFY(log.lines.contains("Props 1 4"));
        d.closeBox(w);
    }

    // Controls belong to a tab through the use name in parent, and a tab belongs to its sheet in
    // the same way. Only the controls of the front tab are on screen.
    void sheetTabsShowTheirControlsAndSelectingBringsTheTabToFront() {
        TestDriver d;
        Log log;
        WindowDesc desc;
        desc.caption = "Sheet";
        desc.at = {0, 0, 200, 100};
        desc.kind = WindowKind::Dialog;
        desc.add({.use = "?Sheet", .kind = ControlKind::Sheet, .at = {2, 2, 190, 90}});
        desc.add({.use = "?Tab1", .kind = ControlKind::Tab, .text = "&One", .parent = "?Sheet"});
        desc.add(
            {.use = "?A", .kind = ControlKind::Entry, .at = {10, 20, 50, 10}, .parent = "?Tab1"});
        desc.add({.use = "?Tab2", .kind = ControlKind::Tab, .text = "&Two", .parent = "?Sheet"});
        desc.add({.use = "?BPrompt",
                  .kind = ControlKind::Prompt,
                  .text = "&B:",
                  .at = {10, 20, 20, 10},
                  .parent = "?Tab2"});
        desc.add(
            {.use = "?B", .kind = ControlKind::Entry, .at = {40, 20, 50, 10}, .parent = "?Tab2"});
        d.start([&] { loop(desc, "Sheet", log); });
        Window& w = d.window("Sheet");
        QVERIFY(d.onScreen(w, "?A"));
        QVERIFY(!d.onScreen(w, "?B"));
        // A prompt cannot take the focus itself: selecting it brings its tab to the front and
        // moves on to the entry after it, ?B.
        w.select(w.number("?BPrompt"));
        // select() is called on the window and not through the driver, so the events it causes
        // have to be worked off before the checks.
        d.runUntilIdle();
        // currentTab() gives the control number of the tab, not its position in the sheet.
        QCOMPARE(w.control("?Sheet").currentTab(), w.number("?Tab2"));
        QVERIFY(d.onScreen(w, "?B"));
        QVERIFY(!d.onScreen(w, "?A"));
        QCOMPARE(w.focused(), w.number("?B"));
        d.chooseTab(w, "?Tab1");
        QVERIFY(d.onScreen(w, "?A"));
        // Both events carry the number of the sheet, 1, and not that of the tab.
        QVERIFY(log.lines.contains(QString("Sheet %1 1").arg(EventTabChanging)));
        QVERIFY(log.lines.contains(QString("Sheet %1 1").arg(EventNewSelection)));
        // A hidden tab leaves the sheet; a disabled one stays but cannot be chosen.
        auto* bar = qobject_cast<QTabBar*>(w.control("?Sheet").widget());
        w.control("?Tab2").hide();
        // Positions in the Qt tab bar count from 0, so 1 is ?Tab2, the second tab.
        QVERIFY(!bar->isTabVisible(1));
        // Shown again first, so that the next visibility check tells what disabling does and not
        // what hiding did.
        w.control("?Tab2").show();
        w.control("?Tab2").disable();
        QVERIFY(bar->isTabVisible(1));
        QVERIFY(!bar->isTabEnabled(1));
        d.closeBox(w);
    }

    void optionsAndChecksSetTheirVariables() {
        TestDriver d;
        Log log;
        // The start values must equal the text of a radio button and the true value of the check
        // box, or neither would come up checked.
        QString priority = "Medium";
        QString show = "Show";
        WindowDesc desc;
        desc.caption = "Options";
        desc.at = {0, 0, 200, 100};
        desc.kind = WindowKind::Dialog;
        // The variable is bound to the option group. The radio buttons have no binding of their
        // own; each stands for its text, so pressing ?High stores "High".
        desc.add({.use = "?Priority",
                  .kind = ControlKind::Option,
                  .text = "Priority",
                  .at = {4, 4, 80, 50},
                  .bind = bind(priority)});
        desc.add({.use = "?High",
                  .kind = ControlKind::Radio,
                  .text = "High",
                  .at = {8, 14, 60, 10},
                  .parent = "?Priority"});
        desc.add({.use = "?Medium",
                  .kind = ControlKind::Radio,
                  .text = "Medium",
                  .at = {8, 26, 60, 10},
                  .parent = "?Priority"});
        // The variable takes one of the two given texts, not a yes or no.
        desc.add({.use = "?Show",
                  .kind = ControlKind::Check,
                  .text = "&Show",
                  .at = {100, 4, 60, 10},
                  .bind = bind(show),
                  .trueValue = "Show",
                  .falseValue = "NoShow"});
        d.start([&] { loop(desc, "Options", log); });
        Window& w = d.window("Options");
        QVERIFY(w.control("?Medium").checked());
        QVERIFY(w.control("?Show").checked());
        d.press(w, "?High");
        QCOMPARE(priority, QString("High"));
        QVERIFY(log.lines.contains("Options 1 1")); // accepted for the option
        d.setChecked(w, "?Show", false);
        QCOMPARE(show, QString("NoShow"));
        // Setting the variable does not touch the screen; the check box follows at display().
        show = "Show";
        w.display();
        QVERIFY(w.control("?Show").checked());
        d.closeBox(w);
    }

    // The list keeps no rows of its own here. It asks the Rows object for each cell, and the test
    // compares what the list shows with what that object returns.
    void listShowsRowsOnDemandWithColoursAndIcons() {
        TestDriver d;
        Log log;
        Rows rows;
        rows.text = {"alpha", "beta", "gamma"};
        WindowDesc desc;
        desc.caption = "List";
        desc.at = {0, 0, 200, 100};
        desc.kind = WindowKind::Dialog;
        desc.add({.use = "?List",
                  .kind = ControlKind::List,
                  .at = {2, 2, 190, 80},
                  .columns = {{.width = 80, .header = "Name", .icon = true},
                              {.width = 30, .align = QLatin1Char('R'), .header = "No"}}});
        d.start([&] {
            loop(desc, "List", log, -1, [&](Window& w, const Event& e) {
                if (e.code == EventOpenWindow) {
                    // Gives number 1 its image; it is the number Rows::cell puts in the first
                    // column.
                    w.control("?List").setIconName(1, "~Alarm.ico");
                    w.control("?List").setSource(&rows);
                }
            });
        });
        Window& w = d.window("List");
        QCOMPARE(d.rowCount(w, "?List"), 3);
        // Row 2 for the driver is row index 1 in Rows: "beta" in the first column, index + 1 = "2"
        // in the second.
        QCOMPARE(d.row(w, "?List", 2), (QStringList{"beta", "2"}));
        QVERIFY(w.control("?List").itemsVisible() >= 3);
        d.selectRow(w, "?List", 2);
        QCOMPARE(w.control("?List").selected(), 2);
        // Selecting a row sends code 2 for the list, and the double click below sends code 1,
        // accepted.
        QVERIFY(log.lines.contains("List 2 1"));
        d.doubleClickRow(w, "?List", 3);
        QVERIFY(log.lines.contains("List 1 1"));
        // The right button also moves the selection, here from row 3 back to row 1, so a menu
        // would act on the row under the mouse.
        d.rightClickRow(w, "?List", 1);
        QCOMPARE(w.control("?List").selected(), 1);
        rows.text << "delta";
        // The list is not told about the added row by the source itself; reset() makes it ask for
        // the count again.
        w.control("?List").reset();
        QCOMPARE(d.rowCount(w, "?List"), 4);
        d.closeBox(w);
    }

    void pagedListAsksItsOwnerToScroll_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        // The arrow keys ask for a scroll only at the ends of the page, so these two rows start at
        // 3 and 1. The other keys ask from the middle row as well.
        QTest::newRow("down from the last row") << 3 << int(KeyDown) << int(EventScrollDown);
        QTest::newRow("up from the first row") << 1 << int(KeyUp) << int(EventScrollUp);
        QTest::newRow("page down") << 2 << int(KeyPageDown) << int(EventPageDown);
        QTest::newRow("page up") << 2 << int(KeyPageUp) << int(EventPageUp);
        QTest::newRow("to the top") << 2 << int(KeyCtrl | KeyHome) << int(EventScrollTop);
        QTest::newRow("to the bottom") << 2 << int(KeyCtrl | KeyEnd) << int(EventScrollBottom);
        QTest::newRow("a letter locates") << 2 << int('B') << int(EventLocate);
    }
    // A paged list holds one page of a longer list. When a key leads beyond that page, it sends an
    // event and leaves loading and moving to its owner.
    void pagedListAsksItsOwnerToScroll() {
        QFETCH(int, row);
        QFETCH(int, key);
        QFETCH(int, expected);
        TestDriver d;
        Log log;
        Rows rows;
        rows.text = {"a", "b", "c"};
        WindowDesc desc;
        desc.caption = "Paged";
        desc.at = {0, 0, 200, 100};
        desc.kind = WindowKind::Dialog;
        desc.add({.use = "?List",
                  .kind = ControlKind::List,
                  .at = {2, 2, 190, 80},
                  .attrs = AttrPaged,
                  .columns = {{.width = 150}}});
        d.start([&] {
            loop(desc, "Paged", log, -1, [&](Window& w, const Event& e) {
                if (e.code == EventOpenWindow)
                    w.control("?List").setSource(&rows);
            });
        });
        Window& w = d.window("Paged");
        d.selectRow(w, "?List", row);
        // Selecting the start row has logged events of its own; only those caused by the key
        // should remain.
        log.lines.clear();
        d.key(w, key, "?List");
        QVERIFY2(log.lines.contains(QString("Paged %1 1").arg(expected)),
                 qPrintable(log.lines.join(", ")));
        QCOMPARE(w.control("?List").selected(), row); // the owner moves, not the list
        // The list knows only its page, so the position of the scroll bar's thumb is given by the
        // program and reads back unchanged.
        w.control("?List").setThumb(40);
        QCOMPARE(w.control("?List").thumb(), 40);
        d.closeBox(w);
    }

    // A click on a box only reports what the user asked for. The levels in Rows are not changed by
    // it; that is left to the owner of the rows.
    void treeBoxesPostExpandedAndContracted() {
        TestDriver d;
        Log log;
        Rows rows;
        rows.text = {"Heading", "Node with tasks", "Open node", "Task"};
        // The second row is contracted at depth 2. The third is open at depth 2 with the fourth,
        // at depth 3, below it.
        rows.levels = {1, -2, 2, 3};
        WindowDesc desc;
        desc.caption = "Tree";
        desc.at = {0, 0, 200, 100};
        desc.kind = WindowKind::Dialog;
        desc.add({.use = "?Tree",
                  .kind = ControlKind::List,
                  .at = {2, 2, 190, 80},
                  .attrs = AttrTree,
                  .columns = {{.width = 150, .tree = true}}});
        d.start([&] {
            loop(desc, "Tree", log, -1, [&](Window& w, const Event& e) {
                if (e.code == EventOpenWindow)
                    w.control("?Tree").setSource(&rows);
            });
        });
        Window& w = d.window("Tree");
        // Row 2 has level -2, a closed node, so its box asks to expand; row 3 has level 2 and asks
        // to contract.
        d.clickTreeBox(w, "?Tree", 2);
        QVERIFY(log.lines.contains(QString("Tree %1 1").arg(EventExpanded)));
        // The click on the box selects the row too, so the owner can find the node from
        // selected().
        QCOMPARE(w.control("?Tree").selected(), 2);
        d.clickTreeBox(w, "?Tree", 3);
        QVERIFY(log.lines.contains(QString("Tree %1 1").arg(EventContracted)));
        d.closeBox(w);
    }

    void frameWithMenuToolbarStatusBarAndChildren() {
        TestDriver d;
        Log frameLog, childLog;
        WindowDesc f;
        f.caption = "Demo ";
        f.kind = WindowKind::Frame;
        f.at = {0, 0, 400, 250};
        // Three widths make three sections, each a label in the status bar.
        f.statusWidths = {-1, 80, 45};
        f.addMenu({.use = "?FileMenu", .kind = ControlKind::Menu, .text = "&File"});
        f.addMenu({.use = "?Open",
                   .kind = ControlKind::Item,
                   .text = "&Open\tAlt O",
                   .msg = "Open a child",
                   .parent = "?FileMenu",
                   .key = "Alt+O"});
        f.addMenu({.kind = ControlKind::Separator, .parent = "?FileMenu"});
        f.addMenu({.use = "?Exit",
                   .kind = ControlKind::Item,
                   .text = "E&xit",
                   .parent = "?FileMenu",
                   .std = StdAction::Close});
        f.addMenu({.use = "?WindowMenu", .kind = ControlKind::Menu, .text = "&Window"});
        f.addMenu({.use = "?Tile",
                   .kind = ControlKind::Item,
                   .text = "T&ile",
                   .parent = "?WindowMenu",
                   .std = StdAction::Tile});
        // A tool can bring its own number, and then the automatic numbering is not used for it.
        f.addTool({.number = 3006,
                   .use = "?Top",
                   .kind = ControlKind::Button,
                   .attrs = AttrDisabled,
                   .icon = "VCRFIRST.ICO",
                   .tip = "Go to the First Record in the List"});
        f.addTool({.use = "?New",
                   .kind = ControlKind::Button,
                   .icon = "Dolvan.ico",
                   .tip = "Open a window.\nMore than one may be open."});
        d.startMain([&] {
            loop(f, "Main", frameLog, -1, [&](Window& w, const Event& e) {
                // The child gets a thread of its own, so the frame's loop goes on taking events
                // while the child is open.
                if (e.code == EventAccepted && e.control == w.number("?Open"))
                    startThread(
                        [&] { loop(plain("Child", WindowKind::MdiChild), "Child", childLog); });
            });
        });
        Window& frame = d.window("Main");
        // ?FileMenu was added first and is -1, which makes ?Open, the second, -2.
        QCOMPARE(frame.number("?Open"), -2);  // menus count down from -1
        QCOMPARE(frame.number("?Top"), 3006); // a number given stays
        QVERIFY(!d.enabled(frame, "?Top"));
        QCOMPARE(frame.control("?New").widget()->toolTip(),
                 QString("Open a window.\nMore than one may be open."));
        QCOMPARE(frame.mainWindow()->statusBar()->findChildren<QLabel*>().size(), 3);
        d.press(frame, "?Open");
        QVERIFY(d.findWindow("Child"));
        Window& child = d.window("Child");
        QVERIFY(child.widget()->parentWidget() != nullptr); // inside the frame's MDI area
        QCOMPARE(Window::active(), &child);
        QCOMPARE(frame.mdiArea()->subWindowList().size(), 1);
        // A highlighted item shows its message in the first section.
        frame.control("?Open").action()->hover();
        QCOMPARE(frame.statusText(1), QString("Open a child"));
        // The Window menu lists the open children.
        QMenu* windowMenu = frame.control("?WindowMenu").action()->menu();
        QVERIFY(windowMenu);
        // The list of windows is filled in when the menu is about to open. The menu is never
        // popped up here, so the signal is sent by hand.
        emit windowMenu->aboutToShow();
        QStringList items;
        for (QAction* a : windowMenu->actions())
            items << a->text();
        QVERIFY(items.contains("&1 Child"));
        frame.setStatusText(2, "Ready");
        QCOMPARE(frame.statusText(2), QString("Ready"));
        // Exit is a standard action: close-window arrives at the frame.
        d.press(frame, "?Exit");
        // The item has no handler in the test: its standard action alone turns the press into
        // close-window, 513.
        QCOMPARE(frameLog.lines.back(), QString("Main 513 0"));
        d.runUntilIdle();
        // The frame's loop has ended, yet the child's thread goes on and needs its own close box
        // before all threads have ended.
        QVERIFY(d.findWindow("Child"));
        d.closeBox(child);
        QVERIFY(d.allEnded());
    }

    // A dialog placed at -1 (or with the centre attribute) stands in the middle of the frame;
    // one with a place of its own stands there.
    void dialogsCentreOverTheFrame_data() {
        QTest::addColumn<QRect>("at");
        QTest::addColumn<unsigned>("attrs");
        QTest::addColumn<bool>("centred");
        QTest::newRow("at -1") << QRect(-1, -1, 150, 60) << 0u << true;
        // The attribute wins over the position given with it; the same rectangle without it, in
        // the next row, is kept.
        QTest::newRow("centre attribute") << QRect(10, 10, 150, 60) << unsigned(WinCenter) << true;
        QTest::newRow("own place") << QRect(10, 10, 150, 60) << 0u << false;
    }
    void dialogsCentreOverTheFrame() {
        QFETCH(QRect, at);
        QFETCH(unsigned, attrs);
        QFETCH(bool, centred);
        TestDriver d;
        Log frameLog, dialogLog;
        WindowDesc f;
        f.caption = "Demo ";
        f.kind = WindowKind::Frame;
        f.at = {0, 0, 400, 250};
        f.addMenu({.use = "?FileMenu", .kind = ControlKind::Menu, .text = "&File"});
        f.addMenu(
            {.use = "?Open", .kind = ControlKind::Item, .text = "&Open", .parent = "?FileMenu"});
        WindowDesc dialog = plain("Dialog");
        dialog.at = at;
        // Added to the attributes plain() gave, so the row for "own place" changes nothing with
        // its 0.
        dialog.attrs |= attrs;
        d.startMain([&] {
            loop(f, "Main", frameLog, -1, [&](Window& w, const Event& e) {
                // The dialog is opened from the frame's loop on a new thread, as the program would
                // do it from a menu.
                if (e.code == EventAccepted && e.control == w.number("?Open"))
                    startThread([&] { loop(dialog, "Dialog", dialogLog); });
            });
        });
        Window& frame = d.window("Main");
        // Moved away from the corner of the screen, so that a place counted from the frame and one
        // counted from the screen give different results.
        frame.widget()->window()->move(40, 30);
        d.press(frame, "?Open");
        Window& shown = d.window("Dialog");
        const QRect outer = frame.widget()->window()->frameGeometry();
        const QRect inner = shown.widget()->window()->geometry();
        if (centred) {
            // Two pixels of play allow for rounding when halves of odd sizes are taken. The
            // message gives both rectangles, as a failure depends on the screen.
            QVERIFY2(std::abs(inner.center().x() - outer.center().x()) <= 2 &&
                         std::abs(inner.center().y() - outer.center().y()) <= 2,
                     qPrintable(QString("dialog at %1,%2 %3x%4, frame at %5,%6 %7x%8")
                                    .arg(inner.x()).arg(inner.y()).arg(inner.width())
                                    .arg(inner.height()).arg(outer.x()).arg(outer.y())
                                    .arg(outer.width()).arg(outer.height())));
        } else {
            // The place is counted from the screen, not from the frame at 40,30: the outer corner
            // of the dialog stands at 10,10 in dialog units, turned into pixels.
            QCOMPARE(shown.widget()->window()->frameGeometry().topLeft(),
                     QPoint(shown.pixelsX(10), shown.pixelsY(10)));
        }
        // The dialog goes first, then the frame it stands over.
        d.closeBox(shown);
        d.closeBox(frame);
        d.runUntilIdle();
    }

    // The same 100 units must come out wider in the window with the larger font. The pixels depend
    // on the fonts of the machine, so only their order is compared.
    void dialogUnitsFollowTheWindowFont() {
        TestDriver d;
        Log log;
        WindowDesc small = plain("Small");
        WindowDesc big = plain("Big");
        big.font = {"Arial", 14};
        int smallX = 0, bigX = 0;
        d.start([&] {
            Window a(small, "Small"), b(big, "Big");
            a.open();
            b.open();
            // Measured inside the thread, since both windows are destroyed when this body returns.
            // They need no event loop for it.
            smallX = a.pixelsX(100);
            bigX = b.pixelsX(100);
            // No font was given for this window, so this is the family it gets by default.
            QCOMPARE(a.client()->font().family(), QString("Liberation Sans"));
        });
        QVERIFY(smallX > 0);
        QVERIFY(bigX > smallX);
        // Face names from descriptions are replaced by these families before a font is made, fixed
        // width for fixed width.
        QCOMPARE(mappedFace("Courier"), QString("Liberation Mono"));
        QCOMPARE(mappedFace("MS Sans Serif"), QString("Liberation Sans"));
        QCOMPARE(colorOf(0x0000FF), QColor(255, 0, 0));
    }

    void rightClickAlertFiresOnAControlsInnerLineEdit_data() {
        QTest::addColumn<int>("kind");
        // The kind travels as an int, a type QtTest columns take without registration, and is cast
        // back when the control is described.
        QTest::newRow("spin") << int(ControlKind::Spin);
        QTest::newRow("combo") << int(ControlKind::Combo);
    }
    void rightClickAlertFiresOnAControlsInnerLineEdit() {
        // The click lands on the spin box's or combo's own line edit; it is the control's.
        QFETCH(int, kind);
        TestDriver d;
        Log log;
        QString text;
        WindowDesc desc = plain("Alerts");
        ControlDesc c{.use = "?Inner", .kind = ControlKind(kind), .at = {70, 4, 50, 10}};
        // A spin needs its range and a picture, a combo its choices, divided by bars, and a text
        // variable.
        if (c.kind == ControlKind::Spin) {
            c.low = 1;
            c.high = 10;
            c.picture = "@n2";
        } else {
            c.items = "a|b|c";
            c.bind = bind(text);
        }
        desc.add(c);
        d.start([&] {
            loop(desc, "Alerts", log, -1, [](Window& w, const Event& e) {
                // Set for this one control, unlike alert(), which the other tests use for the
                // whole window.
                if (e.code == EventOpenWindow)
                    w.alertOn(w.number("?Inner"), MouseRight);
            });
        });
        Window& w = d.window("Alerts");
        QWidget* outer = d.control(w, "?Inner").widget();
        // Qt makes this edit inside the spin box or combo, and it receives the mouse in place of
        // the outer widget.
        auto* edit = outer->findChild<QLineEdit*>();
        QVERIFY(edit);
        const QString alerted = QString("Alerts %1 %2").arg(EventAlertKey).arg(w.number("?Inner"));
        // Sent straight to the inner edit, past the driver, so the loop has to be run until idle
        // before the log is read.
        QTest::mouseClick(edit, Qt::RightButton);
        d.runUntilIdle();
        // Exactly one: the click must not be counted for the edit and again for the control around
        // it.
        QCOMPARE(log.lines.count(alerted), 1);
        // The menu the click would open is swallowed, on the inner edit and on the control.
        QContextMenuEvent onEdit(QContextMenuEvent::Mouse, QPoint(2, 2),
                                 edit->mapToGlobal(QPoint(2, 2)));
        // sendEvent delivers at once, so the accepted flag can be read on the next line and the
        // event can live on the stack.
        QCoreApplication::sendEvent(edit, &onEdit);
        QVERIFY(onEdit.isAccepted());
        QContextMenuEvent onControl(QContextMenuEvent::Mouse, QPoint(2, 2),
                                    outer->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(outer, &onControl);
        QVERIFY(onControl.isAccepted());
        // Left clicks and keys still belong to the edit itself.
        QTest::mouseClick(edit, Qt::LeftButton);
        d.runUntilIdle();
        // The count stays at one: the left click has raised no alert.
        QCOMPARE(log.lines.count(alerted), 1);
        d.closeBox(w);
        QVERIFY(d.allEnded());
    }

    void imagesAreFoundIgnoringCaseAndExtension() {
        TestDriver d;
        // The folder is made under the current one, where images are looked up before the built-in
        // ones are used.
        QDir().mkpath("resources/icons");
        QPixmap p(4, 4);
        p.fill(Qt::red);
        QVERIFY(p.save("resources/icons/Alarm.png"));
        // The leading ~, the case and the extension are all ignored in the search, while the
        // result keeps the file's real name.
        QCOMPARE(QFileInfo(imagePath("~ALARM.ICO")).fileName(), QString("Alarm.png"));
        QCOMPARE(QFileInfo(imagePath("alarm.gif")).fileName(), QString("Alarm.png"));
        QVERIFY(imagePath("NoSuchPicture.ico").isEmpty());
        // The path is empty for an unknown name, but the pixmap is not, so a caller can draw it
        // without a check.
        QVERIFY(!imagePixmap("NoSuchPicture.ico").isNull()); // a drawn stand-in
    }
};

// The main made here creates the application object that widgets need and runs the private slots
// in turn. A slot ending in _data supplies the rows for the slot of the same name.
QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
