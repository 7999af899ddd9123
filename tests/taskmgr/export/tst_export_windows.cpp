// The export windows driven as a user drives them: the chooser's lists and marks by clicks and
// keys, Add, Remove, Shift, Picture, OK with its save dialog, the files written by both exports,
// Abort and Cancel during the run, and "No Records".
#include "common/data/DataLayer.h"
#include "platform/pictures/PictureLocale.h"
#include "platform/records/FaultInjection.h"
#include "platform/testkit/TestDriver.h"
#include "taskmgr/export/Export.h"
#include "taskmgr/export/ExportByStatus.h"

#include <QFile>
#include <QtTest>

using namespace dlv;

namespace {

// Drives the two export windows through a test driver and compares the files they write with
// literal text. init builds a new driver and data layer, seed stores the tasks when a test needs
// records, open starts the window procedure, addColumns picks the columns, and exportTo presses OK
// and lets time pass until the chooser is gone. Answers to dialogs are queued before the press
// that raises them. cleanup answers what is still pending and closes windows left open, then takes
// the data layer down.
DayNumber day(int y, int m, int d) {
    return dayNumberOf(y, m, d);
}

// One task to store. A due date of 0 is a blank date, which the export writes as "  /  /    ".
// Rows without notes leave the last member off.
struct Task {
    const char* task;
    const char* status;
    const char* priority;
    DayNumber due;
    const char* notes = "";
};

// The rows stand in neither export's order, so a matching result shows the sort at work. Three
// Pending rows share one due date to let the priority decide between them, and the texts hold a
// comma, a line break and quotes for the file format.
const std::vector<Task>& fixture() {
    static const std::vector<Task> t = {
        {"Call Ann", "Pending", "Medium", day(2026, 3, 2), "line one\r\nsays \"hi\""},
        {"Order paper", "Pending", "High", day(2026, 3, 2)},
        {"Budget, Q2", "Pending", "Low", day(2026, 3, 2)},
        {"File taxes", "Complete", "High", day(2026, 1, 9)},
        {"Paint door", "On Hold", "Low", day(2026, 4, 1)},
        {"Weekly review", "Recurring", "Medium", day(2026, 3, 1)},
        {"No status", "", "Low", 0},
        {"Early task", "Pending", "Low", day(2026, 2, 1)},
    };
    return t;
}

// A file that cannot be opened reads as "<missing>" and not as empty, since noRecords expects a
// file that exists with nothing in it.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Text ending in a line break splits into one empty piece too many: "a\r\nb\r\n" gives "a", "b"
// and "". That last piece is dropped, so the count is that of written lines and an empty file
// gives an empty list.
QStringList lines(const QString& path) {
    QStringList out = QString::fromUtf8(contents(path)).split("\r\n");
    if (!out.isEmpty() && out.back().isEmpty())
        out.pop_back();
    return out;
}

// value(0) gives an empty string for a row without cells, where indexing would run past its end.
QStringList column(const QList<QStringList>& rows) {
    QStringList out;
    for (const QStringList& r : rows)
        out << r.value(0);
    return out;
}

} // namespace

