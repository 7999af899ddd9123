// The task tree as the user meets it: the rows of each staff member and department, the probe
// that makes a node a leaf, names linked ignoring case, expanding and contracting by keys and
// mouse, insert, change and delete from the tree, and rebuilds that keep what was expanded and
// selected.
#include "../browse/TaskFixture.h"

#include "platform/records/FaultInjection.h"
#include "platform/records/RecordErrors.h"
#include "taskmgr/RelTree.h"
#include "taskmgr/TaskTreeWindow.h"

using namespace dlv;

namespace {

// Stands between the two parts of a task row, as in "Call Ann" + Sep + "Sales". Taken from RelTree
// so that the expected texts follow the tree's own separator.
const QString Sep = RelTree::separator();

// Adds the staff and department records that become the nodes of the two trees; the base fixture
// adds the tasks. The methods that touch the files do so in a procedure started through the driver
// and wait on a flag it sets last.
struct TreeFixture : TaskFixture {
    // The lambda captures the arguments and the flag by reference, so the method has to wait for
    // it to finish. A failing QCOMPARE returns from the lambda alone and leaves done false, which
    // the final QVERIFY then reports.
    void people(const QStringList& staff, const QStringList& depts) {
        bool done = false;
        d.start([&] {
            deptRelation->open();
            staffHandler->useFile();
            deptHandler->useFile();
            for (const QString& s : staff) {
                // Priming comes before the name is set, so whatever it puts in the record cannot
                // overwrite the name.
                staffHandler->primeRecord();
                staffRecord().STAFFNAME = s;
                QCOMPARE(staffFile().add(), 0);
            }
            for (const QString& s : depts) {
                deptHandler->primeRecord();
                deptRecord().DEPTNAME = s;
                QCOMPARE(deptFile().add(), 0);
            }
            deptRelation->close();
            done = true;
        });
        QVERIFY(d.runUntil([&] { return done; }));
    }
    // Runs `work` on a thread of its own with the tables open (another program's change).
    void elsewhere(const std::function<void()>& work) {
        // A QCOMPARE that fails inside work returns from work alone: the relation is still closed
        // and done is still set, while QtTest has already recorded the failure.
        bool done = false;
        d.start([&] {
            deptRelation->open();
            staffHandler->useFile();
            deptHandler->useFile();
            todoHandler->useFile();
            work();
            deptRelation->close();
            done = true;
        });
        QVERIFY(d.runUntil([&] { return done; }));
    }
    // Returns while the tree procedure is still running; the idle run gives its window time to
    // open before it is looked up.
    Window& openTree() {
        d.start([] { TaskTreeProc(); });
        d.runUntilIdle();
        return d.window(QStringLiteral("TaskTree"));
    }
    // The third value of a task is its due date in days from today, with 99999 for none. Ann has
    // two active tasks, one of them under "ann"; Bob and Idle have only tasks that are on hold or
    // complete, so they become leaves; Cy has one active task without a date. The departments are
    // added out of alphabetical order, while the tree is expected to show them sorted.
    void standard() {
        people({"Ann", "Bob", "Cy"}, {"Admin", "Sales", "Idle"});
        add({{"Call Ann", "Pending", -1, "High", "Ann", "Sales"},
             {"Plan week", "Recurring", 0, "Medium", "ann", "admin"},
             {"Shelved", "On Hold", -5, "Low", "Bob", "Idle"},
             {"Done deal", "Complete", -5, "Low", "Bob", "Idle"},
             {"No date", "Pending", 99999, "Low", "Cy", "Sales"}});
    }
};

// Takes the first column of the rows from top to bottom. The heading has index 0 here but row
// number 1 in the driver's calls, so tests add 1 to an index before they use it as a row.
QStringList texts(TestDriver& d, Window& w, const QString& list) {
    QStringList out;
    for (const QStringList& r : d.rows(w, list))
        out << r.value(0);
    return out;
}

// What the list draws: the heading at 1, nodes at 2 (negative while contracted), tasks at 3.
QList<int> levels(TestDriver& d, Window& w, const QString& list) {
    QList<int> out;
    ListSource* s = d.control(w, list).source();
    for (int i = 0; i < s->rowCount(); ++i)
        out << s->level(i);
    return out;
}

// Row numbers count from 1, so 1 is the heading.
int selected(TestDriver& d, Window& w, const QString& list) {
    return d.control(w, list).selected();
}

} // namespace

