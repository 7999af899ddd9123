// The custom-report window and the plain-text report's instruction window as the user uses
// them: the filters each opening sets, the name checks with their select lists, the calendars,
// and the reports each button starts.
#include "common/data/DataLayer.h"
#include "common/ReportFilters.h"
#include "platform/classlib/ReportPreview.h"
#include "platform/pictures/Picture.h"
#include "platform/pictures/PictureLocale.h"
#include "platform/testkit/TestDriver.h"
#include "taskmgr/Settings.h"
#include "taskmgr/StaffDeptCalls.h"
#include "taskmgr/reports/ExportDataForm.h"
#include "taskmgr/reports/Filtered_Rept_Window.h"
#include "taskmgr/reports/ReportVariant.h"

#include <QtTest>

using namespace dlv;

namespace {

// The clock is pinned to this day, so the default range can be worked out exactly: it runs from
// kToday to kToday + 30.
constexpr DayNumber kToday = 82000;

// Takes the place of the preview window and returns at once with false, so a finished report does
// not wait for a user.
class NoPreview : public PreviewService {
public:
    bool preview(const DisplayList&, bool) override { return false; }
};

// Formats through the picture the tests expect in the date fields, instead of writing dates out.
// The result depends on the picture locale, which initTestCase fixes before the first test.
QString shownDate(DayNumber d) {
    return formatPicture("@D17B", Value(d)).trimmed();
}

} // namespace

class TestCustomReportWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDriver> d;

    // Starts the procedure afresh at each call. defaults() uses it twice to see what a second
    // opening sets again and what it leaves.
    Window& openWindow() {
        d->start([] { Filtered_Rept_WindowProc(); });
        d->runUntilIdle();
        return d->window("Filtered_Rept_Window");
    }

    // Stores one staff member, one department and two tasks. A failing check returns from seed
    // alone, so the test would still run, with fewer records than it expects.
    void seed() {
        QVERIFY(deptRelation->open() != ErrorLevel::Fatal);
        QVERIFY(staffHandler->useFile() != ErrorLevel::Fatal);
        QVERIFY(deptHandler->useFile() != ErrorLevel::Fatal);
        QVERIFY(todoHandler->useFile() != ErrorLevel::Fatal);
        staffFile().clearBuffer();
        staffRecord().STAFFNAME = "Ann Lee";
        QCOMPARE(staffFile().add(), 0);
        deptFile().clearBuffer();
        deptRecord().DEPTNAME = "Sales";
        QCOMPARE(deptFile().add(), 0);
        // A task for every report the window starts.
        for (const char* status : {"Pending", "Complete"}) {
            todoFile().clearBuffer();
            TodoRecord& t = todoRecord();
            t.Task = QString("a %1 task").arg(status);
            t.Status = status;
            t.Assigned = "Ann Lee";
            t.TaskDept = "Sales";
            t.Priority = "High";
            // One day after the pinned date lies inside the default range of kToday to kToday +
            // 30, so the reports by start date, due date and completion date each find a task.
            t.DateEntered = kToday + 1;
            t.DueDate = kToday + 1;
            // Only the complete task gets a completion date; zero stands for no date.
            t.DateComplete = QString(status) == "Complete" ? kToday + 1 : 0;
            QCOMPARE(todoFile().add(), 0);
        }
        deptRelation->close();
    }

