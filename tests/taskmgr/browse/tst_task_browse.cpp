// The task browse as the user sees it: counters and filters, row colours and icons, the staff
// tab's range, the filter locator, the stored layout and the new-task defaults of Insert.
#include "TaskFixture.h"

#include "platform/profile/ProfileFile.h"
#include "platform/records/FaultInjection.h"
#include "platform/records/RecordErrors.h"
#include "platform/threads/Scheduler.h"
#include "platform/ui/ListWidget.h"
#include "taskmgr/TaskCalls.h"

#include <QHeaderView>
#include <QTableView>

using namespace dlv;

namespace {

// What the fake select list answers with and how often it was called. It is installed as a plain
// function pointer, so a test hands it the name through these variables before the browse calls
// it.
QString chosenStaff;
int selectCalls = 0;
// Answers as a select list with a choice made: the name is left in the staff record and the
// response says completed. The browse needs both, since a cancelled response leaves its selection
// as it was.
void fakeSelectstaff() {
    ++selectCalls;
    staffRecord().STAFFNAME = chosenStaff;
    globalResponse() = RequestCompleted;
}

// Three pending tasks, one recurring, one on hold and one complete. Active means pending or
// recurring, so 4 of the 6. Past due are "Call Ann" and "Due today"; the others with a date 5 days
// back do not count because of their status. "NoShow" keeps a task out of the overdue browse but
// not out of this count.
std::vector<TaskRow> mixedTasks() {
    return {
        {"Call Ann", "Pending", -1, "High", "Ann", "Sales"},
        {"Due today", "Pending", 0, "Low", "", "", "NoShow"},
        {"No due date", "Pending", 99999, "Medium", "O'Brien"},
        {"Recurring job", "Recurring", -5, "Medium", "O'Brien"},
        {"Held back", "On Hold", -5, "High"},
        {"Finished", "Complete", -5, "Low"},
    };
}

QStringList column(TestDriver& d, Window& w, int col) {
    QStringList out;
    for (const QStringList& r : d.rows(w, "?Browse:1"))
        out << r.value(col);
    return out;
}

} // namespace

