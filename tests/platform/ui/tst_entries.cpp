// Entries bound to variables of several kinds, shown and read back by their pictures.
#include "platform/base/Fields.h"
#include "platform/testkit/TestDriver.h"
#include "platform/ui/PictureText.h"
#include "platform/ui/Window.h"

#include <QtTest>

using namespace dlv;

// Opens one dialog whose controls are bound to the members of a Vars and checks both directions:
// typed text reaches the variable, and a changed variable reaches the screen. The window runs its
// event loop in run(), on a thread started by the driver, while the test slot types, presses keys
// and reads the shown text from outside. Both sides share the Vars and the log by reference, so a
// test ends the loop with closeBox before they go out of scope.
class TestEntries : public QObject {
    Q_OBJECT

    struct Vars {
        Vars() { text.clear(); }
        FixedText<5> text;
        long count = 0;
        DayNumber due = 0;
        ClockTime at = 0;
        DayNumber alarm = 0;
    };

    static WindowDesc desc(Vars& v) {
        WindowDesc d;
        d.caption = "Entries";
        d.at = {0, 0, 200, 100};
        d.kind = WindowKind::Dialog;
        d.add({.use = "?Text",
               .kind = ControlKind::Entry,
               .at = {4, 4, 60, 10},
               .picture = "@s5",
               .bind = bind(v.text)});
        d.add({.use = "?Count",
               .kind = ControlKind::Entry,
               .at = {4, 16, 60, 10},
               .picture = "@n-14",
               .bind = bind(v.count)});
        d.add({.use = "?Due",
               .kind = ControlKind::Entry,
               .at = {4, 28, 60, 10},
               .picture = "@D6B",
               .bind = bind(v.due)});
        d.add({.use = "?At",
               .kind = ControlKind::Entry,
               .at = {4, 40, 60, 10},
               .picture = "@T1B",
               .bind = bind(v.at)});
        // Bound to the same count as ?Count, so a number typed there can be seen in a second
        // control after display().
        d.add({.use = "?Shown",
               .kind = ControlKind::String,
               .at = {100, 4, 60, 10},
               .picture = "@n-14",
               .bind = bind(v.count)});
        // With a step of 1 on a day number, one Up key moves the date by one day, across the end
        // of a year too.
        d.add({.use = "?Alarm",
               .kind = ControlKind::Spin,
               .at = {4, 52, 60, 10},
               .picture = "@D6B",
               .bind = bind(v.alarm),
               .step = 1});
        return d;
    }

    // Runs on the started thread and returns at close-window. Each logged line holds the event
    // code and the use name of the control, not its number.
    static void run(Vars& v, QStringList& log) {
        Window w(desc(v), "Entries");
        w.open();
        for (;;) {
            const Event e = w.nextEvent();
            // Other events are left out, so that the last line can be read as the verdict on the
            // text typed last.
            if (e.code == EventAccepted || e.code == EventRejected || e.code == EventNewSelection)
                log << QString("%1 %2").arg(e.code).arg(w.control(e.control).use());
            if (e.code == EventCloseWindow)
                break;
        }
    }

private slots:
    void valuesShowByPictureAndReadBack_data() {
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shownAfter");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("text") << "?Text"
                              << "abc"
                              << "abc" << true;
        // The entry takes what its picture holds, no more: the first characters stay.
        QTest::newRow("text too long") << "?Text"
                                       << "abcdef"
                                       << "abcde" << true;
        QTest::newRow("number") << "?Count"
                                << "42"
                                << "42" << true;
        // A rejected text stays in the entry as it was typed; the old value is not put back.
        QTest::newRow("not a number") << "?Count"
                                      << "4x2"
                                      << "4x2" << false;
        QTest::newRow("date") << "?Due"
                              << "21/12/2026"
                              << "21/12/2026" << true;
        // The form is right but February has no 31st, so the day itself has to exist for the entry
        // to be accepted.
        QTest::newRow("bad date") << "?Due"
                                  << "31/02/2026"
                                  << "31/02/2026" << false;
        QTest::newRow("blank date") << "?Due"
                                    << ""
                                    << "" << true;
        QTest::newRow("time") << "?At"
                              << "9:30"
                              << "9:30" << true;
    }
    void valuesShowByPictureAndReadBack() {
        QFETCH(QString, use);
        QFETCH(QString, typed);
        QFETCH(QString, shownAfter);
        QFETCH(bool, accepted);
        TestDriver d;
        Vars v;
        QStringList log;
        d.start([&] { run(v, log); });
        Window& w = d.window("Entries");
        d.type(w, use, typed);
        QCOMPARE(log.back(),
                 QString("%1 %2").arg(accepted ? EventAccepted : EventRejected).arg(use));
        QCOMPARE(d.text(w, use), shownAfter);
        d.closeBox(w);
    }

    void variablesTakeTheTypedValues() {
        TestDriver d;
        Vars v;
        QStringList log;
        d.start([&] { run(v, log); });
        Window& w = d.window("Entries");
        d.type(w, "?Count", "-17");
        d.type(w, "?Due", "01/03/2027");
        d.type(w, "?At", "12:00");
        // The variables hold the typed values before display() is called; that call is for the
        // other direction only.
        QCOMPARE(v.count, -17L);
        // The day comes first in this picture: 01/03/2027 is 1 March, not 3 January.
        QCOMPARE(v.due, dayNumberOf(2027, 3, 1));
        QCOMPARE(v.at, clockOf(12, 0));
        // Nothing was typed in ?Shown; it takes the -17 from count here.
        w.display();
        QCOMPARE(d.text(w, "?Shown"), QString("-17"));
        // And the other way: the program changes them, display shows them.
        v.due = 0;
        v.text = "xy";
        w.display();
        QCOMPARE(d.text(w, "?Due"), QString());
        QCOMPARE(d.text(w, "?Text"), QString("xy"));
        d.closeBox(w);
    }

    void spinStepsADateByDays() {
        TestDriver d;
        Vars v;
        // Set before the start, so that the window opens with this date already shown.
        v.alarm = dayNumberOf(2026, 12, 31);
        QStringList log;
        d.start([&] { run(v, log); });
        Window& w = d.window("Entries");
        QCOMPARE(d.text(w, "?Alarm"), QString("31/12/2026"));
        d.key(w, KeyUp, "?Alarm");
        QCOMPARE(v.alarm, dayNumberOf(2027, 1, 1));
        // The shown day loses its leading zero while the month keeps it.
        QCOMPARE(d.text(w, "?Alarm"), QString("1/01/2027"));
        QVERIFY(log.contains(QString("%1 ?Alarm").arg(EventNewSelection)));
        d.closeBox(w);
    }

    void picturesOfTheRuntime() {
        QCOMPARE(showByPicture("@n-14", QVariant(qlonglong(1234))), QString("1,234"));
        QCOMPARE(showByPicture("", QVariant(QString("plain  "))), QString("plain"));
        // The lower end of the day count: 01/01/1801 reads as kFirstDay.
        QCOMPARE(readByPicture("@D6", "01/01/1801", false)->toLongLong(), qlonglong(kFirstDay));
    }
};

QTEST_MAIN(TestEntries)
#include "tst_entries.moc"
