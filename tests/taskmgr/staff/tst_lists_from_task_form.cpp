// The staff and department lists called from the task form on its thread: choosing fills the
// form's field, a rename made meanwhile leaves the form's unsaved task as it was, and focus
// coming back to the name entry after a cancelled list does not open the list again.
#include "tests/taskmgr/staff/StaffFixture.h"

#include "taskmgr/TaskCalls.h"
#include "taskmgr/TaskDefaults.h"
#include "taskmgr/Updatetodo.h"
#include "taskmgr/lookupDept.h"
#include "taskmgr/lookupName.h"

using namespace dlv;

namespace {

int staffListCalls = 0;
int deptListCalls = 0;

void countedLookupName() {
    ++staffListCalls;
    lookupNameProc();
}

void countedLookupDept() {
    ++deptListCalls;
    lookupDeptProc();
}

// The task form with the insert request, as the task browse's Insert runs it.
void startInsert(StaffFixture& f, StaffFixture::Run& run) {
    f.d.start([&run] {
        todoRelation->open();
        todoHandler->primeRecord();
        globalRequest() = InsertRecord;
        UpdatetodoProc();
        run.response = globalResponse();
        todoRelation->close();
        run.ended = true;
    });
    f.d.runUntilIdle();
}

} // namespace

class TestListsFromTaskForm : public QObject {
    Q_OBJECT
private slots:
    void init() {
        staffListCalls = deptListCalls = 0;
        NewTaskDefaultName = QString();
        NewTaskDefaultDept = QString();
        setTaskCall(QStringLiteral("lookupName"), &countedLookupName);
        setTaskCall(QStringLiteral("lookupDept"), &countedLookupDept);
    }

    // The lookup button opens the list in select mode; the chosen row goes into the field.
    void choosingFillsTheField_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("field");
        QTest::newRow("staff") << "?CALLLOOKUP"
                               << "lookupName"
                               << "?TOD:ASSIGNED";
        QTest::newRow("dept") << "?CALLLOOKUP:2"
                              << "lookupDept"
                              << "?TOD:TASKDEPT";
    }
    void choosingFillsTheField() {
        QFETCH(QString, button);
        QFETCH(QString, list);
        QFETCH(QString, field);
        StaffFixture f;
        f.addStaff({"Ann", "Bob"});
        f.addDepts({"Sales", "Stores"});
        NewTaskDefaultName = "Ann";
        NewTaskDefaultDept = "Sales";
        StaffFixture::Run run;
        startInsert(f, run);
        Window& form = f.d.window("Updatetodo");
        f.d.press(form, button);
        Window& w = f.d.window(list);
        QVERIFY(f.d.visible(w, "?Select:2"));
        f.d.doubleClickRow(w, "?Browse:1", 2);
        QVERIFY(f.d.findWindow(list) == nullptr);
        QCOMPARE(f.d.text(form, field).trimmed(), QString(list == "lookupName" ? "Bob" : "Stores"));
        QVERIFY(!run.ended);
    }

    // A rename in the list works on its own buffer: the form's unsaved task, assigned to the
    // old name, is left as typed, and OK saves it so; the stored tasks follow the rename.
    void renameInTheListLeavesTheUnsavedTaskIntact() {
        StaffFixture f;
        f.addStaff({"Ann", "Bob"});
        f.addTasks({{"t1", "Ann", ""}, {"t2", "ANN", ""}, {"t3", "Bob", ""}});
        NewTaskDefaultName = "Ann";
        StaffFixture::Run run;
        startInsert(f, run);
        Window& form = f.d.window("Updatetodo");
        f.d.type(form, "?TOD:TASK", "New job");
        f.d.press(form, "?CALLLOOKUP");
        QCOMPARE(staffListCalls, 1);
        Window& w = f.d.window("lookupName");
        f.d.selectRow(w, "?Browse:1", 1);
        f.d.press(w, "?Change:3");
        f.d.typeKeys(w, "?EditInPlace", "Anne");
        f.d.key(w, KeyEnter, "?EditInPlace");
        QVERIFY(!w.has("?EditInPlace"));
        QCOMPARE(f.tasks().at("t2"), QString("Anne"));
        f.d.press(w, "?Close");
        QVERIFY(f.d.findWindow("lookupName") == nullptr);

        QCOMPARE(f.d.text(form, "?TOD:TASK").trimmed(), QString("New job"));
        QCOMPARE(f.d.text(form, "?TOD:ASSIGNED").trimmed(), QString("Ann"));
        QVERIFY(!run.ended);
        f.d.press(form, "?OK");
        QVERIFY(run.ended);
        QCOMPARE(run.response, int(RequestCompleted));
        QCOMPARE(f.messageCaptions(), QStringList{});
        QCOMPARE(f.tasks(),
                 (std::map<QString, QString>{
                     {"New job", "Ann"}, {"t1", "Anne"}, {"t2", "Anne"}, {"t3", "Bob"}}));
    }

    // Entering a name entry whose text is no known name opens the list; cancelling it brings
    // the focus back to the entry, which must not open the list again, nor must the form's
    // window becoming active again. Moving to the entry anew does.
    void cancelledListIsNotOpenedAgainByReturningFocus_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("list");
        QTest::newRow("staff") << "?TOD:ASSIGNED"
                               << "lookupName";
        QTest::newRow("dept") << "?TOD:TASKDEPT"
                              << "lookupDept";
    }
    // The user reaches a name field with the keyboard: the staff field by its prompt's
    // accelerator, the department field backwards from the task's, past no other name field.
    static void enter(StaffFixture& f, Window& form, const QString& field) {
        if (field == "?TOD:ASSIGNED") {
            f.d.key(form, KeyAlt | 'A');
            return;
        }
        f.d.key(form, KeyAlt | 'T');
        for (int i = 0; i < 12 && form.focused() != form.number(field); ++i)
            f.d.key(form, KeyShift | KeyTab);
    }
    void cancelledListIsNotOpenedAgainByReturningFocus() {
        QFETCH(QString, field);
        QFETCH(QString, list);
        const int& calls = list == "lookupName" ? staffListCalls : deptListCalls;
        StaffFixture f;
        f.addStaff({"Ann"});
        f.addDepts({"Sales"});
        StaffFixture::Run run;
        startInsert(f, run);
        Window& form = f.d.window("Updatetodo");
        QCOMPARE(calls, 0);
        enter(f, form, field);
        QCOMPARE(calls, 1);
        f.d.press(f.d.window(list), "?Close");
        f.d.runUntilIdle();
        QVERIFY(f.d.findWindow(list) == nullptr);
        QCOMPARE(calls, 1);
        f.d.activate(form);
        QCOMPARE(calls, 1);
        QVERIFY(f.d.findWindow(list) == nullptr);

        f.d.key(form, KeyAlt | 'T');
        QCOMPARE(form.focused(), form.number("?TOD:TASK"));
        enter(f, form, field);
        QCOMPARE(calls, 2);
        f.d.closeBox(f.d.window(list));
        QCOMPARE(calls, 2);
        QVERIFY(!run.ended);
    }
};

QTEST_MAIN(TestListsFromTaskForm)
#include "tst_lists_from_task_form.moc"
