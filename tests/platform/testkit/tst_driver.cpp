// The test driver itself, one short example per thing it does.
#include "platform/profile/ProfileFile.h"
#include "platform/testkit/TestDriver.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ListSource.h"

#include <QMenu>
#include <QtTest>

using namespace dlv;

namespace {

// A window procedure written by hand on the bare runtime: enough for the examples.
struct Little {
    QString name = "Little";
    QString typed;
    QStringList events;
    // Both answers start at -1, since 0 is a real answer: a dismissed popup gives 0.
    int popupAnswer = -1;
    int messageAnswer = -1;
    QStringList rows{"one", "two", "three"};
};

// Serves the strings as a one-column list. It keeps a reference and no copy, so the string list
// must outlive it, and later changes to that list show through.
class RowsOf : public ListSource {
public:
    explicit RowsOf(const QStringList& r) : r_(r) {}
    int rowCount() const override { return int(r_.size()); }
    // The column is ignored, and the row must be between 0 and rowCount() - 1, as nothing here
    // checks it.
    ListCell cell(int row, int) const override { return {.text = r_[row]}; }

private:
    const QStringList& r_;
};

// Opens the window and handles its events until it is closed, leaving all it learns in l. It is
// run as a thread of the driver, so a test can look at l between its own steps. The tests that
// start it also end it before they return, because l is a local of theirs.
void little(Little& l) {
    WindowDesc d;
    d.caption = "Little";
    d.at = {0, 0, 200, 120};
    d.kind = WindowKind::Dialog;
    // In hundredths of a second, so the timer event comes once a second.
    d.timer = 100;
    d.add(
        {.use = "?Name", .kind = ControlKind::Entry, .at = {4, 4, 80, 10}, .bind = bind(l.typed)});
    d.add({.use = "?Ask", .kind = ControlKind::Button, .text = "Ask", .at = {4, 20, 40, 14}});
    d.add({.use = "?Menu", .kind = ControlKind::Button, .text = "Menu", .at = {50, 20, 40, 14}});
    d.add({.use = "?List",
           .kind = ControlKind::List,
           .at = {4, 40, 150, 60},
           .columns = {{.width = 100}}});
    // Declared before the window, so it is destroyed after it; the list control never holds a
    // source that is already gone.
    RowsOf rows(l.rows);
    Window w(d, l.name);
    w.open();
    w.control("?List").setSource(&rows);
    for (;;) {
        const Event e = w.nextEvent();
        // Focus and selection events are left out of the log, so that it starts with the open
        // event and ends with the closing one, as the tests expect.
        if (e.code == EventGainFocus || e.code == EventLoseFocus || e.code == EventSelected)
            continue;
        // Logged before it is handled, so a press is on record even while the message or popup it
        // opens is still waiting.
        l.events << QString::number(e.code);
        // message() returns only once the box is answered. Until then messageAnswer keeps its old
        // value and this window reads no further events.
        if (e.code == EventAccepted && e.control == w.number("?Ask"))
            l.messageAnswer =
                message("Go on?", "Little", MessageIcon::Question, ButtonYes | ButtonNo, ButtonNo);
        if (e.code == EventAccepted && e.control == w.number("?Menu"))
            l.popupAnswer = popupMenu("First|Second");
        if (e.code == EventCloseWindow || e.code == EventCloseDown)
            break;
    }
}

} // namespace

// Each example makes its own driver, starts little() on it where a window is needed, and acts on
// that window by caption and control name. The driver's calls run the started threads before they
// return, so results can be compared on the very next line.
class TestDriverExamples : public QObject {
    Q_OBJECT

private slots:
    void ownsItsWorkingAndProfileFolders() {
        const QString before = QDir::currentPath();
        {
            // The inner block matters: the old working folder comes back when the driver is
            // destroyed, and that is checked after the brace.
            TestDriver d;
            QVERIFY(QDir::currentPath() != before);
            QVERIFY(putProfileString("Test.INI", "S", "K", "v"));
            QVERIFY(QFile::exists(d.profileFolder() + "/Test.INI"));
        }
        QCOMPARE(QDir::currentPath(), before);
    }