// QtTest runs the private slots; the helpers above them stay ordinary members. A slot ending in
// _data fills the table for its namesake, and init and cleanup run around each row of that table,
// so rows share no stored tasks.
class TestExportWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDriver> d;

    // Stores the tasks straight through the data layer, before a window is opened. The check
    // macros return from this function and not from the test that called it.
    void seed(const std::vector<Task>& tasks) {
        QVERIFY(todoRelation->open() != ErrorLevel::Fatal);
        QVERIFY(todoHandler->useFile() != ErrorLevel::Fatal);
        for (const Task& t : tasks) {
            // Clears the buffer so that fields not set below, such as the priority number, carry
            // nothing over from the previous task.
            todoFile().clearBuffer();
            TodoRecord& r = todoRecord();
            r.Task = t.task;
            r.Assigned = "Ann";
            r.TaskDept = "Sales";
            r.Status = t.status;
            r.Priority = t.priority;
            // One start date for the whole fixture; pictureButton finds it in its file as "
            // 1/05/2026".
            r.DateEntered = day(2026, 1, 5);
            r.DueDate = t.due;
            // The notes are set through the file and not as a field of the record, so this has to
            // come before add().
            todoFile().setNotes(Tod::memo, QString::fromUtf8(t.notes));
            QCOMPARE(todoFile().add(), 0);
        }
        todoRelation->close();
    }

    // Starts the procedure and runs until nothing is left to do, by which time the window stands
    // open and waits for input. The name must be the one the procedure opens its window under.
    Window& open(void (*proc)(), const char* name) {
        d->start([proc] { proc(); });
        d->runUntilIdle();
        return d->window(name);
    }

    // Clicks `rows` of the all-fields list one after the other, each alone marked, pressing Add
    // after each.
    void addColumns(Window& w, const QList<int>& rows) {
        // Rows count from 1 and arrive in the order given, not in list order: {1, 7, 5, 8} exports
        // description, status, due date and memo.
        for (int r : rows) {
            d->selectRow(w, "?AllFieldsList", r);
            d->press(w, "?AddButton");
        }
    }

    // Runs the export (OK, the file named in the save dialog) until the chooser has closed.
    void exportTo(Window& w, const QString& path, const char* name) {
        // Queued first, because the save dialog comes up while OK is being handled.
        d->scriptFile(path);
        d->press(w, "?OkButton");
        // Asks for the window by name, as it closes during the loop. The limit of 2000 steps keeps
        // a stuck run from hanging the test, and a dialog without a queued answer ends the wait at
        // once, since time alone would not close it.
        for (int i = 0; i < 2000 && d->findWindow(name); ++i) {
            if (d->hasPendingDialog())
                break;
            d->advance(1);
        }
    }

