// The overdue browse as the user sees it: which tasks count as overdue, the four orders with
// their ranges and the counter that follows the tab, the siren, the report start, the insert
// defaults and the stored layout.
#include "TaskFixture.h"

#include "platform/profile/ProfileFile.h"
#include "platform/ui/Images.h"
#include "taskmgr/BrowseOverDueTasks.h"
#include "taskmgr/Main.h"

using namespace dlv;

namespace {

// The fake is installed as a plain function pointer and cannot capture anything, so it counts in a
// variable of the file. The test sets it to 0 before use.
int reportStarts = 0;
void fakeReport() {
    ++reportStarts;
}

Window& openOverdue(TaskFixture& f) {
    f.d.start([] { BrowseOverDueTasksProc(); });
    f.d.runUntilIdle();
    return f.d.window(QStringLiteral("BrowseOverDueTasks"));
}

// Gives one column of the rows from top to bottom, col counted from 0. A row with too few columns
// yields an empty string instead of failing.
QStringList column(TestDriver& d, Window& w, int col) {
    QStringList out;
    for (const QStringList& r : d.rows(w, "?Browse:1"))
        out << r.value(col);
    return out;
}

// Five overdue tasks and one, "Future", that is not. They are added in none of the tested orders,
// and "Bravo" has no staff and "Echo" no department, so the place of blank values in a range or an
// order is tested too.
std::vector<TaskRow> ordersTasks() {
    return {
        {"Delta", "Pending", -1, "High", "Ann", "Sales"},
        {"Alpha", "Pending", -9, "Low", "Bob", "Sales"},
        {"Charlie", "Pending", -5, "Medium", "Ann", "Admin"},
        {"Bravo", "Pending", 0, "Medium", "", "Sales"},
        {"Echo", "Pending", -3, "Medium", "Ann", ""},
        {"Future", "Pending", 2, "Medium", "Ann", "Sales"},
    };
}

} // namespace

