// The staff and department forms as the task tree calls them: insert, change with the rename
// cascade, delete after the question without a window, and view; the required name, duplicates
// and Cancel.
#include "tests/taskmgr/staff/StaffFixture.h"

#include "taskmgr/UpdateDept.h"
#include "taskmgr/Updatestaff.h"

using namespace dlv;

namespace {

struct Kind {
    QString procedure;
    QString entry;
    void (*body)();
    void (*load)(const QString&);
    QString insertCaption, changeCaption;
};

Kind kindOf(const QString& procedure) {
    if (procedure == QLatin1String("Updatestaff"))
        return {procedure,          "?STA:STAFFNAME",   &UpdatestaffProc, &StaffFixture::loadStaff,
                "Add a Staff Name", "Update Staff Name"};
    return {procedure,           "?DEP:DEPTNAME",       &UpdateDeptProc, &StaffFixture::loadDept,
            "Add Dept/Category", "Update Dept/Category"};
}

void addNames(StaffFixture& f, const Kind& k, const QStringList& names) {
    k.procedure == QLatin1String("Updatestaff") ? f.addStaff(names) : f.addDepts(names);
}

QStringList sortedNames(StaffFixture& f, const Kind& k) {
    QStringList n = k.procedure == QLatin1String("Updatestaff") ? f.staffNames() : f.deptNames();
    n.sort();
    return n;
}

void bothForms() {
    QTest::addColumn<QString>("procedure");
    QTest::newRow("staff") << "Updatestaff";
    QTest::newRow("dept") << "UpdateDept";
}

} // namespace

class TestStaffForms : public QObject {
    Q_OBJECT
private slots:
    void insertNeedsAName_data() { bothForms(); }

    // Insert: the caption of the request; OK with a blank name stops at the entry and saves
    // nothing; a name then saves with response completed.
    void insertNeedsAName() {
        QFETCH(QString, procedure);
        const Kind k = kindOf(procedure);
        StaffFixture f;
        StaffFixture::Run run;
        f.start(run, k.body, InsertRecord, [] {
            staffHandler->primeRecord();
            deptHandler->primeRecord();
        });
        Window& w = f.d.window(procedure);
        QCOMPARE(w.caption(), k.insertCaption);
        QCOMPARE(w.focused(), w.number(k.entry));
        f.d.press(w, "?OK");
        QVERIFY(!run.ended);
        QCOMPARE(w.focused(), w.number(k.entry));
        QCOMPARE(sortedNames(f, k), QStringList{});
        f.d.type(w, k.entry, "Sales");
        f.d.press(w, "?OK");
        QVERIFY(run.ended);
        QCOMPARE(run.response, int(RequestCompleted));
        QCOMPARE(sortedNames(f, k), QStringList{"Sales"});
    }

    void changeRenamesTheTasks_data() { bothForms(); }

    // Change: the record the caller loaded, renamed; every task of the old name follows.
    void changeRenamesTheTasks() {
        QFETCH(QString, procedure);
        const Kind k = kindOf(procedure);
        const bool staff = procedure == QLatin1String("Updatestaff");
        StaffFixture f;
        addNames(f, k, {"Ann", "Bob"});
        f.addTasks({{"t1", "Ann", "Ann"}, {"t2", "aNN", "aNN"}, {"t3", "Bob", "Bob"}});
        StaffFixture::Run run;
        f.start(run, k.body, ChangeRecord, [&k] { k.load("Ann"); });
        Window& w = f.d.window(procedure);
        QCOMPARE(w.caption(), k.changeCaption);
        QCOMPARE(f.d.text(w, k.entry).trimmed(), QString("Ann"));
        f.d.type(w, k.entry, "Anne");
        f.d.press(w, "?OK");
        QVERIFY(run.ended);
        QCOMPARE(run.response, int(RequestCompleted));
        QCOMPARE(sortedNames(f, k), (QStringList{"Anne", "Bob"}));
        QCOMPARE(f.tasks(!staff),
                 (std::map<QString, QString>{{"t1", "Anne"}, {"t2", "Anne"}, {"t3", "Bob"}}));
    }