private slots:
    void initTestCase() { setPictureLocale(PictureLocale{}); }
    // The order matters: the driver with its pinned day first, then the data layer, and the
    // defaults before a test opens the window, which copies them into its fields. Seeding comes
    // last because it needs the data layer.
    void init() {
        TestDriver::Options o;
        o.today = kToday;
        d = std::make_unique<TestDriver>(o);
        DataLayerInit();
        registerStaffDeptCalls();
        setPreviewService(std::make_shared<NoPreview>());
        UpdateDefaultName = "Ann Lee";
        UpdateDefaultDept = "Sales";
        seed();
    }
    // Undoes init from the outside in: dialogs, then windows other than the frame, then the data
    // layer, and the driver last because the steps before still use it.
    void cleanup() {
        while (d->hasPendingDialog())
            d->answer(1);
        for (Window* w : d->windows())
            if (w != d->frame())
                d->closeBox(*w);
        d->runUntilIdle();
        setPreviewService(nullptr);
        DataLayerKill();
        d.reset();
    }

    // Every opening sets the staff member, department, first status and dates again; the
    // second status keeps its last value.
    void defaults() {
        // Set before the first opening, so "Complete" in the second list shows that opening does
        // not overwrite it.
        VarStatusListBox2 = "Complete";
        Window& w = openWindow();
        QCOMPARE(w.caption(), QString("Select Custom Reports"));
        QCOMPARE(w.designSize(), QSize(293, 174));
        QCOMPARE(d->text(w, "?VarAssigned"), QString("Ann Lee"));
        QCOMPARE(d->text(w, "?VarDepartment"), QString("Sales"));
        QCOMPARE(d->text(w, "?VarStatusListBox1"), QString("Pending"));
        QCOMPARE(d->text(w, "?VarStatusListBox2"), QString("Complete"));
        d->chooseTab(w, "?DateRange:2");
        QCOMPARE(d->text(w, "?VarDueDate1"), shownDate(kToday));
        QCOMPARE(d->text(w, "?VarDueDate2"), shownDate(kToday + 30));
        // All three values are moved away from their defaults. The second opening then shows the
        // difference: the first status and the date are back at their defaults, the second status
        // is still "Recurring".
        d->chooseItem(w, "?VarStatusListBox1", "On Hold");
        d->chooseItem(w, "?VarStatusListBox2", "Recurring");
        d->type(w, "?VarDueDate1", shownDate(kToday - 9));
        d->press(w, "?Close");
        QVERIFY(!d->findWindow("Filtered_Rept_Window"));
        // Closing leaves the choice in the global; it is the next opening that puts "Pending"
        // back.
        QCOMPARE(VarStatusListBox1.str(), QString("On Hold"));

        Window& again = openWindow();
        QCOMPARE(d->text(again, "?VarStatusListBox1"), QString("Pending"));
        QCOMPARE(d->text(again, "?VarStatusListBox2"), QString("Recurring"));
        d->chooseTab(again, "?DateRange:2");
        QCOMPARE(d->text(again, "?VarDueDate1"), shownDate(kToday));
    }

    // An unknown name opens the select list on entering the field; a cancelled list keeps the
    // typed text and does not come back when the focus returns to the entry.
    void nameChecks() {
        // Blank instead of the seeded "Ann Lee", so the window opens with a text that matches no
        // staff member.
        UpdateDefaultName = "";
        Window& w = openWindow();
        QCOMPARE(d->text(w, "?VarAssigned"), QString());
        d->focus(w, "?VarAssigned");
        Window* list = d->findWindow("Selectstaff");
        QVERIFY(list);
        d->closeBox(*list);
        QVERIFY(!d->findWindow("Selectstaff"));
        d->focus(w, "?VarDepartment"); // a known department: nothing opens
        QVERIFY(!d->findWindow("SelectDept"));
        // The text has not changed since its list was cancelled, so coming back by way of another
        // field does not ask again.
        d->focus(w, "?VarAssigned");
        QVERIFY(!d->findWindow("Selectstaff"));
        // Another text is checked again; one in other letter case passes and keeps its spelling.
        d->type(w, "?VarAssigned", "ANN LEE");
        // The check happens on entering a field, so a typed text has to be left and entered again
        // before it is looked at.
        d->focus(w, "?VarDepartment");
        d->focus(w, "?VarAssigned");
        QVERIFY(!d->findWindow("Selectstaff"));
        QCOMPARE(VarAssigned.str(), QString("ANN LEE"));
        d->type(w, "?VarAssigned", "Nobody");
        d->focus(w, "?VarDepartment");
        d->focus(w, "?VarAssigned");
        // "Nobody" is a new unknown text, so the earlier cancel no longer counts and the list
        // opens. It stays open here; cleanup closes it.
        QVERIFY(d->findWindow("Selectstaff"));
    }

    void lookupButtonChoosesAName() {
        // With a blank default, "Sales" can reach the field only through the list, where it is the
        // one row.
        UpdateDefaultDept = "";
        Window& w = openWindow();
        d->press(w, "?CallLookup:2");
        Window& list = d->window("SelectDept");
        d->doubleClickRow(list, "?Browse:1", 1);
        QVERIFY(!d->findWindow("SelectDept"));
        QCOMPARE(d->text(w, "?VarDepartment"), QString("Sales"));
    }

    // A cancelled calendar blanks its date.
    void calendars() {
        Window& w = openWindow();
        d->chooseTab(w, "?DateRange:2");
        d->press(w, "?PopCalendar:2");
        Window& cal = d->window("PopupCalendar");
        QCOMPARE(cal.caption(), QString("Date Range Calendar"));
        d->key(cal, KeyEsc);
        QCOMPARE(d->text(w, "?VarDueDate2"), QString());
        // Both the field and the global are checked: the cancelled calendar clears the stored date
        // and not just what is shown.
        QCOMPARE(VarDueDate2, PackedDate(0));
        d->press(w, "?PopCalendar");
        // The calendar starts from the field's date, still kToday here; one step right and Enter
        // gives kToday + 1.
        d->key(d->window("PopupCalendar"), KeyRight);
        d->key(d->window("PopupCalendar"), KeyEnter);
        QCOMPARE(d->text(w, "?VarDueDate1"), shownDate(kToday + 1));
    }

    void reportButtons_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("report");
        QTest::newRow("check list staff") << "?StaffDept:1"
                                          << "?CheckListStaff"
                                          << "ReptBulletListStaff";
        QTest::newRow("check list dept") << "?StaffDept:1"
                                         << "?CheckListDept"
                                         << "ReptBulletListDept";
        QTest::newRow("staff and status") << "?StaffDept:1"
                                          << "?Button3"
                                          << "Selected_Staff_Report";
        QTest::newRow("dept and status") << "?StaffDept:1"
                                         << "?Button4"
                                         << "Department_Report";
        QTest::newRow("completed on") << "?DateRange:2"
                                      << "?CompletedOn"
                                      << "CompletedDateRept";
        QTest::newRow("due date range") << "?DateRange:2"
                                        << "?Button7"
                                        << "ReptDueDateRange";
        QTest::newRow("start date range") << "?DateRange:2"
                                          << "?Button7:2"
                                          << "ReptStartDateRangeStatus";
        QTest::newRow("priority") << "?Priority"
                                  << "?Button13"
                                  << "Filter_Status_Priority_Sort";
    }
    // For each button, checks that it starts its own report, that a second press does not wait for
    // or replace the first, and that the seeded tasks pass the default filters.
    void reportButtons() {
        QFETCH(QString, tab);
        QFETCH(QString, button);
        QFETCH(QString, report);
        Window& w = openWindow();
        d->chooseTab(w, tab);
        const int before = d->aliveCount();
        d->press(w, button);
        d->press(w, button); // two independent reports
        // Measured as a difference, because the filter window itself is already among those alive.
        QCOMPARE(d->aliveCount(), before + 2);
        QVERIFY(d->findWindow("Filtered_Rept_Window")); // the window stays open
        int reports = 0;
        // Counted by procedure name, since findWindow could only tell that at least one such
        // window exists.
        for (Window* r : d->windows())
            reports += r->procedure() == report;
        // A report that selected nothing would have put up a message instead of running on.
        QVERIFY(!d->hasPendingDialog());
        QCOMPARE(reports, 2);
    }

    void instructionWindow_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("starts");
        QTest::newRow("continue") << "?OkButton" << true;
        QTest::newRow("cancel") << "?CancelButton" << false;
    }
    void instructionWindow() {
        QFETCH(QString, button);
        QFETCH(bool, starts);
        d->start([] { ExportDataFormProc(); });
        d->runUntilIdle();
        Window& w = d->window("ExportDataForm");
        QCOMPARE(w.caption(), QString("Simple Text Report (Export)"));
        QCOMPARE(d->text(w, "?String10"), QString("See Help for more info on this process."));
        d->press(w, button);
        QVERIFY(!d->findWindow("ExportDataForm"));
        // Both buttons close the form; what tells them apart is whether the text report's window
        // is there afterwards.
        QCOMPARE(d->findWindow("ReptSimpleText") != nullptr, starts);
    }
};

QTEST_MAIN(TestCustomReportWindow)
#include "tst_custom_report_window.moc"
