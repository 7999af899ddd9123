// The task form driven as a user would: priming, every step of OK, the due-date fault, the
// "Save Record" question, view, duplicates, a record changed meanwhile, the alarm controls,
// the 30-minute buttons, the calendars and the toolbar's save-and-move.
#include "tests/taskmgr/form/FormRun.h"

#include "platform/records/FaultInjection.h"
#include "platform/records/RecordErrors.h"
#include "taskmgr/TaskCalls.h"
#include "taskmgr/TaskFormSteps.h"
#include "taskmgr/Updatetodo.h"

#include <QWidget>

using namespace dlv;

namespace {

// Runs the task form through startForm, works it by keys and clicks, and reads the stored record
// back with fetch, so a test sees what reached the file as well as what the window shows. FormRun
// tells whether the form has ended and with which response; ended stays false while a step of OK
// holds the form open. Message answers are queued before the press that raises them. The lookup
// counters and the calls set with setTaskCall outlive a test, so tests that use them reset the
// counters first and remove the calls at the end.
int lookups = 0;
// Acts as a staff list in which the user picked "Zoe": the name goes into the staff record and the
// response says completed. The form takes the name from there into its own field, and the counter
// shows how often the list was asked for.
void fakeLookupName() {
    ++lookups;
    staffRecord().STAFFNAME = "Zoe";
    globalResponse() = RequestCompleted;
}

int deptLookups = 0;
// The same for departments, with a counter of its own so that a test can tell which of the two
// fields opened its list.
void fakeLookupDept() {
    ++deptLookups;
    deptRecord().DEPTNAME = "Sales";
    globalResponse() = RequestCompleted;
}

// Qt gives geometry() relative to the parent widget, so two of these rectangles can be compared
// only when both controls have the same parent.
QRect shownAt(TestDriver& d, Window& w, const QString& use) {
    return d.control(w, use).widget()->geometry();
}

// The order matters to radiosInsideTheirGroups, which compares neighbours: radios of one group
// stand together, from top to bottom.
const char* const kRadios[7] = {"?TOD:PRIORITY:RADIOHIGH",   "?TOD:PRIORITY:RADIOMEDIUM",
                                "?TOD:PRIORITY:RADIOLOW",    "?TOD:STATUS:RADIOPENDING",
                                "?TOD:STATUS:RADIOCOMPLETE", "?TOD:STATUS:RADIOONHOLD",
                                "?TOD:STATUS:RADIORECURRING"};

} // namespace

// There is no init or cleanup here; each test builds its own TaskFixture. The form's thread writes
// to the FormRun it was started with, so that object has to live until the form has ended, and a
// second form gets a second one.
class TestTaskForm : public QObject {
    Q_OBJECT
private slots:
    void insertIsPrimedAndBlankTaskStopsTheSave() {
        TaskFixture f;
        // Set before the form starts, because priming reads the defaults as the new record is
        // made.
        NewTaskDefaultName = "Ann";
        NewTaskDefaultDept = "Sales";
        FormRun run;
        startForm(f, run, InsertRecord);
        Window& w = f.d.window("Updatetodo");
        QCOMPARE(w.caption(), QString("Add a Task"));
        QCOMPARE(f.d.text(w, "?TOD:ASSIGNED").trimmed(), QString("Ann"));
        QVERIFY(f.d.control(w, "?TOD:SHOWOVERDUE").checked());
        // The blank description stops this OK: the form stays open, the focus goes to the field at
        // fault, and the file is still empty.
        f.d.press(w, "?OK");
        QVERIFY(!run.ended);
        QCOMPARE(w.focused(), w.number("?TOD:TASK"));
        QCOMPARE(f.taskCount(), 0);
        f.d.type(w, "?TOD:TASK", "First task");
        f.d.press(w, "?OK");
        QVERIFY(run.ended);
        QCOMPARE(run.response, int(RequestCompleted));
        TodoRecord t;
        QVERIFY(f.fetch("First task", t));
        QCOMPARE(t.DateEntered.get(), f.today());
        QCOMPARE(t.Priority.str(), QString("Medium"));
        // The save derives this number from the priority text. Over the tests here High gives 1,
        // Medium 2 and Low 3.
        QCOMPARE(int(t.PRIORITY123.get()), 2);
        QCOMPARE(t.UpdateDate.get(), f.today());
        // An exact comparison, which needs the driver's clock to stand still between the save and
        // this line.
        QCOMPARE(t.UpdateTime.get(), clockNow());
        QCOMPARE(t.ShowOverDue.str(), QString("Show"));
        QCOMPARE(t.ActiveAlarm.str(), QString()); // no alarm date: the alarm is dropped
    }

