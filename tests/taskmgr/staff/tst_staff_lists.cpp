// The staff and department lists driven as a user would: the empty table, insert, rename and
// delete in place with the cascade into the tasks, duplicates, blank names, select mode against
// maintenance mode, the arrows while editing, the locator and the right-click tip.
#include "tests/taskmgr/staff/StaffFixture.h"

#include "helptips/Kelvor.h"
#include "platform/records/FaultInjection.h"
#include "platform/records/RecordErrors.h"
#include "taskmgr/lookupDept.h"
#include "taskmgr/lookupName.h"

using namespace dlv;

namespace {

const QString kEditor = QStringLiteral("?EditInPlace");

bool isStaff(const QString& procedure) {
    return procedure == QLatin1String("lookupName");
}

void (*bodyOf(const QString& procedure))() {
    return isStaff(procedure) ? &lookupNameProc : &lookupDeptProc;
}

QStringList shownNames(StaffFixture& f, Window& w) {
    QStringList out;
    for (const QStringList& r : f.d.rows(w, "?Browse:1"))
        out << r.value(0).trimmed();
    return out;
}

bool editing(StaffFixture& f, Window& w) {
    (void)f;
    return w.has(kEditor);
}

// Types into the open editor and ends with `key`.
void typeInPlace(StaffFixture& f, Window& w, const QString& text, int key = KeyEnter) {
    QVERIFY(w.has(kEditor));
    f.d.typeKeys(w, kEditor, text);
    f.d.key(w, key, kEditor);
}

} // namespace

