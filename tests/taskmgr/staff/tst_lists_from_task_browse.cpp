// The select lists as the task browse calls them once they are registered by name: the chosen
// staff member or department becomes the tab's range, a closed list keeps the one before.
#include "tests/taskmgr/staff/StaffFixture.h"

#include "taskmgr/KVViewToo.h"
#include "taskmgr/Settings.h"
#include "taskmgr/StaffDeptCalls.h"
#include "taskmgr/TaskCalls.h"
#include "taskmgr/TaskDefaults.h"

using namespace dlv;

namespace {

// Trimmed first column of the task browse's rows, in list order. Comparing the whole list shows
// both that the wanted task is there and that the range keeps the others out.
QStringList firstColumn(StaffFixture& f, Window& w) {
    QStringList out;
    for (const QStringList& r : f.d.rows(w, "?Browse:1"))
        out << r.value(0).trimmed();
    return out;
}

} // namespace

class TestListsFromTaskBrowse : public QObject {
    Q_OBJECT
private slots:
    // The default name and department are globals that outlast a test, so they are emptied before
    // each one; the calls are registered anew because cleanup clears them.
    void init() {
        UpdateDefaultName = QString();
        UpdateDefaultDept = QString();
        registerStaffDeptCalls();
    }
    void cleanup() {
        for (const char* n : {"Selectstaff", "SelectDept", "lookupName", "lookupDept"})
            setTaskCall(QString::fromLatin1(n), nullptr);
    }

    void choosingSetsTheRange_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("list");
        QTest::newRow("staff") << "?Tab:3"
                               << "?CallLookup"
                               << "?MEMSelectStaff"
                               << "Selectstaff";
        QTest::newRow("dept") << "?Tab:4"
                              << "?CallLookup:2"
                              << "?MEMSelectDept"
                              << "SelectDept";
    }
    void choosingSetsTheRange() {
        QFETCH(QString, tab);
        QFETCH(QString, button);
        QFETCH(QString, entry);
        QFETCH(QString, list);
        StaffFixture f;
        f.addStaff({"Ann", "Bob"});
        f.addDepts({"Sales", "Stores"});
        // Each task pairs one staff member with one department, so row 2 of either list, Bob or
        // Stores, must leave the same single task, "Ask Bob".
        f.addTasks({{"Call Ann", "Ann", "Sales"}, {"Ask Bob", "Bob", "Stores"}});
        bool ended = false;
        // The browse runs on a logical thread and returns only when its window closes, so `ended`
        // turns true only after the final "?Close".
        f.d.start([&] {
            KVViewTooProc();
            ended = true;
        });
        f.d.runUntilIdle();
        Window& w = f.d.window("KVViewToo");
        f.d.chooseTab(w, tab);
        f.d.press(w, button);
        Window& select = f.d.window(list);
        // The select button shows only under the select request, so seeing it proves that the
        // browse made that request before calling the list.
        QVERIFY(f.d.visible(select, "?Select:2"));
        QCOMPARE(f.d.rowCount(select, "?Browse:1"), 2);
        f.d.doubleClickRow(select, "?Browse:1", 2);
        QVERIFY(f.d.findWindow(list) == nullptr);
        QCOMPARE(f.d.text(w, entry).trimmed(), QString(list == "Selectstaff" ? "Bob" : "Stores"));
        QCOMPARE(firstColumn(f, w), QStringList{"Ask Bob"});

        // Closed without a choice: the range stays.
        f.d.press(w, button);
        // Bob or Stores is still the range here, so a cancelled list that cleared the entry or
        // widened the rows would show up in the next two checks.
        f.d.press(f.d.window(list), "?Close");
        QCOMPARE(f.d.text(w, entry).trimmed(), QString(list == "Selectstaff" ? "Bob" : "Stores"));
        QCOMPARE(firstColumn(f, w), QStringList{"Ask Bob"});
        f.d.press(w, "?Close");
        QVERIFY(ended);
    }
};

QTEST_MAIN(TestListsFromTaskBrowse)
#include "tst_lists_from_task_browse.moc"