    // The due-date fault: the message, the due date blanked, the form open and nothing saved;
    // the next OK runs every step.
    void dueBeforeStartSavesNothing() {
        TaskFixture f;
        FormRun run;
        startForm(f, run, InsertRecord);
        Window& w = f.d.window("Updatetodo");
        f.d.type(w, "?TOD:TASK", "Backwards");
        f.d.press(w, "?TOD:PRIORITY:RADIOHIGH");
        f.d.type(w, "?TOD:DUEDATE", "12/01/2026");
        f.d.scriptButton(ButtonOk);
        f.d.press(w, "?OK");
        QCOMPARE(f.d.lastMessage().text, Updatetodo::dueDateMessage());
        QVERIFY(!run.ended);
        QCOMPARE(f.d.text(w, "?TOD:DUEDATE").trimmed(), QString());
        QCOMPARE(f.taskCount(), 0);
        // The first OK blanked the due date, so this one passes the date check without a message.
        // The priority number and change date checked below show that the remaining steps ran.
        f.d.press(w, "?OK");
        QVERIFY(run.ended);
        TodoRecord t;
        QVERIFY(f.fetch("Backwards", t));
        QCOMPARE(t.DueDate.get(), 0);
        QCOMPARE(int(t.PRIORITY123.get()), 1);
        QCOMPARE(t.UpdateDate.get(), f.today());
    }

    // A change never primes: notes and the overdue setting stay as stored.
    void changeKeepsNotesAndOverdueSetting() {
        TaskFixture f;
        // A default that must not show up: if a change primed the record, the blank staff field
        // would read "Zed".
        NewTaskDefaultName = "Zed";
        f.add({{"Keep me", "Pending", 2, "Low", "", "", "NoShow", "No", "my notes"}});
        FormRun run;
        startForm(f, run, ChangeRecord, "Keep me");
        Window& w = f.d.window("Updatetodo");
        QCOMPARE(w.caption(), QString("Update Task"));
        QVERIFY(!f.d.control(w, "?TOD:SHOWOVERDUE").checked());
        QCOMPARE(f.d.text(w, "?TOD:ASSIGNED").trimmed(), QString());
        f.d.press(w, "?OK");
        QVERIFY(run.ended);
        TodoRecord t;
        QString memo;
        QVERIFY(f.fetch("Keep me", t, &memo));
        QCOMPARE(memo, QString("my notes"));
        QCOMPARE(t.ShowOverDue.str(), QString("NoShow"));
        // A saved task that has notes carries "*" here.
        QCOMPARE(t.ISNOTE.str(), QString("*"));
        QCOMPARE(int(t.PRIORITY123.get()), 3);
    }

    // Saving a task as complete stamps today's date and drops the alarm, which was stored as
    // "Yes". Saving it as pending again clears the date, so the status at the time of OK decides.
    void completionOnSave() {
        TaskFixture f;
        f.add({{"Finish it", "Pending", 2, "High", "", "", "Show", "Yes"}});
        FormRun run;
        startForm(f, run, ChangeRecord, "Finish it");
        Window& w = f.d.window("Updatetodo");
        f.d.press(w, "?TOD:STATUS:RADIOCOMPLETE");
        f.d.press(w, "?OK");
        QVERIFY(run.ended);
        TodoRecord t;
        QVERIFY(f.fetch("Finish it", t));
        QCOMPARE(t.DateComplete.get(), f.today());
        QCOMPARE(t.ActiveAlarm.str(), QString());
        // Saved again as pending: the completion date goes.
        FormRun again;
        // Needs a FormRun of its own, as the first one already says ended.
        startForm(f, again, ChangeRecord, "Finish it");
        Window& w2 = f.d.window("Updatetodo");
        QVERIFY(!f.d.control(w2, "?TOD:DATECOMPLETE").hidden());
        f.d.press(w2, "?TOD:STATUS:RADIOPENDING");
        f.d.press(w2, "?OK");
        QVERIFY(f.fetch("Finish it", t));
        QCOMPARE(t.DateComplete.get(), 0);
    }

