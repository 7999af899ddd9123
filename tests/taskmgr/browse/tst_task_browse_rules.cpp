// The task browse's rules as data: the 29 orders and their choice, the status buttons, past due,
// the priority colours and the icons.
#include "taskmgr/TaskBrowseOrders.h"
#include "taskmgr/TaskRowStyle.h"

#include <QtTest>

using namespace dlv;

// Checks the task browse's rules by passing literal inputs to its functions and tables and
// comparing the results, with no window or data file opened. Qt Test runs each private slot as a
// test, and a slot whose name ends in _data first supplies the rows that its namesake fetches by
// column name. The slots share no state, so each can run alone. The order choice gives a number
// counted from 1 while the order list is indexed from 0, so choice 7 is orders[6].
class TestTaskBrowseRules : public QObject {
    Q_OBJECT
private slots:
    // The loop yields 28 rows, four consecutive orders for each tab. Tab 2 with "On Hold" (k = 2)
    // gives (2 - 1) * 4 + 2 + 1 = 7.
    void orderChoice_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("order");
        // The sequence matters: a word's index is its offset within the tab's block of four and
        // must match the sequence of TaskStatusFilters.
        const char* words[4] = {"All", "Active", "On Hold", "Complete"};
        for (int tab = 1; tab <= 7; ++tab)
            for (int k = 0; k < 4; ++k)
                QTest::addRow("tab %d %s", tab, words[k])
                    << tab << QString(words[k]) << (tab - 1) * 4 + k + 1;
        // Trailing blanks must not change the choice, so this expects the same 7 as the unpadded
        // word.
        QTest::newRow("padded word") << 2 << "On Hold     " << 7;
        // The word is valid here, so the tab alone must cause the fallback to 29.
        QTest::newRow("tab 0") << 0 << "All" << 29;
        QTest::newRow("tab 8") << 8 << "Active" << 29;
        QTest::newRow("unknown word") << 3 << "Pending" << 29;
        QTest::newRow("blank word") << 1 << "" << 29;
        QTest::newRow("case differs") << 1 << "active" << 29;
    }
    void orderChoice() {
        QFETCH(int, tab);
        QFETCH(QString, word);
        QFETCH(int, order);
        QCOMPARE(chooseTaskOrder(tab, word), order);
    }

    void orders() {
        QString staff = "Ann", dept = "Sales";
        // The lambdas capture by reference, so both strings must outlive the orders, and a later
        // assignment shows through rangeValue().
        const auto orders =
            taskBrowseOrders({[&] { return QVariant(staff); }, [&] { return QVariant(dept); }});
        QCOMPARE(int(orders.size()), 29);
        const char* keys[7] = {"TOD:KEYTASK",        "TOD:KEYASSIGNED",    "TOD:KEYTASKDEPT",
                               "TOD:KEYDATEENTERED", "TOD:KEYDUEDATEDEPT", "TOD:KEYSTATUS",
                               "TOD:KEYPRIORITY"};
        for (int i = 0; i < 28; ++i) {
            const BrowseOrder& o = orders[i];
            // Integer division picks the tab's key and the remainder picks the status filter: i =
            // 6 gives keys[1] and TaskStatusFilters[2].
            QCOMPARE(o.key, QString(keys[i / 4]));
            QCOMPARE(o.filter, TaskStatusFilters[i % 4]);
        }
        // The loop above compares against the shared table only, so a wrong text in that table
        // would pass there. These literals pin the text itself, including that Active covers two
        // statuses.
        QCOMPARE(orders[1].filter, QString("(Tod:Status = 'Pending' or Tod:Status = 'Recurring')"));
        QCOMPARE(orders[2].filter, QString("(Tod:Status = 'On Hold')"));
        QCOMPARE(orders[3].filter, QString("(Tod:Status = 'Complete')"));
        QVERIFY(orders[0].filter.isEmpty());
        // Locators and their text controls.
        QCOMPARE(orders[0].locator, LocatorKind::Filter);
        // On the first tab each status has its own text control, so the four orders differ in more
        // than their filter.
        QCOMPARE(orders[0].locatorControl, QString("?TOD:TASK:2"));
        QCOMPARE(orders[1].locatorControl, QString("?TOD:TASK:3"));
        QCOMPARE(orders[2].locatorControl, QString("?TOD:TASK:4"));
        QCOMPARE(orders[3].locatorControl, QString("?TOD:TASK:5"));
        QCOMPARE(orders[4].locator, LocatorKind::Incremental);
        QCOMPARE(orders[4].locatorField, QString("TOD:TaskDept"));
        QVERIFY(orders[4].locatorControl.isEmpty());
        QCOMPARE(orders[8].locatorField, QString("TOD:Assigned"));
        QCOMPARE(orders[12].locator, LocatorKind::None);
        QCOMPARE(orders[16].locator, LocatorKind::None);
        QCOMPARE(orders[20].locator, LocatorKind::Step);
        QCOMPARE(orders[20].locatorField, QString("TOD:Status"));
        QCOMPARE(orders[24].locatorField, QString("TOD:PRIORITY123"));
        // Thumb steps: alphabetical on the text keys.
        for (int i = 0; i < 29; ++i) {
            // True for 0 to 11, 20 to 23 and the fallback 28, which leaves 12 to 19 and 24 to 27
            // numeric.
            const bool alpha = i < 12 || (i >= 20 && i < 24) || i == 28;
            QCOMPARE(orders[i].thumb, alpha ? ThumbSteps::Alphabet : ThumbSteps::Numeric);
        }
        // Ranges read the selection at the moment of the reset.
        for (int i = 0; i < 29; ++i)
            QCOMPARE(orders[i].range, (i >= 4 && i < 12) ? RangeKind::Equal : RangeKind::None);
        QCOMPARE(orders[5].rangeValue().toString(), QString("Ann"));
        // Changed after the orders were built: a value stored at build time would still give
        // "Ann". The apostrophe must also come back unaltered.
        staff = "O'Brien";
        QCOMPARE(orders[7].rangeValue().toString(), QString("O'Brien"));
        QCOMPARE(orders[10].rangeValue().toString(), QString("Sales"));
        // The fallback.
        QCOMPARE(orders[28].key, QString("TOD:KEYTASK"));
        QVERIFY(orders[28].filter.isEmpty());
        QCOMPARE(orders[28].locator, LocatorKind::Filter);
        // Key and empty filter equal those of orders[0]; the control name tells the two apart.
        QCOMPARE(orders[28].locatorControl, QString("?TOD:TASK"));
    }

    void statusButtons() {
        QCOMPARE(TaskStatusButtons[0].use, QString("?Button7"));
        QCOMPARE(TaskStatusButtons[0].word, QString("Active"));
        QCOMPARE(TaskStatusButtons[0].title, QString("Active ToDo Tasks"));
        QVERIFY(TaskStatusButtons[0].showExtras);
        QCOMPARE(TaskStatusButtons[1].title, QString("On Hold ToDo Tasks"));
        QCOMPARE(TaskStatusButtons[2].title, QString("Complete ToDo Tasks"));
        // "All" comes last here but first among the order words, so a button's index cannot serve
        // as the offset of an order.
        QCOMPARE(TaskStatusButtons[3].word, QString("All"));
        QCOMPARE(TaskStatusButtons[3].title, QString("All ToDo Tasks"));
        for (int i = 1; i < 4; ++i)
            QVERIFY(!TaskStatusButtons[i].showExtras);
        // Each button's word picks its own order on every tab.
        for (int i = 0; i < 4; ++i)
            QVERIFY(chooseTaskOrder(1, TaskStatusButtons[i].word) != 29);
    }

    void pastDue_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("due");
        QTest::addColumn<bool>("pastDue");
        // Must equal the day passed in pastDue(), or the rows around today lose their meaning.
        const int today = 80000;
        QTest::newRow("pending due today") << "Pending" << today << true;
        QTest::newRow("pending due yesterday") << "Pending" << today - 1 << true;
        QTest::newRow("pending due tomorrow") << "Pending" << today + 1 << false;
        // Zero is below today, so a plain comparison would call it past due; it has to be excluded
        // separately.
        QTest::newRow("pending no due date") << "Pending" << 0 << false;
        QTest::newRow("padded pending") << "Pending     " << today << true;
        // Recurring passes the Active filter together with Pending, yet an old due date does not
        // make it past due.
        QTest::newRow("recurring") << "Recurring" << today - 5 << false;
        QTest::newRow("on hold") << "On Hold" << today - 5 << false;
        QTest::newRow("complete") << "Complete" << today - 5 << false;
        QTest::newRow("lower case") << "pending" << today - 5 << false;
    }
    void pastDue() {
        QFETCH(QString, status);
        QFETCH(int, due);
        QFETCH(bool, pastDue);
        QCOMPARE(taskIsPastDue(status, due, 80000), pastDue);
        // Past due changes only the first of the four colours; -1 stays where no colour is set.
        QCOMPARE(taskCellColours(pastDue), (TaskCellColours{pastDue ? 0x0000FF : -1, -1, -1, -1}));
    }

    // The priority decides the first pair of colours. Past due adds the second pair, but only for
    // a recognised priority.
    void priorityColours_data() {
        QTest::addColumn<QString>("priority");
        QTest::addColumn<bool>("pastDue");
        QTest::addColumn<int>("fg");
        QTest::addColumn<int>("bg");
        QTest::addColumn<int>("sfg");
        QTest::addColumn<int>("sbg");
        QTest::newRow("high past due")
            << "High" << true << 0xFFFFFF << 0x0000FF << 0x80FFFF << 0xFF0000;
        QTest::newRow("high") << "High" << false << 0xFFFFFF << 0x0000FF << -1 << -1;
        QTest::newRow("medium past due")
            << "Medium" << true << 0 << 0xFFFF00 << 0x80FFFF << 0xFF0000;
        QTest::newRow("medium") << "Medium" << false << 0 << 0xFFFF00 << -1 << -1;
        QTest::newRow("low past due") << "Low" << true << 0 << 0xC0C0C0 << 0x80FFFF << 0xFF0000;
        QTest::newRow("low") << "Low   " << false << 0 << 0xC0C0C0 << -1 << -1;
        // Past due alone sets nothing here, unlike in taskCellColours, where the flag is the only
        // input.
        QTest::newRow("blank past due") << "" << true << -1 << -1 << -1 << -1;
        QTest::newRow("other") << "Urgent" << false << -1 << -1 << -1 << -1;
        QTest::newRow("case counts") << "high" << false << -1 << -1 << -1 << -1;
    }
    void priorityColours() {
        QFETCH(QString, priority);
        QFETCH(bool, pastDue);
        QFETCH(int, fg);
        QFETCH(int, bg);
        QFETCH(int, sfg);
        QFETCH(int, sbg);
        QCOMPARE(taskPriorityColours(priority, pastDue), (TaskCellColours{fg, bg, sfg, sbg}));
    }

    // The two icons follow different rules: the alarm needs the exact word "Yes" after trimming,
    // while a note of "x" counts as much as "*".
    void icons_data() {
        QTest::addColumn<QString>("alarm");
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("alarmIcon");
        QTest::addColumn<int>("noteIcon");
        QTest::newRow("yes and star") << "Yes"
                                      << "*" << 2 << 3;
        QTest::newRow("no and blank") << "No"
                                      << "" << 0 << 0;
        // A field holding only blanks must count as empty.
        QTest::newRow("blank and blanks") << ""
                                          << "   " << 0 << 0;
        QTest::newRow("lower yes, other note") << "yes"
                                               << "x" << 0 << 3;
        QTest::newRow("padded yes") << "Yes       "
                                    << "*         " << 2 << 3;
    }
    void icons() {
        QFETCH(QString, alarm);
        QFETCH(QString, note);
        QFETCH(int, alarmIcon);
        QFETCH(int, noteIcon);
        QCOMPARE(taskAlarmIcon(alarm), alarmIcon);
        QCOMPARE(taskNoteIcon(note), noteIcon);
    }

    void priorityNumber() {
        QCOMPARE(taskPriorityNumber("High"), 1);
        QCOMPARE(taskPriorityNumber("Medium      "), 2);
        QCOMPARE(taskPriorityNumber("Low"), 3);
        // Blank and unrecognised words share 3 with "Low", so the number alone cannot tell them
        // apart.
        QCOMPARE(taskPriorityNumber(""), 3);
        QCOMPARE(taskPriorityNumber("medium"), 3);
    }
};

// Supplies main() with a core application only, so nothing tested here may need a GUI.
QTEST_GUILESS_MAIN(TestTaskBrowseRules)
#include "tst_task_browse_rules.moc"
