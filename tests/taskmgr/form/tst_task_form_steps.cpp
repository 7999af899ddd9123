// The task form's record steps: priming a new task, the date check and steps 2 to 5 of every
// save, the 30-minute buttons and switching the alarm on.
#include "taskmgr/TaskFormSteps.h"

#include <QtTest>
#include <cstring>

using namespace dlv;

namespace {
// The memset must come first, because it overwrites the whole record, including whatever clear()
// leaves in a text field. Afterwards the numbers, dates and times are zero and the listed texts
// are blank, so a test sets only the fields it is about.
TodoRecord blankTask() {
    TodoRecord t;
    std::memset(&t, 0, sizeof t);
    t.Task.clear();
    t.Assigned.clear();
    t.TaskDept.clear();
    t.Priority.clear();
    t.Status.clear();
    t.ShowOverDue.clear();
    t.ActiveAlarm.clear();
    t.ISNOTE.clear();
    t.OTHER.clear();
    t.OTHER2.clear();
    return t;
}
// The steps are handed the day and the time as arguments, so these fixed values make every result
// repeatable. The rows below are written relative to them, such as kToday - 1 for yesterday.
const DayNumber kToday = dayNumberOf(2026, 12, 21);
const ClockTime kNow = clockOf(10, 30);
} // namespace

class TestTaskFormSteps : public QObject {
    Q_OBJECT
private slots:
    // The two fields are primed independently: a value already in the record is kept and only a
    // blank one takes the user's, so "Bob" with no department becomes "Bob" in "Sales".
    void primeNew_data() {
        QTest::addColumn<QString>("assigned");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("expectAssigned");
        QTest::addColumn<QString>("expectDept");
        QTest::newRow("both blank") << ""
                                    << ""
                                    << "Ann"
                                    << "Sales";
        QTest::newRow("tree under staff") << "Bob"
                                          << ""
                                          << "Bob"
                                          << "Sales";
        QTest::newRow("tree under dept") << ""
                                         << "Admin"
                                         << "Ann"
                                         << "Admin";
    }
    void primeNew() {
        QFETCH(QString, assigned);
        QFETCH(QString, dept);
        TodoRecord t = blankTask();
        t.Assigned = assigned;
        t.TaskDept = dept;
        taskPrimeNew(t, "Ann", "Sales");
        QFETCH(QString, expectAssigned);
        QFETCH(QString, expectDept);
        QCOMPARE(t.Assigned.str(), expectAssigned);
        QCOMPARE(t.TaskDept.str(), expectDept);
        QCOMPARE(t.ShowOverDue.str(), QString("Show"));
    }

    void dueBeforeStart_data() {
        QTest::addColumn<int>("entered");
        QTest::addColumn<int>("due");
        QTest::addColumn<bool>("before");
        // Zero means no date. As a plain number it is less than kToday, so the check has to exempt
        // it or a task without a due date would count as due before its start.
        QTest::newRow("no due date") << kToday << 0 << false;
        QTest::newRow("same day") << kToday << kToday << false;
        QTest::newRow("day before") << kToday << kToday - 1 << true;
        QTest::newRow("after") << kToday << kToday + 9 << false;
        QTest::newRow("no start date") << 0 << kToday << false;
    }
    void dueBeforeStart() {
        QFETCH(int, entered);
        QFETCH(int, due);
        QFETCH(bool, before);
        TodoRecord t = blankTask();
        t.DateEntered = entered;
        t.DueDate = due;
        QCOMPARE(taskDueBeforeStart(t), before);
    }

    void noteFlag() {
        TodoRecord t = blankTask();
        taskSaveSteps(t, "call back", kToday, kNow);
        QCOMPARE(t.ISNOTE.str(), QString("*"));
        // The same record is saved again with empty notes, which shows that the save also removes
        // a "*" left by an earlier one.
        taskSaveSteps(t, QString(), kToday, kNow);
        QCOMPARE(t.ISNOTE.str(), QString());
    }