class TestTaskTree : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this after each test function and data row, so a dialog left open is reported
    // against the test that left it.
    void cleanup() { QVERIFY(!qApp->activeModalWidget()); }

    // Nodes at once, contracted where they have active tasks, leaves where they have none.
    void rowsOfEachTree_data() {
        // Admin is expected as -2 although its one active task names "admin" in lower case, so the
        // probe has to ignore case. Idle is a plain 2 because its two tasks are on hold and
        // complete.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("drawn");
        QTest::newRow("staff") << "?RelTree" << QStringList{"Active Task Tree", "Ann", "Bob", "Cy"}
                               << QList<int>{1, -2, 2, -2};
        QTest::newRow("departments")
            << "?RelTree:2" << QStringList{"Active Task Tree", "Admin", "Idle", "Sales"}
            << QList<int>{1, -2, 2, -2};
    }
    // A read of the tasks that fails while the tree is built is told once, naming the file,
    // and the tree closes.
    void failedReadIsToldAndClosesTheTree() {
        TreeFixture f;
        f.standard();
        // Armed after the records are written, so the fixture's own file work cannot use up the
        // single failure.
        FaultInjection::arm("view", 1, RecordError::FileSystemError, "TODO.TPS");
        // Started directly and not through openTree, which ends by looking up the tree's window;
        // here the run has to stop at the message instead.
        f.d.start([] { TaskTreeProc(); });
        f.d.runUntil([&] { return f.d.hasPendingDialog(); });
        // Disarmed before the first check, because a failing QCOMPARE returns from the test and
        // would otherwise leave the fault armed for the tests after it.
        FaultInjection::disarmAll();
        QCOMPARE(f.d.shownMessages().size(), std::size_t(1));
        QCOMPARE(f.d.lastMessage().caption, QString("File Read Error"));
        QCOMPARE(f.d.lastMessage().text, QString("Error: (File System Error) reading ToDo."));
        f.d.answer(1);
        f.d.runUntilIdle();
        QVERIFY(!f.d.findWindow("TaskTree"));
    }

    void rowsOfEachTree() {
        QFETCH(QString, list);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, drawn);
        TreeFixture f;
        f.standard();
        Window& w = f.openTree();
        QCOMPARE(w.caption(), QString("Task Tree"));
        // The department list is read without choosing its tab first, so both trees have to be
        // filled when the window opens.
        QCOMPARE(texts(f.d, w, list), rows);
        QCOMPARE(levels(f.d, w, list), drawn);
        QCOMPARE(selected(f.d, w, list), 1);
    }

    // A task names its node in other letter case: it is found by the probe and when loaded.
    void expandByKeysAndMouse_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("ctrl+right") << "keys";
        QTest::newRow("expand box") << "mouse";
    }
    void expandByKeysAndMouse() {
        QFETCH(QString, how);
        TreeFixture f;
        f.standard();
        Window& w = f.openTree();
        // The key acts on the selected row, so Ann in row 2 is selected first. The mouse click
        // names its row itself and needs no selection.
        if (how == "keys") {
            f.d.selectRow(w, "?RelTree", 2);
            f.d.key(w, KeyCtrlRight, "?RelTree");
        } else {
            f.d.clickTreeBox(w, "?RelTree", 2);
        }
        // The part after the separator is the task's own spelling of the department, so "admin"
        // stays in lower case although the department is called Admin.
        QCOMPARE(texts(f.d, w, "?RelTree"),
                 (QStringList{"Active Task Tree", "Ann", "Call Ann" + Sep + "Sales",
                              "Plan week" + Sep + "admin", "Bob", "Cy"}));
        // Ann turns from -2 to 2 and her tasks follow at 3. Bob was a 2 from the start because he
        // is a leaf, and Cy stays contracted at -2.
        QCOMPARE(levels(f.d, w, "?RelTree"), (QList<int>{1, 2, 3, 3, 2, -2}));
        if (how == "keys") {
            // Ann is still selected after the expansion, so the key needs no new selection to
            // contract her again.
            f.d.key(w, KeyCtrlLeft, "?RelTree");
        } else {
            f.d.clickTreeBox(w, "?RelTree", 2);
        }
        QCOMPARE(texts(f.d, w, "?RelTree"), (QStringList{"Active Task Tree", "Ann", "Bob", "Cy"}));
        QCOMPARE(levels(f.d, w, "?RelTree"), (QList<int>{1, -2, 2, -2}));
    }

    // Expanding and contracting act on nodes only: the heading and tasks are left as they are.
    void expandAndContractOnlyOnNodes_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("key");
        QTest::newRow("contract the heading") << 1 << int(KeyCtrlLeft);
        QTest::newRow("expand the heading") << 1 << int(KeyCtrlRight);
        QTest::newRow("contract a task") << 3 << int(KeyCtrlLeft);
        QTest::newRow("expand a task") << 3 << int(KeyCtrlRight);
    }
    void expandAndContractOnlyOnNodes() {
        QFETCH(int, row);
        QFETCH(int, key);
        TreeFixture f;
        f.standard();
        Window& w = f.openTree();
        // Ann is expanded first so that row 3 is a task, "Call Ann", and not the node Bob.
        f.d.selectRow(w, "?RelTree", 2);
        f.d.key(w, KeyCtrlRight, "?RelTree");
        // Taken after Ann is expanded, so the comparison also catches a key on a task that
        // contracts the node above it.
        const QStringList before = texts(f.d, w, "?RelTree");
        f.d.selectRow(w, "?RelTree", row);
        f.d.key(w, key, "?RelTree");
        QVERIFY(f.d.findWindow("TaskTree"));
        QCOMPARE(texts(f.d, w, "?RelTree"), before);
    }

    // Tasks due before today or without a due date are red, others navy; icons by alarm and note.
    void taskRowColoursAndIcons() {
        TreeFixture f;
        f.people({"Ann"}, {});
        // The four tasks cover the combinations of alarm and note, and their due dates run through
        // yesterday, none, today and three days ahead. Today is the boundary: it must still be
        // navy.
        TaskRow late{"Late", "Pending", -1, "High", "Ann"};
        late.activeAlarm = "Yes";
        late.memo = "note";
        TaskRow none{"No due", "Pending", 99999, "High", "Ann"};
        none.activeAlarm = "Yes";
        TaskRow now{"Today", "Pending", 0, "High", "Ann"};
        now.memo = "note";
        TaskRow plain{"Plain", "Pending", 3, "High", "Ann"};
        f.add({late, none, now, plain});
        Window& w = f.openTree();
        f.d.press(w, "?Expand");
        ListSource* s = f.d.control(w, "?RelTree").source();
        // The heading, Ann and her four tasks.
        QCOMPARE(s->rowCount(), 6);
        // Keyed by the text before the separator, so the checks do not depend on the order in
        // which the tasks are listed.
        QMap<QString, ListCell> cells;
        for (int i = 2; i < 6; ++i)
            cells[s->cell(i, 0).text.section(Sep, 0, 0)] = s->cell(i, 0);
        // Red is in the lowest byte of a colour and blue in the third: 255 is 0x0000FF, full red,
        // and 0x800000 is half-strength blue, the navy. By the same layout the node's 0x8000 is a
        // dark green.
        QCOMPARE(cells["Late"].textColor, 255);
        QCOMPARE(cells["No due"].textColor, 255);
        QCOMPARE(cells["Today"].textColor, 0x800000);
        QCOMPARE(cells["Plain"].textColor, 0x800000);
        // Staff tree icons: 1 alarm and note, 4 alarm, 5 note.
        QCOMPARE(cells["Late"].icon, 1);
        QCOMPARE(cells["No due"].icon, 4);
        QCOMPARE(cells["Today"].icon, 5);
        QCOMPARE(cells["Plain"].icon, 0);
        QCOMPARE(s->cell(1, 0).textColor, 0x8000);
        QCOMPARE(s->cell(1, 0).icon, 3);
        QCOMPARE(s->cell(0, 0).icon, 2);
        // The task has no department, so its text ends with the separator and nothing after it.
        QCOMPARE(cells["Late"].text, "Late" + Sep);
    }

    // Two departments of one name both show the same tasks.
    void departmentsOfOneName() {
        TreeFixture f;
        f.people({}, {"Sales", "Sales"});
        // The task is assigned to Ann although no staff record exists: the department tree shows
        // the name held in the task. "SALES" must match both nodes in spite of its case.
        f.add({{"Sell", "Pending", 1, "High", "Ann", "SALES"}});
        Window& w = f.openTree();
        f.d.chooseTab(w, "?Tab2");
        f.d.press(w, "?Expand:2");
        QCOMPARE(texts(f.d, w, "?RelTree:2"),
                 (QStringList{"Active Task Tree", "Sales", "Sell" + Sep + "Ann", "Sales",
                              "Sell" + Sep + "Ann"}));
    }

    // Insert on the heading opens the node's form; on a node or task the task form, filled in.
    void insertUnderANodeKeepsItsName_data() {
        QTest::addColumn<int>("row");
        QTest::newRow("on the node") << 2;
        QTest::newRow("on its task") << 3;
    }
    void insertUnderANodeKeepsItsName() {
        QFETCH(int, row);
        TreeFixture f;
        f.standard();
        // Both defaults are set to other staff, so finding Ann in the form shows that the node's
        // name wins over them.
        UpdateDefaultName = "Bob";
        NewTaskDefaultName = "Cy";
        Window& w = f.openTree();
        f.d.selectRow(w, "?RelTree", 2);
        f.d.key(w, KeyCtrlRight, "?RelTree");
        // Row 2 is Ann herself and row 3 her first task; from either one the new task must go to
        // Ann.
        f.d.selectRow(w, "?RelTree", row);
        f.d.press(w, "?Insert");
        Window& form = f.d.window("Updatetodo");
        QCOMPARE(f.d.text(form, "?TOD:ASSIGNED").trimmed(), QString("Ann"));
        f.d.type(form, "?TOD:TASK", "Added from the tree");
        f.d.press(form, "?OK");
        QVERIFY(!f.d.findWindow("Updatetodo"));
        TodoRecord t;
        // Read back from the file, so the checks cover what was saved. The status was never typed
        // here: the form has to supply Pending itself.
        QVERIFY(f.fetch("Added from the tree", t));
        QCOMPARE(t.Assigned.str(), QString("Ann"));
        QCOMPARE(t.Status.str(), QString("Pending"));
        // The node is still expanded and the new task is selected.
        const QStringList rows = texts(f.d, w, "?RelTree");
        // Searched by its beginning, since the separator and the department follow the task's
        // text. A missing row gives -1 and the heading is 0, so the check for more than 0 rules
        // out both. The selected row number is the index plus 1.
        const int at = rows.indexOf(QRegularExpression("^Added from the tree.*"));
        QVERIFY(at > 0);
        QCOMPARE(selected(f.d, w, "?RelTree"), at + 1);
    }

    void insertOnTheHeadingOpensTheNodeForm_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("entry");
        QTest::newRow("staff") << "?Tab1"
                               << "?Insert"
                               << "?RelTree"
                               << "Updatestaff"
                               << "?STA:STAFFNAME";
        QTest::newRow("department") << "?Tab2"
                                    << "?Insert:2"
                                    << "?RelTree:2"
                                    << "UpdateDept"
                                    << "?DEP:DEPTNAME";
    }
    void insertOnTheHeadingOpensTheNodeForm() {
        QFETCH(QString, tab);
        QFETCH(QString, button);
        QFETCH(QString, list);
        QFETCH(QString, form);
        QFETCH(QString, entry);
        TreeFixture f;
        f.standard();
        Window& w = f.openTree();
        f.d.chooseTab(w, tab);
        // Selected explicitly so the test does not depend on which row is selected when the tree
        // opens.
        f.d.selectRow(w, list, 1);
        f.d.press(w, button);
        Window& fw = f.d.window(form);
        f.d.type(fw, entry, "Bea");
        f.d.press(fw, "?OK");
        QVERIFY(!f.d.findWindow(form));
        const QStringList rows = texts(f.d, w, list);
        QVERIFY(rows.contains("Bea"));
        // The new node must be selected wherever sorting puts it. "Bea" follows Ann or Admin, at
        // index 2, which makes it row 3.
        QCOMPARE(selected(f.d, w, list), rows.indexOf("Bea") + 1);
    }

    // A completed change rebuilds the tree and selects the same task again.
    void changeSelectsTheSameTaskAgain() {
        TreeFixture f;
        f.standard();
        Window& w = f.openTree();
        f.d.press(w, "?Expand");
        // A text that is not found gives -1, so row becomes 0 and the next check stops the test
        // before the double click. With the standard tasks the row is 4.
        const int row = texts(f.d, w, "?RelTree").indexOf("Plan week" + Sep + "admin") + 1;
        QVERIFY(row > 0);
        f.d.doubleClickRow(w, "?RelTree", row);
        Window& form = f.d.window("Updatetodo");
        // The task's text changes, so the selection cannot be restored by looking for the old
        // text.
        f.d.type(form, "?TOD:TASK", "Plan month");
        f.d.press(form, "?OK");
        QVERIFY(!f.d.findWindow("Updatetodo"));
        const QStringList rows = texts(f.d, w, "?RelTree");
        // The selected row number is turned back into an index. value gives an empty string when
        // the index is out of range, so a lost selection fails the comparison without reading past
        // the list.
        QCOMPARE(rows.value(selected(f.d, w, "?RelTree") - 1), "Plan month" + Sep + "admin");
    }

    void changeAndDeleteOnTheHeadingDoNothing_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("change") << "?Change";
        QTest::newRow("delete") << "?Delete";
    }
    void changeAndDeleteOnTheHeadingDoNothing() {
        QFETCH(QString, button);
        TreeFixture f;
        f.standard();
        Window& w = f.openTree();
        f.d.selectRow(w, "?RelTree", 1);
        f.d.press(w, button);
        QVERIFY(!f.d.findWindow("Updatestaff"));
        QVERIFY(!f.d.findWindow("Updatetodo"));
        // Delete must not even ask for confirmation on the heading.
        QVERIFY(f.d.shownMessages().empty());
    }

    // Deleting a task: the tree is rebuilt; the selection stays on its row number.
    void deleteATask() {
        TreeFixture f;
        f.standard();
        Window& w = f.openTree();
        f.d.press(w, "?Expand");
        const int row = texts(f.d, w, "?RelTree").indexOf("No date" + Sep + "Sales") + 1;
        // Heading, Ann with two tasks, Bob, and Cy with one make 7 rows, so the deleted task is
        // row 7. The last row is the edge case, because its number no longer exists afterwards.
        QCOMPARE(row, texts(f.d, w, "?RelTree").size()); // the last row
        f.d.selectRow(w, "?RelTree", row);
        // The answer is set up before the press, because the confirmation comes up while the press
        // is being handled.
        f.d.scriptButton(ButtonYes);
        f.d.press(w, "?Delete");
        QCOMPARE(f.d.lastMessage().caption, QString("Confirm Delete"));
        TodoRecord t;
        QVERIFY(!f.fetch("No date", t));
        const QStringList rows = texts(f.d, w, "?RelTree");
        QCOMPARE(rows.last(), QString("Cy"));
        // Six rows are left, so the selection moves back from 7 to 6, which is Cy.
        QCOMPARE(selected(f.d, w, "?RelTree"), rows.size());
    }

    // After Expand All, one node contracted: a completed change elsewhere keeps the others open.
    void rebuildKeepsExpandedNodes() {
        TreeFixture f;
        f.standard();
        Window& w = f.openTree();
        f.d.press(w, "?Expand");
        QCOMPARE(levels(f.d, w, "?RelTree"), (QList<int>{1, 2, 3, 3, 2, 2, 3}));
        f.d.clickTreeBox(w, "?RelTree", 6); // Cy
        // Cy's task disappears, and Bob's 2 just before it is that of a leaf, so it says nothing
        // about expansion.
        QCOMPARE(levels(f.d, w, "?RelTree"), (QList<int>{1, 2, 3, 3, 2, -2}));
        // Row 4 is "Plan week". Saving its form is what sets off the rebuild.
        f.d.doubleClickRow(w, "?RelTree", 4);
        Window& form = f.d.window("Updatetodo");
        f.d.type(form, "?TOD:TASK", "Plan month");
        f.d.press(form, "?OK");
        QVERIFY(!f.d.findWindow("Updatetodo"));
        QCOMPARE(texts(f.d, w, "?RelTree"),
                 (QStringList{"Active Task Tree", "Ann", "Call Ann" + Sep + "Sales",
                              "Plan month" + Sep + "admin", "Bob", "Cy"}));
        // Cy must still be -2: the earlier Expand All must not open a node again that was
        // contracted by hand after it.
        QCOMPARE(levels(f.d, w, "?RelTree"), (QList<int>{1, 2, 3, 3, 2, -2}));
        QCOMPARE(selected(f.d, w, "?RelTree"), 4);
        f.d.press(w, "?Contract");
        QCOMPARE(levels(f.d, w, "?RelTree"), (QList<int>{1, -2, 2, -2}));
    }

    // Coming back after a change made in the task browse shows it, the same row selected.
    void gainingFocusRebuilds() {
        TreeFixture f;
        f.standard();
        Window& w = f.openTree();
        f.d.press(w, "?Expand");
        f.d.selectRow(w, "?RelTree", 4);
        // Gives the focus another window of the program to go to, so that activating the tree
        // later is a real return.
        Window& browse = f.openBrowse();
        f.elsewhere([] {
            // The key field is set first so that get finds the record by its task; the new text
            // then goes into the loaded record, and put writes it back to the same one.
            todoRecord().Task = "Call Ann";
            QCOMPARE(todoFile().get(Tod::KEYTASK), 0);
            todoRecord().Task = "Call Ann now";
            QCOMPARE(todoFile().put(), 0);
        });
        // The tree has to lose the focus before it can gain it, so the browse is activated first.
        f.d.activate(browse);
        f.d.activate(w);
        // Index 2 is row 3, the renamed task, while the selection sits on row 4. That shows both
        // that the new text was read and that the selection was kept.
        QCOMPARE(texts(f.d, w, "?RelTree").value(2), "Call Ann now" + Sep + "Sales");
        QCOMPARE(selected(f.d, w, "?RelTree"), 4);
    }

    // A node deleted by another program meanwhile: expanding it rebuilds the tree.
    void nodeDeletedElsewhereRebuilds() {
        TreeFixture f;
        f.standard();
        Window& w = f.openTree();
        f.elsewhere([] {
            staffRecord().STAFFNAME = "Cy";
            QCOMPARE(staffFile().get(Sta::KeyStaffname), 0);
            QCOMPARE(staffFile().erase(), 0);
        });
        // The tree was built before the deletion, so row 4 still shows Cy when its box is clicked.
        f.d.clickTreeBox(w, "?RelTree", 4);
        QVERIFY(f.d.findWindow("TaskTree"));
        // The window must stay open and the rebuilt rows must leave out Cy.
        QCOMPARE(texts(f.d, w, "?RelTree"), (QStringList{"Active Task Tree", "Ann", "Bob"}));
    }

    // The right-click menu names its items as the buttons do; each does what its button does.
    void popupMenu() {
        TreeFixture f;
        f.standard();
        Window& w = f.openTree();
        // Choices count the items from 1 and pass over the separator line: Insert 1, Change 2,
        // Delete 3, Expand All 4, Contract All 5. The choice is set before the right click that
        // opens the menu.
        f.d.scriptPopup(4);
        f.d.rightClickRow(w, "?RelTree", 2);
        QCOMPARE(f.d.shown().back().text, TaskTreeWindow::popupText());
        // Fields 0 to 5 are the first six parts between the bars, and the separator line "-" is
        // one of them.
        QCOMPARE(f.d.shown().back().text.section('|', 0, 5),
                 QString("&Insert|&Change|&Delete|-|&Expand All|C&ontract All"));
        // The click was on Ann, yet Cy is expanded as well: the item works on the whole tree, as
        // its button does.
        QCOMPARE(levels(f.d, w, "?RelTree"), (QList<int>{1, 2, 3, 3, 2, 2, 3}));
        f.d.scriptPopup(5);
        f.d.rightClickRow(w, "?RelTree", 2);
        QCOMPARE(levels(f.d, w, "?RelTree"), (QList<int>{1, -2, 2, -2}));
        // Items count from 1, so 0 picks none, and the tree must simply stay open.
        f.d.scriptPopup(0);
        f.d.rightClickRow(w, "?RelTree", 2);
        QVERIFY(f.d.findWindow("TaskTree"));
    }
};

QTEST_MAIN(TestTaskTree)
#include "tst_task_tree.moc"
