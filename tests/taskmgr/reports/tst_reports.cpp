// The fifteen task reports over a small table with a pinned clock and locale: what each selects,
// how the pages look in both builds, the copy of the filter globals, Cancel, "No Records",
// PrintCurrentTaskOnly on the form's thread, and the text-only printer's output.
#include "common/data/DataLayer.h"
#include "common/ReportFilters.h"
#include "helptips/Kelvor.h"
#include "platform/classlib/data/RecordProcess.h"
#include "platform/classlib/ReportPreview.h"
#include "platform/pictures/PictureLocale.h"
#include "platform/report/ReportMetrics.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/ReportTextPrinter.h"
#include "platform/testkit/TestDriver.h"
#include "taskmgr/reports/All_Staff_Assigned_Rept.h"
#include "taskmgr/reports/CompletedDateRept.h"
#include "taskmgr/reports/Completed_by_Staff.h"
#include "taskmgr/reports/Department_Report.h"
#include "taskmgr/reports/Filter_Status_Priority_Sort.h"
#include "taskmgr/reports/OverDue_Report.h"
#include "taskmgr/reports/PrintCurrentTaskOnly.h"
#include "taskmgr/reports/ReportLayouts.h"
#include "taskmgr/reports/ReportPendingRecurringByDept.h"
#include "taskmgr/reports/ReportVariant.h"
#include "taskmgr/reports/ReptBulletListDept.h"
#include "taskmgr/reports/ReptBulletListStaff.h"
#include "taskmgr/reports/ReptDueDateRange.h"
#include "taskmgr/reports/ReptOnHoldByDept.h"
#include "taskmgr/reports/ReptSimpleText.h"
#include "taskmgr/reports/ReptStartDateRangeStatus.h"
#include "taskmgr/reports/Selected_Staff_Report.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace dlv;

using Proc = void (*)();
// Lets a report procedure be used as a column of test data and fetched again with QFETCH. It has
// to stand at global scope and before the first such column.
Q_DECLARE_METATYPE(Proc)

namespace {

DayNumber day(int y, int m, int d) {
    return dayNumberOf(y, m, d);
}

// Holds plain pointers and owns none of the texts, so they must live until addTask has copied them
// into a record. Literals do; tests that build names keep them in static arrays for this reason.
struct Task {
    const char* task;
    const char* assigned;
    const char* dept;
    const char* status;
    const char* priority;
    // In the three dates zero means no date; addTask stores it as it is.
    DayNumber entered;
    DayNumber due;
    DayNumber complete;
    // Goes to ShowOverDue. Of the pending tasks, those with "NoShow" are kept off the overdue
    // report.
    const char* show;
    const char* notes;
};

// The rows are picked for their edges: Foxtrot has no staff member, Echo no due date, Hotel is
// complete without a completion date, India is assigned to "ann" in lower case, and Juliet falls
// due on the pinned day. A change to one row can alter the expected lists of many reports.
const std::vector<Task>& fixture() {
    static const std::vector<Task> t = {
        {"Alpha", "Ann", "Sales", "Pending", "High", day(2026, 1, 5), day(2026, 3, 1), 0, "Show",
         "a note"},
        {"Bravo", "Ann", "Sales", "Complete", "Medium", day(2026, 1, 6), day(2026, 2, 1),
         day(2026, 2, 20), "Show", ""},
        {"Charlie", "Ann", "Admin", "Recurring", "Low", day(2026, 1, 7), day(2026, 3, 10), 0,
         "Show", ""},
        {"Delta", "Bob", "Sales", "On Hold", "Medium", day(2026, 1, 8), day(2026, 3, 5), 0, "Show",
         ""},
        {"Echo", "Bob", "Admin", "Pending", "Urgent", day(2026, 1, 9), 0, 0, "Show", ""},
        {"Foxtrot", "", "Admin", "Pending", "Medium", day(2026, 1, 10), day(2026, 3, 20), 0,
         "NoShow", ""},
        {"Golf", "Bob", "Sales", "Pending", "Low", day(2026, 1, 11), day(2026, 3, 9), 0, "NoShow",
         ""},
        {"Hotel", "Cid", "Sales", "Complete", "High", day(2026, 1, 12), day(2026, 3, 2), 0, "Show",
         ""},
        {"India", "ann", "Admin", "Pending", "High", day(2026, 1, 13), day(2026, 3, 11), 0, "Show",
         ""},
        {"Juliet", "Dan", "Admin", "Pending", "Medium", day(2026, 1, 14), day(2026, 3, 10), 0,
         "Show", ""},
    };
    return t;
}

void addTask(const Task& t) {
    // The buffer is shared by successive calls; clearing it keeps fields of the previous task from
    // being stored with this one.
    todoFile().clearBuffer();
    TodoRecord& r = todoRecord();
    r.Task = t.task;
    r.Assigned = t.assigned;
    r.TaskDept = t.dept;
    r.Status = t.status;
    r.Priority = t.priority;
    // Gives 1 for High, 2 for Medium and 3 for anything else, so "Urgent" and "Low" share a rank.
    // priorityGroupsAndFonts depends on that to show that groups go by the text and not by this
    // number.
    r.PRIORITY123 = QString(t.priority) == "High" ? 1 : QString(t.priority) == "Medium" ? 2 : 3;
    r.DateEntered = t.entered;
    r.DueDate = t.due;
    r.DateComplete = t.complete;
    r.ShowOverDue = t.show;
    // The notes are set through the file and not through a field of the record, and must be in
    // place before add() stores the task.
    todoFile().setNotes(Tod::memo, QString::fromUtf8(t.notes));
    QCOMPARE(todoFile().add(), 0);
}

// Looks at the pages instead of showing them; the user leaves without printing.
class RecordingPreview : public PreviewService {
public:
    bool preview(const DisplayList& list, bool userZoom) override {
        lists.push_back(list);
        zoom = userZoom;
        return false;
    }
    // One entry for each report that got as far as showing pages, in the order they got there. A
    // report that was cancelled or found nothing leaves no entry, which is how the tests recognise
    // it.
    std::vector<DisplayList> lists;
    bool zoom = false;
};

// Returns task names in printing order across the pages, so comparing the result checks the sort
// order as well as the selection.
QStringList tasksOf(const DisplayList& l) {
    QStringList out;
    for (int p = 0; p < l.pageCount(); ++p)
        for (const DisplayItem* d : l.itemsOf(p, "?TOD:Task"))
            out << d->text;
    return out;
}

// Returns what was printed, item by item: a text wrapped over several lines gives one entry per
// line, and a blank field gives none. An empty list therefore means that the control printed
// nothing.
QStringList valuesOf(const DisplayList& l, const QString& use) {
    QStringList out;
    for (int p = 0; p < l.pageCount(); ++p)
        for (const DisplayItem* d : l.itemsOf(p, use))
            out << d->text;
    return out;
}

// An empty frame holds nothing, which matters for the plain-text report with its empty header and
// footer. The edges are computed as left + width because QRect::right() is one less than that; an
// item flush with the frame's edge still counts as inside.
bool inside(const QRect& item, const QRect& frame) {
    return !frame.isEmpty() && item.left() >= frame.left() && item.top() >= frame.top() &&
           item.left() + item.width() <= frame.left() + frame.width() &&
           item.top() + item.height() <= frame.top() + frame.height();
}

// Returns a description of the first item that does not lie wholly within one of the three frames,
// or an empty string when there is none. An item reaching from the body into the footer is a
// fault, as neither frame holds it whole.
QString frameFault(const DisplayList& l) {
    for (int p = 0; p < l.pageCount(); ++p)
        for (const DisplayItem& d : l.pages[p].items)
            if (!inside(d.rect, l.header) && !inside(d.rect, l.body) && !inside(d.rect, l.footer))
                return QStringLiteral("%1 page %2: '%3' (%4) at %5,%6 %7x%8")
                    .arg(l.name)
                    .arg(p + 1)
                    .arg(d.text, d.use)
                    .arg(d.rect.left())
                    .arg(d.rect.top())
                    .arg(d.rect.width())
                    .arg(d.rect.height());
    return {};
}

// Two texts of a page that share a line and whose inked extents meet: "Office Administration"
// printed into "Status:". Each text is as wide as its font draws it, not as its box.
QString collision(const DisplayList& l) {
    for (int p = 0; p < l.pageCount(); ++p) {
        std::vector<const DisplayItem*> texts;
        // Lines, boxes and empty texts are left out: they may well share a place with a text, and
        // an empty text draws nothing.
        for (const DisplayItem& d : l.pages[p].items)
            if (d.kind == DisplayKind::Text && !d.text.isEmpty())
                texts.push_back(&d);
        // Works out where the ink begins and ends from the alignment. For a box at 100 that is 200
        // wide and a text 80 wide, this gives 220 to 300 right-aligned, 160 to 240 centred and 100
        // to 180 otherwise.
        auto extent = [](const DisplayItem* d) {
            const int w = int(ReportMetrics::width(d->font, d->text));
            int left = d->rect.left();
            if (d->align & ItemRight)
                left = d->rect.left() + d->rect.width() - w;
            else if (d->align & ItemCenter)
                left = d->rect.left() + (d->rect.width() - w) / 2;
            return std::pair<int, int>(left, left + w);
        };
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const DisplayItem* a = texts[i];
                const DisplayItem* b = texts[j];
                // The height of one line of the font is used, not the box: a tall box would seem
                // to share a line with texts well below its own.
                const int la = ReportMetrics::lineHeight(a->font);
                const int lb = ReportMetrics::lineHeight(b->font);
                const bool sameLine =
                    a->rect.top() < b->rect.top() + lb && b->rect.top() < a->rect.top() + la;
                const auto [a0, a1] = extent(a);
                const auto [b0, b1] = extent(b);
                // Both comparisons are strict, so texts that just touch do not collide: one ending
                // at 180 and one starting at 180 pass.
                if (sameLine && a0 < b1 && b0 < a1)
                    return QStringLiteral("%1 page %2: '%3' runs into '%4'")
                        .arg(l.name)
                        .arg(p + 1)
                        .arg(a->text, b->text);
            }
    }
    return {};
}

