// The alarm clock's rules on their own: where each answer puts the next question (just before
// and at the end of the day), when the question is due, and what the scope shows.
#include "taskmgr/AlarmClock.h"

#include <QtTest>

using namespace dlv;

namespace {
// The rules take the day as an argument, so one fixed day serves every row and no result depends
// on the date of the run.
constexpr DayNumber Today = 80000;
}

// Each table function feeds the test of the same name, once per row. The rules get the time and
// day passed in, so no window, record file or running clock is needed.
class TestAlarmRules : public QObject {
    Q_OBJECT
private slots:
    // Times count hundredths of a second, 8640000 to a day, with midnight itself as 1, because 0
    // elsewhere means no time.
    void answers_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("now");
        QTest::addColumn<int>("time");
        QTest::addColumn<int>("dayAfter"); // 0 today, 1 tomorrow
        // The last moment that stays today, and the first that goes to tomorrow.
        QTest::newRow("ok before") << 1 << 8624999 << 8639999 << 0;
        // "OK" adds 15000, two and a half minutes. Once the sum reaches 8640000 the next time is a
        // flat 10000 tomorrow, not the remainder: 23:58 also gives 10000, where wrapping would
        // give 3001.
        QTest::newRow("ok at end") << 1 << 8625000 << 10000 << 1;
        QTest::newRow("ok 23:58") << 1 << clockOf(23, 58) << 10000 << 1;
        QTest::newRow("ok noon") << 1 << clockOf(12, 0) << clockOf(12, 2, 30) << 0;
        QTest::newRow("15m before") << 2 << 8549999 << 8639999 << 0;
        // The snoozes do wrap: 8550000 + 90000 = 8640000, less one day leaves 0. So 0 is a valid
        // result here, one hundredth before the value for midnight.
        QTest::newRow("15m at end") << 2 << 8550000 << 0 << 1;
        QTest::newRow("15m 23:50") << 2 << clockOf(23, 50) << clockOf(0, 5) << 1;
        QTest::newRow("30m before") << 3 << 8459999 << 8639999 << 0;
        QTest::newRow("30m at end") << 3 << 8460000 << 0 << 1;
        QTest::newRow("1hr before") << 4 << 8279999 << 8639999 << 0;
        QTest::newRow("1hr at end") << 4 << 8280000 << 0 << 1;
        QTest::newRow("4hrs before") << 5 << 7199999 << 8639999 << 0;
        QTest::newRow("4hrs at end") << 5 << 7200000 << 0 << 1;
        // 20:00 is 7200001, and four hours more make 8640001, which wraps to 1, midnight tomorrow.
        QTest::newRow("4hrs 20:00") << 5 << clockOf(20, 0) << 1 << 1;
        QTest::newRow("4hrs 19:59") << 5 << clockOf(19, 59) << clockOf(23, 59) << 0;
        QTest::newRow("4hrs last hundredth") << 5 << 8640000 << 1440000 << 1;
    }
    void answers() {
        QFETCH(int, answer);
        QFETCH(int, now);
        QFETCH(int, time);
        QFETCH(int, dayAfter);
        const auto next = snoozeAnswer(answer, now, Today);
        // A failed check leaves the test here, before the empty optional is read below.
        QVERIFY(next.has_value());
        QCOMPARE(next->time, time);
        QCOMPARE(next->date, Today + dayAfter);
    }

    void otherAnswersSetNothing() {
        // 0 is the box closed without a button. It must give no value, so that the caller keeps
        // its old snooze and asks again.
        for (int a : {0, -1, 6, 99})
            QVERIFY(!snoozeAnswer(a, clockOf(12, 0), Today).has_value());
    }

    void due_data() {
        QTest::addColumn<int>("alarms");
        QTest::addColumn<int>("now");
        QTest::addColumn<int>("snoozeTime");
        QTest::addColumn<int>("snoozeDay"); // days from today
        QTest::addColumn<bool>("due");
        // The snooze time has long passed here, so the count of 0 alone holds the question back.
        QTest::newRow("none due") << 0 << clockOf(12, 0) << 1 << 0 << false;
        QTest::newRow("open, first tick") << 1 << clockOf(12, 0) << 1 << 0 << true;
        QTest::newRow("today, passed") << 2 << clockOf(12, 0) << clockOf(11, 0) << 0 << true;
        // The comparison is strict: at the snooze time itself the question still waits, and it
        // comes at the first tick after it.
        QTest::newRow("today, at the time") << 2 << clockOf(12, 0) << clockOf(12, 0) << 0 << false;
        QTest::newRow("today, later") << 2 << clockOf(12, 0) << clockOf(13, 0) << 0 << false;
        QTest::newRow("tomorrow") << 1 << clockOf(23, 0) << clockOf(0, 5) << 1 << false;
        // A snooze left from yesterday no longer holds back today's alarms.
        QTest::newRow("yesterday, later time")
            << 1 << clockOf(9, 0) << clockOf(17, 0) << -1 << true;
        // A snooze that wrapped to exactly 0 must count as a time already reached, not as no
        // snooze set.
        QTest::newRow("next time 0 reached") << 1 << clockOf(0, 0, 10) << 0 << 0 << true;
        QTest::newRow("midnight itself") << 1 << 1 << 1 << 0 << false;
    }
    void due() {
        QFETCH(int, alarms);
        QFETCH(int, now);
        QFETCH(int, snoozeTime);
        QFETCH(int, snoozeDay);
        QFETCH(bool, due);
        QCOMPARE(alarmQuestionDue(alarms, now, Today, snoozeTime, Today + snoozeDay), due);
    }

    void scope_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("order");
        QTest::newRow("all") << "All Staff"
                             << "Alarms for All Staff"
                             << "AlarmAll.ico" << 3;
        // Trailing blanks are ignored when the filter is matched, but letter case is not, as the
        // "all staff" row shows.
        QTest::newRow("all, trailing blanks") << "All Staff   "
                                              << "Alarms for All Staff"
                                              << "AlarmAll.ico" << 3;
        QTest::newRow("a name") << "Ann Smith"
                                << "Alarms for Ann Smith"
                                << "OneAlarm.ico" << 2;
        // A blank filter is treated as a name, so it must not widen the scope to all staff.
        QTest::newRow("blank") << ""
                               << "Alarms for "
                               << "OneAlarm.ico" << 2;
        QTest::newRow("other case is a name") << "all staff"
                                              << "Alarms for all staff"
                                              << "OneAlarm.ico" << 2;
        QTest::newRow("off") << "Alarms Off"
                             << "Alarms Disabled!"
                             << "AlarmOff.ico" << 1;
    }
    void scope() {
        QFETCH(QString, filter);
        QFETCH(QString, caption);
        QFETCH(QString, icon);
        QFETCH(int, order);
        const AlarmScope s = alarmScope(filter);
        QCOMPARE(s.caption, caption);
        QCOMPARE(s.icon, icon);
        QCOMPARE(s.order, order);
    }
};

QTEST_GUILESS_MAIN(TestAlarmRules)
#include "tst_alarm_rules.moc"