    void deleteAsksWithoutAWindow_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<int>("answer");
        QTest::newRow("staff, Yes") << "Updatestaff" << int(ButtonYes);
        QTest::newRow("staff, No") << "Updatestaff" << int(ButtonNo);
        QTest::newRow("dept, Yes") << "UpdateDept" << int(ButtonYes);
        QTest::newRow("dept, No") << "UpdateDept" << int(ButtonNo);
    }

    // Delete: "Confirm Delete" before any window shows; Yes deletes (tasks keep the name) and
    // answers completed, No deletes nothing and answers cancelled.
    void deleteAsksWithoutAWindow() {
        QFETCH(QString, procedure);
        QFETCH(int, answer);
        const Kind k = kindOf(procedure);
        const bool staff = procedure == QLatin1String("Updatestaff");
        StaffFixture f;
        addNames(f, k, {"Ann", "Bob"});
        f.addTasks({{"t1", "Ann", "Ann"}});
        f.d.scriptButton(answer);
        StaffFixture::Run run;
        f.start(run, k.body, DeleteRecord, [&k] { k.load("Ann"); });
        QVERIFY(run.ended);
        QCOMPARE(f.messageCaptions(), QStringList{"Confirm Delete"});
        QVERIFY(f.d.findWindow(procedure) == nullptr);
        QCOMPARE(run.response, int(answer == ButtonYes ? RequestCompleted : RequestCancelled));
        QCOMPARE(sortedNames(f, k),
                 answer == ButtonYes ? QStringList{"Bob"} : (QStringList{"Ann", "Bob"}));
        QCOMPARE(f.tasks(!staff).at("t1"), QString("Ann"));
    }

    void viewSavesNothing_data() { bothForms(); }

    // View: the name shows; OK closes without saving whatever was typed, answering cancelled.
    void viewSavesNothing() {
        QFETCH(QString, procedure);
        const Kind k = kindOf(procedure);
        StaffFixture f;
        addNames(f, k, {"Ann"});
        StaffFixture::Run run;
        f.start(run, k.body, ViewRecord, [&k] { k.load("Ann"); });
        Window& w = f.d.window(procedure);
        QCOMPARE(w.caption(), QString("View Record"));
        QCOMPARE(f.d.text(w, k.entry).trimmed(), QString("Ann"));
        f.d.type(w, k.entry, "Zed");
        f.d.press(w, "?OK");
        QVERIFY(run.ended);
        QCOMPARE(run.response, int(RequestCancelled));
        QCOMPARE(f.messageCaptions(), QStringList{});
        QCOMPARE(sortedNames(f, k), QStringList{"Ann"});
    }

    // A staff name that another record has, ignoring case, is refused naming the key; the
    // form stays open with the entry, and Cancel then leaves without saving.
    void duplicateStaffKeepsTheFormOpen_data() {
        QTest::addColumn<int>("request");
        QTest::newRow("insert") << int(InsertRecord);
        QTest::newRow("change") << int(ChangeRecord);
    }
    void duplicateStaffKeepsTheFormOpen() {
        QFETCH(int, request);
        StaffFixture f;
        f.addStaff({"Ann", "Bob"});
        StaffFixture::Run run;
        f.start(run, &UpdatestaffProc, request, [request] {
            if (request == InsertRecord)
                staffHandler->primeRecord();
            else
                StaffFixture::loadStaff("Bob");
        });
        Window& w = f.d.window("Updatestaff");
        f.d.type(w, "?STA:STAFFNAME", "ANN");
        f.d.scriptButton(ButtonOk);
        f.d.press(w, "?OK");
        QVERIFY(!run.ended);
        if (request == InsertRecord) {
            QCOMPARE(f.messageCaptions(), QStringList{"Duplicate Key Error"});
            QVERIFY(f.d.lastMessage().text.endsWith("STA:KeyStaffname"));
        } else {
            QCOMPARE(f.messageCaptions(), QStringList{"Record was not updated"});
            QCOMPARE(f.d.lastMessage().text,
                     QString("An error (Creates Duplicate Key) was experienced when making "
                             "changes to the Staff file."));
        }
        QCOMPARE(f.d.text(w, "?STA:STAFFNAME").trimmed(), QString("ANN"));
        QCOMPARE(f.staffNames(), (QStringList{"Ann", "Bob"}));
        f.d.scriptButton(ButtonNo); // "Save Record": leave without saving
        f.d.press(w, "?CANCEL");
        QVERIFY(run.ended);
        QCOMPARE(run.response, int(RequestCancelled));
        QCOMPARE(f.staffNames(), (QStringList{"Ann", "Bob"}));
    }

    // Another user renamed the staff member after the caller read it: the change is refused
    // with "Record Was Not Updated", nothing is overwritten and the form stays open.
    void changedMeanwhileOverwritesNothing() {
        StaffFixture f;
        f.addStaff({"Ann"});
        f.addTasks({{"t1", "Ann", ""}});
        StaffFixture::Run run;
        f.start(run, &UpdatestaffProc, ChangeRecord, [] { StaffFixture::loadStaff("Ann"); });
        Window& w = f.d.window("Updatestaff");
        f.onThread([] {
            StaffFixture::loadStaff("Ann");
            staffRecord().STAFFNAME = "Annette";
            QCOMPARE(staffFile().put(), 0);
        });
        f.d.type(w, "?STA:STAFFNAME", "Anne");
        f.d.scriptButton(ButtonOk);
        f.d.press(w, "?OK");
        QVERIFY(!run.ended);
        QCOMPARE(f.messageCaptions(), QStringList{"Record Was Not Updated"});
        QCOMPARE(f.staffNames(), QStringList{"Annette"});
        QCOMPARE(f.tasks().at("t1"), QString("Ann"));
        f.d.scriptButton(ButtonNo);
        f.d.press(w, "?CANCEL");
        QCOMPARE(run.response, int(RequestCancelled));
        QCOMPARE(f.staffNames(), QStringList{"Annette"});
    }

    // Departments may share a name: the form adds a second one.
    void departmentsMayRepeat() {
        StaffFixture f;
        f.addDepts({"Sales"});
        StaffFixture::Run run;
        f.start(run, &UpdateDeptProc, InsertRecord, [] { deptHandler->primeRecord(); });
        Window& w = f.d.window("UpdateDept");
        f.d.type(w, "?DEP:DEPTNAME", "SALES");
        f.d.press(w, "?OK");
        QCOMPARE(run.response, int(RequestCompleted));
        QCOMPARE(f.deptNames(), (QStringList{"Sales", "SALES"}));
    }

    // Cancel on an unchanged form closes at once with response cancelled.
    void cancelUnchanged_data() { bothForms(); }
    void cancelUnchanged() {
        QFETCH(QString, procedure);
        const Kind k = kindOf(procedure);
        StaffFixture f;
        addNames(f, k, {"Ann"});
        StaffFixture::Run run;
        f.start(run, k.body, ChangeRecord, [&k] { k.load("Ann"); });
        f.d.press(f.d.window(procedure), "?CANCEL");
        QVERIFY(run.ended);
        QCOMPARE(run.response, int(RequestCancelled));
        QCOMPARE(f.messageCaptions(), QStringList{});
    }
};

QTEST_MAIN(TestStaffForms)
#include "tst_staff_forms.moc"