class TestTaskBrowse : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and each data row, also after a failure. Without
    // it a fake select list would stay installed, and selectListWithoutChoiceKeepsSelection, which
    // expects a cancelled answer, would get a name.
    void cleanup() { setTaskCall("Selectstaff", nullptr); }

    void countingRules_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pastDue");
        QTest::addColumn<bool>("extrasShown");
        QTest::newRow("active") << "?Button7"
                                << "Active ToDo Tasks" << 4 << 2 << true;
        QTest::newRow("on hold") << "?Button8"
                                 << "On Hold ToDo Tasks" << 1 << 0 << false;
        QTest::newRow("complete") << "?Button9"
                                  << "Complete ToDo Tasks" << 1 << 0 << false;
        // All six rows are listed, but past due stays at 2: a date in the past does not make the
        // recurring, held or finished task past due.
        QTest::newRow("all") << "?Button10"
                             << "All ToDo Tasks" << 6 << 2 << false;
    }
    void countingRules() {
        QFETCH(QString, button);
        QFETCH(QString, title);
        QFETCH(int, rows);
        QFETCH(int, pastDue);
        QFETCH(bool, extrasShown);
        TaskFixture f;
        f.add(mixedTasks());
        Window& w = f.openBrowse();
        // The browse opens on the active tasks, so that case is checked as it stands, without a
        // press.
        if (button != "?Button7") {
            f.d.press(w, "?Button10"); // from another state, so the button is enabled
            f.d.press(w, button);
        }
        QCOMPARE(w.caption(), title);
        QCOMPARE(f.d.rowCount(w, "?Browse:1"), rows);
        QCOMPARE(f.d.text(w, "?VarCountAll").trimmed(), QString::number(rows));
        QCOMPARE(f.d.text(w, "?VarCountPastDue").trimmed(), QString::number(pastDue));
        // The past due counter and the two other controls belong to the active view alone and are
        // hidden in the rest, "all" included, although that view has past due tasks as well.
        for (const char* use : {"?VarCountPastDue", "?TaskTree1", "?LastUpdate"})
            QCOMPARE(!f.d.control(w, use).hidden(), extrasShown);
        // The button of the state in front is disabled and the other three are enabled, so the
        // buttons also show which view is current.
        for (const char* b : {"?Button7", "?Button8", "?Button9", "?Button10"})
            QCOMPARE(f.d.enabled(w, b), QString(b) != button);
    }

    // A read that fails during the counting walk is told once and leaves the counters and the
    // rows as they were.
    void failedWalkKeepsCountersAndRows() {
        TaskFixture f;
        f.add(mixedTasks());
        Window& w = f.openBrowse();
        QCOMPARE(f.d.rowCount(w, "?Browse:1"), 4);
        // The fault is armed after the browse has opened, so the first read has already put 4 rows
        // and the counts on the screen. These are the values that must survive the failed one.
        FaultInjection::arm("view", 1, RecordError::FileSystemError, "TODO.TPS");
        f.d.press(w, "?Button10");
        // Disarmed before the checks, because a failed check returns from the test and would leave
        // the fault armed for later ones.
        FaultInjection::disarmAll();
        QCOMPARE(f.d.shownMessages().size(), std::size_t(1));
        QCOMPARE(f.d.lastMessage().caption, QString("File Read Error"));
        QCOMPARE(f.d.lastMessage().text, QString("Error: (File System Error) reading ToDo."));
        QCOMPARE(w.cursor(), CursorKind::Arrow); // the wait cursor went before the message
        // The message waits for its answer. Just after it can the browse finish the failed
        // re-read, so the counters and rows are checked from here on.
        f.d.answer(1);
        // Four is the count of the active view; a walk that had gone through would show 6 for all
        // tasks.
        QCOMPARE(f.d.text(w, "?VarCountAll").trimmed(), QString("4"));
        QCOMPARE(f.d.text(w, "?VarCountPastDue").trimmed(), QString("2"));
        QCOMPARE(f.d.rowCount(w, "?Browse:1"), 4);
        QCOMPARE(w.cursor(), CursorKind::Arrow);
        // The next re-read works again.
        f.d.press(w, "?Button9");
        QCOMPARE(f.d.rowCount(w, "?Browse:1"), 1);
    }

    void popupEndsWithWhatsThis() {
        TaskFixture f;
        f.add(mixedTasks());
        Window& w = f.openBrowse();
        // The answer must be scripted before the right-click, since the popup asks for it while
        // the click is being handled. The second round scripts another answer and checks that the
        // browse is still open afterwards.
        f.d.scriptPopup(0);
        f.d.rightClickRow(w, "?Browse:1", 1);
        QCOMPARE(f.d.shown().back().text, QString("&Insert|&Change|&Delete|-|&What's This?"));
        f.d.scriptPopup(4);
        f.d.rightClickRow(w, "?Browse:1", 1);
        QVERIFY(f.d.findWindow("KVViewToo"));
    }

    void emptyView() {
        TaskFixture f;
        // The only task is past due, but it is not in the complete view. Both counters must
        // therefore be 0: past due is counted within the view and not over the whole table.
        f.add({{"Only pending", "Pending", -3}});
        Window& w = f.openBrowse();
        f.d.press(w, "?Button9");
        QCOMPARE(f.d.rowCount(w, "?Browse:1"), 0);
        QCOMPARE(f.d.text(w, "?VarCountAll").trimmed(), QString("0"));
        QCOMPARE(f.d.text(w, "?VarCountPastDue").trimmed(), QString("0"));
    }

    void rowColoursAndIcons() {
        TaskFixture f;
        // The names begin with A to D, so in description order the tasks are rows 0 to 3 below. A
        // and C are past due, C because today counts, and B and D are not.
        f.add({{"A past due high", "Pending", -1, "High"},
               {"B later low", "Pending", 3, "Low", "", "", "Show", "Yes", "some notes"},
               {"C past due blank priority", "Pending", 0, ""},
               {"D medium on time", "Pending", 1, "Medium"}});
        Window& w = f.openBrowse();
        ListSource* s = f.d.control(w, "?Browse:1").source();
        QVERIFY(s);
        QCOMPARE(s->rowCount(), 4);
        // The first eight columns share the colour of the row: red, 0x0000FF with red in the low
        // byte, for a past due task and none for the others. Column 8, the priority, has colours
        // of its own and is checked apart.
        for (int c = 0; c < 8; ++c) {
            QCOMPARE(s->cell(0, c).textColor, 0x0000FF);
            QCOMPARE(s->cell(0, c).backColor, -1);
            QCOMPARE(s->cell(1, c).textColor, -1);
            QCOMPARE(s->cell(2, c).textColor, 0x0000FF);
        }
        const ListCell high = s->cell(0, 8);
        QCOMPARE(high.textColor, 0xFFFFFF);
        QCOMPARE(high.backColor, 0x0000FF);
        QCOMPARE(high.selectedTextColor, 0x80FFFF);
        QCOMPARE(high.selectedBackColor, 0xFF0000);
        // A low priority is grey when not selected but sets no selected background, unlike a high
        // one, which sets both.
        const ListCell low = s->cell(1, 8);
        QCOMPARE(low.backColor, 0xC0C0C0);
        QCOMPARE(low.selectedBackColor, -1);
        // Row 2 is past due and red in the other columns. Its blank priority stays without colour,
        // so this column does not take over the colour of the row.
        const ListCell blank = s->cell(2, 8);
        QCOMPARE(blank.textColor, -1);
        QCOMPARE(blank.backColor, -1);
        QCOMPARE(s->cell(3, 8).backColor, 0xFFFF00);
        // Row 1 is the task added with "Yes" and with notes, and it gets icon 2 in column 1 and
        // icon 3 in column 2. Row 0 has neither and shows icon 0 in both.
        QCOMPARE(s->cell(1, 1).icon, 2);
        QCOMPARE(s->cell(1, 2).icon, 3);
        QCOMPARE(s->cell(0, 1).icon, 0);
        QCOMPARE(s->cell(0, 2).icon, 0);
        QCOMPARE(column(f.d, w, 0), (QStringList{"A past due high", "B later low",
                                                 "C past due blank priority", "D medium on time"}));
    }

    // The staff tab stays limited to its selection, a blank one included, and a name with a
    // quote is only a value.
    void staffTabRange() {
        TaskFixture f;
        f.add(mixedTasks());
        Window& w = f.openBrowse();
        f.d.chooseTab(w, "?Tab:3");
        // The selection is blank at the start. Three tasks have no staff name, but "Held back" and
        // "Finished" are not active, which leaves "Due today".
        QCOMPARE(column(f.d, w, 0), QStringList{"Due today"});
        QCOMPARE(f.d.text(w, "?VarCountAll").trimmed(), QString("1"));
        chosenStaff = "O'Brien";
        setTaskCall("Selectstaff", &fakeSelectstaff);
        f.d.press(w, "?CallLookup");
        QCOMPARE(f.d.text(w, "?MEMSelectStaff").trimmed(), QString("O'Brien"));
        QCOMPARE(column(f.d, w, 0), (QStringList{"No due date", "Recurring job"}));
        // Changing to all tasks widens the status and must keep the staff range: 2 rows and not 6.
        f.d.press(w, "?Button10");
        QCOMPARE(column(f.d, w, 0), (QStringList{"No due date", "Recurring job"}));
        // The description tab has no staff range and shows all 6 tasks. Going back to the staff
        // tab must find the name still selected.
        f.d.chooseTab(w, "?Tab:2");
        QCOMPARE(f.d.rowCount(w, "?Browse:1"), 6);
        f.d.chooseTab(w, "?Tab:3");
        QCOMPARE(f.d.text(w, "?MEMSelectStaff").trimmed(), QString("O'Brien"));
    }

    // Focus on the staff entry moves to the list and offers the select list only for a name
    // that is no staff member's.
    void staffEntryFocus() {
        TaskFixture f;
        f.add(mixedTasks());
        bool done = false;
        // Ann is added as a staff member, so that her name is known when the entry gets the focus.
        // The driver then runs until done is set, so the record is there before the browse opens.
        f.d.start([&] {
            staffRelation->open();
            staffHandler->useFile();
            staffHandler->primeRecord();
            staffRecord().STAFFNAME = "Ann";
            staffFile().add();
            staffRelation->close();
            done = true;
        });
        f.d.runUntil([&] { return done; });
        // Set before the browse opens, which takes its staff selection from here. The second
        // browse below gets "Nobody" in the same way.
        UpdateDefaultName = "Ann";
        selectCalls = 0;
        chosenStaff = "O'Brien";
        setTaskCall("Selectstaff", &fakeSelectstaff);
        Window& w = f.openBrowse();
        f.d.chooseTab(w, "?Tab:3");
        f.d.focus(w, "?MEMSelectStaff");
        // Ann is a staff member, so the focus passes on to the list without a question and her
        // range stays.
        QCOMPARE(selectCalls, 0);
        QCOMPARE(w.focused(), w.number("?Browse:1"));
        QCOMPARE(column(f.d, w, 0), QStringList{"Call Ann"});
        UpdateDefaultName = "Nobody";
        Window& w2 = f.openBrowse();
        f.d.chooseTab(w2, "?Tab:3");
        f.d.focus(w2, "?MEMSelectStaff");
        // No staff record has the name "Nobody", so the select list is called, exactly once, and
        // its answer replaces the name and the range.
        QCOMPARE(selectCalls, 1);
        QCOMPARE(f.d.text(w2, "?MEMSelectStaff").trimmed(), QString("O'Brien"));
        QCOMPARE(column(f.d, w2, 0), (QStringList{"No due date", "Recurring job"}));
    }

    // A cancelled select list must change neither the selected name nor the rows. The test
    // installs no fake and relies on cleanup having removed the one of an earlier test.
    void selectListWithoutChoiceKeepsSelection() {
        TaskFixture f;
        f.add(mixedTasks());
        UpdateDefaultName = "Ann";
        Window& w = f.openBrowse();
        f.d.chooseTab(w, "?Tab:3");
        QCOMPARE(column(f.d, w, 0), QStringList{"Call Ann"});
        f.d.press(w, "?CallLookup"); // no select list yet: answers cancelled
        QCOMPARE(f.d.text(w, "?MEMSelectStaff").trimmed(), QString("Ann"));
        QCOMPARE(column(f.d, w, 0), QStringList{"Call Ann"});
    }

    void filterLocatorContainsIgnoringCase() {
        TaskFixture f;
        f.add({{"Call Ann"}, {"Ring DANIEL"}, {"Write report"}, {"Annual review"}});
        Window& w = f.openBrowse();
        f.d.focus(w, "?Browse:1");
        // The keys are sent as capital letters, but the locator holds "ann". Of the four tasks two
        // contain it; "Ring DANIEL" has just "AN" and drops out.
        for (int k : {int('A'), int('N'), int('N')})
            f.d.key(w, k, "?Browse:1");
        QCOMPARE(f.d.text(w, "?TOD:TASK:3"), QString("ann"));
        QCOMPARE(column(f.d, w, 0), (QStringList{"Annual review", "Call Ann"}));
        QCOMPARE(f.d.text(w, "?VarCountAll").trimmed(), QString("2"));
        f.d.key(w, KeyBackspace, "?Browse:1");
        f.d.key(w, KeyBackspace, "?Browse:1");
        // Two characters are taken back, which leaves "a". "Ring DANIEL" matches again, while
        // "Write report" has no such letter.
        QCOMPARE(column(f.d, w, 0), (QStringList{"Annual review", "Call Ann", "Ring DANIEL"}));
        // A status button blanks the locator.
        f.d.press(w, "?Button10");
        // Four rows show that the filter went together with the text: "Write report" is listed
        // again.
        QCOMPARE(f.d.rowCount(w, "?Browse:1"), 4);
        QCOMPARE(f.d.text(w, "?TOD:TASK:2"), QString());
    }

    // The mouse reaches the rows: a click selects and takes the focus, so the arrows move in
    // the list and not across the tabs; a right-click offers the action menu; a double click
    // opens the task.
    void mouseOnTheRows() {
        TaskFixture f;
        f.add({{"Alpha"}, {"Bravo"}, {"Charlie"}, {"Delta"}, {"Echo"}});
        Window& w = f.openBrowse();
        Control& list = f.d.control(w, "?Browse:1");
        const int tab = f.d.control(w, "?CurrentTab").currentTab();
        // Row numbers count from 1 here, so this is "Charlie". The key presses below name no
        // control and go to the one with the focus, which is how they prove that the click moved
        // it to the list.
        f.d.selectRow(w, "?Browse:1", 3);
        QCOMPARE(list.selected(), 3);
        QCOMPARE(w.focused(), w.number("?Browse:1"));
        f.d.key(w, KeyDown);
        QCOMPARE(list.selected(), 4);
        // With the focus on the tabs, Right and Left would change the tab. In the list they leave
        // the selection on row 4, and Up then brings it back to 3.
        f.d.key(w, KeyRight);
        f.d.key(w, KeyLeft);
        f.d.key(w, KeyUp);
        QCOMPARE(list.selected(), 3);
        QCOMPARE(f.d.control(w, "?CurrentTab").currentTab(), tab);
        f.d.scriptPopup(0);
        // The right-click moves the selection to the row under the mouse before the menu opens, so
        // the menu acts on row 2 and not on row 3.
        f.d.rightClickRow(w, "?Browse:1", 2);
        QCOMPARE(list.selected(), 2);
        QVERIFY(!f.d.shown().empty());
        QCOMPARE(f.d.shown().back().kind, PendingDialog::Popup);
        QCOMPARE(f.d.shown().back().choices.back(), QString("&What's This?"));
        f.d.doubleClickRow(w, "?Browse:1", 4);
        Window& form = f.d.window("Updatetodo");
        QCOMPARE(form.caption(), QString("Update Task"));
        QCOMPARE(f.d.text(form, "?TOD:TASK").trimmed(), QString("Delta"));
        // Cancelled, so the double click leaves the task unchanged.
        f.d.press(form, "?CANCEL");
        QVERIFY(f.d.findWindow("Updatetodo") == nullptr);
    }

    // The alarm column is wide enough for "No".
    void alarmColumnShowsNoWhole() {
        TaskFixture f;
        f.add({{"Quiet"}});
        Window& w = f.openBrowse();
        QCOMPARE(f.d.row(w, "?Browse:1", 1).value(1).trimmed(), QString("No"));
        // The text of a cell is complete even when its column is too narrow to show it, so the
        // width has to be taken from the real table widget.
        auto* lw = dynamic_cast<ListWidget*>(f.d.control(w, "?Browse:1").widget());
        QVERIFY(lw);
        QTableView* v = lw->view();
        // The width of "No" in the font of the list, plus 4 pixels to spare. If the column is
        // narrower, the failure prints its real width.
        const int needed = QFontMetrics(v->font()).horizontalAdvance(QStringLiteral("No")) + 4;
        QVERIFY2(v->horizontalHeader()->sectionSize(1) >= needed,
                 qPrintable(QString::number(v->horizontalHeader()->sectionSize(1))));
    }

    // The filter locator takes whatever printable character the user types.
    void filterLocatorTakesEveryCharacter_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows");
        // The quote must be matched as text and must not upset the filter.
        QTest::newRow("apostrophe") << "O'B" << QStringList{"Call O'Brien"};
        QTest::newRow("hyphen") << "re-o" << QStringList{"Pre-order paper"};
        // "Install v2 update" is the rival row: it would still be listed if the locator stopped at
        // "v2" and ignored the full stop or the digit after it.
        QTest::newRow("full stop") << "v2.1" << QStringList{"Install v2.1 update"};
        // Typed in small letters against a capital G, so the comparison must ignore case and also
        // handle a letter outside ASCII.
        QTest::newRow("umlaut") << QString::fromUtf8("grü")
                                << QStringList{QString::fromUtf8("Grüße an Jana")};
    }
    void filterLocatorTakesEveryCharacter() {
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        TaskFixture f;
        f.add({{"Call O'Brien"},
               {"Pre-order paper"},
               {"Install v2.1 update"},
               {"Install v2 update"},
               {QString::fromUtf8("Grüße an Jana")},
               {"Order more paper"}});
        Window& w = f.openBrowse();
        f.d.typeKeys(w, "?Browse:1", typed);
        // Both sides are put in lower case, because the test is about which characters arrive and
        // not about their case.
        QCOMPARE(f.d.text(w, "?TOD:TASK:3").toLower(), typed.toLower());
        QCOMPARE(column(f.d, w, 0), rows);
        QCOMPARE(f.d.text(w, "?VarCountAll").trimmed(), QString::number(rows.size()));
    }

    // The incremental locator of the staff tab and the step locator of the status tab select
    // the row that matched, also when it stands on the last page.
    void locatorsSelectTheMatch_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("found");
        QTest::newRow("incremental, first page") << "?Tab:3"
                                                 << "dept 03" << 4 << "Dept 03";
        // "dept 38" lies beyond the rows first loaded, so the locator has to fetch another page
        // and then select the right row on it.
        QTest::newRow("incremental, last page") << "?Tab:3"
                                                << "dept 38" << 4 << "Dept 38";
        // The step locator goes by one letter. Tasks 39 and 40 are the only recurring ones, and
        // "Recurring" sorts after "Pending", so the match is at the very end.
        QTest::newRow("step, last page") << "?Tab:7"
                                         << "r" << 7 << "Recurring";
    }
    void locatorsSelectTheMatch() {
        QFETCH(QString, tab);
        QFETCH(QString, typed);
        // Inside this method the name hides the helper column() of the file, which is why the cell
        // is read through row() below.
        QFETCH(int, column);
        QFETCH(QString, found);
        TaskFixture f;
        std::vector<TaskRow> tasks;
        for (int i = 1; i <= 40; ++i) {
            TaskRow t;
            // The numbers are padded to two digits, so that text order equals number order;
            // without it "Task 10" would sort before "Task 2".
            t.task = QStringLiteral("Task %1").arg(i, 2, 10, QLatin1Char('0'));
            t.dept = QStringLiteral("Dept %1").arg(i, 2, 10, QLatin1Char('0'));
            t.status = i >= 39 ? QStringLiteral("Recurring") : QStringLiteral("Pending");
            tasks.push_back(t);
        }
        f.add(tasks);
        Window& w = f.openBrowse();
        f.d.chooseTab(w, tab);
        // Fewer rows than tasks shows that the list is loaded in pages. Without this the last-page
        // cases would test nothing more than the first-page one.
        QVERIFY(f.d.rowCount(w, "?Browse:1") < 40); // paged
        f.d.typeKeys(w, "?Browse:1", typed);
        Control& list = f.d.control(w, "?Browse:1");
        // The selection counts from 1, so 0 would mean that no row is selected, and there would be
        // no row to read in the next check.
        QVERIFY(list.selected() > 0);
        QCOMPARE(f.d.row(w, "?Browse:1", list.selected()).value(column).trimmed(), found);
    }

    void layoutStore_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("firstWidth");
        QTest::newRow("none stored") << QString("<none>") << 100;
        QTest::newRow("blank") << QString("") << 100;
        // The design layout begins with the width of the first column, 100. Replacing these three
        // characters by 150 gives a complete layout that differs in one number.
        QTest::newRow("stored") << QString(KVViewToo::designFormat()).replace(0, 3, "150") << 150;
        // This text also begins with 150 but breaks off inside the first column. The expected
        // width of 100 shows that a damaged layout is dropped as a whole and not used up to the
        // break.
        QTest::newRow("damaged") << QString("150L(2)FM*~Descrip") << 100;
        // Begins with a width of 91 and describes a list of staff names. It must not be applied to
        // the tasks, so the width is again 100.
        QTest::newRow("another list's") << QString("91L(2)|M~Staff Name~@s35@") << 100;
    }
    void layoutStore() {
        QFETCH(QString, stored);
        QFETCH(int, firstWidth);
        TaskFixture f;
        if (stored != "<none>")
            putProfileString("DLV22.INI", "KVView", "?Browse:1Format", stored);
        Window& w = f.openBrowse();
        QCOMPARE(f.d.control(w, "?Browse:1").columnWidths().front(), firstWidth);
    }

    void layoutWrittenOnlyByOrdinaryClose() {
        TaskFixture f;
        {
            Window& w = f.openBrowse();
            f.d.press(w, "?Close");
            QVERIFY(f.d.findWindow("KVViewToo") == nullptr);
            // No column was moved or resized, so the stored layout equals the design.
            QCOMPARE(getProfileString("DLV22.INI", "KVView", "?Browse:1Format"),
                     KVViewToo::designFormat());
        }
        // A mark that no browse would write itself. If it is still there at the end, ending the
        // thread has not stored a layout.
        putProfileString("DLV22.INI", "KVView", "?Browse:1Format", "kept");
        Window& w = f.openBrowse();
        // The thread id is taken while the window is open, since w must not be used once the
        // thread has ended.
        const ThreadId t = w.thread();
        bool ended = false;
        // closeDown is called from a procedure of its own and not from the thread that it ends.
        f.d.start([&] { ended = scheduler().closeDown(t); });
        f.d.runUntilIdle();
        QVERIFY(ended);
        QCOMPARE(getProfileString("DLV22.INI", "KVView", "?Browse:1Format"), QString("kept"));
    }

    // Gaining focus reads the table again, so changes made elsewhere show.
    void gainingFocusRereads() {
        TaskFixture f;
        f.add({{"Before"}});
        Window& first = f.openBrowse();
        Window& second = f.openBrowse();
        // The second browse is put in front explicitly, so that activating the first one later is
        // a real gain of focus.
        f.d.activate(second);
        f.add({{"Added elsewhere"}});
        // The first browse still shows the old count: adding a record does not refresh a list that
        // is open behind another window.
        QCOMPARE(f.d.rowCount(first, "?Browse:1"), 1);
        f.d.activate(first);
        QCOMPARE(f.d.rowCount(first, "?Browse:1"), 2);
        QCOMPARE(f.d.text(first, "?VarCountAll").trimmed(), QString("2"));
    }

    // Insert takes the selections of the browse it is used in, whatever tab is in front.
    void insertCopiesSelections() {
        TaskFixture f;
        f.add(mixedTasks());
        UpdateDefaultName = "Ann";
        UpdateDefaultDept = "Sales";
        Window& first = f.openBrowse();
        // The globals change between the two openings. Each browse took its selections when it
        // opened, so the first must go on using Ann and Sales although the globals now hold Bob
        // and a blank.
        UpdateDefaultName = "Bob";
        UpdateDefaultDept = "";
        Window& second = f.openBrowse();
        QVERIFY(&first != &second);
        f.d.activate(first);
        f.d.key(first, KeyInsert, "?Browse:1");
        Window& form = f.d.window("Updatetodo");
        QCOMPARE(form.caption(), QString("Add a Task"));
        QCOMPARE(f.d.text(form, "?TOD:ASSIGNED").trimmed(), QString("Ann"));
        QCOMPARE(f.d.text(form, "?TOD:TASKDEPT").trimmed(), QString("Sales"));
        // Insert also leaves the name in the new-task default, which the overdue browse uses for
        // its own inserts.
        QCOMPARE(NewTaskDefaultName.str(), QString("Ann"));
        f.d.press(form, "?CANCEL");
        QVERIFY(f.d.findWindow("Updatetodo") == nullptr);
        f.d.activate(second);
        f.d.key(second, KeyInsert, "?Browse:1");
        Window& form2 = f.d.window("Updatetodo");
        QCOMPARE(f.d.text(form2, "?TOD:ASSIGNED").trimmed(), QString("Bob"));
        // A blank department is copied as well; "Sales" from the insert in the first browse must
        // not linger.
        QCOMPARE(f.d.text(form2, "?TOD:TASKDEPT").trimmed(), QString());
        f.d.type(form2, "?TOD:TASK", "New from second");
        f.d.press(form2, "?OK");
        QVERIFY(f.d.findWindow("Updatetodo") == nullptr);
        // Four active tasks were there before and the new one is active too, so the count is 5.
        // The cancelled form of the first browse has added nothing.
        QCOMPARE(f.d.text(second, "?VarCountAll").trimmed(), QString("5"));
        TodoRecord t;
        // The record is read back from the table, which proves that the values were saved and not
        // just shown in the form.
        QVERIFY(f.fetch("New from second", t));
        QCOMPARE(t.Assigned.str(), QString("Bob"));
        QCOMPARE(t.ShowOverDue.str(), QString("Show"));
    }
};

// The macro supplies main() and the application object that the widgets need. The class has
// Q_OBJECT and is declared in a .cpp, so the generated .moc must be included after it.
QTEST_MAIN(TestTaskBrowse)
#include "tst_task_browse.moc"