// Sets all six filters together, so no value from an earlier run in the same test stays behind.
// The dates come as day numbers and are packed here; zero stands for a blank date.
void setGlobals(const QString& assigned, const QString& dept, const QString& s1, const QString& s2,
                DayNumber d1, DayNumber d2) {
    VarAssigned = assigned;
    VarDepartment = dept;
    VarStatusListBox1 = s1;
    VarStatusListBox2 = s2;
    VarDueDate1 = packDate(d1);
    VarDueDate2 = packDate(d2);
}

// setReportVariant is given the address of one of these two, so they are constants that outlive
// the reports using them.
const ReportVariant kA4{Paper::A4, false};
const ReportVariant kUS{Paper::Letter, true};

} // namespace

// init and cleanup run around each test and each row of data, so every run starts with empty
// files, the A4 variant and a fresh preview. Reports run under the driver, and the pages are
// judged from what the preview recorded.
class TestReports : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDriver> d;
    // Shared with the preview service; the test keeps its own hold on it to read the recorded
    // pages afterwards.
    std::shared_ptr<RecordingPreview> preview;

    // Runs a report on a thread of its own until it has ended.
    void runReport(Proc proc) {
        d->start([proc] { proc(); });
        // Moves time on in single steps, up to 5000 of them, so a report that does not end cannot
        // hang the run. It also stops at an unanswered dialog, which leaves the report unfinished;
        // tests that need a finished report check allEnded() themselves or script the button
        // first.
        for (int i = 0; i < 5000 && !d->allEnded(); ++i) {
            if (d->hasPendingDialog())
                break;
            d->advance(1);
        }
    }

    // Opens the file just for the adding and closes it again, so the report under test does its
    // own opening. A failing check here returns from seed alone.
    void seed(const std::vector<Task>& tasks) {
        QVERIFY(todoRelation->open() != ErrorLevel::Fatal);
        QVERIFY(todoHandler->useFile() != ErrorLevel::Fatal);
        for (const Task& t : tasks)
            addTask(t);
        todoRelation->close();
    }