    // Only the status "Complete" keeps or receives a completion date. The alarm flag survives only
    // when the task is not complete and has an alarm date.
    void completion_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("complete");
        QTest::addColumn<int>("alarmDate");
        QTest::addColumn<int>("alarmTime");
        QTest::addColumn<int>("expectComplete");
        QTest::addColumn<QString>("expectAlarm");
        QTest::addColumn<int>("expectAlarmTime");
        const int noon = TaskNoonTime;
        // Completing a task switches the alarm flag off but leaves its time alone, so noon is
        // still there after the save.
        QTest::newRow("complete without date")
            << "Complete" << 0 << kToday + 1 << noon << kToday << "" << noon;
        QTest::newRow("complete keeps its date")
            << "Complete" << kToday - 3 << 0 << 0 << kToday - 3 << "" << 0;
        QTest::newRow("pending clears completion")
            << "Pending" << kToday - 3 << kToday + 1 << noon << 0 << "Yes" << noon;
        // An active alarm with a date but no time takes the time of the save, here 10:30.
        QTest::newRow("pending alarm date without time")
            << "Pending" << 0 << kToday + 1 << 0 << 0 << "Yes" << kNow;
        QTest::newRow("pending without alarm date loses its alarm")
            << "Pending" << 0 << 0 << noon << 0 << "" << noon;
        QTest::newRow("on hold") << "On Hold" << kToday << 0 << 0 << 0 << "" << 0;
        // The status is compared with case, so this task is treated as unfinished: its completion
        // date is zeroed and its alarm stays on.
        QTest::newRow("lower-case complete is not complete")
            << "complete" << kToday << kToday << noon << 0 << "Yes" << noon;
    }
    void completion() {
        QFETCH(QString, status);
        QFETCH(int, complete);
        QFETCH(int, alarmDate);
        QFETCH(int, alarmTime);
        QFETCH(int, expectComplete);
        QFETCH(QString, expectAlarm);
        QFETCH(int, expectAlarmTime);
        TodoRecord t = blankTask();
        t.Status = status;
        t.DateComplete = complete;
        t.AlarmDate = alarmDate;
        t.AlarmTime = alarmTime;
        // The alarm starts switched on in every row, so a blank flag afterwards can only come from
        // the save.
        t.ActiveAlarm = "Yes";
        taskSaveSteps(t, QString(), kToday, kNow);
        QCOMPARE(t.DateComplete.get(), expectComplete);
        QCOMPARE(t.ActiveAlarm.str(), expectAlarm);
        QCOMPARE(t.AlarmTime.get(), expectAlarmTime);
    }

    void priorityNumber_data() {
        QTest::addColumn<QString>("priority");
        QTest::addColumn<int>("number");
        QTest::newRow("High") << "High" << 1;
        QTest::newRow("Medium") << "Medium" << 2;
        QTest::newRow("Low") << "Low" << 3;
        // Anything but an exact "High" or "Medium" ends up as 3, including a blank or a different
        // case.
        QTest::newRow("blank") << "" << 3;
        QTest::newRow("case counts") << "HIGH" << 3;
    }
    void priorityNumber() {
        QFETCH(QString, priority);
        QFETCH(int, number);
        TodoRecord t = blankTask();
        t.Priority = priority;
        // 9 is none of the expected numbers, so the test fails if the save leaves the field
        // untouched.
        t.PRIORITY123 = 9;
        taskSaveSteps(t, QString(), kToday, kNow);
        QCOMPARE(int(t.PRIORITY123.get()), number);
    }

    // The stamp never moves backwards. Date and time count as one moment, with the date deciding
    // first.
    void changeStamp_data() {
        QTest::addColumn<int>("date");
        QTest::addColumn<int>("time");
        QTest::addColumn<int>("expectDate");
        QTest::addColumn<int>("expectTime");
        QTest::newRow("never stamped") << 0 << 0 << kToday << kNow;
        // 23:00 is later than 10:30 by the clock, but the day is earlier, so the stamp still moves
        // to now. Comparing the times alone would keep the old hour.
        QTest::newRow("yesterday, later hour") << kToday - 1 << clockOf(23, 0) << kToday << kNow;
        QTest::newRow("today, earlier") << kToday << clockOf(9, 0) << kToday << kNow;
        QTest::newRow("today, later") << kToday << clockOf(11, 0) << kToday << clockOf(11, 0);
        // A stamp ahead of the clock is kept whole, even though 08:00 is an earlier hour than
        // 10:30.
        QTest::newRow("tomorrow") << kToday + 1 << clockOf(8, 0) << kToday + 1 << clockOf(8, 0);
    }
    void changeStamp() {
        QFETCH(int, date);
        QFETCH(int, time);
        QFETCH(int, expectDate);
        QFETCH(int, expectTime);
        TodoRecord t = blankTask();
        t.UpdateDate = date;
        t.UpdateTime = time;
        taskSaveSteps(t, QString(), kToday, kNow);
        QCOMPARE(t.UpdateDate.get(), expectDate);
        QCOMPARE(t.UpdateTime.get(), expectTime);
    }

    void thirtyMinutes_data() {
        QTest::addColumn<int>("time");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("expected");
        // With no time set, either button gives noon itself, without adding or taking off the half
        // hour.
        QTest::newRow("empty plus") << 0 << 1 << int(TaskNoonTime);
        QTest::newRow("empty minus") << 0 << -1 << int(TaskNoonTime);
        QTest::newRow("noon plus") << int(TaskNoonTime) << 1 << clockOf(12, 30);
        QTest::newRow("noon minus") << int(TaskNoonTime) << -1 << clockOf(11, 30);
        // A step past the end of the day does not wrap to 00:15; it empties the time, since 0
        // means none.
        QTest::newRow("23:45 plus") << clockOf(23, 45) << 1 << 0;
        // The last moment of the day is still a valid result: 23:29:59.99 plus 30 minutes is
        // exactly 23:59:59.99.
        QTest::newRow("23:30 plus reaches the end of the day")
            << clockOf(23, 29, 59, 99) << 1 << clockOf(23, 59, 59, 99);
        QTest::newRow("00:15 minus") << clockOf(0, 15) << -1 << 0;
        // Midnight is stored as 1, which keeps it apart from the 0 of an empty time. Starting at
        // 00:15 instead would pass midnight and give 0.
        QTest::newRow("00:30 minus is midnight") << clockOf(0, 30) << -1 << 1;
    }
    void thirtyMinutes() {
        QFETCH(int, time);
        QFETCH(int, direction);
        QFETCH(int, expected);
        QCOMPARE(taskAlarmStepped(time, direction), expected);
    }

    void alarmSwitchedOn() {
        TodoRecord t = blankTask();
        taskAlarmSwitchedOn(t, kToday);
        QCOMPARE(t.AlarmDate.get(), kToday + 1);
        QCOMPARE(t.AlarmTime.get(), ClockTime(TaskNoonTime));
        // Values already set must survive switching on; only the empty date and time above were
        // filled, with tomorrow and noon.
        t.AlarmDate = kToday + 5;
        t.AlarmTime = clockOf(9, 0);
        taskAlarmSwitchedOn(t, kToday);
        QCOMPARE(t.AlarmDate.get(), kToday + 5);
        QCOMPARE(t.AlarmTime.get(), clockOf(9, 0));
    }
};

// The tests work on records alone and open no window, so a core application without a GUI is
// enough.
QTEST_GUILESS_MAIN(TestTaskFormSteps)
#include "tst_task_form_steps.moc"