    // An answer of 0 means that no question is expected and none is queued. Of the three answers,
    // Cancel alone leaves the form open, and Yes alone changes the stored task.
    void cancel_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<bool>("saved");
        QTest::newRow("unchanged") << false << 0 << false << true << false;
        QTest::newRow("changed, yes") << true << int(ButtonYes) << true << true << true;
        QTest::newRow("changed, no") << true << int(ButtonNo) << true << true << false;
        QTest::newRow("changed, cancel") << true << int(ButtonCancel) << true << false << false;
    }
    // "Save Record" answered Yes saves as OK does, with every step.
    void cancel() {
        QFETCH(bool, edit);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, ended);
        QFETCH(bool, saved);
        TaskFixture f;
        f.add({{"Edit me", "Pending", 2, "Low"}});
        FormRun run;
        startForm(f, run, ChangeRecord, "Edit me");
        Window& w = f.d.window("Updatetodo");
        if (edit)
            f.d.press(w, "?TOD:PRIORITY:RADIOHIGH");
        // The driver keeps every message shown, so the count before the press is what tells
        // whether this press asked.
        const std::size_t before = f.d.shownMessages().size();
        if (answer)
            f.d.scriptButton(answer);
        f.d.press(w, "?CANCEL");
        QCOMPARE(f.d.shownMessages().size() > before, asked);
        if (asked) {
            QCOMPARE(f.d.lastMessage().caption, QString("Save Record"));
            QCOMPARE(f.d.lastMessage().choices.size(), 3); // Yes, No, Cancel
            QCOMPARE(f.d.lastMessage().defaultChoice, 3);  // Cancel
            QCOMPARE(f.d.lastMessage().text,
                     QString("Do you want to save the changes to this record?"));
        }
        QCOMPARE(run.ended, ended);
        TodoRecord t;
        QVERIFY(f.fetch("Edit me", t));
        QCOMPARE(t.Priority.str(), QString(saved ? "High" : "Low"));
        if (saved) {
            QCOMPARE(int(t.PRIORITY123.get()), 1);
            QCOMPARE(t.UpdateDate.get(), f.today());
            QCOMPARE(run.response, int(RequestCompleted));
        } else if (ended) {
            QCOMPARE(run.response, int(RequestCancelled));
        }
        // After the answer Cancel the form is still running. It is finished with OK here, so that
        // it ends before the objects it uses go out of scope.
        if (!ended) {
            f.d.press(w, "?OK");
            QVERIFY(run.ended);
        }
    }

    // Opening a task whose alarm is off blanks its alarm date and time: a change.
    void alarmOffBlanksAlarmAndCountsAsChange() {
        TaskFixture f;
        f.add({{"Alarm off", "Pending", 2, "Low"}});
        bool done = false;
        // The alarm is written through the data layer and not through the form, which would blank
        // it while the alarm is off.
        f.d.start([&] {
            todoRelation->open();
            todoHandler->useFile();
            todoRecord().Task = "Alarm off";
            todoFile().get(Tod::KEYTASK);
            todoRecord().AlarmDate = dlv::today() + 1;
            todoRecord().AlarmTime = clockOf(9, 0);
            todoFile().put();
            todoRelation->close();
            done = true;
        });
        // The form must not read the task before the alarm has been stored.
        f.d.runUntil([&] { return done; });
        FormRun run;
        startForm(f, run, ChangeRecord, "Alarm off");
        Window& w = f.d.window("Updatetodo");
        QCOMPARE(f.d.text(w, "?TOD:ALARMTIME").trimmed(), QString());
        QVERIFY(!f.d.enabled(w, "?PLUS30MIN"));
        QVERIFY(!f.d.control(w, "?PRESSACTIVATE").hidden());
        f.d.scriptButton(ButtonYes);
        // The user has touched nothing, yet the question comes, because the form blanked the two
        // alarm fields as it opened. Yes stores the blanks, which read back as 0.
        f.d.press(w, "?CANCEL");
        QCOMPARE(f.d.lastMessage().caption, QString("Save Record"));
        QVERIFY(run.ended);
        TodoRecord t;
        QVERIFY(f.fetch("Alarm off", t));
        QCOMPARE(t.AlarmDate.get(), 0);
        QCOMPARE(t.AlarmTime.get(), 0);
    }

    void alarmSwitchAndHalfHours() {
        TaskFixture f;
        f.add({{"Wake me", "Pending", 2, "Low"}});
        FormRun run;
        startForm(f, run, ChangeRecord, "Wake me");
        Window& w = f.d.window("Updatetodo");
        f.d.key(w, KeyAlt | 'I'); // the Alarm Info tab
        QVERIFY(f.d.onScreen(w, "?TOD:ACTIVEALARM"));
        // Switching the alarm on enables the half-hour buttons and fills in noon as the time. The
        // date saved at the end is tomorrow.
        f.d.press(w, "?TOD:ACTIVEALARM");
        QVERIFY(f.d.enabled(w, "?PLUS30MIN"));
        QVERIFY(!f.d.control(w, "?ALARMACTIVE").hidden());
        QCOMPARE(f.d.text(w, "?TOD:ALARMTIME").trimmed(), QString("12:00PM"));
        f.d.press(w, "?PLUS30MIN");
        QCOMPARE(f.d.text(w, "?TOD:ALARMTIME").trimmed(), QString("12:30PM"));
        // Half an hour after 11:45PM lies past midnight. The time is blanked and does not wrap
        // round to 12:15AM.
        f.d.type(w, "?TOD:ALARMTIME", "11:45PM");
        f.d.press(w, "?PLUS30MIN");
        QCOMPARE(f.d.text(w, "?TOD:ALARMTIME").trimmed(), QString());
        // From a blank time the button gives noon again, not a time half an hour earlier.
        f.d.press(w, "?MINUS30MIN");
        QCOMPARE(f.d.text(w, "?TOD:ALARMTIME").trimmed(), QString("12:00PM"));
        f.d.press(w, "?OK");
        QVERIFY(run.ended);
        TodoRecord t;
        QVERIFY(f.fetch("Wake me", t));
        QCOMPARE(t.ActiveAlarm.str(), QString("Yes"));
        QCOMPARE(t.AlarmDate.get(), f.today() + 1);
        QCOMPARE(t.AlarmTime.get(), ClockTime(TaskNoonTime));
    }

    // The radio and OK can be pressed in a view and OK ends the form, but the stored priority
    // stays "Low" and no change date is written.
    void viewSavesNothing() {
        TaskFixture f;
        f.add({{"Look only", "Pending", 2, "Low"}});
        FormRun run;
        startForm(f, run, ViewRecord, "Look only");
        Window& w = f.d.window("Updatetodo");
        QCOMPARE(w.caption(), QString("View Record"));
        f.d.press(w, "?TOD:PRIORITY:RADIOHIGH");
        f.d.press(w, "?OK");
        QVERIFY(run.ended);
        TodoRecord t;
        QVERIFY(f.fetch("Look only", t));
        QCOMPARE(t.Priority.str(), QString("Low"));
        QCOMPARE(t.UpdateDate.get(), 0);
    }

    // A duplicate description on change: the message, and the form keeps the entries.
    void duplicateOnChangeKeepsForm() {
        TaskFixture f;
        f.add({{"First"}, {"Second"}});
        FormRun run;
        startForm(f, run, ChangeRecord, "Second");
        Window& w = f.d.window("Updatetodo");
        // Differs from the stored "First" in case alone; the key on the description treats the two
        // as equal.
        f.d.type(w, "?TOD:TASK", "FIRST");
        f.d.scriptButton(ButtonOk);
        f.d.press(w, "?OK");
        QCOMPARE(f.d.lastMessage().caption, QString("Duplicate Key Error"));
        QVERIFY(!run.ended);
        QCOMPARE(f.d.text(w, "?TOD:TASK").trimmed(), QString("FIRST"));
        TodoRecord t;
        // Still found under its old description, so the refused save left the record alone.
        QVERIFY(f.fetch("Second", t));
        f.d.press(w, "?CANCEL");
    }

    // Another user changed the task meanwhile: "Record Was Not Updated", the form stays and
    // the other change is kept.
    void changedMeanwhileOverwritesNothing() {
        TaskFixture f;
        f.add({{"Shared", "Pending", 2, "Low"}});
        FormRun run;
        startForm(f, run, ChangeRecord, "Shared");
        Window& w = f.d.window("Updatetodo");
        bool done = false;
        // Runs after the form has read its copy, which is what makes that copy out of date. The
        // put succeeds, so an open form does not keep others from changing the task.
        f.d.start([&] {
            todoRelation->open();
            todoHandler->useFile();
            todoRecord().Task = "Shared";
            todoFile().get(Tod::KEYTASK);
            todoRecord().Assigned = "Other user";
            QCOMPARE(todoFile().put(), 0);
            todoRelation->close();
            done = true;
        });
        f.d.runUntil([&] { return done; });
        f.d.press(w, "?TOD:PRIORITY:RADIOHIGH");
        // Answers the message that the record was not updated. The form then stays open with the
        // user's entries, while the file keeps the other user's change.
        f.d.scriptButton(ButtonOk);
        f.d.press(w, "?OK");
        QCOMPARE(f.d.lastMessage().caption, QString("Record Was Not Updated"));
        QVERIFY(!run.ended);
        TodoRecord t;
        QVERIFY(f.fetch("Shared", t));
        QCOMPARE(t.Assigned.str(), QString("Other user"));
        QCOMPARE(t.Priority.str(), QString("Low"));
        // The form still holds the unsaved priority, so leaving asks again; No discards it.
        f.d.scriptButton(ButtonNo);
        f.d.press(w, "?CANCEL");
        QVERIFY(run.ended);
    }

    // A change that failed for another reason is tried again when the user asks for it.
    void failedChangeIsTriedAgain() {
        TaskFixture f;
        f.add({{"Retry me", "Pending", 2, "Low"}});
        FormRun run;
        startForm(f, run, ChangeRecord, "Retry me");
        Window& w = f.d.window("Updatetodo");
        f.d.press(w, "?TOD:PRIORITY:RADIOHIGH");
        // Makes the first put fail and no later one, so the second try goes through.
        FaultInjection::arm("put", 1, RecordError::FileSystemError, "TODO.TPS");
        // Answers are used up in the order the messages come: first the data layer's own, then the
        // question whether to try again.
        f.d.scriptButton(ButtonOk);  // the data layer's message
        f.d.scriptButton(ButtonYes); // try to save again
        f.d.press(w, "?OK");
        FaultInjection::disarmAll();
        QVERIFY(run.ended);
        // Two messages came up, so the whole list is searched and not just the last one.
        bool asked = false;
        for (const PendingDialog& m : f.d.shownMessages())
            asked = asked || m.caption == QLatin1String("Record Update Error");
        QVERIFY(asked);
        TodoRecord t;
        QVERIFY(f.fetch("Retry me", t));
        QCOMPARE(t.Priority.str(), QString("High"));
    }

    void calendarCancelBlanksStartDate() {
        TaskFixture f;
        FormRun run;
        startForm(f, run, InsertRecord);
        Window& w = f.d.window("Updatetodo");
        f.d.type(w, "?TOD:TASK", "Dated");
        f.d.press(w, "?POPCALENDAR:3");
        Window& cal = f.d.window("PopupCalendar");
        QCOMPARE(cal.caption(), QString("Start Date Calendar"));
        // Leaving the calendar with Escape does not keep the old value: the start date, filled in
        // by priming, is blank afterwards.
        f.d.key(cal, KeyEsc);
        QVERIFY(f.d.findWindow("PopupCalendar") == nullptr);
        QCOMPARE(f.d.text(w, "?TOD:DATEENTERED").trimmed(), QString());
        f.d.press(w, "?OK"); // the blank required start date stops the save
        QVERIFY(!run.ended);
        QCOMPARE(w.focused(), w.number("?TOD:DATEENTERED"));
        f.d.press(w, "?POPCALENDAR:3");
        Window& cal2 = f.d.window("PopupCalendar");
        // With the field blank the calendar starts on today. One step right and Enter choose
        // tomorrow, as the stored date shows.
        f.d.key(cal2, KeyRight);
        f.d.key(cal2, KeyEnter);
        f.d.press(w, "?OK");
        QVERIFY(run.ended);
        TodoRecord t;
        QVERIFY(f.fetch("Dated", t));
        QCOMPARE(t.DateEntered.get(), f.today() + 1);
    }

    void deleteAsksFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("yes") << int(ButtonYes) << true;
        QTest::newRow("no") << int(ButtonNo) << false;
    }
    // Delete opens no window: the confirmation, then the delete through the data layer.
    void deleteAsksFirst() {
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        TaskFixture f;
        f.add({{"Doomed"}, {"Stays"}});
        // Queued before the form starts, since the question comes up while startForm is still
        // running.
        f.d.scriptButton(answer);
        FormRun run;
        startForm(f, run, DeleteRecord, "Doomed");
        QVERIFY(run.ended);
        QCOMPARE(f.d.lastMessage().caption, QString("Confirm Delete"));
        QCOMPARE(f.d.lastMessage().text,
                 QString("Are you sure you want to delete the highlighted record?"));
        QCOMPARE(run.response, int(deleted ? RequestCompleted : RequestCancelled));
        TodoRecord t;
        // The response and the file must agree: Yes removes this one task and leaves the other, No
        // keeps both.
        QCOMPARE(f.fetch("Doomed", t), !deleted);
        QCOMPARE(f.taskCount(), deleted ? 1 : 2);
    }

    // The seven radios stand inside their groups, one under another, and a click on each
    // chooses it.
    void radiosInsideTheirGroups() {
        TaskFixture f;
        f.add({{"Choose me", "Pending", 2, "Low"}});
        FormRun run;
        startForm(f, run, ChangeRecord, "Choose me");
        Window& w = f.d.window("Updatetodo");
        for (const char* use : kRadios) {
            // Keeps the first two parts of the name: "?TOD:PRIORITY:RADIOHIGH" gives
            // "?TOD:PRIORITY", the group around the radio.
            const QString group = QString::fromLatin1(use).section(':', 0, 1);
            QVERIFY2(shownAt(f.d, w, group).contains(shownAt(f.d, w, use)), use);
        }
        // Compares each radio with the next one. The pair of low priority and pending status
        // belongs to two groups and is skipped; within a group the next radio must begin below the
        // end of the one above.
        for (int i = 0; i + 1 < 7; ++i) {
            const QString a = QString::fromLatin1(kRadios[i]),
                          b = QString::fromLatin1(kRadios[i + 1]);
            if (a.section(':', 1, 1) == b.section(':', 1, 1))
                QVERIFY2(shownAt(f.d, w, b).top() > shownAt(f.d, w, a).bottom(), kRadios[i + 1]);
        }
        f.d.press(w, "?TOD:PRIORITY:RADIOHIGH");
        f.d.press(w, "?TOD:STATUS:RADIOONHOLD");
        QVERIFY(f.d.control(w, "?TOD:PRIORITY:RADIOHIGH").checked());
        // Choosing one radio releases the others in its group, while the click in the status group
        // leaves the priority as chosen.
        QVERIFY(!f.d.control(w, "?TOD:PRIORITY:RADIOLOW").checked());
        f.d.press(w, "?OK");
        QVERIFY(run.ended);
        TodoRecord t;
        QVERIFY(f.fetch("Choose me", t));
        QCOMPARE(t.Priority.str(), QString("High"));
        QCOMPARE(t.Status.str(), QString("On Hold"));
    }

    // A task saved by the form carries a change time with seconds; opening it again and
    // leaving with Cancel asks nothing, as nothing was changed.
    void cancelAfterSavingAsksNothing() {
        TaskFixture f;
        // Times count in hundredths of a second, so 3745 adds 37.45 seconds. A form that read the
        // change time back from a text such as "9:41AM" would lose them and take that for a change
        // by the user.
        f.d.clock().set(f.today(), clockOf(9, 41) + 3745); // 9:41:37.45
        FormRun first;
        startForm(f, first, InsertRecord);
        Window& w = f.d.window("Updatetodo");
        f.d.type(w, "?TOD:TASK", "Stamped");
        f.d.press(w, "?OK");
        QVERIFY(first.ended);
        TodoRecord t;
        QVERIFY(f.fetch("Stamped", t));
        QCOMPARE(t.UpdateTime.get(), clockOf(9, 41) + 3745);
        FormRun again;
        startForm(f, again, ChangeRecord, "Stamped");
        Window& w2 = f.d.window("Updatetodo");
        // Counted before Cancel, so that messages from the first form do not matter.
        const std::size_t before = f.d.shownMessages().size();
        f.d.press(w2, "?CANCEL");
        QCOMPARE(f.d.shownMessages().size(), before);
        QVERIFY(again.ended);
        QCOMPARE(again.response, int(RequestCancelled));
    }

    // A prompt's accelerator moves the focus to its field; entering the staff field so opens
    // the staff list, as Tab does.
    void promptAccelerators() {
        TaskFixture f;
        lookups = 0;
        // Put in place before the form opens, so that entering the staff field reaches the fake
        // list.
        setTaskCall("lookupName", &fakeLookupName);
        FormRun run;
        startForm(f, run, InsertRecord);
        Window& w = f.d.window("Updatetodo");
        QCOMPARE(w.focused(), w.number("?TOD:TASK"));
        // The staff name of the new task is blank and so not a known one; arriving in the field
        // opens the list once and fills in the picked name.
        f.d.key(w, KeyAlt | 'A');
        QCOMPARE(w.focused(), w.number("?TOD:ASSIGNED"));
        QCOMPARE(lookups, 1);
        QCOMPARE(f.d.text(w, "?TOD:ASSIGNED").trimmed(), QString("Zoe"));
        f.d.key(w, KeyAlt | 'T');
        QCOMPARE(w.focused(), w.number("?TOD:TASK"));
        // From the notes tab, the start date's accelerator brings the data tab back.
        f.d.key(w, KeyAlt | 'N');
        QCOMPARE(f.d.control(w, "?SHEET1").currentTab(), w.number("?TAB2"));
        f.d.key(w, KeyAlt | 'I');
        QCOMPARE(f.d.control(w, "?SHEET1").currentTab(), w.number("?TAB3"));
        f.d.scriptButton(ButtonNo);
        f.d.press(w, "?CANCEL");
        QVERIFY(run.ended);
        // Removes the fake, which would otherwise stay in place for the tests that follow.
        setTaskCall("lookupName", nullptr);
    }

    // Tab walks the fields in order and so through the two name fields, which open their
    // lists when their names are unknown.
    void tabWalksThroughTheNameFields() {
        TaskFixture f;
        lookups = 0;
        deptLookups = 0;
        setTaskCall("lookupName", &fakeLookupName);
        setTaskCall("lookupDept", &fakeLookupDept);
        FormRun run;
        startForm(f, run, InsertRecord);
        Window& w = f.d.window("Updatetodo");
        QStringList walked;
        // Nine Tabs are enough to pass both name fields. The fields walked through are collected,
        // so that a failure can print the path taken.
        for (int i = 0; i < 9; ++i) {
            f.d.key(w, KeyTab);
            walked << f.d.control(w, w.focused()).use();
        }
        QVERIFY2(walked.contains("?TOD:ASSIGNED") && walked.contains("?TOD:TASKDEPT"),
                 qPrintable(walked.join(' ')));
        // One call for each field shows that leaving a field after its name was filled in does not
        // open the list again.
        QCOMPARE(lookups, 1);
        QCOMPARE(deptLookups, 1);
        QCOMPARE(f.d.text(w, "?TOD:ASSIGNED").trimmed(), QString("Zoe"));
        QCOMPARE(f.d.text(w, "?TOD:TASKDEPT").trimmed(), QString("Sales"));
        f.d.scriptButton(ButtonNo);
        f.d.press(w, "?CANCEL");
        QVERIFY(run.ended);
        setTaskCall("lookupName", nullptr);
        setTaskCall("lookupDept", nullptr);
    }

    // The alarm picture shows clear of the buttons, and a click on it brings the alarm tab.
    void alarmPictureStandsClear() {
        TaskFixture f;
        f.add({{"Ring", "Pending", 2, "Low", "", "", "Show", "Yes"}});
        bool done = false;
        f.d.start([&] {
            todoRelation->open();
            todoHandler->useFile();
            todoRecord().Task = "Ring";
            todoFile().get(Tod::KEYTASK);
            // With the alarm on, the form keeps this date and time when it opens, unlike for a
            // task whose alarm is off.
            todoRecord().AlarmDate = dlv::today() + 1;
            todoRecord().AlarmTime = clockOf(9, 0);
            todoFile().put();
            todoRelation->close();
            done = true;
        });
        f.d.runUntil([&] { return done; });
        FormRun run;
        startForm(f, run, ChangeRecord, "Ring");
        Window& w = f.d.window("Updatetodo");
        QVERIFY(f.d.onScreen(w, "?ALARMACTIVE:2"));
        const QRect picture = shownAt(f.d, w, "?ALARMACTIVE:2");
        // The picture may not overlap the buttons or the tab sheet, not even by an edge.
        for (const char* use : {"?OK", "?CANCEL", "?PRINT", "?SHEET1"})
            QVERIFY2(!shownAt(f.d, w, use).intersects(picture), use);
        // The click changes the tab and nothing in the record, so the Cancel below ends the form
        // without a question.
        f.d.press(w, "?REGION1:2");
        QVERIFY(!run.ended);
        QCOMPARE(f.d.control(w, "?SHEET1").currentTab(), w.number("?TAB3"));
        f.d.press(w, "?CANCEL");
        QVERIFY(run.ended);
    }

    // Escape answers Cancel: at once when nothing changed, with the "Save Record" question
    // when something did.
    void escapeIsCancel() {
        TaskFixture f;
        f.add({{"Leave me", "Pending", 2, "Low"}});
        FormRun run;
        startForm(f, run, ChangeRecord, "Leave me");
        Window& w = f.d.window("Updatetodo");
        f.d.key(w, KeyEsc);
        QVERIFY(run.ended);
        QCOMPARE(run.response, int(RequestCancelled));
        // The fixture itself shows no message either, so the list can be compared with empty.
        QVERIFY(f.d.shownMessages().empty());
        FormRun again;
        startForm(f, again, ChangeRecord, "Leave me");
        Window& w2 = f.d.window("Updatetodo");
        f.d.press(w2, "?TOD:PRIORITY:RADIOHIGH");
        f.d.scriptButton(ButtonNo);
        // The same key with a change pending: the question comes, and No leaves the stored
        // priority as it was.
        f.d.key(w2, KeyEsc);
        QCOMPARE(f.d.lastMessage().caption, QString("Save Record"));
        QVERIFY(again.ended);
        TodoRecord t;
        QVERIFY(f.fetch("Leave me", t));
        QCOMPARE(t.Priority.str(), QString("Low"));
    }

    // The history key puts back a field's value from the last completed form.
    void historyKey() {
        TaskFixture f;
        FormRun first;
        startForm(f, first, InsertRecord);
        Window& w = f.d.window("Updatetodo");
        f.d.type(w, "?TOD:TASK", "Remembered task");
        f.d.press(w, "?OK");
        QVERIFY(first.ended);
        FormRun second;
        startForm(f, second, InsertRecord);
        Window& w2 = f.d.window("Updatetodo");
        QCOMPARE(f.d.text(w2, "?TOD:TASK").trimmed(), QString());
        QCOMPARE(w2.focused(), w2.number("?TOD:TASK")); // the first field
        f.d.key(w2, KeyCtrl | 0xC0);
        QCOMPARE(f.d.text(w2, "?TOD:TASK").trimmed(), QString("Remembered task"));
        // The text put back counts as a change, so Cancel asks whether to save.
        f.d.scriptButton(ButtonNo);
        f.d.press(w2, "?CANCEL");
        QVERIFY(second.ended);
    }

    // Entering the staff field offers the staff list only when the name is no known one.
    void staffFieldOffersList() {
        TaskFixture f;
        lookups = 0;
        setTaskCall("lookupName", &fakeLookupName);
        FormRun run;
        startForm(f, run, InsertRecord);
        Window& w = f.d.window("Updatetodo");
        f.d.key(w, KeyAlt | 'A'); // "&Assigned:"
        QCOMPARE(lookups, 1);
        QCOMPARE(f.d.text(w, "?TOD:ASSIGNED").trimmed(), QString("Zoe"));
        f.d.type(w, "?TOD:TASK", "Zoe's task");
        f.d.press(w, "?OK");
        QVERIFY(run.ended);
        bool done = false;
        // Saving a task for "Zoe" did not make her a staff member. She is added here, after which
        // the same field finds the name and opens no list.
        f.d.start([&] {
            staffRelation->open();
            staffHandler->useFile();
            staffHandler->primeRecord();
            staffRecord().STAFFNAME = "Zoe";
            staffFile().add();
            staffRelation->close();
            done = true;
        });
        f.d.runUntil([&] { return done; });
        FormRun change;
        startForm(f, change, ChangeRecord, "Zoe's task");
        Window& w2 = f.d.window("Updatetodo");
        f.d.key(w2, KeyAlt | 'A');
        // The count stays at 1 because the name is known now; the button below opens the list all
        // the same and brings it to 2.
        QCOMPARE(lookups, 1);
        f.d.press(w2, "?CALLLOOKUP"); // the button always offers it
        QCOMPARE(lookups, 2);
        f.d.press(w2, "?CANCEL");
        setTaskCall("lookupName", nullptr);
    }

    // The record toolbar's save-and-move runs the same steps as OK.
    void toolbarSaveAndNext() {
        TaskFixture f;
        f.add({{"One", "Pending", 2, "Low"}, {"Two", "Pending", 2, "Low"}});
        // Opened from the list and not through startForm, because moving on needs the list to know
        // which task comes next.
        Window& b = f.openBrowse();
        f.d.selectRow(b, "?Browse:1", 1);
        f.d.key(b, KeyEnter, "?Browse:1");
        Window& w = f.d.window("Updatetodo");
        QCOMPARE(f.d.text(w, "?TOD:TASK").trimmed(), QString("One"));
        f.d.press(w, "?TOD:PRIORITY:RADIOHIGH");
        // Sends the toolbar's request to the form's thread as an accepted event, in place of a
        // click on a control of the form.
        f.d.post(w.thread(), EventAccepted, 3009);
        // The window is looked up afresh, since the form now shows the next task.
        Window& next = f.d.window("Updatetodo");
        QCOMPARE(f.d.text(next, "?TOD:TASK").trimmed(), QString("Two"));
        TodoRecord t;
        QVERIFY(f.fetch("One", t));
        QCOMPARE(t.Priority.str(), QString("High"));
        // The number and the change date come from the steps OK runs, so finding them shows that
        // the move did not bypass those steps.
        QCOMPARE(int(t.PRIORITY123.get()), 1);
        QCOMPARE(t.UpdateDate.get(), f.today());
        f.d.press(next, "?CANCEL");
    }
};

// Supplies main() for this test program; the .moc include below it holds the code Qt generates for
// the test class.
QTEST_MAIN(TestTaskForm)
#include "tst_task_form.moc"
