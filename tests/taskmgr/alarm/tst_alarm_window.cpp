// The alarm window as the user meets it: which tasks are due, the scope's caption, icon and
// order, hiding while nothing is due, the question at the ticks and its snooze answers, the
// change form and the options window on its thread, and the counting walk's clean-up.
#include "AlarmFixture.h"

#include "helptips/Kelvor.h"
#include "platform/pictures/Picture.h"
#include "platform/profile/ProfileFile.h"
#include "platform/records/FaultInjection.h"
#include "platform/records/RecordErrors.h"
#include "taskmgr/AlarmClock.h"
#include "taskmgr/ConfigOptions.h"

using namespace dlv;

namespace {

QString snoozeText(AlarmFixture& f) {
    return f.d.text(f.alarm(), "?VarSnooze10:2").trimmed();
}
bool snoozeShown(AlarmFixture& f) {
    return f.d.visible(f.alarm(), "?VarSnooze10:2") && f.d.visible(f.alarm(), "?PROMPT1");
}
void setTime(AlarmFixture& f, int dayOffset, ClockTime t) {
    f.d.clock().set(f.d.clock().today() + dayOffset, t);
}

// A staff name of the whole 35 characters.
const QString LongName = QString(34, QLatin1Char('W')) + QLatin1Char('Z');

// Threads that wait until released: they take thread numbers away (all of them, or a low one).
struct Waiters {
    TestDriver& d;
    bool release = false;
    std::vector<ThreadId> ids;
    explicit Waiters(TestDriver& driver) : d(driver) {}
    ~Waiters() { releaseAll(); }
    ThreadId add() {
        const ThreadId t = d.start([this] { scheduler().waitUntil([this] { return release; }); });
        if (t)
            ids.push_back(t);
        return t;
    }
    void releaseAll() {
        release = true;
        for (ThreadId t : ids)
            if (scheduler().alive(t))
                scheduler().wake(t);
        ids.clear();
        d.runUntilIdle();
    }
};

} // namespace

class TestAlarmWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { FaultInjection::disarmAll(); }

    void dueRule_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("active");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("time");
        QTest::addColumn<bool>("due");
        const int noon = clockOf(12, 0);
        QTest::newRow("pending, yesterday, no time") << "Pending"
                                                     << "Yes" << -1 << 0 << true;
        QTest::newRow("recurring, yesterday, late time") << "Recurring"
                                                         << "Yes" << -1 << clockOf(23, 0) << true;
        QTest::newRow("today, earlier") << "Pending"
                                        << "Yes" << 0 << clockOf(10, 0) << true;
        QTest::newRow("today, this very time") << "Pending"
                                               << "Yes" << 0 << noon << true;
        QTest::newRow("today, later") << "Pending"
                                      << "Yes" << 0 << clockOf(12, 5) << false;
        QTest::newRow("today, no time") << "Pending"
                                        << "Yes" << 0 << 0 << true;
        QTest::newRow("tomorrow, no time") << "Pending"
                                           << "Yes" << 1 << 0 << false;
        QTest::newRow("on hold") << "On Hold"
                                 << "Yes" << -1 << 0 << false;
        QTest::newRow("complete") << "Complete"
                                  << "Yes" << -1 << 0 << false;
        QTest::newRow("alarm No") << "Pending"
                                  << "No" << -1 << 0 << false;
        QTest::newRow("alarm blank") << "Pending"
                                     << "" << -1 << 0 << false;
        // No alarm date lies before today: the filter counts it as due.
        QTest::newRow("alarm Yes, date 0") << "Pending"
                                           << "Yes" << 99999 << 0 << true;
    }
    void dueRule() {
        QFETCH(QString, status);
        QFETCH(QString, active);
        QFETCH(int, day);
        QFETCH(int, time);
        QFETCH(bool, due);
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        f.add({{"The task", status, active, day, time}});
        f.start();
        QCOMPARE(f.listed(), due ? QStringList{"The task"} : QStringList{});
        QCOMPARE(f.count(), due ? 1 : 0);
        f.tick();
        QCOMPARE(f.questionOpen(), due);
    }

    // A later alarm becomes due by the clock alone, at the tick that passes its time.
    void dueByTheClock() {
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        f.add({{"Soon", "Pending", "Yes", 0, clockOf(12, 0, 25)}});
        f.start();
        QCOMPARE(f.count(), 0);
        f.tick(); // 12:00:10
        f.tick(); // 12:00:20
        QCOMPARE(f.count(), 0);
        QVERIFY(!f.questionOpen());
        f.tick(); // 12:00:30
        QCOMPARE(f.count(), 1);
        QVERIFY(f.questionOpen());
    }

    void scope_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("all staff, by description")
            << "All Staff"
            << "Alarms for All Staff"
            << "AlarmAll.ico"
            << QStringList{"A today", "B yesterday", "C nobody", "D Bob", "E quote", "G long name"};
        QTest::newRow("a name, by alarm date and time")
            << "Ann"
            << "Alarms for Ann"
            << "OneAlarm.ico" << QStringList{"B yesterday", "A today"};
        QTest::newRow("blank is a name") << ""
                                         << "Alarms for "
                                         << "OneAlarm.ico" << QStringList{"C nobody"};
        QTest::newRow("a quote in the name is a value") << "O'Brien"
                                                        << "Alarms for O'Brien"
                                                        << "OneAlarm.ico" << QStringList{"E quote"};
        QTest::newRow("off") << "Alarms Off"
                             << "Alarms Disabled!"
                             << "AlarmOff.ico" << QStringList{};
        QTest::newRow("a name of the full width")
            << LongName << QStringLiteral("Alarms for ") + LongName << "OneAlarm.ico"
            << QStringList{"G long name"};
    }
    void scope() {
        QFETCH(QString, filter);
        QFETCH(QString, caption);
        QFETCH(QString, icon);
        QFETCH(QStringList, listed);
        AlarmFixture f;
        // Kept from being read from the settings file: a blank scope is only blank when the
        // file has no key either.
        AlarmNameFilter = filter;
        f.add({{"B yesterday", "Pending", "Yes", -1, clockOf(10, 0), "Ann"},
               {"A today", "Pending", "Yes", 0, clockOf(9, 0), "Ann"},
               {"C nobody", "Pending", "Yes", -1, 0, ""},
               {"D Bob", "Recurring", "Yes", -2, 0, "Bob"},
               {"E quote", "Pending", "Yes", -1, 0, "O'Brien"},
               {"G long name", "Pending", "Yes", -1, 0, LongName},
               {"F not due", "Pending", "Yes", 1, 0, "Ann"}});
        f.start();
        Window& w = f.alarm();
        QCOMPARE(w.caption(), caption);
        QCOMPARE(f.d.control(w, "?Button4").icon(), icon);
        // The list shows the first page; the count covers them all.
        QCOMPARE(f.listed(), listed.mid(0, f.listed().size()));
        QVERIFY(f.listed().size() >= std::min<int>(4, listed.size()));
        QCOMPARE(f.count(), int(listed.size()));
        f.tick();
        QCOMPARE(f.questionOpen(), !listed.isEmpty());
    }

    // Each row shows the description, the alarm date and time (blank when none) and the
    // priority, by the columns' pictures.
    void rowColumns() {
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        f.add({{"Timed", "Pending", "Yes", -1, clockOf(9, 30), "", "High"},
               {"Untimed", "Pending", "Yes", -2, 0, "", "Low"}});
        f.start();
        const QList<QStringList> rows = f.d.rows(f.alarm(), "?Browse:1");
        QCOMPARE(rows.size(), 2);
        const QString yesterday = formatPicture("@D17B", Value(today() - 1));
        QVERIFY(!yesterday.trimmed().isEmpty());
        QCOMPARE(rows[0].value(0).trimmed(), QString("Timed"));
        QCOMPARE(rows[0].value(1).trimmed(), yesterday.trimmed());
        QCOMPARE(rows[0].value(2).trimmed(),
                 formatPicture("@T3B", Value(clockOf(9, 30))).trimmed());
        QCOMPARE(rows[0].value(3).trimmed(), QString("High"));
        QCOMPARE(rows[1].value(2).trimmed(), QString());
        QCOMPARE(rows[1].value(3).trimmed(), QString("Low"));
        QCOMPARE(f.d.control(f.alarm(), "?Browse:1").desc().selectedBackColor, 0xFF0000);
    }

    // The scope is read again at every tick; a blank one comes from the settings file at open.
    void scopeFollowsTheGlobal() {
        AlarmFixture f;
        putProfileString("DLV22.INI", "ConfigOptions", "NameFilter", "Ann");
        f.add(
            {{"Ann's", "Pending", "Yes", -1, 0, "Ann"}, {"Bob's", "Pending", "Yes", -1, 0, "Bob"}});
        f.start();
        QCOMPARE(AlarmNameFilter.str(), QString("Ann"));
        QCOMPARE(f.listed(), QStringList{"Ann's"});
        f.tick();
        f.d.answer(2);
        AlarmNameFilter = QStringLiteral("Bob");
        QCOMPARE(f.alarm().caption(), QString("Alarms for Ann")); // until the next tick
        f.tick();
        QVERIFY(!f.questionOpen()); // snoozed
        QCOMPARE(f.alarm().caption(), QString("Alarms for Bob"));
        QCOMPARE(f.listed(), QStringList{"Bob's"});
    }

    void hideShow_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("dueAtOpen");
        QTest::addColumn<bool>("shownAtOpen");
        QTest::addColumn<bool>("shownWhenNoneDue");
        QTest::newRow("hide, none due") << "Hide" << false << false << false;
        QTest::newRow("hide, due") << "Hide" << true << true << false;
        QTest::newRow("show, none due") << "Show" << false << true << true;
        QTest::newRow("show, due") << "Show" << true << true << true;
        QTest::newRow("blank keeps it shown") << "" << false << true << true;
    }
    void hideShow() {
        QFETCH(QString, setting);
        QFETCH(bool, dueAtOpen);
        QFETCH(bool, shownAtOpen);
        QFETCH(bool, shownWhenNoneDue);
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        AlarmHideShow = setting;
        f.add({{"Alarm", "Pending", dueAtOpen ? "Yes" : "No", -1, 0}});
        f.start();
        QCOMPARE(!f.alarm().hidden(), shownAtOpen);
        if (dueAtOpen) {
            f.tick();
            f.d.answer(1);
        }
        f.setActiveAlarm("Alarm", "No");
        f.tick();
        QCOMPARE(!f.alarm().hidden(), shownWhenNoneDue);
        // It comes back at the first tick that finds an alarm due.
        f.setActiveAlarm("Alarm", "Yes");
        f.tick();
        QVERIFY(!f.alarm().hidden());
        QVERIFY(f.questionOpen());
    }

    // A blank hide setting is read from the settings file at open; the window writes nothing.
    void hideSettingFromTheFile() {
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        putProfileString("DLV22.INI", "ConfigOptions", "AlarmHideShow", "Hide");
        f.start();
        QCOMPARE(AlarmHideShow.str(), QString("Hide"));
        QVERIFY(f.alarm().hidden());
        QCOMPARE(getProfileString("DLV22.INI", "ConfigOptions", "NameFilter", "<none>"),
                 QString("<none>"));
    }

    // A window hidden under "Hide" shows again when the setting changes.
    void showAgainWhenTheSettingChanges() {
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        AlarmHideShow = QStringLiteral("Hide");
        f.start();
        QVERIFY(f.alarm().hidden());
        AlarmHideShow = QStringLiteral("Show");
        f.tick();
        QVERIFY(!f.alarm().hidden());
    }

    void firstQuestion() {
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        f.add({{"Already due", "Pending", "Yes", -1, 0}});
        f.start();
        QCOMPARE(f.questions(), 0); // not at open: at the first tick
        f.tick();
        QCOMPARE(f.questions(), 1);
        const PendingDialog q = f.d.pendingDialogs().front();
        QCOMPARE(q.text, QString("         You have task Alarms to review...|  |         Choose OK "
                                 "to reset or cancel the alarms, or select a Snooze time..."));
        QCOMPARE(q.choices,
                 (QStringList{"&OK", "&Snooze 15m", "S&nooze 30m", "Sn&ooze 1hr", "Snoo&ze 4hrs"}));
        QCOMPARE(q.defaultChoice, 3);
        QCOMPARE(q.icon, QString("Clock03.ico"));
        // Other windows keep working while it waits: another thread runs to its end.
        bool ran = false;
        f.d.start([&] { ran = true; });
        f.d.runUntilIdle();
        QVERIFY(ran);
        // The box closed without a button changes nothing: asked again at the next tick.
        f.d.answer(0);
        QVERIFY(!f.questionOpen());
        f.tick();
        QCOMPARE(f.questions(), 2);
    }

    // "&OK" at noon: no question for 2.5 minutes; the snooze display is hidden at once and
    // shown again at the next tick while alarms remain.
    void okAtNoon() {
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        f.add({{"Due", "Pending", "Yes", -1, 0}});
        f.start();
        f.tick(); // 12:00:10
        f.d.answer(1);
        QVERIFY(!snoozeShown(f));
        QVERIFY(!f.alarm().minimized());
        for (int i = 0; i < 15; ++i) { // to 12:02:40
            f.tick();
            QVERIFY2(!f.questionOpen(), qPrintable(QString::number(i)));
        }
        QVERIFY(snoozeShown(f));
        QCOMPARE(snoozeText(f), QString("12-02PM"));
        f.tick(); // 12:02:50
        QVERIFY(f.questionOpen());
    }

    void snoozeAnswers_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("minutes");
        QTest::newRow("15m") << 2 << 15;
        QTest::newRow("30m") << 3 << 30;
        QTest::newRow("1hr") << 4 << 60;
        QTest::newRow("4hrs") << 5 << 240;
    }
    void snoozeAnswers() {
        QFETCH(int, answer);
        QFETCH(int, minutes);
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        f.add({{"Due", "Pending", "Yes", -1, 0}});
        f.start();
        setTime(f, 0, clockOf(8, 0));
        f.tick(); // 08:00:10
        f.d.answer(answer);
        QVERIFY(snoozeShown(f));
        const ClockTime until = clockOf(8, 0, 10) + minutes * 6000;
        setTime(f, 0, until - 1000);
        f.tick(); // exactly at the snooze time: not yet
        QVERIFY(!f.questionOpen());
        QVERIFY(snoozeShown(f));
        f.tick();
        QVERIFY(f.questionOpen());
    }

    // "&Snooze 15m" at 23:50 asks again tomorrow at 00:05, not at the ticks before midnight.
    void snoozeOverMidnight() {
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        f.add({{"Due", "Pending", "Yes", -1, 0}});
        setTime(f, 0, clockOf(23, 50));
        f.start();
        f.tick(); // 23:50:10
        f.d.answer(2);
        setTime(f, 0, clockOf(23, 59, 50));
        f.tick(); // 00:00:00 tomorrow
        QVERIFY(!f.questionOpen());
        setTime(f, 0, clockOf(0, 5, 0));
        f.tick(); // 00:05:10, the snooze's own time
        QVERIFY(!f.questionOpen());
        f.tick();
        QVERIFY(f.questionOpen());
    }

    // A snooze that ended yesterday evening does not hold back this morning's alarms.
    void yesterdaysSnoozeDoesNotHoldBack() {
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        f.add({{"Due", "Pending", "Yes", -1, 0}});
        setTime(f, 0, clockOf(13, 0));
        f.start();
        f.tick();
        f.d.answer(5); // until 17:00:10 today
        setTime(f, 1, clockOf(9, 0));
        f.tick();
        QVERIFY(f.questionOpen());
    }

    // A snooze moved to tomorrow keeps its date when the alarms are cleared: an alarm that falls
    // due later that evening is asked about from the first tick after midnight.
    void snoozeDateKeptWhenCleared() {
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        f.add(
            {{"Due", "Pending", "Yes", -1, 0}, {"Evening", "Pending", "Yes", 0, clockOf(23, 55)}});
        setTime(f, 0, clockOf(23, 50));
        f.start();
        f.tick();
        f.d.answer(2); // tomorrow 00:05:10
        f.setActiveAlarm("Due", "No");
        f.tick(); // nothing due: the time goes back to 1, the date stays
        QVERIFY(!snoozeShown(f));
        setTime(f, 0, clockOf(23, 55));
        f.tick();
        QCOMPARE(f.count(), 1);
        QVERIFY(!f.questionOpen());
        setTime(f, 0, clockOf(23, 59, 55));
        f.tick(); // 00:00:05
        QVERIFY(f.questionOpen());
    }

    // Closing by the close box: the message, then a successor with the pending snooze; the
    // "&Minimize" choice makes every later successor open minimised until an "&OK".
    void handOver() {
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        f.add({{"Due", "Pending", "Yes", -1, 0}});
        f.start();
        f.tick();      // 12:00:10
        f.d.answer(3); // until 12:30:10
        const ThreadId first = f.alarm().thread();
        f.d.closeBox(f.alarm());
        QVERIFY(f.d.hasPendingDialog());
        const PendingDialog m = f.d.pendingDialogs().front();
        QCOMPARE(m.caption, QString("Alarms Window"));
        QCOMPARE(m.choices, (QStringList{"&OK", "&Minimize"}));
        QCOMPARE(m.icon, QString("Info.ico"));
        f.d.answer(2);
        Window& second = f.alarm();
        QVERIFY(second.thread() != first);
        QVERIFY(!scheduler().alive(first));
        QVERIFY(second.minimized());
        QCOMPARE(AlarmMinimizeOnOpen, std::int16_t(1));
        QVERIFY(snoozeShown(f));
        QCOMPARE(snoozeText(f), QString("12-30PM"));
        f.tick();
        QVERIFY(!f.questionOpen()); // the snooze was carried over
        // Another close keeps the choice until a later close is answered "&OK".
        f.d.closeBox(f.alarm());
        f.d.answer(0);
        QVERIFY(f.alarm().minimized());
        f.d.closeBox(f.alarm());
        f.d.answer(1);
        QVERIFY(!f.alarm().minimized());
        QCOMPARE(snoozeText(f), QString("12-30PM"));
        QCOMPARE(f.d.aliveCount(), 1);
    }

    // The hand-over by cases: the close message's answer decides whether the successor opens
    // minimised; a pending snooze (today or tomorrow) goes with it.
    void handOverCases_data() {
        QTest::addColumn<int>("closeAnswer");
        QTest::addColumn<int>("minimiseBefore");
        QTest::addColumn<int>("startAt"); // clock value at start
        QTest::addColumn<int>("snooze");  // the question's answer before the close
        QTest::addColumn<bool>("minimised");
        QTest::addColumn<int>("quietUntil"); // the successor asks no question before this
        const int noon = clockOf(12, 0);
        QTest::newRow("ok, snooze today") << 1 << 0 << noon << 3 << false << clockOf(12, 30);
        QTest::newRow("minimize, snooze today") << 2 << 0 << noon << 3 << true << clockOf(12, 30);
        QTest::newRow("box closed keeps minimise") << 0 << 1 << noon << 4 << true << clockOf(13, 0);
        QTest::newRow("ok ends minimise") << 1 << 1 << noon << 4 << false << clockOf(13, 0);
        QTest::newRow("snooze into tomorrow")
            << 1 << 0 << clockOf(23, 50) << 2 << false << ClockDay + clockOf(0, 5);
    }
    void handOverCases() {
        QFETCH(int, closeAnswer);
        QFETCH(int, minimiseBefore);
        QFETCH(int, startAt);
        QFETCH(int, snooze);
        QFETCH(bool, minimised);
        QFETCH(int, quietUntil);
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        AlarmMinimizeOnOpen = std::int16_t(minimiseBefore);
        f.add({{"Due", "Pending", "Yes", -1, 0}});
        setTime(f, 0, startAt);
        const DayNumber day = f.d.clock().today();
        f.start();
        f.tick();
        f.d.answer(snooze);
        f.d.closeBox(f.alarm());
        f.d.answer(closeAnswer);
        QCOMPARE(f.d.aliveCount(), 1);
        QCOMPARE(f.alarm().minimized(), minimised);
        QVERIFY(snoozeShown(f));
        // Quiet up to the snooze's end, asked at the first tick after it.
        f.d.clock().set(day + quietUntil / ClockDay, quietUntil % ClockDay);
        f.tick();
        QVERIFY(!f.questionOpen());
        f.tick();
        QVERIFY(f.questionOpen());
    }

    // A snooze that is no longer pending is not carried over: the successor asks at once.
    void handOverWithoutSnooze() {
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        f.start();
        f.d.closeBox(f.alarm());
        f.d.answer(1);
        f.add({{"Due", "Pending", "Yes", -1, 0}});
        f.tick();
        QVERIFY(f.questionOpen());
    }

    // With no thread left for a successor the close is cancelled: the clock stays.
    void noThreadForSuccessor() {
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        f.add({{"Due", "Pending", "Yes", -1, 0}});
        f.start();
        f.tick();
        f.d.answer(4);
        Window& w = f.alarm();
        Waiters fillers(f.d);
        while (fillers.add()) {
        }
        f.d.runUntilIdle();
        f.d.closeBox(w);
        f.d.answer(1);
        QCOMPARE(&f.alarm(), &w);
        QVERIFY(w.isOpen());
        QCOMPARE(snoozeText(f), QString("1-00PM"));
        fillers.releaseAll();
        f.tick();
        QVERIFY(!f.questionOpen());
        QVERIFY(snoozeShown(f));
    }

    // Exit while the question or the close message waits: the box goes with answer 0, the
    // window ends and nothing is restarted.
    void closeDownWhileAsking_data() {
        QTest::addColumn<bool>("closeMessage");
        QTest::addColumn<bool>("lowerNumberFree");
        QTest::newRow("question") << false << false;
        QTest::newRow("question, lower thread number free") << false << true;
        QTest::newRow("close message") << true << false;
    }
    void closeDownWhileAsking() {
        QFETCH(bool, closeMessage);
        QFETCH(bool, lowerNumberFree);
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        f.add({{"Due", "Pending", "Yes", -1, 0}});
        Waiters early(f.d);
        early.add();
        f.d.runUntilIdle();
        f.start();
        if (lowerNumberFree)
            early.releaseAll();
        if (closeMessage)
            f.d.closeBox(f.alarm());
        else
            f.tick();
        QVERIFY(f.d.hasPendingDialog());
        const ThreadId alarm = f.alarm().thread();
        bool done = false;
        f.d.start([&] { done = scheduler().closeDown(alarm); });
        QVERIFY(f.d.runUntil([&] { return done; }, 2000));
        QVERIFY(!f.d.hasPendingDialog());
        QVERIFY(!f.d.findWindow("AlarmStatus"));
        QCOMPARE(f.d.aliveCount(), lowerNumberFree ? 0 : 1);
        early.releaseAll();
        QVERIFY(f.d.allEnded());
    }

    // The change action opens the task form on the alarm window's thread for the row's task;
    // the list is read again afterwards.
    void changeOpensTheTask() {
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        f.add({{"First", "Pending", "Yes", -1, 0}, {"Second", "Pending", "Yes", -1, 0}});
        f.start();
        Window& w = f.alarm();
        f.d.doubleClickRow(w, "?Browse:1", 2);
        Window& form = f.d.window("Updatetodo");
        QCOMPARE(form.thread(), w.thread());
        QCOMPARE(f.d.text(form, "?TOD:TASK").trimmed(), QString("Second"));
        f.setActiveAlarm("First", "No"); // meanwhile, elsewhere
        f.tick();                        // the clock waits for the form
        QVERIFY(!f.questionOpen());
        f.d.press(form, "?Cancel");
        QVERIFY(!f.d.findWindow("Updatetodo"));
        QCOMPARE(f.listed(), QStringList{"Second"});
        QCOMPARE(f.count(), 1);
    }

    // Enter on the list is the hidden default button's change action.
    void enterChangesTheSelectedTask() {
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        f.add({{"First", "Pending", "Yes", -1, 0}, {"Second", "Pending", "Yes", -1, 0}});
        f.start();
        Window& w = f.alarm();
        QVERIFY(!f.d.visible(w, "?Change:2"));
        f.d.selectRow(w, "?Browse:1", 1);
        f.d.key(w, KeyEnter, "?Browse:1");
        Window& form = f.d.window("Updatetodo");
        QCOMPARE(f.d.text(form, "?TOD:TASK").trimmed(), QString("First"));
        f.d.press(form, "?Cancel");
        QVERIFY(!f.d.findWindow("Updatetodo"));
    }

    // Coming back to the window reads the list again at once, without waiting for a tick.
    void gainingFocusRereads() {
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        f.add({{"First", "Pending", "Yes", -1, 0}, {"Second", "Pending", "Yes", -1, 0}});
        f.start();
        QCOMPARE(f.count(), 2);
        f.setActiveAlarm("Second", "No");
        f.d.post(f.alarm().thread(), EventGainFocus);
        f.d.runUntilIdle();
        QCOMPARE(f.count(), 1);
        QCOMPARE(f.listed(), QStringList{"First"});
    }

    // The list's own right-click menu ends with "What's This?", which asks for the list's tip.
    void whatsThisOnTheList() {
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        f.add({{"First", "Pending", "Yes", -1, 0}});
        f.start();
        Window& w = f.alarm();
        f.d.scriptPopup(0);
        f.d.rightClickRow(w, "?Browse:1", 1);
        const PendingDialog menu = f.d.shown().back();
        QCOMPARE(menu.kind, PendingDialog::Popup);
        QVERIFY2(menu.choices.endsWith("&What's This?"), qPrintable(menu.choices.join('|')));
        QVERIFY(!menu.choices.contains("&Insert"));
        f.d.scriptPopup(int(menu.choices.size()));
        f.d.rightClickRow(w, "?Browse:1", 1);
        const TipRequest tip = currentTipRequest();
        QCOMPARE(tip.TipControlName, QString("?Browse:1"));
        QCOMPARE(tip.TipControlType, QString("LIST"));
        QCOMPARE(tip.TipProcedureName, QString("AlarmStatus"));
        QCOMPARE(tip.TipFileName, QString("Dolvan22.klv"));
    }

    // A right-click on the options button asks for its tip.
    void buttonTip() {
        SetWhatsThisText(QStringLiteral("&What's This?"));
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        f.start();
        Window& w = f.alarm();
        f.d.scriptPopup(1);
        QTest::mouseClick(f.d.control(w, "?Button4").widget(), Qt::RightButton);
        f.d.runUntilIdle();
        const TipRequest tip = currentTipRequest();
        QCOMPARE(tip.TipControlName, QString("?Button4"));
        QCOMPARE(tip.TipControlType, QString("BUTTON"));
        QCOMPARE(tip.TipProcedureName, QString("AlarmStatus"));
        QVERIFY(!f.d.findWindow("ConfigOptions"));
    }

    // The frame's close-down ends the window without the message and without a successor.
    void closeDownEndsForGood() {
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        f.start();
        const ThreadId alarm = f.alarm().thread();
        const std::size_t shownBefore = f.d.shown().size();
        bool done = false;
        f.d.start([&] { done = scheduler().closeDown(alarm); });
        QVERIFY(f.d.runUntil([&] { return done; }));
        QCOMPARE(f.d.shown().size(), shownBefore);
        QVERIFY(!f.d.findWindow("AlarmStatus"));
        QVERIFY(f.d.allEnded());
    }

    // Under "Hide" a minimised window stays minimised when it shows again, until "&OK".
    void minimisedStaysMinimised() {
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        AlarmHideShow = QStringLiteral("Hide");
        AlarmMinimizeOnOpen = 1;
        f.add({{"Alarm", "Pending", "No", -1, 0}});
        f.start();
        QVERIFY(f.alarm().hidden());
        f.setActiveAlarm("Alarm", "Yes");
        f.tick();
        QVERIFY(!f.alarm().hidden());
        QVERIFY(f.alarm().minimized());
        f.d.answer(2);
        QVERIFY(f.alarm().minimized());
        setTime(f, 0, clockOf(12, 30));
        f.tick();
        f.d.answer(1);
        QVERIFY(!f.alarm().minimized());
    }

    // The options window runs on the alarm window's thread; the clock waits for it, and the new
    // scope shows at the next tick.
    void optionsOnTheAlarmThread() {
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        f.add({{"Due", "Pending", "Yes", -1, 0}});
        f.start();
        Window& w = f.alarm();
        f.d.press(w, "?Button4");
        Window& o = f.d.window("ConfigOptions");
        QCOMPARE(o.thread(), w.thread());
        f.tick();
        QVERIFY(!f.questionOpen());
        f.d.press(o, "?Button4:2");
        f.d.press(o, "?Close");
        QVERIFY(!f.d.findWindow("ConfigOptions"));
        QCOMPARE(AlarmNameFilter.str(), QString("Alarms Off"));
        f.tick();
        QCOMPARE(w.caption(), QString("Alarms Disabled!"));
        QCOMPARE(f.count(), 0);
        QVERIFY(!f.questionOpen());
    }

    // A fatal read during the counting walk keeps the count; the cursor and the quick-scan
    // reading are put back all the same.
    void countingWalkFailure() {
        AlarmFixture f;
        AlarmNameFilter = QStringLiteral("All Staff");
        f.add({{"Due", "Pending", "Yes", -1, 0}});
        f.start();
        f.tick();
        f.d.answer(5);
        QCOMPARE(f.count(), 1);
        f.add({{"Another", "Pending", "Yes", -1, 0}});
        FaultInjection::arm("view", 1, RecordError::FileSystemError, "TODO.TPS");
        f.tick();
        while (f.d.hasPendingDialog()) // the class library may report the read error
            f.d.answer(1);
        QCOMPARE(f.count(), 1);
        QCOMPARE(f.alarm().cursor(), CursorKind::Arrow);
        QVERIFY(!todoRelation->quickScan());
        f.tick();
        QCOMPARE(f.count(), 2);
    }
};

QTEST_MAIN(TestAlarmWindow)
#include "tst_alarm_window.moc"