private slots:
    // The expected dates, such as " 1/09/2026", rest on the default picture locale, so it is set
    // before the first test.
    void initTestCase() { setPictureLocale(PictureLocale{}); }
    // Fixes today at 10 March 2026 and creates the driver before the data layer; cleanup takes the
    // two down in the opposite order.
    void init() {
        TestDriver::Options o;
        o.today = day(2026, 3, 10);
        d = std::make_unique<TestDriver>(o);
        DataLayerInit();
    }
    // The order matters: faults are disarmed so that closing meets none, dialogs are answered
    // because they hold up the windows under them, and the procedures get time to return before
    // the data layer goes.
    void cleanup() {
        FaultInjection::disarmAll();
        while (d->hasPendingDialog())
            d->answer(1);
        for (const char* n : {"Export", "ExportByStatus"})
            if (Window* w = d->findWindow(n))
                d->closeBox(*w);
        d->runUntilIdle();
        DataLayerKill();
        d.reset();
    }

    void opening() {
        Window& w = open(&ExportProc, "Export");
        QCOMPARE(w.caption(), QString("Choose Fields for Export..."));
        QCOMPARE(w.designSize(), QSize(269, 188));
        // These positions are the row numbers the other tests pass to addColumns: 1 is "Task
        // Description", 5 "Due Date", 6 "Priority", 7 "Status" and 8 "Memo".
        QCOMPARE(
            column(d->rows(w, "?AllFieldsList")),
            (QStringList{"Task Description", "Assigned Staff", "Dept or Category", "Start Date",
                         "Due Date", "Priority", "Status", "Memo", "Alarm Time", "Alarm Date",
                         "Date Completed", "Last Update Date", "Last Update Time"}));
        QCOMPARE(d->rowCount(w, "?ExportFieldsList"), 0);
        QCOMPARE(d->text(w, "?EXPORTPICTURE"), QString());
        QVERIFY(!d->control(w, "?IncludeHeaderRecord").checked());
        QCOMPARE(w.number("?OkButton"), 11);
        QCOMPARE(w.number("?CancelButton"), 12);
        // Opened while the first chooser is still up; cleanup closes both.
        Window& s = open(&ExportByStatusProc, "ExportByStatus");
        QCOMPARE(s.designSize(), QSize(269, 204));
        QCOMPARE(s.number("?OkButton"), 14);
        QCOMPARE(s.number("?CancelButton"), 15);
        // "Pending" and a blank are the filters the window starts with. The "pending" row of
        // statusExport relies on them, as it chooses neither.
        QCOMPARE(d->text(s, "?VarStatusEx1"), QString("Pending"));
        QCOMPARE(d->text(s, "?VarStatusEx2"), QString());
    }

    // The key-code table of the marks: a click marks one row, Space and Ctrl toggle the current
    // one, Shift with a click or a movement key marks from the anchor to the current row.
    void marks_data() {
        QTest::addColumn<QList<int>>("actions"); // > 0 click that row; < 0 the key code negated
        QTest::addColumn<QStringList>("added");
        const QStringList names = {"Task Description", "Assigned Staff", "Dept or Category",
                                   "Start Date",       "Due Date",       "Priority",
                                   "Status",           "Memo",           "Alarm Time",
                                   "Alarm Date",       "Date Completed", "Last Update Date",
                                   "Last Update Time"};
        // Turns row numbers counted from 1 into the names Add should bring over, so rows({5}) is
        // "Due Date".
        auto rows = [&](std::initializer_list<int> rs) {
            QStringList out;
            for (int r : rs)
                out << names[r - 1];
            return out;
        };
        QTest::newRow("click") << QList<int>{5} << rows({5});
        QTest::newRow("second click moves the mark") << QList<int>{5, 2} << rows({2});
        // The click makes row 2 both anchor and current row; three steps down reach row 5, which
        // marks 2 to 5.
        QTest::newRow("shift down from the anchor")
            << QList<int>{2, -(KeyShift | KeyDown), -(KeyShift | KeyDown), -(KeyShift | KeyDown)}
            << rows({2, 3, 4, 5});
        // Two plain Downs bring the current row to 4 and leave the anchor at 2. Shift with Down
        // then reaches 5 and marks 3 and 4 as well, though they were passed without a mark.
        QTest::newRow("plain keys move without marking, shift marks from the anchor")
            << QList<int>{2, -KeyDown, -KeyDown, -(KeyShift | KeyDown)} << rows({2, 3, 4, 5});
        // The current row goes from 6 to 4. The marks are added in list order, not in the order
        // they were made.
        QTest::newRow("shift up reaches back")
            << QList<int>{6, -(KeyShift | KeyUp), -(KeyShift | KeyUp)} << rows({4, 5, 6});
        // Shift without a movement key leaves the current row at 4 and still marks from the
        // anchor, row 2.
        QTest::newRow("shift alone")
            << QList<int>{2, -KeyDown, -KeyDown, -(KeyShift | 0x10)} << rows({2, 3, 4});
        // With its one mark gone, Add has nothing to bring over.
        QTest::newRow("space toggles off") << QList<int>{2, -KeySpace} << rows({});
        // Unlike a click, Space leaves the mark on row 1 in place when it marks row 2.
        QTest::newRow("space adds a row") << QList<int>{1, -KeyDown, -KeySpace} << rows({1, 2});
        QTest::newRow("ctrl shift home")
            << QList<int>{4, -(KeyCtrl | KeyShift | KeyHome)} << rows({1, 2, 3, 4});
        QTest::newRow("ctrl shift end")
            << QList<int>{11, -(KeyCtrl | KeyShift | KeyEnd)} << rows({11, 12, 13});
        // No click comes first: the anchor and the current row start at 1, and two steps reach row
        // 3.
        QTest::newRow("anchor of a new window is row 1")
            << QList<int>{-(KeyShift | KeyDown), -(KeyShift | KeyDown)} << rows({1, 2, 3});
        QTest::newRow("other keys change nothing")
            << QList<int>{3, -KeyDown, -KeyRight} << rows({3});
    }
    // Add copies just the marked rows, so the export list shows which marks the actions left.
    void marks() {
        QFETCH(QList<int>, actions);
        QFETCH(QStringList, added);
        Window& w = open(&ExportProc, "Export");
        for (int a : actions) {
            // The sign tells the two kinds apart, and negating a key entry gives its code back.
            if (a > 0)
                d->selectRow(w, "?AllFieldsList", a);
            else
                d->key(w, -a, "?AllFieldsList");
        }
        d->press(w, "?AddButton");
        QCOMPARE(column(d->rows(w, "?ExportFieldsList")), added);
    }

    void addAndRemove() {
        Window& w = open(&ExportProc, "Export");
        addColumns(w, {5});
        QCOMPARE(column(d->rows(w, "?ExportFieldsList")), QStringList{"Due Date"});
        QCOMPARE(d->text(w, "?EXPORTPICTURE"), QString("@d2"));
        // Adding it again adds no second row.
        d->press(w, "?AddButton");
        QCOMPARE(d->rowCount(w, "?ExportFieldsList"), 1);
        // Rows 2 to 5 arrive in list order, marked, so a Remove right after takes them again.
        d->selectRow(w, "?AllFieldsList", 2);
        // Three steps from row 2 mark rows 2 to 5. Row 5, "Due Date", is in the export list
        // already, so three rows are new and the list grows to four.
        for (int i = 0; i < 3; ++i)
            d->key(w, KeyShift | KeyDown, "?AllFieldsList");
        d->press(w, "?AddButton");
        QCOMPARE(column(d->rows(w, "?ExportFieldsList")),
                 (QStringList{"Due Date", "Assigned Staff", "Dept or Category", "Start Date"}));
        d->press(w, "?RemoveButton");
        QCOMPARE(column(d->rows(w, "?ExportFieldsList")), QStringList{});
        // Remove takes only the marked rows of the export list.
        addColumns(w, {1, 6, 7});
        // This click replaces the mark that the last Add left behind, so Remove takes "Priority",
        // the second of the three rows.
        d->selectRow(w, "?ExportFieldsList", 2);
        d->press(w, "?RemoveButton");
        QCOMPARE(column(d->rows(w, "?ExportFieldsList")),
                 (QStringList{"Task Description", "Status"}));
        // A text column is described in words here, while the date column above shows its picture,
        // "@d2".
        QCOMPARE(d->text(w, "?EXPORTPICTURE"), QString("Alpha-numeric"));
    }

    // Shifting the first row up or the last row down changes nothing. Elsewhere the row trades
    // places with its neighbour and stays selected, so repeated presses carry the same row on: 3
    // to 2, then 2 to 1.
    void shiftRows() {
        Window& w = open(&ExportProc, "Export");
        addColumns(w, {1, 2, 3});
        const QStringList start = {"Task Description", "Assigned Staff", "Dept or Category"};
        d->selectRow(w, "?ExportFieldsList", 1);
        d->press(w, "?ShiftUpButton");
        QCOMPARE(column(d->rows(w, "?ExportFieldsList")), start);
        d->selectRow(w, "?ExportFieldsList", 3);
        d->press(w, "?ShiftDownButton");
        QCOMPARE(column(d->rows(w, "?ExportFieldsList")), start);
        d->press(w, "?ShiftUpButton");
        d->press(w, "?ShiftUpButton"); // the row and the selection move together
        QCOMPARE(column(d->rows(w, "?ExportFieldsList")),
                 (QStringList{"Dept or Category", "Task Description", "Assigned Staff"}));
        d->press(w, "?ShiftDownButton");
        QCOMPARE(column(d->rows(w, "?ExportFieldsList")),
                 (QStringList{"Task Description", "Dept or Category", "Assigned Staff"}));
    }

    void pictureButton() {
        seed(fixture());
        Window& w = open(&ExportProc, "Export");
        d->press(w, "?PictureButton"); // an empty export list: nothing to edit
        QVERIFY(!d->findWindow("AskExportPicture"));
        addColumns(w, {1, 4});
        d->selectRow(w, "?ExportFieldsList", 1);
        d->press(w, "?PictureButton");
        Window& p = d->window("AskExportPicture");
        QCOMPARE(d->text(p, "?L_PICTURE"), QString("@s75"));
        // A numeric picture changes more than the description in the chooser: the column is then
        // written to the file without quotes.
        d->type(p, "?L_PICTURE", "@n9");
        d->press(p, "?OkButton");
        QCOMPARE(d->text(w, "?EXPORTPICTURE"), QString("Numeric"));
        d->selectRow(w, "?ExportFieldsList", 2);
        QCOMPARE(d->text(w, "?EXPORTPICTURE"), QString("@d2"));
        d->press(w, "?PictureButton");
        d->press(d->window("AskExportPicture"), "?CancelButton"); // the row keeps "@d2"
        QCOMPARE(d->text(w, "?EXPORTPICTURE"), QString("@d2"));
        const QString path = d->workFolder() + "/numeric.csv";
        exportTo(w, path, "Export");
        // The description is written as it is, unquoted, commas and all.
        QVERIFY(lines(path).contains("Budget, Q2,\" 1/05/2026\""));
    }

    // The check for columns comes before the save dialog: the message appears, the chooser stays
    // open, and no file dialog is among those shown.
    void okWithoutColumns() {
        Window& w = open(&ExportProc, "Export");
        d->scriptButton(ButtonOk);
        d->press(w, "?OkButton");
        QCOMPARE(d->lastMessage().caption, QString("No Task Fields Selected for Export!"));
        QCOMPARE(d->lastMessage().text, QString("You must select one or more fields to export."));
        QCOMPARE(d->lastMessage().icon, QString("Information"));
        QVERIFY(d->findWindow("Export"));
        for (const PendingDialog& p : d->shown())
            QVERIFY(p.kind != PendingDialog::FileSave);
    }

    void exportAllTasks() {
        seed(fixture());
        Window& w = open(&ExportProc, "Export");
        // Picked out of list order, so the header and the lines also show that the file follows
        // the export list.
        addColumns(w, {1, 7, 5, 8});
        d->setChecked(w, "?IncludeHeaderRecord", true);
        // A cancelled save dialog leaves the chooser choosing.
        d->scriptFile("");
        d->press(w, "?OkButton");
        QVERIFY(d->findWindow("Export"));
        const QString path = d->workFolder() + "/all.csv";
        exportTo(w, path, "Export");
        QVERIFY(!d->findWindow("Export"));
        // Status, department, staff member, priority number: the key order.
        QCOMPARE(lines(path), (QStringList{
                                  "\"Task Description\",\"Status\",\"Due Date\",\"Memo\"",
                                  "\"No status\",\"\",\"  /  /    \",\"\"",
                                  "\"File taxes\",\"Complete\",\" 1/09/2026\",\"\"",
                                  "\"Paint door\",\"On Hold\",\" 4/01/2026\",\"\"",
                                  "\"Call Ann\",\"Pending\",\" 3/02/2026\","
                                  "\"line one|says \"\"hi\"\"\"",
                                  "\"Order paper\",\"Pending\",\" 3/02/2026\",\"\"",
                                  "\"Budget, Q2\",\"Pending\",\" 3/02/2026\",\"\"",
                                  "\"Early task\",\"Pending\",\" 2/01/2026\",\"\"",
                                  "\"Weekly review\",\"Recurring\",\" 3/01/2026\",\"\"",
                              }));
        // A run that succeeds ends without a message.
        QVERIFY(d->shownMessages().empty());
    }

    // The "pending" row traced: the blank status sorts first, then "Early task" with the earliest
    // date. The three tasks due on 3/02/2026 follow by priority as text, High, Low, Medium: "Order
    // paper", "Budget, Q2", "Call Ann".
    void statusExport_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("tasks");
        // Status, due date, priority text (High, Low, Medium), description; the blank second
        // filter takes the task without status too.
        QTest::newRow("pending") << ""
                                 << ""
                                 << QStringList{"No status", "Early task", "Order paper",
                                                "Budget, Q2", "Call Ann"};
        QTest::newRow("complete and on hold")
            << "Complete"
            << "On Hold" << QStringList{"File taxes", "Paint door"};
        QTest::newRow("blank second filter matches a blank status")
            << "Recurring"
            << "" << QStringList{"No status", "Weekly review"};
    }
    void statusExport() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, tasks);
        seed(fixture());
        Window& w = open(&ExportByStatusProc, "ExportByStatus");
        // An empty name in the table leaves the list as the window opened it, which for the first
        // filter means "Pending".
        if (!first.isEmpty())
            d->chooseItem(w, "?VarStatusEx1", first);
        if (!second.isEmpty())
            d->chooseItem(w, "?VarStatusEx2", second);
        addColumns(w, {1});
        const QString path = d->workFolder() + "/status.csv";
        exportTo(w, path, "ExportByStatus");
        QStringList expected;
        for (const QString& t : tasks)
            expected << '"' + t + '"';
        QCOMPARE(lines(path), expected);
    }

    // Without seed the task file is empty. The export file is still created: it holds the header
    // line if one was asked for and is empty otherwise.
    void noRecords_data() {
        QTest::addColumn<bool>("header");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("header") << true << QByteArray("\"Priority\"\r\n");
        QTest::newRow("no header") << false << QByteArray();
    }
    void noRecords() {
        QFETCH(bool, header);
        QFETCH(QByteArray, file);
        Window& w = open(&ExportProc, "Export");
        addColumns(w, {6});
        if (header)
            d->setChecked(w, "?IncludeHeaderRecord", true);
        // Answers the "No Records" message, which comes up inside exportTo.
        d->scriptButton(ButtonOk);
        const QString path = d->workFolder() + "/empty.csv";
        exportTo(w, path, "Export");
        QCOMPARE(d->lastMessage().caption, QString("No Records"));
        QCOMPARE(d->lastMessage().text, QString("There are no records available to process."));
        QVERIFY(!d->findWindow("Export"));
        QCOMPARE(contents(path), file);
    }

    // Abort on a line ends the run; the lines before stay in the closed file.
    void abortOnALine() {
        seed(fixture());
        Window& w = open(&ExportProc, "Export");
        addColumns(w, {1});
        // The third line added to abort.csv fails. No header is written here, so the two lines
        // before it are tasks.
        FaultInjection::arm("lineAdd", 3, RecordError::FileSystemError, "abort.csv");
        d->scriptButton(ButtonAbort);
        const QString path = d->workFolder() + "/abort.csv";
        exportTo(w, path, "Export");
        QCOMPARE(d->lastMessage().caption, "Cannot ADD to " + path);
        QVERIFY(!d->findWindow("Export"));
        QCOMPARE(lines(path), (QStringList{"\"No status\"", "\"File taxes\""}));
    }

    void cancelDuringTheRun() {
        seed(fixture());
        Window& w = open(&ExportProc, "Export");
        addColumns(w, {1});
        d->scriptFile(d->workFolder() + "/cancel.csv");
        // Pressed directly and not through exportTo, which would let time pass until the run was
        // over and leave nothing to cancel.
        d->press(w, "?OkButton");
        Window* progress = d->activeWindow();
        QVERIFY(progress && progress->caption() == "Exporting Records");
        QCOMPARE(d->text(*progress, "?PROGRESS:USERSTRING"), QString("Exporting ToDo Tasks"));
        d->press(*progress, "?Progress:Cancel");
        QVERIFY(!d->findWindow("Export"));
        // At most one line may have been written before Cancel took effect.
        QVERIFY(lines(d->workFolder() + "/cancel.csv").size() <= 1);
    }

    // Leaves one chooser by its close box and the other by Cancel, both with a column chosen, and
    // neither way may bring up the save dialog.
    void closingWritesNothing() {
        seed(fixture());
        Window& w = open(&ExportProc, "Export");
        addColumns(w, {1});
        d->closeBox(w);
        QVERIFY(!d->findWindow("Export"));
        Window& again = open(&ExportByStatusProc, "ExportByStatus");
        addColumns(again, {1});
        d->press(again, "?CancelButton");
        QVERIFY(!d->findWindow("ExportByStatus"));
        for (const PendingDialog& p : d->shown())
            QVERIFY(p.kind != PendingDialog::FileSave);
    }
};

// Supplies main(). The .moc file is included after it because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(TestExportWindows)
#include "tst_export_windows.moc"