class TestStaffLists : public QObject {
    Q_OBJECT
private slots:
    // Escape ends an edit in place; with no edit it leaves a list called to choose from, and a
    // maintenance list stays open.
    void escape_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<int>("request");
        QTest::newRow("staff, select") << "lookupName" << int(SelectRecord);
        QTest::newRow("staff, maintenance") << "lookupName" << 0;
        QTest::newRow("dept, select") << "lookupDept" << int(SelectRecord);
    }
    void escape() {
        QFETCH(QString, procedure);
        QFETCH(int, request);
        StaffFixture f;
        isStaff(procedure) ? f.addStaff({"Ann", "Bob"}) : f.addDepts({"Ann", "Bob"});
        StaffFixture::Run run;
        f.start(run, bodyOf(procedure), request);
        Window& w = f.d.window(procedure);
        f.d.selectRow(w, "?Browse:1", 2);
        f.d.press(w, "?Change:3");
        QVERIFY(editing(f, w));
        f.d.key(w, KeyEsc, kEditor);
        QVERIFY(!editing(f, w));
        QVERIFY(!run.ended);
        f.d.key(w, KeyEsc);
        QCOMPARE(run.ended, request == SelectRecord);
        if (run.ended)
            QCOMPARE(run.response, int(RequestCancelled));
        else
            f.d.press(w, "?Close");
        QVERIFY(run.ended);
    }

    // In select mode the select button is the default button while there are rows, so that
    // Enter chooses the row; a maintenance list keeps Update as its default button.
    void selectButtonIsTheDefault_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<int>("request");
        QTest::newRow("staff, select") << "lookupName" << int(SelectRecord);
        QTest::newRow("dept, select") << "lookupDept" << int(SelectRecord);
        QTest::newRow("staff, maintenance") << "lookupName" << 0;
    }
    void selectButtonIsTheDefault() {
        QFETCH(QString, procedure);
        QFETCH(int, request);
        StaffFixture f;
        isStaff(procedure) ? f.addStaff({"Ann", "Bob"}) : f.addDepts({"Ann", "Bob"});
        StaffFixture::Run run;
        f.start(run, bodyOf(procedure), request);
        Window& w = f.d.window(procedure);
        const bool selecting = request == SelectRecord;
        QCOMPARE(f.d.control(w, "?Select:2").isDefault(), selecting);
        QCOMPARE(f.d.control(w, "?Change:3").isDefault(), !selecting);
        f.d.selectRow(w, "?Browse:1", 2);
        f.d.key(w, KeyEnter);
        if (selecting) {
            QVERIFY(run.ended);
            QCOMPARE(run.response, int(RequestCompleted));
            QCOMPARE(run.chosen, QString("Bob"));
        } else {
            QVERIFY(editing(f, w)); // Update edits the row in place
            f.d.key(w, KeyEsc, kEditor);
            f.d.press(w, "?Close");
            QVERIFY(run.ended);
        }
    }

    void emptyTable_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<int>("request");
        QTest::newRow("staff, maintenance") << "lookupName" << 0;
        QTest::newRow("staff, select") << "lookupName" << int(SelectRecord);
        QTest::newRow("dept, maintenance") << "lookupDept" << 0;
        QTest::newRow("dept, select") << "lookupDept" << int(SelectRecord);
    }

    // No rows: Update and Delete disabled, the select button (when shown) disabled until a row
    // is there; Close answers cancelled in both modes.
    void emptyTable() {
        QFETCH(QString, procedure);
        QFETCH(int, request);
        StaffFixture f;
        StaffFixture::Run run;
        f.start(run, bodyOf(procedure), request);
        Window& w = f.d.window(procedure);
        QCOMPARE(f.d.rowCount(w, "?Browse:1"), 0);
        QVERIFY(f.d.enabled(w, "?Insert:3"));
        QVERIFY(!f.d.enabled(w, "?Change:3"));
        QVERIFY(!f.d.enabled(w, "?Delete:3"));
        QCOMPARE(f.d.visible(w, "?Select:2"), request == SelectRecord);
        QVERIFY(!f.d.enabled(w, "?Select:2"));

        f.d.press(w, "?Insert:3");
        typeInPlace(f, w, "Ann");
        QCOMPARE(shownNames(f, w), QStringList{"Ann"});
        QCOMPARE(f.d.enabled(w, "?Select:2"), request == SelectRecord);
        QVERIFY(f.d.enabled(w, "?Change:3"));
        QVERIFY(f.d.enabled(w, "?Delete:3"));

        f.d.press(w, "?Close");
        QVERIFY(run.ended);
        QCOMPARE(run.response, int(RequestCancelled));
        QCOMPARE(isStaff(procedure) ? f.staffNames() : f.deptNames(), QStringList{"Ann"});
    }

    void renameCascades_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("staff Ann to Anne") << "lookupName"
                                           << "Ann"
                                           << "Anne";
        QTest::newRow("staff, letter case only") << "lookupName"
                                                 << "Ann"
                                                 << "ANN";
        QTest::newRow("dept Ann to Anne") << "lookupDept"
                                          << "Ann"
                                          << "Anne";
    }

    // Every task that held the old name in any letter case takes the new one; others stay.
    void renameCascades() {
        QFETCH(QString, procedure);
        QFETCH(QString, from);
        QFETCH(QString, to);
        const bool staff = isStaff(procedure);
        StaffFixture f;
        staff ? f.addStaff({"Ann", "Bob"}) : f.addDepts({"Ann", "Bob"});
        const auto task = [&](const char* t, const char* name) {
            return staff ? StaffFixture::Task{t, name, "Other"}
                         : StaffFixture::Task{t, "Other", name};
        };
        f.addTasks({task("t1", "Ann"), task("t2", "ANN"), task("t3", "ann"), task("t4", "Bob"),
                    task("t5", "Annie")});
        StaffFixture::Run run;
        f.start(run, bodyOf(procedure), 0);
        Window& w = f.d.window(procedure);
        QCOMPARE(shownNames(f, w), (QStringList{"Ann", "Bob"}));
        f.d.selectRow(w, "?Browse:1", 1);
        f.d.press(w, "?Change:3");
        QCOMPARE(f.d.text(w, kEditor).trimmed(), from);
        typeInPlace(f, w, to);
        QVERIFY(!editing(f, w));
        QCOMPARE(shownNames(f, w), (QStringList{to, "Bob"}));
        const std::map<QString, QString> expected{
            {"t1", to}, {"t2", to}, {"t3", to}, {"t4", "Bob"}, {"t5", "Annie"}};
        QCOMPARE(f.tasks(!staff), expected);
        f.d.press(w, "?Close");
        QCOMPARE(run.response, int(RequestCancelled));
    }

    // Links are by text: renaming one of two departments of the same name moves the tasks of
    // both.
    void renamingOneOfTwoLikeNamedDepartmentsMovesAllTheirTasks() {
        StaffFixture f;
        f.addDepts({"Sales", "Sales"});
        f.addTasks({{"t1", "Ann", "Sales"}, {"t2", "Bob", "sales"}});
        StaffFixture::Run run;
        f.start(run, &lookupDeptProc, 0);
        Window& w = f.d.window("lookupDept");
        QCOMPARE(shownNames(f, w), (QStringList{"Sales", "Sales"}));
        f.d.doubleClickRow(w, "?Browse:1", 2);
        typeInPlace(f, w, "Marketing");
        QCOMPARE(f.tasks(true),
                 (std::map<QString, QString>{{"t1", "Marketing"}, {"t2", "Marketing"}}));
        QStringList names = f.deptNames();
        names.sort();
        QCOMPARE(names, (QStringList{"Marketing", "Sales"}));
    }

    // A second staff member of the same name, ignoring case, is refused naming the key and
    // nothing is written; the edit stays open with what was typed. Departments may repeat.
    void duplicateNames_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<bool>("change"); // rename Bob instead of inserting
        QTest::newRow("staff insert") << "lookupName" << false;
        QTest::newRow("staff rename") << "lookupName" << true;
        QTest::newRow("dept insert") << "lookupDept" << false;
        QTest::newRow("dept rename") << "lookupDept" << true;
    }
    void duplicateNames() {
        QFETCH(QString, procedure);
        QFETCH(bool, change);
        const bool staff = isStaff(procedure);
        StaffFixture f;
        staff ? f.addStaff({"Ann", "Bob"}) : f.addDepts({"Ann", "Bob"});
        f.addTasks({{"t1", "Bob", "Bob"}});
        StaffFixture::Run run;
        f.start(run, bodyOf(procedure), 0);
        Window& w = f.d.window(procedure);
        if (change) {
            f.d.selectRow(w, "?Browse:1", 2);
            f.d.press(w, "?Change:3");
        } else {
            f.d.press(w, "?Insert:3");
        }
        f.d.scriptButton(ButtonOk);
        typeInPlace(f, w, "aNN");
        QStringList names = staff ? f.staffNames() : f.deptNames();
        names.sort();
        if (staff && change) {
            // A rename is a change the file refused, with the runtime's text for a duplicate.
            QCOMPARE(f.messageCaptions(), QStringList{"Record was not updated"});
            QCOMPARE(f.d.lastMessage().text,
                     QString("An error (Creates Duplicate Key) was experienced when making "
                             "changes to the Staff file."));
        } else if (staff) {
            QCOMPARE(f.messageCaptions(), QStringList{"Duplicate Key Error"});
            QCOMPARE(f.d.lastMessage().text,
                     QString("Adding this record creates a duplicate entry for the key: "
                             "STA:KeyStaffname"));
        }
        if (staff) {
            QVERIFY(editing(f, w));
            QCOMPARE(f.d.text(w, kEditor).trimmed(), QString("aNN"));
            QCOMPARE(names, (QStringList{"Ann", "Bob"}));
            QCOMPARE(f.tasks().at("t1"), QString("Bob"));
            f.d.key(w, KeyEsc, kEditor);
            QVERIFY(!editing(f, w));
            QCOMPARE(shownNames(f, w), (QStringList{"Ann", "Bob"}));
        } else {
            QCOMPARE(f.messageCaptions(), QStringList{});
            QVERIFY(!editing(f, w));
            QCOMPARE(names,
                     change ? (QStringList{"Ann", "aNN"}) : (QStringList{"Ann", "Bob", "aNN"}));
            if (change)
                QCOMPARE(f.tasks(true).at("t1"), QString("aNN"));
        }
    }

    void blankName_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<bool>("change");
        QTest::addColumn<int>("key");
        QTest::newRow("staff insert, Enter") << "lookupName" << false << int(KeyEnter);
        QTest::newRow("staff rename, Enter") << "lookupName" << true << int(KeyEnter);
        QTest::newRow("staff rename, Tab") << "lookupName" << true << int(KeyTab);
        QTest::newRow("staff rename, Down") << "lookupName" << true << int(KeyDown);
        QTest::newRow("dept rename, Enter") << "lookupDept" << true << int(KeyEnter);
        QTest::newRow("dept insert, Up") << "lookupDept" << false << int(KeyUp);
    }

    // A blank name is refused as the forms' required entry is: the edit stays open and nothing
    // is saved, so no task loses its name and no unlisted record appears. Esc then cancels.
    void blankName() {
        QFETCH(QString, procedure);
        QFETCH(bool, change);
        QFETCH(int, key);
        const bool staff = isStaff(procedure);
        StaffFixture f;
        staff ? f.addStaff({"Ann", "Bob"}) : f.addDepts({"Ann", "Bob"});
        f.addTasks({{"t1", "Ann", "Ann"}});
        StaffFixture::Run run;
        f.start(run, bodyOf(procedure), 0);
        Window& w = f.d.window(procedure);
        f.d.selectRow(w, "?Browse:1", 1);
        f.d.press(w, change ? "?Change:3" : "?Insert:3");
        typeInPlace(f, w, "   ", key);
        QVERIFY(editing(f, w));
        QCOMPARE(w.focused(), w.number(kEditor));
        QCOMPARE(f.d.text(w, kEditor).trimmed(), QString()); // the same row, not the next
        QCOMPARE(f.messageCaptions(), QStringList{});
        QCOMPARE(staff ? f.staffNames() : f.deptNames(), (QStringList{"Ann", "Bob"}));
        QCOMPARE(f.tasks(!staff).at("t1"), QString("Ann"));
        f.d.key(w, KeyEsc, kEditor);
        QVERIFY(!editing(f, w));
        QCOMPARE(shownNames(f, w), (QStringList{"Ann", "Bob"}));
        // A name typed afterwards saves as usual.
        f.d.press(w, "?Insert:3");
        typeInPlace(f, w, "Cy");
        QCOMPARE(shownNames(f, w), (QStringList{"Ann", "Bob", "Cy"}));
    }

    void deleteAsksFirst_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<int>("answer");
        QTest::newRow("staff, Yes") << "lookupName" << int(ButtonYes);
        QTest::newRow("staff, No") << "lookupName" << int(ButtonNo);
        QTest::newRow("dept, Yes") << "lookupDept" << int(ButtonYes);
        QTest::newRow("dept, No") << "lookupDept" << int(ButtonNo);
    }

    // Yes deletes the row's record only: the tasks keep the name. No keeps it.
    void deleteAsksFirst() {
        QFETCH(QString, procedure);
        QFETCH(int, answer);
        const bool staff = isStaff(procedure);
        StaffFixture f;
        staff ? f.addStaff({"Ann", "Bob"}) : f.addDepts({"Ann", "Bob"});
        f.addTasks({{"t1", "Ann", "Ann"}});
        StaffFixture::Run run;
        f.start(run, bodyOf(procedure), 0);
        Window& w = f.d.window(procedure);
        f.d.selectRow(w, "?Browse:1", 1);
        f.d.scriptButton(answer);
        f.d.press(w, "?Delete:3");
        QCOMPARE(f.messageCaptions(), QStringList{"Confirm Delete"});
        QCOMPARE(f.d.lastMessage().text,
                 QString("Are you sure you want to delete the highlighted record?"));
        const QStringList left =
            answer == ButtonYes ? QStringList{"Bob"} : QStringList{"Ann", "Bob"};
        QCOMPARE(shownNames(f, w), left);
        QCOMPARE(staff ? f.staffNames() : f.deptNames(), left);
        QCOMPARE(f.tasks(!staff).at("t1"), QString("Ann"));
    }

    void selectAgainstMaintenance_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("how");
        for (const char* p : {"lookupName", "lookupDept"})
            for (const char* how : {"select button", "double click", "Enter"})
                QTest::newRow(qPrintable(QString("%1, %2").arg(p, how))) << p << how;
    }

    // Select mode hands the chosen row back in the buffer with response completed; the same
    // user action in maintenance mode starts an edit instead, and the select button is hidden.
    void selectAgainstMaintenance() {
        QFETCH(QString, procedure);
        QFETCH(QString, how);
        const bool staff = isStaff(procedure);
        for (const int request : {int(SelectRecord), 0}) {
            StaffFixture f;
            staff ? f.addStaff({"Ann", "Bob", "Cy"}) : f.addDepts({"Ann", "Bob", "Cy"});
            StaffFixture::Run run;
            f.start(run, bodyOf(procedure), request);
            Window& w = f.d.window(procedure);
            QCOMPARE(f.d.visible(w, "?Select:2"), request == SelectRecord);
            if (how == "select button") {
                if (request != SelectRecord)
                    continue; // hidden: nothing to press
                f.d.selectRow(w, "?Browse:1", 2);
                f.d.press(w, "?Select:2");
            } else if (how == "double click") {
                f.d.doubleClickRow(w, "?Browse:1", 2);
            } else {
                f.d.selectRow(w, "?Browse:1", 2);
                f.d.key(w, KeyEnter, "?Browse:1");
            }
            if (request == SelectRecord) {
                QVERIFY(run.ended);
                QCOMPARE(run.response, int(RequestCompleted));
                QCOMPARE(run.chosen, QString("Bob"));
            } else {
                QVERIFY(!run.ended);
                QVERIFY(editing(f, w));
                QCOMPARE(f.d.text(w, kEditor).trimmed(), QString("Bob"));
                f.d.key(w, KeyEsc, kEditor);
                f.d.closeBox(w);
                QVERIFY(run.ended);
                QCOMPARE(run.response, int(RequestCancelled));
            }
        }
    }

    // The close box in select mode, after rows were there to pick, answers cancelled.
    void closeBoxInSelectModeCancels() {
        StaffFixture f;
        f.addStaff({"Ann"});
        StaffFixture::Run run;
        f.start(run, &lookupNameProc, SelectRecord);
        f.d.closeBox(f.d.window("lookupName"));
        QVERIFY(run.ended);
        QCOMPARE(run.response, int(RequestCancelled));
    }

    // A rename that fails inside its transaction shows "Record was not updated" with the error,
    // changes neither the staff member nor a task, and keeps the edit open for another try.
    void failedRenameRollsBackAndKeepsTheEdit() {
        StaffFixture f;
        f.addStaff({"Ann", "Bob"});
        f.addTasks({{"t1", "Ann", ""}, {"t2", "ann", ""}});
        StaffFixture::Run run;
        f.start(run, &lookupNameProc, 0);
        Window& w = f.d.window("lookupName");
        f.d.selectRow(w, "?Browse:1", 1);
        f.d.press(w, "?Change:3");
        FaultInjection::arm("put", 2, RecordError::FileSystemError, "TODO.TPS");
        f.d.scriptButton(ButtonOk);
        typeInPlace(f, w, "Anne");
        FaultInjection::disarmAll();
        QCOMPARE(f.messageCaptions(), QStringList{"Record was not updated"});
        QCOMPARE(f.d.lastMessage().text, QString("An error (File System Error) was experienced "
                                                 "when making changes to the Staff file."));
        QVERIFY(editing(f, w));
        QCOMPARE(f.d.text(w, kEditor).trimmed(), QString("Anne"));
        QCOMPARE(f.staffNames(), (QStringList{"Ann", "Bob"}));
        QCOMPARE(f.tasks(), (std::map<QString, QString>{{"t1", "Ann"}, {"t2", "ann"}}));
        f.d.key(w, KeyEnter, kEditor);
        QVERIFY(!editing(f, w));
        QCOMPARE(f.tasks(), (std::map<QString, QString>{{"t1", "Anne"}, {"t2", "Anne"}}));
    }

    // Up or Down while editing saves the row and goes on editing the row above or below.
    void arrowsSaveAndMoveOn() {
        StaffFixture f;
        f.addStaff({"Ann", "Bob", "Cy"});
        f.addTasks({{"t1", "Bob", ""}});
        StaffFixture::Run run;
        f.start(run, &lookupNameProc, 0);
        Window& w = f.d.window("lookupName");
        f.d.selectRow(w, "?Browse:1", 2);
        f.d.press(w, "?Change:3");
        typeInPlace(f, w, "Bobby", KeyDown);
        QVERIFY(editing(f, w));
        QCOMPARE(f.d.text(w, kEditor).trimmed(), QString("Cy"));
        typeInPlace(f, w, "Cyd", KeyUp);
        QVERIFY(editing(f, w));
        QCOMPARE(f.d.text(w, kEditor).trimmed(), QString("Bobby"));
        f.d.key(w, KeyEsc, kEditor);
        QStringList names = f.staffNames();
        names.sort();
        QCOMPARE(names, (QStringList{"Ann", "Bobby", "Cyd"}));
        QCOMPARE(f.tasks().at("t1"), QString("Bobby"));
    }

    // Typed letters move the selection to the first name at or after them, ignoring case;
    // Backspace takes the last one back.
    void incrementalLocator() {
        StaffFixture f;
        f.addStaff({"Mary", "john", "Joan", "Jack", "Al"});
        StaffFixture::Run run;
        f.start(run, &lookupNameProc, SelectRecord);
        Window& w = f.d.window("lookupName");
        const auto selected = [&] {
            const int row = f.d.control(w, "?Browse:1").selected();
            return f.d.row(w, "?Browse:1", row).value(0).trimmed();
        };
        f.d.focus(w, "?Browse:1");
        f.d.key(w, 'J', "?Browse:1");
        QCOMPARE(selected(), QString("Jack"));
        f.d.key(w, 'O', "?Browse:1");
        QCOMPARE(selected(), QString("Joan"));
        f.d.key(w, 'H', "?Browse:1");
        QCOMPARE(selected(), QString("john"));
        f.d.key(w, KeyBackspace, "?Browse:1");
        f.d.key(w, KeyBackspace, "?Browse:1");
        QCOMPARE(selected(), QString("Jack"));
        f.d.press(w, "?Select:2");
        QCOMPARE(run.chosen, QString("Jack"));
    }

    // A right-click on a button offers "What's This?" alone; choosing it asks for that
    // button's tip under the procedure's name.
    void buttonTips_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<int>("request");
        QTest::addColumn<QString>("button");
        for (const char* b : {"?Insert:3", "?Change:3", "?Delete:3", "?Close"})
            QTest::newRow(b) << "lookupName" << 0 << b;
        QTest::newRow("?Select:2, select mode") << "lookupName" << int(SelectRecord) << "?Select:2";
        QTest::newRow("dept ?Close") << "lookupDept" << 0 << "?Close";
    }
    void buttonTips() {
        QFETCH(QString, procedure);
        QFETCH(int, request);
        QFETCH(QString, button);
        SetWhatsThisText(QStringLiteral("&What's This?"));
        StaffFixture f;
        isStaff(procedure) ? f.addStaff({"Ann"}) : f.addDepts({"Ann"});
        StaffFixture::Run run;
        f.start(run, bodyOf(procedure), request);
        Window& w = f.d.window(procedure);
        f.d.scriptPopup(1);
        QTest::mouseClick(f.d.control(w, button).widget(), Qt::RightButton);
        f.d.runUntilIdle();
        QVERIFY(!f.d.shown().empty());
        QCOMPARE(f.d.shown().back().choices, QStringList{"&What's This?"});
        const TipRequest tip = currentTipRequest();
        QCOMPARE(tip.TipControlName, button);
        QCOMPARE(tip.TipControlType, QString("BUTTON"));
        QCOMPARE(tip.TipProcedureName, procedure);
        QVERIFY(!run.ended);
    }

    // The right-click menu ends with a separator and "What's This?", which asks for the list's
    // tip, not a button's.
    void rightClickWhatsThis_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<int>("request");
        QTest::addColumn<int>("item"); // "&What's This?" among the items as shown
        QTest::newRow("staff, maintenance") << "lookupName" << 0 << 4;
        QTest::newRow("staff, select") << "lookupName" << int(SelectRecord) << 5;
        QTest::newRow("dept, maintenance") << "lookupDept" << 0 << 4;
    }
    void rightClickWhatsThis() {
        QFETCH(QString, procedure);
        QFETCH(int, request);
        QFETCH(int, item);
        StaffFixture f;
        isStaff(procedure) ? f.addStaff({"Ann"}) : f.addDepts({"Ann"});
        StaffFixture::Run run;
        f.start(run, bodyOf(procedure), request);
        Window& w = f.d.window(procedure);
        f.d.scriptPopup(item);
        f.d.rightClickRow(w, "?Browse:1", 1);
        const PendingDialog popup = f.d.shown().back();
        QCOMPARE(popup.kind, PendingDialog::Popup);
        QVERIFY2(popup.text.endsWith("|-|&What's This?"), qPrintable(popup.text));
        QCOMPARE(popup.choices.value(item - 1), QString("&What's This?"));
        const TipRequest tip = currentTipRequest();
        QCOMPARE(tip.TipControlName, QString("?Browse:1"));
        QCOMPARE(tip.TipControlType, QString("LIST"));
        QCOMPARE(tip.TipProcedureName, procedure);
        QCOMPARE(tip.TipFileName, QString("Dolvan22.klv"));
        QVERIFY(!editing(f, w));
    }
};

QTEST_MAIN(TestStaffLists)
#include "tst_staff_lists.moc"