    void startFindTypeAndPress() {
        TestDriver d;
        Little l;
        d.start([&] { little(l); });
        Window& w = d.window("Little");
        // Controls are numbered from 1 in the order they were added, so 1 is the entry.
        QCOMPARE(d.control(w, 1).use(), QString("?Name")); // by number too
        d.type(w, "?Name", "typed");
        QCOMPARE(l.typed, QString("typed"));
        d.closeBox(w);
        QVERIFY(d.allEnded());
        QCOMPARE(l.events.front(), QString::number(EventOpenWindow));
        QCOMPARE(l.events.back(), QString::number(EventCloseWindow));
    }

    void messageBoxesScriptedOrAnsweredLater() {
        TestDriver d;
        Little l;
        d.start([&] { little(l); });
        Window& w = d.window("Little");
        // The answer is set before the press that opens the box. It serves one box only, which is
        // why the second press below stays open.
        d.scriptButton(ButtonYes);
        d.press(w, "?Ask");
        QCOMPARE(l.messageAnswer, int(ButtonYes));
        d.press(w, "?Ask"); // unscripted: stays open until answered
        QVERIFY(d.hasPendingDialog());
        QCOMPARE(d.pendingDialogs().front().text, QString("Go on?"));
        d.answerButton(ButtonNo);
        QCOMPARE(l.messageAnswer, int(ButtonNo));
        // Both boxes count, the scripted one as well as the one answered later.
        QCOMPARE(d.shownMessages().size(), std::size_t(2));
        d.closeBox(w);
    }

    void popupItemsChosenOrDismissed() {
        TestDriver d;
        Little l;
        d.start([&] { little(l); });
        Window& w = d.window("Little");
        // Items count from 1, so 2 picks "Second". The 0 scripted below means dismissed, and as
        // popupAnswer is 2 by then, it shows that the new answer was stored.
        d.scriptPopup(2);
        d.press(w, "?Menu");
        QCOMPARE(l.popupAnswer, 2);
        d.scriptPopup(0);
        d.press(w, "?Menu");
        QCOMPARE(l.popupAnswer, 0);
        d.closeBox(w);
    }

    void timeMovesOnlyWhenTold() {
        TestDriver d;
        Little l;
        QCOMPARE(d.clock().today(), dayNumberOf(2026, 12, 21));
        d.start([&] { little(l); });
        // The clock moves by 250 hundredths: the timer is due at 100 and at 200, which gives two
        // events, and the remaining 50 give none.
        d.advance(250); // the window's timer: every second
        QCOMPARE(l.events.count(QString::number(EventTimer)), 2);
        // Fires the timer without moving the clock. That is why the time below is 12:00:02.50,
        // just the 250 advanced from noon, although three timer events have come.
        d.fireTimers();
        QCOMPARE(l.events.count(QString::number(EventTimer)), 3);
        QCOMPARE(today(), dayNumberOf(2026, 12, 21));
        QCOMPARE(clockNow(), clockOf(12, 0, 2, 50));
        d.closeBox(d.window("Little"));
    }

    void programEventsAndRows() {
        TestDriver d;
        Little l;
        const ThreadId t = d.start([&] { little(l); });
        d.post(t, EventUser + 9);
        QVERIFY(l.events.contains(QString::number(EventUser + 9)));
        Window& w = d.window("Little");
        QCOMPARE(d.rowCount(w, "?List"), 3);
        QCOMPARE(d.rows(w, "?List").at(2), QStringList{"three"});
        // The loop in little() leaves on close-down as it does on the close box, so the thread
        // ends without closeBox().
        d.post(t, EventCloseDown);
        QVERIFY(d.allEnded());
    }
};

QTEST_MAIN(TestDriverExamples)
#include "tst_driver.moc"