class TestOverdueBrowse : public QObject {
    Q_OBJECT
private slots:
    // A task is listed when three things hold together: its status is Pending, it is due today or
    // earlier, and it is marked "Show". The rows that expect false each break one of them;
    // "recurring past", for example, fails on its status alone.
    void overdueRule_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("due");
        QTest::addColumn<QString>("show");
        QTest::addColumn<bool>("listed");
        QTest::newRow("pending due today") << "Pending" << 0 << "Show" << true;
        QTest::newRow("pending due today, not shown") << "Pending" << 0 << "NoShow" << false;
        QTest::newRow("pending long past") << "Pending" << -400 << "Show" << true;
        QTest::newRow("pending due tomorrow") << "Pending" << 1 << "Show" << false;
        QTest::newRow("pending without due date") << "Pending" << 99999 << "Show" << false;
        QTest::newRow("recurring past") << "Recurring" << -3 << "Show" << false;
        QTest::newRow("on hold past") << "On Hold" << -3 << "Show" << false;
        QTest::newRow("complete past") << "Complete" << -3 << "Show" << false;
    }
    void overdueRule() {
        QFETCH(QString, status);
        QFETCH(int, due);
        QFETCH(QString, show);
        QFETCH(bool, listed);
        TaskFixture f;
        TaskRow t{"The task", status, due};
        t.showOverDue = show;
        // The second task is there in each case. It proves that the list was filled, so a missing
        // "The task" means it was filtered out, and it makes the expected count 2 or 1 instead of
        // 1 or 0.
        f.add({t, {"Always overdue", "Pending", -1}});
        Window& w = openOverdue(f);
        QCOMPARE(w.caption(), QString("OverDue Tasks"));
        const QStringList names = column(f.d, w, 0);
        QCOMPARE(names.contains("The task"), listed);
        QVERIFY(names.contains("Always overdue"));
        QCOMPARE(f.d.text(w, "?VarCountOverDue").trimmed(), QString::number(listed ? 2 : 1));
        // Selected rows read light yellow on blue.
        const ListCell c = f.d.control(w, "?Browse:1").source()->cell(0, 0);
        // Colour numbers hold blue in the high byte and red in the low one, so 0xFF0000 is blue
        // and 0x80FFFF light yellow. Row 0 exists in each case thanks to "Always overdue".
        QCOMPARE(c.selectedTextColor, 0x80FFFF);
        QCOMPARE(c.selectedBackColor, 0xFF0000);
    }

    void emptyViewCountsZero() {
        TaskFixture f;
        // The table is not empty, only the view is: the one task is due in five days. The counter
        // must then read 0 and not stay blank.
        f.add({{"Not yet", "Pending", 5}});
        Window& w = openOverdue(f);
        QCOMPARE(f.d.rowCount(w, "?Browse:1"), 0);
        QCOMPARE(f.d.text(w, "?VarCountOverDue").trimmed(), QString("0"));
    }

    // Each tab has its order and range; the counter follows the tab in front.
    void ordersAndRanges_data() {
        QTest::addColumn<QString>("defaultName");
        QTest::addColumn<QString>("defaultDept");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QStringList>("tasks");
        QTest::newRow("description")
            << "Ann"
            << "Sales"
            << "?Tab:2" << QStringList{"Alpha", "Bravo", "Charlie", "Delta", "Echo"};
        // Ann has Echo without a department, Charlie in Admin and Delta in Sales, so the blank
        // department sorts first. "Future" is hers too but is not due yet.
        QTest::newRow("staff Ann, by department")
            << "Ann"
            << "Sales"
            << "?Tab:3" << QStringList{"Echo", "Charlie", "Delta"};
        // A blank selection is a range of its own and does not mean all staff: just Bravo has no
        // name.
        QTest::newRow("staff blank") << ""
                                     << "Sales"
                                     << "?Tab:3" << QStringList{"Bravo"};
        // Within Sales the staff names run blank, Ann, Bob, which gives Bravo, Delta, Alpha.
        QTest::newRow("department Sales, by staff")
            << "Ann"
            << "Sales"
            << "?Tab:4" << QStringList{"Bravo", "Delta", "Alpha"};
        // The due dates run from 9 days ago through 5, 3 and 1 to today. Name and department are
        // blank here and must not limit this tab.
        QTest::newRow("due date") << ""
                                  << ""
                                  << "?Tab:6"
                                  << QStringList{"Alpha", "Charlie", "Echo", "Delta", "Bravo"};
    }
    void ordersAndRanges() {
        QFETCH(QString, defaultName);
        QFETCH(QString, defaultDept);
        QFETCH(QString, tab);
        QFETCH(QStringList, tasks);
        TaskFixture f;
        f.add(ordersTasks());
        // The defaults are set before the window opens, because the browse takes its staff and
        // department selections from them then.
        UpdateDefaultName = defaultName;
        UpdateDefaultDept = defaultDept;
        Window& w = openOverdue(f);
        QCOMPARE(f.d.text(w, "?MEMSelectStaff1").trimmed(), defaultName);
        QCOMPARE(f.d.text(w, "?MEMSelectDept1").trimmed(), defaultDept);
        f.d.chooseTab(w, tab);
        QCOMPARE(column(f.d, w, 0), tasks);
        QCOMPARE(f.d.text(w, "?VarCountOverDue").trimmed(), QString::number(tasks.size()));
        // Back on the first tab the counter counts every overdue task again.
        f.d.chooseTab(w, "?Tab:2");
        // Five is the six seeded tasks less "Future", whatever range the tab before had.
        QCOMPARE(f.d.text(w, "?VarCountOverDue").trimmed(), QString("5"));
    }

    // The order numbers do not follow the tab numbers: ?Tab:2 has order 4 and ?Tab:6 has order 3.
    // An empty tab name falls back to the order of the description tab.
    void orderOfEveryTab_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<int>("order");
        QTest::newRow("task description") << "?Tab:2" << 4;
        QTest::newRow("staff") << "?Tab:3" << 1;
        QTest::newRow("department") << "?Tab:4" << 2;
        QTest::newRow("due date") << "?Tab:6" << 3;
        QTest::newRow("none") << "" << 4;
    }
    // orderOfTab is called on the class itself, so the mapping is tested without a window or any
    // records.
    void orderOfEveryTab() {
        QFETCH(QString, tab);
        QFETCH(int, order);
        QCOMPARE(BrowseOverDueTasks::orderOfTab(tab), order);
    }

    // The first click shows the still picture, later clicks alternate; an empty list too.
    void sirenSwitches() {
        TaskFixture f;
        Window& w = openOverdue(f);
        // The comparison minds case on purpose: the window opens with "siren.gif", while the
        // clicks set "Siren0.gif" and "Siren.gif", so the opening state and the moving picture
        // after a click can be told apart.
        QCOMPARE(f.d.text(w, "?Siren"), QString("siren.gif"));
        QStringList seen;
        for (int i = 0; i < 3; ++i) {
            f.d.press(w, "?Region2");
            seen << f.d.text(w, "?Siren");
        }
        QCOMPARE(seen, (QStringList{"Siren0.gif", "Siren.gif", "Siren0.gif"}));
    }

    // The window names the same picture in different case, so the lookup must find an image
    // whatever the case of the letters.
    void sirenPicturesByAnyCase_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("design") << "siren.gif";
        QTest::newRow("moving") << "Siren.gif";
        QTest::newRow("still") << "Siren0.gif";
        QTest::newRow("upper") << "SIREN0.GIF";
    }
    void sirenPicturesByAnyCase() {
        QFETCH(QString, name);
        QVERIFY(imageExists(name));
    }

    void printStartsTheOverdueReport() {
        TaskFixture f;
        f.add(ordersTasks());
        // The real body is kept and put back before the checks. A failed QCOMPARE returns from the
        // test at once, and the fake would otherwise stay in place for the tests that follow.
        void (*real)() = procedureBody("OverDue_Report");
        setProcedureBody("OverDue_Report", &fakeReport);
        reportStarts = 0;
        Window& w = openOverdue(f);
        f.d.chooseTab(w, "?Tab:3");
        f.d.press(w, "?Button7");
        setProcedureBody("OverDue_Report", real);
        QCOMPARE(reportStarts, 1);
        // Starting the report must not close the browse it was started from.
        QVERIFY(f.d.findWindow("BrowseOverDueTasks"));
    }

    // The overdue browse leaves the new-task defaults as the last task-browse insert left them.
    void insertTakesTheLastTaskBrowseDefaults_data() {
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("lastDept");
        QTest::newRow("none since start") << ""
                                          << "";
        QTest::newRow("after a task-browse insert") << "Ann"
                                                    << "Sales";
    }
    void insertTakesTheLastTaskBrowseDefaults() {
        QFETCH(QString, lastName);
        QFETCH(QString, lastDept);
        TaskFixture f;
        f.add(ordersTasks());
        NewTaskDefaultName = lastName;
        NewTaskDefaultDept = lastDept;
        // These selections differ from the defaults above in both data rows. If Insert copied the
        // selections of this browse, as the task browse does, the form would show Bob and Admin.
        UpdateDefaultName = "Bob";
        UpdateDefaultDept = "Admin";
        Window& w = openOverdue(f);
        f.d.key(w, KeyInsert, "?Browse:1");
        Window& form = f.d.window("Updatetodo");
        QCOMPARE(f.d.text(form, "?TOD:ASSIGNED").trimmed(), lastName);
        QCOMPARE(f.d.text(form, "?TOD:TASKDEPT").trimmed(), lastDept);
        // The insert has read the default but must not have changed it, or the next form would
        // start with another name.
        QCOMPARE(NewTaskDefaultName.str(), lastName);
        // Cancelling closes the form without adding a task.
        f.d.press(form, "?CANCEL");
    }

    // A task changed so that it is no longer due leaves the list and the count.
    void changeRereadsAndRecounts() {
        TaskFixture f;
        f.add({{"Alpha", "Pending", 0}, {"Bravo", "Pending", 0}});
        Window& w = openOverdue(f);
        QCOMPARE(f.d.rowCount(w, "?Browse:1"), 2);
        // Both tasks are due today and the list stands in description order, so row 1 is Alpha.
        // Putting it on hold breaks the status part of the rule while its due date stays.
        f.d.doubleClickRow(w, "?Browse:1", 1);
        Window& form = f.d.window("Updatetodo");
        f.d.click(form, "?TOD:STATUS:RADIOONHOLD");
        f.d.press(form, "?OK");
        QVERIFY(!f.d.findWindow("Updatetodo"));
        QCOMPARE(column(f.d, w, 0), QStringList{"Bravo"});
        QCOMPARE(f.d.text(w, "?VarCountOverDue").trimmed(), QString("1"));
    }

    void layoutStoredUnderItsSection() {
        TaskFixture f;
        Window& w = openOverdue(f);
        // The layout is looked for after an ordinary close, which is when the browse stores it.
        f.d.press(w, "?Close");
        QVERIFY(!f.d.findWindow("BrowseOverDueTasks"));
        const QString stored = getProfileString("DLV22.INI", "OverDue", "?Browse:1Format");
        QVERIFY(stored.contains("~Description~"));
        // Both browses store under the key "?Browse:1Format", so the section alone keeps their
        // layouts apart. A value under "KVView" would mean this browse had overwritten the layout
        // of the task browse.
        QVERIFY(getProfileString("DLV22.INI", "KVView", "?Browse:1Format").isEmpty());
    }
};

QTEST_MAIN(TestOverdueBrowse)
#include "tst_overdue_browse.moc"