private slots:
    void initTestCase() { setPictureLocale(PictureLocale{}); }

    void init() {
        TestDriver::Options o;
        // The day Juliet falls due and one day before India does, which puts the limit of the
        // overdue report between the two.
        o.today = day(2026, 3, 10);
        d = std::make_unique<TestDriver>(o);
        DataLayerInit();
        preview = std::make_shared<RecordingPreview>();
        setPreviewService(preview);
        setReportVariant(&kA4);
        // Filters start with the first status at "Pending" and the rest blank; tests that need
        // others set all six again.
        setGlobals("", "", "Pending", "", 0, 0);
    }
    void cleanup() {
        // A test that failed half-way may leave a message open, and its report could not end while
        // waiting for it.
        if (d->hasPendingDialog())
            d->answer(1);
        d->runUntilIdle();
        setPreviewService(nullptr);
        // The variant and the preview service are global, so both are cleared before the data
        // layer and the driver go.
        setReportVariant(nullptr);
        DataLayerKill();
        d.reset();
    }

    void selection_data() {
        QTest::addColumn<Proc>("proc");
        // Dates are written as year-month-day text, or blank for none; selection() turns them into
        // day numbers.
        QTest::addColumn<QStringList>("globals"); // assigned, dept, status1, status2, d1, d2
        QTest::addColumn<QStringList>("tasks");   // empty: "No Records"
        auto g = [](QString a, QString dp, QString s1, QString s2, QString d1, QString d2) {
            return QStringList{a, dp, s1, s2, d1, d2};
        };
        // "ANN" must find both "Ann" and "ann". Of Ann's tasks Bravo is complete and Charlie
        // recurring, which leaves India and Alpha.
        QTest::newRow("staff, Pending, case-insensitive range")
            << Proc(&Selected_Staff_ReportProc) << g("ANN", "", "Pending", "", "", "")
            << QStringList{"India", "Alpha"};
        // The second status adds to the first: Charlie, the recurring task, joins the two pending
        // ones.
        QTest::newRow("staff, two statuses")
            << Proc(&Selected_Staff_ReportProc) << g("Ann", "", "Pending", "Recurring", "", "")
            << QStringList{"India", "Charlie", "Alpha"};
        // A blank name does not mean everybody. It matches the tasks whose own staff field is
        // blank, and Foxtrot is the one such task.
        QTest::newRow("staff blank: tasks without staff")
            << Proc(&Selected_Staff_ReportProc) << g("", "", "Pending", "", "", "")
            << QStringList{"Foxtrot"};
        QTest::newRow("staff nobody has") << Proc(&Selected_Staff_ReportProc)
                                          << g("Zed", "", "Pending", "", "", "") << QStringList{};
        // Hotel is listed although it has no completion date: the status decides here, not the
        // date.
        QTest::newRow("complete by staff")
            << Proc(&Completed_by_StaffProc) << g("", "", "", "", "", "")
            << QStringList{"Bravo", "Hotel"};
        // Of the ten tasks, Bravo and Hotel are complete and Delta is on hold; the other seven
        // appear, with Foxtrot's blank staff name sorted first.
        QTest::newRow("pending/recurring by staff")
            << Proc(&All_Staff_Assigned_ReptProc) << g("", "", "", "", "", "")
            << QStringList{"Foxtrot", "India", "Charlie", "Alpha", "Echo", "Golf", "Juliet"};
        // The department matches without regard to case. Of the five tasks in Sales, Bravo, Delta
        // and Hotel drop out by status.
        QTest::newRow("department, Pending")
            << Proc(&Department_ReportProc) << g("", "sales", "Pending", "", "", "")
            << QStringList{"Alpha", "Golf"};
        // Both ends belong to the range: Alpha is due on the first day and Juliet on the last.
        // Charlie is also due on the last day but is recurring.
        QTest::newRow("due range")
            << Proc(&ReptDueDateRangeProc) << g("", "", "Pending", "", "2026-03-01", "2026-03-10")
            << QStringList{"Alpha", "Golf", "Juliet"};
        // A blank start is zero, and so is a missing due date, so Echo falls into the range from
        // zero to 5 March together with Alpha.
        QTest::newRow("due range, blank start includes no due date")
            << Proc(&ReptDueDateRangeProc) << g("", "", "Pending", "", "", "2026-03-05")
            << QStringList{"Echo", "Alpha"};
        // A blank end is not taken as open: it is zero, and no date can be both from 1 March on
        // and at most zero.
        QTest::newRow("due range, blank end selects nothing")
            << Proc(&ReptDueDateRangeProc) << g("", "", "Pending", "", "2026-03-01", "")
            << QStringList{};
        QTest::newRow("due range, start after end")
            << Proc(&ReptDueDateRangeProc) << g("", "", "Pending", "", "2026-03-10", "2026-03-01")
            << QStringList{};
        // This range is on the date entered. Four tasks lie in it: Bravo on the 6th and Delta on
        // the 8th fail the status test, Charlie on the 7th and Echo on the 9th, the last day,
        // pass.
        QTest::newRow("start range, two statuses")
            << Proc(&ReptStartDateRangeStatusProc)
            << g("", "", "Pending", "Recurring", "2026-01-06", "2026-01-09")
            << QStringList{"Charlie", "Echo"};
        QTest::newRow("pending/recurring by dept")
            << Proc(&ReportPendingRecurringByDeptProc) << g("", "", "", "", "", "")
            << QStringList{"Foxtrot", "India", "Charlie", "Echo", "Juliet", "Alpha", "Golf"};
        QTest::newRow("on hold by dept")
            << Proc(&ReptOnHoldByDeptProc) << g("", "", "", "", "", "") << QStringList{"Delta"};
        // High comes first with India and Alpha, then Medium with Foxtrot and Juliet. Echo is
        // urgent and Golf low, but both carry rank 3, so they come last.
        QTest::newRow("priority groups")
            << Proc(&Filter_Status_Priority_SortProc) << g("", "", "Pending", "", "", "")
            << QStringList{"India", "Alpha", "Foxtrot", "Juliet", "Echo", "Golf"};
        // Juliet, due on the pinned day, counts as overdue, while India, due a day later, does
        // not. Golf is late but marked "NoShow", and Echo has no due date, so neither appears.
        QTest::newRow("overdue: pending, shown, due by today")
            << Proc(&OverDue_ReportProc) << g("", "", "", "", "", "")
            << QStringList{"Alpha", "Juliet"};
        QTest::newRow("simple text: every task")
            << Proc(&ReptSimpleTextProc) << g("", "", "", "", "", "")
            << QStringList{"Foxtrot", "India", "Charlie", "Bravo", "Alpha",
                           "Echo",    "Delta", "Golf",    "Hotel", "Juliet"};
        // Hotel's missing completion date is zero and lies in a range that starts at zero. The
        // unfinished tasks have no completion date either, so it is their status that keeps them
        // out.
        QTest::newRow("completed on, blank start takes undated")
            << Proc(&CompletedDateReptProc) << g("", "", "", "", "", "2026-03-01")
            << QStringList{"Hotel", "Bravo"};
        // With a real start date Hotel's zero falls below the range, which leaves Bravo, completed
        // on 20 February.
        QTest::newRow("completed on, dated start")
            << Proc(&CompletedDateReptProc) << g("", "", "", "", "2026-02-01", "2026-03-01")
            << QStringList{"Bravo"};
        // The status filters are blank in this row, yet Delta, which is on hold, is missing: the
        // check list makes its own choice of status.
        QTest::newRow("check list staff")
            << Proc(&ReptBulletListStaffProc) << g("bob", "", "", "", "", "")
            << QStringList{"Echo", "Golf"};
        // Charlie is recurring and the other four are pending, so the check list takes both kinds.
        QTest::newRow("check list dept")
            << Proc(&ReptBulletListDeptProc) << g("", "Admin", "", "", "", "")
            << QStringList{"Foxtrot", "India", "Charlie", "Echo", "Juliet"};
    }
    void selection() {
        QFETCH(Proc, proc);
        QFETCH(QStringList, globals);
        QFETCH(QStringList, tasks);
        seed(fixture());
        // Cuts the text by position: "2026-03-05" gives 2026, 3 and 5. A blank text becomes zero,
        // the value for no date.
        auto date = [](const QString& s) {
            return s.isEmpty() ? 0
                               : DayNumber(day(s.left(4).toInt(), s.mid(5, 2).toInt(),
                                               s.mid(8, 2).toInt()));
        };
        setGlobals(globals[0], globals[1], globals[2], globals[3], date(globals[4]),
                   date(globals[5]));
        // Has to be set up before the run: without it a report that finds nothing would wait at
        // its message and allEnded() would fail. Rows that produce pages do not use it.
        d->scriptButton(ButtonOk);
        runReport(proc);
        QVERIFY(d->allEnded());
        if (tasks.isEmpty()) {
            // A report without records must not show an empty preview; the message takes its
            // place.
            QVERIFY(preview->lists.empty());
            const PendingDialog m = d->lastMessage();
            QCOMPARE(m.caption, QStringLiteral("No Records"));
            QCOMPARE(m.text, QStringLiteral("There are no records available to process."));
            return;
        }
        QCOMPARE(preview->lists.size(), std::size_t(1));
        const DisplayList& l = preview->lists.front();
        QCOMPARE(tasksOf(l), tasks);
        const QString fault = frameFault(l);
        // The same run also serves to check the page geometry, so each row that prints pages
        // covers both.
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void priorityGroupsAndFonts() {
        seed(fixture());
        setGlobals("", "", "Pending", "", 0, 0);
        runReport(&Filter_Status_Priority_SortProc);
        QCOMPARE(preview->lists.size(), std::size_t(1));
        const DisplayList& l = preview->lists.front();
        // One group header per change of the priority text; the details repeat the values.
        QStringList headers;
        for (const DisplayItem& it : l.pages[0].items)
            if (it.use == "?TOD:Priority" && it.font.size == 12)
                headers << it.text;
        // "Urgent" and "Low" get a header each although both have rank 3, so the break follows the
        // priority's text. The size 12 font is what sets a header's value apart from the same
        // control in a detail.
        QCOMPARE(headers, QStringList({"High", "Medium", "Urgent", "Low"}));
        QCOMPARE(l.jobTitle, QStringLiteral("Assigned Staff and Status Task Report"));
        const DisplayItem* task = l.itemsOf(0, "?TOD:Task")[0];
        QCOMPARE(task->font, (DisplayFont{"Arial", 10, true, false, false}));
        QCOMPARE(l.itemsOf(0, "?VarStatusListBox1")[0]->text, QStringLiteral("Pending"));
        // A blank second status prints as an empty field.
        QVERIFY(l.itemsOf(0, "?VarStatusListBox2").empty());
        QCOMPARE(l.itemsOf(0, "?PAGECOUNT")[0]->text, QStringLiteral("Page    1"));
        QCOMPARE(l.itemsOf(0, "?PAGECOUNT")[0]->font,
                 (DisplayFont{"Arial", 8, true, false, false}));
        QCOMPARE(l.itemsOf(0, "?REPORTDATESTAMP")[0]->text, QStringLiteral("3/10/2026"));
        QVERIFY(preview->zoom);
        // Labels in Arial 8 italic, values in Arial 10, the group value in Arial 12 bold.
        for (const DisplayItem& it : l.pages[0].items) {
            if (it.text == "Start Date:" || it.text == "Dept/Category:" || it.text == "Note:")
                QCOMPARE(it.font, (DisplayFont{"Arial", 8, false, true, false}));
            if (it.use == "?TOD:DateEntered")
                QCOMPARE(it.font, (DisplayFont{"Arial", 10, false, false, false}));
        }
        // The blank at the end of the title is part of the expected text; texts are compared
        // exactly, without trimming.
        QCOMPARE(l.texts(0).mid(0, 2), QStringList({"Tasks Sorted by Priority ", "Status of:"}));
    }

    void pageBreaksAndNumbers() {
        // Two staff members with enough tasks for several pages.
        std::vector<Task> many;
        // Static because the tasks keep pointers into these arrays. The names are all made before
        // the first pointer is taken, so the vector no longer grows while it is in use.
        static std::vector<QByteArray> names;
        names.clear();
        // Two digits with a leading zero make the order by text the same as the order by number;
        // otherwise "Task 10" would come before "Task 2".
        for (int i = 0; i < 30; ++i)
            names.push_back(QStringLiteral("Task %1").arg(i, 2, 10, QLatin1Char('0')).toUtf8());
        // The first 18 tasks go to Ann and the other 12 to Bob, so the change of group falls in
        // the middle of page 2.
        for (int i = 0; i < 30; ++i)
            many.push_back({names[i].constData(), i < 18 ? "Ann" : "Bob", "Sales", "Pending",
                            "High", day(2026, 1, 1), day(2026, 2, 1), 0, "Show", ""});
        seed(many);
        runReport(&All_Staff_Assigned_ReptProc);
        QCOMPARE(preview->lists.size(), std::size_t(1));
        const DisplayList& l = preview->lists.front();
        // Body 9760 high: the group header (344) and ten details (906) fit the first page;
        // page 2 takes Ann's last eight, her group footer, Bob's header and two of his tasks.
        QCOMPARE(l.itemsOf(0, "?TOD:Task").size(), std::size_t(10));
        // Page 1 is full at 344 + 10 × 906 = 9404 of 9760; an eleventh detail would need 10310.
        // Page 2 again holds ten tasks, 8 of Ann's and 2 of Bob's.
        QCOMPARE(l.itemsOf(1, "?TOD:Task").size(), std::size_t(10));
        // Thirty tasks less the ten on each of the first two pages leaves Bob's last ten for page
        // 3.
        QCOMPARE(l.pageCount(), 3);
        for (int p = 0; p < l.pageCount(); ++p) {
            QCOMPARE(l.itemsOf(p, "?PAGECOUNT")[0]->text, QStringLiteral("Page    %1").arg(p + 1));
            QCOMPARE(l.texts(p).first(),
                     QStringLiteral("All Pending/Recurring Tasks Sorted By Staff Assigned"));
        }
        // Group headers: Ann on page 1 and not repeated on page 2; Bob's where his tasks begin
        // and not repeated on page 3.
        auto groupValues = [&](int p) {
            // Details print the staff name with the same control; the font size of 12 picks out
            // the group headers.
            QStringList v;
            for (const DisplayItem* it : l.itemsOf(p, "?TOD:Assigned"))
                if (it->font.size == 12)
                    v << it->text;
            return v;
        };
        QCOMPARE(groupValues(0), QStringList({"Ann"}));
        QCOMPARE(groupValues(1), QStringList({"Bob"}));
        QCOMPARE(groupValues(2), QStringList());
        // Splitting over three pages must neither lose a task nor print one twice.
        QCOMPARE(tasksOf(l).size(), 30);
        QVERIFY(frameFault(l).isEmpty());
        QCOMPARE(l.jobTitle, QStringLiteral("Pending/Recurring Tasks By Staff "));
    }

    void longNotesGrowAcrossPages() {
        // Notes of 7000 characters are printed whole: the detail grows and is split between
        // lines at the page's end; the next task follows the last line.
        QString notes;
        // The words are numbered, so a lost, repeated or swapped line changes the text and cannot
        // pass unnoticed.
        for (int i = 0; notes.size() < 7000; ++i)
            notes += QStringLiteral("word%1 ").arg(i);
        // The trailing blank goes because the printed lines are joined again below and the result
        // carries none.
        notes = notes.left(7000).trimmed();
        // Static so that the text stays alive while the tasks point at it.
        static QByteArray longNotes;
        longNotes = notes.toUtf8();
        seed({{"Long", "Ann", "Sales", "Pending", "High", day(2026, 1, 1), 0, 0, "Show",
               longNotes.constData()},
              {"Short", "Ann", "Sales", "Pending", "High", day(2026, 1, 2), 0, 0, "Show", ""}});
        // The same stored tasks are printed in both variants, so lists holds the A4 pages first
        // and the Letter pages second.
        for (const ReportVariant* v : {&kA4, &kUS}) {
            setReportVariant(v);
            runReport(&All_Staff_Assigned_ReptProc);
        }
        QCOMPARE(preview->lists.size(), std::size_t(2));
        for (const DisplayList& l : preview->lists) {
            QVERIFY2(frameFault(l).isEmpty(), qPrintable(frameFault(l)));
            QVERIFY(l.pageCount() >= 2);
            // Joining the lines with single blanks must give back the notes exactly. That holds
            // only if lines break at the blanks between words and if the page break neither drops
            // nor repeats a line.
            QCOMPARE(valuesOf(l, "?TOD:memo").join(' '), notes);
            const QStringList all = l.allTexts();
            // The next task may start only after the last line of the notes; if the grown height
            // were not counted, it would print among them.
            QVERIFY(all.indexOf("Short") > all.indexOf(valuesOf(l, "?TOD:memo").last()));
            // Every page has its header and its footer.
            for (int p = 0; p < l.pageCount(); ++p)
                QCOMPARE(l.itemsOf(p, "?PAGECOUNT").size(), std::size_t(1));
        }
    }

    // Every report's body, page header and page footer in both builds, as designed.
    void pageFramesAsDesigned_data() {
        QTest::addColumn<QString>("report");
        QTest::addColumn<bool>("us");
        // Each rectangle is left, top, width and height, so a frame ends at top + height. For
        // Selected_Staff_Report on A4 the body ends at 1188 + 9490 = 10678, just above its footer
        // at 10698.
        QTest::addColumn<QRect>("body");
        QTest::addColumn<QRect>("header");
        QTest::addColumn<QRect>("footer");
        QTest::newRow("Selected_Staff_Report A4")
            << "Selected_Staff_Report" << false << QRect(615, 1188, 7010, 9490)
            << QRect(615, 615, 7021, 573) << QRect(604, 10698, 7021, 396);
        QTest::newRow("Completed_by_Staff A4")
            << "Completed_by_Staff" << false << QRect(625, 885, 7052, 9750)
            << QRect(625, 531, 7042, 354) << QRect(604, 10646, 7083, 417);
        QTest::newRow("All_Staff_Assigned_Rept A4")
            << "All_Staff_Assigned_Rept" << false << QRect(667, 990, 7010, 9760)
            << QRect(677, 646, 6990, 354) << QRect(667, 10750, 7021, 417);
        QTest::newRow("Department_Report A4")
            << "Department_Report" << false << QRect(615, 1135, 7010, 9604)
            << QRect(615, 573, 7021, 573) << QRect(615, 10760, 7010, 427);
        QTest::newRow("ReptDueDateRange A4")
            << "ReptDueDateRange" << false << QRect(615, 1146, 7010, 9552)
            << QRect(615, 521, 7000, 635) << QRect(615, 10719, 7021, 427);
        QTest::newRow("ReptStartDateRangeStatus A4")
            << "ReptStartDateRangeStatus" << false << QRect(740, 1271, 7010, 8802)
            << QRect(740, 615, 7010, 635) << QRect(729, 10073, 7021, 417);
        QTest::newRow("ReportPendingRecurringByDept A4")
            << "ReportPendingRecurringByDept" << false << QRect(615, 854, 7010, 9896)
            << QRect(615, 500, 7010, 354) << QRect(594, 10771, 7031, 438);
        QTest::newRow("ReptOnHoldByDept A4")
            << "ReptOnHoldByDept" << false << QRect(615, 875, 7010, 9823)
            << QRect(615, 510, 7010, 354) << QRect(604, 10719, 7021, 438);
        QTest::newRow("Filter_Status_Priority_Sort A4")
            << "Filter_Status_Priority_Sort" << false << QRect(615, 1104, 7010, 9646)
            << QRect(615, 521, 7000, 573) << QRect(604, 10771, 7021, 396);
        QTest::newRow("OverDue_Report A4")
            << "OverDue_Report" << false << QRect(615, 875, 7010, 9792)
            << QRect(615, 490, 7000, 385) << QRect(604, 10677, 7031, 427);
        // The plain-text report has no page header or footer; the empty rectangles say so, and
        // inside() then lets no item count as lying in them.
        QTest::newRow("ReptSimpleText A4")
            << "ReptSimpleText" << false << QRect(490, 583, 7250, 10500) << QRect() << QRect();
        QTest::newRow("PrintCurrentTaskOnly A4")
            << "PrintCurrentTaskOnly" << false << QRect(500, 1281, 7302, 9156)
            << QRect(490, 740, 7302, 521) << QRect(490, 10448, 7292, 552);
        QTest::newRow("CompletedDateRept A4")
            << "CompletedDateRept" << false << QRect(740, 958, 6750, 9906)
            << QRect(740, 552, 6760, 406) << QRect(740, 10865, 6760, 323);
        QTest::newRow("ReptBulletListStaff A4")
            << "ReptBulletListStaff" << false << QRect(417, 1094, 7500, 9635)
            << QRect(427, 510, 7500, 573) << QRect(417, 10740, 7500, 396);
        QTest::newRow("ReptBulletListDept A4")
            << "ReptBulletListDept" << false << QRect(385, 1073, 7479, 9615)
            << QRect(406, 490, 7448, 573) << QRect(385, 10698, 7448, 427);
        QTest::newRow("Selected_Staff_Report Letter")
            << "Selected_Staff_Report" << true << QRect(740, 1188, 7010, 8885)
            << QRect(740, 615, 7000, 573) << QRect(729, 10073, 7010, 396);
        QTest::newRow("Completed_by_Staff Letter")
            << "Completed_by_Staff" << true << QRect(740, 990, 7052, 9083)
            << QRect(740, 615, 7000, 354) << QRect(729, 10073, 7010, 417);
        QTest::newRow("All_Staff_Assigned_Rept Letter")
            << "All_Staff_Assigned_Rept" << true << QRect(740, 990, 7010, 9083)
            << QRect(740, 615, 7000, 354) << QRect(729, 10073, 7010, 417);
        QTest::newRow("Department_Report Letter")
            << "Department_Report" << true << QRect(740, 1198, 7010, 8875)
            << QRect(740, 615, 7000, 573) << QRect(729, 10073, 7010, 427);
        QTest::newRow("ReptDueDateRange Letter")
            << "ReptDueDateRange" << true << QRect(740, 1271, 7010, 8802)
            << QRect(740, 615, 7000, 635) << QRect(729, 10073, 7010, 427);
        QTest::newRow("ReptStartDateRangeStatus Letter")
            << "ReptStartDateRangeStatus" << true << QRect(740, 1271, 7010, 8802)
            << QRect(740, 615, 7000, 635) << QRect(729, 10073, 7010, 417);
        QTest::newRow("ReportPendingRecurringByDept Letter")
            << "ReportPendingRecurringByDept" << true << QRect(740, 990, 7010, 9083)
            << QRect(740, 615, 7000, 354) << QRect(729, 10073, 7010, 438);
        QTest::newRow("ReptOnHoldByDept Letter")
            << "ReptOnHoldByDept" << true << QRect(740, 990, 7010, 9083)
            << QRect(740, 615, 7000, 354) << QRect(729, 10073, 7010, 438);
        QTest::newRow("Filter_Status_Priority_Sort Letter")
            << "Filter_Status_Priority_Sort" << true << QRect(740, 1188, 7010, 8885)
            << QRect(740, 615, 7000, 573) << QRect(729, 10073, 7010, 396);
        QTest::newRow("OverDue_Report Letter")
            << "OverDue_Report" << true << QRect(740, 1000, 7010, 9073)
            << QRect(740, 615, 7000, 385) << QRect(729, 10073, 7010, 427);
        QTest::newRow("ReptSimpleText Letter")
            << "ReptSimpleText" << true << QRect(490, 563, 7490, 9823) << QRect() << QRect();
        QTest::newRow("PrintCurrentTaskOnly Letter")
            << "PrintCurrentTaskOnly" << true << QRect(490, 1375, 7500, 8542)
            << QRect(490, 740, 7500, 521) << QRect(490, 9938, 7500, 552);
        QTest::newRow("CompletedDateRept Letter")
            << "CompletedDateRept" << true << QRect(740, 958, 6990, 9188)
            << QRect(740, 552, 7000, 406) << QRect(729, 10177, 7000, 323);
        QTest::newRow("ReptBulletListStaff Letter")
            << "ReptBulletListStaff" << true << QRect(490, 1188, 7500, 8885)
            << QRect(490, 615, 7500, 573) << QRect(490, 10073, 7500, 396);
        QTest::newRow("ReptBulletListDept Letter")
            << "ReptBulletListDept" << true << QRect(479, 1198, 7510, 8875)
            << QRect(479, 615, 7510, 573) << QRect(479, 10073, 7510, 427);
    }
    void pageFramesAsDesigned() {
        QFETCH(QString, report);
        QFETCH(bool, us);
        QFETCH(QRect, body);
        QFETCH(QRect, header);
        QFETCH(QRect, footer);
        // The layout is asked for directly with default filter values. No report runs, so this
        // test needs neither tasks nor a preview.
        const ReportFilterValues values;
        const ReportDesc desc = taskReportLayout(report, us ? kUS : kA4, values);
        QCOMPARE(desc.name, report);
        QCOMPARE(desc.paper, us ? Paper::Letter : Paper::A4);
        QCOMPARE(desc.body, body);
        QCOMPARE(desc.header, header);
        QCOMPARE(desc.footer, footer);
        // Bars, rules and notes boxes span their own frame's width.
        for (const ReportItem& it : desc.detail.items)
            QVERIFY2(it.at.left() + it.at.width() <= body.width(), qPrintable(it.use + it.text));
    }

    // These rows also feed bandTextsStandApart, so a report added here is run by both tests and
    // must find a task in the data of each.
    void bothBuildsDiffer_data() {
        QTest::addColumn<Proc>("proc");
        // Whether the Letter variant prints the completion date. The A4 variant prints it in none
        // of these reports.
        QTest::addColumn<bool>("completionInUS");
        QTest::newRow("Selected_Staff_Report") << Proc(&Selected_Staff_ReportProc) << true;
        QTest::newRow("Completed_by_Staff") << Proc(&Completed_by_StaffProc) << true;
        QTest::newRow("All_Staff_Assigned_Rept") << Proc(&All_Staff_Assigned_ReptProc) << false;
        QTest::newRow("Department_Report") << Proc(&Department_ReportProc) << true;
        QTest::newRow("ReptDueDateRange") << Proc(&ReptDueDateRangeProc) << true;
        QTest::newRow("ReptStartDateRangeStatus") << Proc(&ReptStartDateRangeStatusProc) << true;
        QTest::newRow("ReportPendingRecurringByDept")
            << Proc(&ReportPendingRecurringByDeptProc) << false;
        QTest::newRow("ReptOnHoldByDept") << Proc(&ReptOnHoldByDeptProc) << false;
        QTest::newRow("Filter_Status_Priority_Sort")
            << Proc(&Filter_Status_Priority_SortProc) << true;
        QTest::newRow("OverDue_Report") << Proc(&OverDue_ReportProc) << false;
        QTest::newRow("CompletedDateRept") << Proc(&CompletedDateReptProc) << true;
        QTest::newRow("ReptBulletListStaff") << Proc(&ReptBulletListStaffProc) << false;
        QTest::newRow("ReptBulletListDept") << Proc(&ReptBulletListDeptProc) << false;
    }
    void bothBuildsDiffer() {
        QFETCH(Proc, proc);
        QFETCH(bool, completionInUS);
        // One task that every one of these reports lists with these globals.
        seed({{"Kilo", "Ann", "Sales", "Complete", "High", day(2026, 1, 5), day(2026, 3, 1),
               day(2026, 3, 2), "Show", ""},
              {"Lima", "Ann", "Sales", "Pending", "High", day(2026, 1, 5), day(2026, 3, 1), 0,
               "Show", ""},
              {"Mike", "Ann", "Sales", "On Hold", "High", day(2026, 1, 5), day(2026, 3, 1), 0,
               "Show", ""}});
        // The two statuses let Kilo and Lima through the reports that filter by status, and the
        // range covers the dates of all three tasks. Mike is there for the on-hold report, which
        // would otherwise find nothing.
        setGlobals("Ann", "Sales", "Complete", "Pending", day(2026, 1, 1), day(2026, 3, 31));
        setReportVariant(&kA4);
        runReport(proc);
        // The variant is a global setting, so it is switched only after the first run has ended;
        // the recorded lists are then A4 at 0 and Letter at 1.
        setReportVariant(&kUS);
        runReport(proc);
        QCOMPARE(preview->lists.size(), std::size_t(2));
        const DisplayList& a4 = preview->lists[0];
        const DisplayList& us = preview->lists[1];
        QCOMPARE(a4.paper, Paper::A4);
        QCOMPARE(us.paper, Paper::Letter);
        if (QTest::currentDataTag() == QLatin1String("Selected_Staff_Report")) {
            QCOMPARE(a4.body, QRect(615, 1188, 7010, 9490));
            QCOMPARE(a4.footer, QRect(604, 10698, 7021, 396));
            QCOMPARE(us.body, QRect(740, 1188, 7010, 8885));
            QCOMPARE(us.header, QRect(740, 615, 7000, 573));
        }
        // The variants may differ in layout but not in what they select or how they sort it.
        QCOMPARE(tasksOf(a4), tasksOf(us));
        QVERIFY2(frameFault(a4).isEmpty(), qPrintable(frameFault(a4)));
        QVERIFY2(frameFault(us).isEmpty(), qPrintable(frameFault(us)));
        // Kilo has a completion date, so this shows that the A4 layout leaves the column out and
        // not that there was nothing to print.
        QVERIFY(valuesOf(a4, "?TOD:DateComplete").isEmpty());
        QCOMPARE(!valuesOf(us, "?TOD:DateComplete").isEmpty(), completionInUS);
        if (completionInUS && valuesOf(us, "?TOD:DateComplete").size() > 0)
            QVERIFY(valuesOf(us, "?TOD:DateComplete").contains("3/2/2026"));
        const QString tag = QTest::currentDataTag();
        // The label in this one report is written without a blank, so it is looked for separately.
        if (tag == "Department_Report")
            QVERIFY(us.allTexts().contains("CompletedOn:"));
        else if (completionInUS)
            QVERIFY(us.allTexts().contains("Completed On:"));
        if (tag == "ReptDueDateRange" || tag == "ReptStartDateRangeStatus") {
            // The variants use different date pictures: A4 pads here to " 1/01/2026", Letter
            // prints "1/1/2026".
            QCOMPARE(valuesOf(a4, "?VarDueDate1").first(), QStringLiteral(" 1/01/2026"));
            QCOMPARE(valuesOf(us, "?VarDueDate1").first(), QStringLiteral("1/1/2026"));
        }
        if (tag == "CompletedDateRept") {
            // In this report the padding is the other way round: the Letter variant has the
            // leading blank and A4 has none. A shared date picture for a whole variant would break
            // one of the two tests.
            QCOMPARE(valuesOf(a4, "?VarDueDate2").first(), QStringLiteral("3/31/2026"));
            QCOMPARE(valuesOf(us, "?VarDueDate2").first(), QStringLiteral(" 3/31/2026"));
        }
    }

    // The labelled values of a line keep apart, and names of a usual length show whole.
    void bandTextsStandApart_data() { bothBuildsDiffer_data(); }
    // Prints each report with names of a usual length and with very wide ones, then measures the
    // drawn texts. Usual names must appear whole; wide ones may be cut but must not run into their
    // neighbours.
    void bandTextsStandApart() {
        QFETCH(Proc, proc);
        // 35 letters W, about the widest text a name of that length can give in a proportional
        // font. Static because a task points at it.
        static const QByteArray widest(35, 'W');
        seed({{"Prepare the quarterly budget review for the board", "Margaret Fitzgerald",
               "Office Administration", "Recurring", "Medium", day(2026, 1, 5), day(2026, 3, 1), 0,
               "Show", "Call the auditors first"},
              {"Pending one", "Margaret Fitzgerald", "Office Administration", "Pending", "Medium",
               day(2026, 1, 5), day(2026, 3, 2), 0, "Show", ""},
              {"Done one", "Margaret Fitzgerald", "Office Administration", "Complete", "Medium",
               day(2026, 1, 5), day(2026, 3, 3), day(2026, 3, 4), "Show", ""},
              {"Held one", "Margaret Fitzgerald", "Office Administration", "On Hold", "Medium",
               day(2026, 1, 5), day(2026, 3, 3), 0, "Show", ""},
              {widest.constData(), widest.constData(), widest.constData(), "Pending", "Medium",
               day(2026, 1, 5), day(2026, 3, 5), 0, "Show", ""}});
        for (const ReportVariant* v : {&kA4, &kUS}) {
            setReportVariant(v);
            // Cleared for each variant, so the checks below look at the pages of the current one
            // alone.
            preview->lists.clear();
            setGlobals("Margaret Fitzgerald", "Office Administration", "Recurring", "Complete",
                       day(2026, 1, 1), day(2026, 3, 31));
            runReport(proc);
            // A report that filters by one name or department shows the wide texts only when asked
            // for them, hence a second run with its own filters.
            setGlobals(QString::fromLatin1(widest), QString::fromLatin1(widest), "Pending", "",
                       day(2026, 1, 1), day(2026, 3, 31));
            runReport(proc);
            QVERIFY(!preview->lists.empty());
            for (const DisplayList& l : preview->lists) {
                QVERIFY2(collision(l).isEmpty(), qPrintable(collision(l)));
                // The text-only printer keeps them apart too.
                const QString text = QString::fromUtf8(ReportTextPrinter::text(l));
                // In plain text a neighbour printed over the department would replace some of its
                // characters, and the whole value would no longer be found.
                for (const QString& t : valuesOf(l, "?TOD:TaskDept"))
                    QVERIFY2(text.contains(t), qPrintable(l.name + ": " + t));
                // A usual name that was cut, such as one missing its last letters, equals neither
                // expected text and fails. Values starting with W are left out because they may be
                // shortened to fit.
                for (const char* use : {"?TOD:TaskDept", "?TOD:Assigned"})
                    for (const QString& t : valuesOf(l, use))
                        if (!t.startsWith('W'))
                            QVERIFY2(t == "Office Administration" || t == "Margaret Fitzgerald",
                                     qPrintable(l.name + ": " + t));
            }
        }
    }

    // A print job carries the report's job title and nothing else; a failure names the report
    // as its window and headings name it.
    void printJobTitles_data() {
        QTest::addColumn<Proc>("proc");
        QTest::addColumn<QString>("jobTitle");
        QTest::addColumn<QString>("knownAs");
        QTest::newRow("All_Staff_Assigned_Rept")
            << Proc(&All_Staff_Assigned_ReptProc) << "Pending/Recurring Tasks By Staff "
            << "Pending/Recurring Tasks By Staff ";
        QTest::newRow("ReptSimpleText") << Proc(&ReptSimpleTextProc) << ""
                                        << "Simple Text Report";
        // No procedure here: this report prints the task named in the caller's own record, so the
        // test has to set that record up before calling it.
        QTest::newRow("PrintCurrentTaskOnly") << Proc(nullptr) << ""
                                              << "Task Detail Summary Sheet";
    }
    void printJobTitles() {
        QFETCH(Proc, proc);
        QFETCH(QString, jobTitle);
        QFETCH(QString, knownAs);
        seed({fixture()[0]});
        if (proc) {
            runReport(proc);
        } else {
            // The record is filled and the procedure called in the same body, as a form would do
            // it; the report finds its task through that record.
            d->start([] {
                todoRelation->open();
                todoRecord().Task = "Alpha";
                PrintCurrentTaskOnlyProc();
                todoRelation->close();
            });
            for (int i = 0; i < 500 && !d->allEnded(); ++i)
                d->advance(1);
        }
        QCOMPARE(preview->lists.size(), std::size_t(1));
        const DisplayList& l = preview->lists.front();
        QCOMPARE(l.jobTitle, jobTitle);
        QTemporaryDir dir;
        // A real printer object writing to a PDF file, so that the document name is the one the
        // print job would carry.
        QPrinter pr(QPrinter::HighResolution);
        ReportPrinter printer(&pr);
        printer.setOutputFile(dir.filePath("out.pdf"));
        QString error;
        QVERIFY2(printer.print(l, {}, &error), qPrintable(error));
        QCOMPARE(pr.docName(), jobTitle);
        QPrinter none(QPrinter::HighResolution);
        // A name that no installed printer has makes print() fail and fill in the error text.
        none.setPrinterName(QStringLiteral("no such printer"));
        ReportPrinter failing(&none);
        QVERIFY(!failing.print(l, {}, &error));
        // The quotes are part of the search, so the name has to appear exactly, any trailing blank
        // included.
        QVERIFY2(error.contains('"' + knownAs + '"'), qPrintable(error));
        // The procedure's name must stay out of the message. The second half of the condition
        // allows for a report whose two names are the same.
        QVERIFY2(!error.contains(l.name) || l.name == knownAs, qPrintable(error));
    }

    void blankDatesByBuild() {
        // "d2" shows a zero date as its separators, "D17B" as nothing.
        seed({{"Kilo", "Ann", "Sales", "Complete", "High", day(2026, 1, 5), 0, 0, "Show", ""}});
        // A blank start takes in completion dates of zero, so Kilo, complete but undated, is
        // selected and there is a page on which to look at the blank start date.
        setGlobals("", "", "", "", 0, day(2026, 3, 31));
        setReportVariant(&kA4);
        runReport(&CompletedDateReptProc);
        setReportVariant(&kUS);
        runReport(&CompletedDateReptProc);
        QCOMPARE(preview->lists.size(), std::size_t(2));
        QVERIFY(valuesOf(preview->lists[0], "?VarDueDate1").isEmpty());
        QCOMPARE(valuesOf(preview->lists[1], "?VarDueDate1"), QStringList({"  /  /"}));
    }

    void currentTaskByBuild() {
        seed({{"Kilo", "Ann", "Sales", "Pending", "High", 0, day(2026, 3, 1), 0, "Show",
               "line one\r\nline two"}});
        std::vector<QStringList> seen;
        for (const ReportVariant* v : {&kA4, &kUS}) {
            setReportVariant(v);
            d->start([] {
                todoRelation->open();
                // The stored task is "Kilo". The lower-case name still finds it, and the page
                // shows the stored spelling.
                todoRecord().Task = "kilo";
                PrintCurrentTaskOnlyProc();
                todoRelation->close();
            });
            // Each run ends before the loop switches the variant, so a report cannot meet the
            // other variant half-way.
            for (int i = 0; i < 500 && !d->allEnded(); ++i)
                d->advance(1);
        }
        QCOMPARE(preview->lists.size(), std::size_t(2));
        const DisplayList& a4 = preview->lists[0];
        const DisplayList& us = preview->lists[1];
        QCOMPARE(valuesOf(a4, "?TOD:Task"), QStringList({"Kilo"}));
        QVERIFY(valuesOf(a4, "?TOD:DateEntered").isEmpty());
        // The entered date is zero in the stored task: A4 prints nothing for it, while the Letter
        // picture leaves its separators.
        QCOMPARE(valuesOf(us, "?TOD:DateEntered"), QStringList({"  /  /"}));
        QCOMPARE(valuesOf(a4, "?TOD:DueDate"), QStringList({"3/1/2026"}));
        QCOMPARE(valuesOf(us, "?TOD:DueDate"), QStringList({" 3/01/2026"}));
        // The line break inside the notes is kept: each line becomes an item of its own.
        QCOMPARE(valuesOf(a4, "?TOD:memo"), QStringList({"line one", "line two"}));
        QCOMPARE(a4.texts(0).first(), QStringLiteral("Task Detail Summary Sheet"));
        QVERIFY(a4.jobTitle.isEmpty());
        QVERIFY(frameFault(a4).isEmpty());
        QVERIFY(frameFault(us).isEmpty());
    }

    void printCurrentTaskKeepsTheFormsRecord() {
        seed(fixture());
        // Filled on the driver's thread and checked by the test once that has ended.
        struct Result {
            QString task, status, notes;
            RecordPosition position = 0;
            // Starts at -1 so that a save that was not reached cannot be taken for the 0 of a
            // successful one.
            int save = -1;
            QString stored;
        };
        // Static so that the lambda, which captures nothing, can write to it; for the same reason
        // it is reset on the next line.
        static Result r;
        r = {};
        d->start([] {
            todoRelation->open();
            // The form has read Bravo and the user has changed it without saving.
            todoRecord().Task = "Bravo";
            QCOMPARE(todoHandler->tryFetch(Tod::KEYTASK), 0);
            // The position is remembered to show that the report has not moved the form's place in
            // the file by reading for itself.
            const RecordPosition pos = todoFile().position();
            // Changes the buffer alone; the stored task still has the status "Complete", which is
            // what the page must show.
            todoRecord().Status = "Edited";
            todoFile().setNotes(Tod::memo, "unsaved notes");
            // Runs on this same thread and so works beside the form's record. Everything read
            // after it must be as the form left it: fields, notes and position.
            PrintCurrentTaskOnlyProc();
            r.task = todoRecord().Task.str();
            r.status = todoRecord().Status.str();
            r.notes = todoFile().notes(Tod::memo);
            r.position = todoFile().position() == pos ? pos : -1;
            // The form's later save still finds its record as read.
            r.save = todoFile().put();
            // The buffer already says "Edited", so the task is read again to learn what the file
            // really holds after the save.
            todoRecord().Task = "Bravo";
            todoHandler->tryFetch(Tod::KEYTASK);
            r.stored = todoRecord().Status.str();
            todoRelation->close();
        });
        for (int i = 0; i < 500 && !d->allEnded(); ++i)
            d->advance(1);
        QVERIFY(d->allEnded());
        QCOMPARE(preview->lists.size(), std::size_t(1));
        // The stored task was printed, not the unsaved edits.
        QCOMPARE(valuesOf(preview->lists[0], "?TOD:Status"), QStringList({"Complete"}));
        QCOMPARE(r.task, QStringLiteral("Bravo"));
        QCOMPARE(r.status, QStringLiteral("Edited"));
        QCOMPARE(r.notes, QStringLiteral("unsaved notes"));
        // The body stores -1 when the position has changed, so a value above zero means both that
        // there was a position and that it was kept.
        QVERIFY(r.position > 0);
        QCOMPARE(r.save, 0);
        QCOMPARE(r.stored, QStringLiteral("Edited"));
    }

    void printCurrentTaskOfUnsavedDescription() {
        seed(fixture());
        static QString after;
        // The report is expected to find nothing, and its message must be answered for the thread
        // to end.
        d->scriptButton(ButtonOk);
        d->start([] {
            todoRelation->open();
            todoRecord().Task = "Bravo";
            todoHandler->tryFetch(Tod::KEYTASK);
            // The record is read as "Bravo" and renamed without saving. The report looks for the
            // name in the buffer, and no stored task is called "Bravo renamed".
            todoRecord().Task = "Bravo renamed";
            PrintCurrentTaskOnlyProc();
            after = todoRecord().Task.str();
            todoRelation->close();
        });
        for (int i = 0; i < 500 && !d->allEnded(); ++i)
            d->advance(1);
        QVERIFY(d->allEnded());
        QVERIFY(preview->lists.empty());
        QCOMPARE(d->lastMessage().caption, QStringLiteral("No Records"));
        // Even when nothing is found, the form gets its unsaved name back.
        QCOMPARE(after, QStringLiteral("Bravo renamed"));
    }

    void globalsAreCopiedWhenTheWalkStarts() {
        std::vector<Task> many;
        static std::vector<QByteArray> names;
        names.clear();
        for (int i = 0; i < 60; ++i)
            names.push_back(QStringLiteral("Task %1").arg(i, 2, 10, QLatin1Char('0')).toUtf8());
        // Every third task is complete, which makes 20 of the 60; the other 40 are pending. The
        // departments alternate between Admin and Sales.
        for (int i = 0; i < 60; ++i)
            many.push_back({names[i].constData(), "Ann", i % 2 ? "Sales" : "Admin",
                            i % 3 ? "Pending" : "Complete", "High", day(2026, 1, 1),
                            day(2026, 2, 1), 0, "Show", ""});
        seed(many);
        setGlobals("Ann", "", "Pending", "", 0, 0);
        // Slow walk: a few records per slice, so the globals change while it runs.
        d->start([] {
            Selected_Staff_Report r;
            r.recordsPerSlice = 3;
            r.run();
        });
        // Lets the first report start and take its filters before they are changed below; at three
        // records a slice it still has most of its walk ahead.
        d->runUntilIdle();
        d->advance(1);
        setGlobals("Bob", "", "Complete", "", 0, 0);
        // A second report started now works from the new values.
        d->start([] { Selected_Staff_ReportProc(); });
        for (int i = 0; i < 2000 && !d->allEnded(); ++i) {
            // The second report finds no complete task for Bob and stops at its message, which has
            // to be answered before the loop can end.
            if (d->hasPendingDialog())
                d->answer(1);
            d->advance(1);
        }
        QVERIFY(d->allEnded());
        // The second found nothing for Bob; the first built its report from its own copy.
        QCOMPARE(preview->lists.size(), std::size_t(1));
        const DisplayList& l = preview->lists.front();
        // Exactly Ann's 40 pending tasks. A report that went back to the globals during its walk
        // would have switched to Bob and "Complete" part of the way through.
        QCOMPARE(tasksOf(l).size(), 40);
        for (int p = 0; p < l.pageCount(); ++p) {
            // The page header prints the filters, so it too must come from the copy and not from
            // the globals, which by now say "Bob" and "Complete".
            QCOMPARE(l.itemsOf(p, "?VarAssigned")[0]->text, QStringLiteral("Ann"));
            QCOMPARE(l.itemsOf(p, "?VarStatusListBox1")[0]->text, QStringLiteral("Pending"));
        }
        QVERIFY(valuesOf(l, "?TOD:Status").indexOf("Complete") < 0);
    }

    void twoReportsAtOnce() {
        seed(fixture());
        setGlobals("Ann", "", "Pending", "", 0, 0);
        d->start([] {
            Selected_Staff_Report r;
            // One record per slice keeps both walks going side by side, so that they take turns on
            // the file.
            r.recordsPerSlice = 1;
            r.run();
        });
        // The first report has to reach its copy of the filters before the name changes to "Bob".
        d->runUntilIdle();
        setGlobals("Bob", "", "Pending", "", 0, 0);
        d->start([] {
            Selected_Staff_Report r;
            r.recordsPerSlice = 1;
            r.run();
        });
        d->runUntilIdle();
        // Both progress windows are open and keep answering.
        int open = 0;
        for (Window* w : d->windows())
            if (w->procedure() == "Selected_Staff_Report")
                ++open;
        QCOMPARE(open, 2);
        for (int i = 0; i < 500 && !d->allEnded(); ++i)
            d->advance(1);
        QCOMPARE(preview->lists.size(), std::size_t(2));
        // Which report ends first is not fixed, so the two lists are put together and sorted
        // before they are compared.
        QStringList a = tasksOf(preview->lists[0]), b = tasksOf(preview->lists[1]);
        QStringList both = a + b;
        both.sort();
        QCOMPARE(both, QStringList({"Alpha", "Echo", "Golf", "India"}));
        // Ann has Alpha and India pending, Bob has Echo and Golf. Two in each list rules out a
        // record that strayed from one walk into the other.
        QVERIFY(a.size() == 2 && b.size() == 2);
    }

    void cancelStopsTheReport() {
        std::vector<Task> many;
        static std::vector<QByteArray> names;
        names.clear();
        for (int i = 0; i < 50; ++i)
            names.push_back(QStringLiteral("Task %1").arg(i, 2, 10, QLatin1Char('0')).toUtf8());
        for (int i = 0; i < 50; ++i)
            many.push_back({names[i].constData(), "Ann", "Sales", "Pending", "High",
                            day(2026, 1, 1), day(2026, 2, 1), 0, "Show", ""});
        seed(many);
        d->start([] {
            All_Staff_Assigned_Rept r;
            // Two records a slice out of 50 keeps the report at its walk long enough for Cancel to
            // reach it.
            r.recordsPerSlice = 2;
            r.run();
        });
        d->runUntilIdle();
        d->advance(1);
        Window& w = d->window("All_Staff_Assigned_Rept");
        QCOMPARE(w.caption(), QStringLiteral("Building Report..."));
        QCOMPARE(d->text(w, "?PROGRESS:USERSTRING"), QString());
        d->press(w, "?Progress:Cancel");
        d->runUntilIdle();
        QVERIFY(d->allEnded());
        // A cancelled report shows neither the pages built so far nor the notice about missing
        // records.
        QVERIFY(preview->lists.empty());
        QVERIFY(d->shownMessages().empty());
    }

    // The progress window's Cancel asks for its own tip, after the window has handled the click.
    void progressCancelTip() {
        // Forty copies of the first task; the loop below gives each its own name.
        std::vector<Task> many(40, fixture()[0]);
        static std::vector<QByteArray> names;
        names.clear();
        for (int i = 0; i < 40; ++i)
            names.push_back(QByteArray("Task ") + QByteArray::number(i));
        for (int i = 0; i < 40; ++i)
            many[i].task = names[i].constData();
        seed(many);
        SetWhatsThisText(QStringLiteral("&What's This?"));
        d->start([] {
            All_Staff_Assigned_Rept r;
            // A single record per slice keeps the progress window open through the click, the
            // popup menu and the tip.
            r.recordsPerSlice = 1;
            r.run();
        });
        d->runUntilIdle();
        Window& w = d->window("All_Staff_Assigned_Rept");
        // Scripted before the click, as the popup menu opens while the click is being handled.
        d->scriptPopup(1);
        QTest::mouseClick(d->control(w, "?Progress:Cancel").widget(), Qt::RightButton);
        d->runUntilIdle();
        const TipRequest tip = currentTipRequest();
        QCOMPARE(tip.TipControlName, QString("?Progress:Cancel"));
        QCOMPARE(tip.TipControlType, QString("BUTTON"));
        QCOMPARE(tip.TipProcedureName, QString("All_Staff_Assigned_Rept"));
        QVERIFY(d->findWindow("TipWindow"));
        d->activate(w); // going back to the progress window closes the tip
        QVERIFY(!d->findWindow("TipWindow"));
        // The right-click and the tip must leave the button working: a normal press still stops
        // the report.
        d->press(w, "?Progress:Cancel");
        QVERIFY(d->allEnded());
    }

    void noRecordsNotice() {
        // The one task is pending, so the on-hold report has records in the file but none it can
        // use.
        seed({fixture()[0]});
        d->scriptButton(ButtonOk);
        runReport(&ReptOnHoldByDeptProc);
        QVERIFY(d->allEnded());
        QVERIFY(preview->lists.empty());
        // One notice and no more: a report that finds nothing must not repeat it or follow it with
        // another message.
        QCOMPARE(d->shownMessages().size(), std::size_t(1));
        QCOMPARE(d->lastMessage().caption, QStringLiteral("No Records"));
        QCOMPARE(d->lastMessage().text,
                 QStringLiteral("There are no records available to process."));
    }

    void simpleTextPrintsAsText() {
        // The second task has neither a due date nor notes. The text then shows what is left of
        // such lines: the label alone, without blanks after it.
        seed({{"Buy milk", "Ann", "Home", "Pending", "High", day(2026, 1, 5), day(2026, 3, 1), 0,
               "Show", "two words"},
              {"Call Bob", "Ann", "Office", "Complete", "Low", day(2026, 1, 6), 0, day(2026, 2, 20),
               "Show", ""}});
        runReport(&ReptSimpleTextProc);
        QCOMPARE(preview->lists.size(), std::size_t(1));
        const DisplayList& l = preview->lists.front();
        QCOMPARE(l.pageCount(), 1);
        // The sheet's left margin (490) is five columns, its top margin (583) three lines;
        // six lines to the inch from there, a blank line where a detail's band ends.
        const QByteArray m(5, ' ');
        // Both tasks are Ann's, so the heading with the double rule comes once, while the single
        // rule comes before each task. The order of the two follows the department, Home before
        // Office.
        const QList<QByteArray> lines = {"",
                                         "",
                                         "",
                                         m + QByteArray(72, '='),
                                         m + "Staff Assigned: Ann",
                                         m + QByteArray(72, '-'),
                                         m + "Buy milk",
                                         m + "Dept/Category: Home",
                                         m + "Priority:      High",
                                         m + "Status:        Pending",
                                         m + "Start Date:    1/5/2026",
                                         m + "Due Date:      3/1/2026",
                                         m + "Completed On:",
                                         m + "Note:          two words",
                                         "",
                                         m + QByteArray(72, '-'),
                                         m + "Call Bob",
                                         m + "Dept/Category: Office",
                                         m + "Priority:      Low",
                                         m + "Status:        Complete",
                                         m + "Start Date:    1/6/2026",
                                         m + "Due Date:",
                                         m + "Completed On:  2/20/2026",
                                         m + "Note:"};
        QByteArray expected;
        // The last line ends with a line break as well, so the text has no unfinished line.
        for (const QByteArray& line : lines)
            expected += line + "\r\n";
        const QByteArray text = ReportTextPrinter::text(l);
        // Puts out the whole text on a mismatch, because the comparison alone does not show it as
        // readable lines.
        if (text != expected)
            qWarning().noquote() << "\n" << QString::fromUtf8(text);
        QCOMPARE(text, expected);
        // No page header, footer or job title; all in Courier.
        QVERIFY(l.itemsOf(0, "?PAGECOUNT").empty());
        QVERIFY(l.jobTitle.isEmpty());
        for (const DisplayItem& it : l.pages[0].items)
            QCOMPARE(it.font.face, QStringLiteral("Courier"));
        QCOMPARE(d->shown().size(), std::size_t(0));
    }
};

QTEST_MAIN(TestReports)
#include "tst_reports.moc"
