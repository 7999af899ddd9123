// The archive reports over a small archive with a pinned clock: what each selects, the pages
// inside their frames, "No Records", the Print Task sheet of one description (two prints in
// quick succession each print their own), and the custom-report and instruction windows that
// start them.
#include "ArchiveFixture.h"
#include "archview/ArchiveCalls.h"
#include "archview/ExportDataForm.h"
#include "archview/Filtered_Rept_Window.h"
#include "archview/KVViewArchive.h"
#include "archview/reports/ArchiveReports.h"
#include "common/ReportFilters.h"
#include "platform/classlib/ReportPreview.h"
#include "platform/pictures/Picture.h"
#include "platform/pictures/PictureLocale.h"

using namespace dlv;

using Proc = void (*)();
// Runs the archive reports with a preview service that records the laid-out pages, then reads the
// printed fields back from them. The selection travels in the shared VarAssigned, VarDueDate1 and
// VarDueDate2: a test sets them before runReport(), or the custom-report window fills them.
// runReport() starts a procedure under the driver and turns the clock until no thread is alive or
// a dialog waits, so the recorded lists are read only after it returns. The test tables carry the
// procedures as Proc values, which needs this registration with Qt's meta-type system, made
// outside any namespace.
Q_DECLARE_METATYPE(Proc)

namespace {

// Looks at the pages instead of showing them; the user leaves without printing.
class RecordingPreview : public PreviewService {
public:
    // Each list is stored by value, so its pages can be examined after the report that built them
    // has ended.
    bool preview(const DisplayList& list, bool) override {
        lists.push_back(list);
        return false;
    }
    // One entry for each preview asked for, so the size counts reports, not pages. It stays empty
    // when a report finds no records.
    std::vector<DisplayList> lists;
};

// Goes through the pages in order, so a list of tasks continues over a page break and its order is
// the printed order. Blank fields are kept as empty strings and still count in the size.
QStringList valuesOf(const DisplayList& l, const QString& use) {
    QStringList out;
    for (int p = 0; p < l.pageCount(); ++p)
        for (const DisplayItem* i : l.itemsOf(p, use))
            out << i->text.trimmed();
    return out;
}

// Edges count as inside: in a frame 100 wide starting at 0, right() is 99, so an item ending at 99
// passes and one ending at 100 fails. An empty frame holds nothing, not even an empty item at the
// origin.
bool inside(const QRect& item, const QRect& frame) {
    return !frame.isEmpty() && item.left() >= frame.left() && item.top() >= frame.top() &&
           item.right() <= frame.right() && item.bottom() <= frame.bottom();
}

// Describes the first item that does not lie wholly within the header, the body or the footer, or
// gives an empty string if there is none. An item lying across the border of two frames is a
// fault, since no single one contains it.
QString frameFault(const DisplayList& l) {
    for (int p = 0; p < l.pageCount(); ++p)
        for (const DisplayItem& i : l.pages[p].items)
            if (!inside(i.rect, l.header) && !inside(i.rect, l.body) && !inside(i.rect, l.footer))
                return QStringLiteral("%1 page %2: '%3' (%4)")
                    .arg(l.name)
                    .arg(p + 1)
                    .arg(i.text, i.use);
    return {};
}

// Today is 21 December 2026: the window's default range starts on 21 December 2024.
std::vector<Archived> fixture() {
    // Each row is there to be told apart by one rule: Old ends before the default range, Blank has
    // no completion date, Caseann differs from Ann's tasks by the case of the staff name, and Held
    // has no staff and is not complete.
    return {
        {"Old", "Ann", "Sales", day(2024, 6, 1)},
        {"Recent", "Ann", "Sales", day(2026, 3, 1), "High", day(2026, 1, 1), 0, "Complete",
         "a memo"},
        {"Newer", "Bob", "Admin", day(2026, 11, 1)},
        {"Blank", "Ann", "Admin", 0},
        {"Caseann", "ann", "Admin", day(2026, 5, 1)},
        {"Held", "", "Sales", day(2026, 6, 1), "Low", 0, 0, "On Hold"},
    };
}

} // namespace

class TestArchiveReports : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchiveFixture> f;
    // The test keeps this pointer beside the installed service, to read what was recorded.
    std::shared_ptr<RecordingPreview> preview;

    void runUntilEnded() {
        // An unanswered dialog would keep its thread alive, so the loop leaves at once when one is
        // waiting. The limit of 5000 steps turns a report that hangs into a failed check instead
        // of an endless run.
        for (int i = 0; i < 5000 && f->d.aliveCount() > 0; ++i) {
            if (f->d.hasPendingDialog())
                break;
            f->d.advance(1);
        }
    }
    void runReport(Proc proc) {
        f->d.start([proc] { proc(); });
        runUntilEnded();
    }

private slots:
    void initTestCase() { setPictureLocale(PictureLocale{}); }
    void init() {
        f = std::make_unique<ArchiveFixture>();
        preview = std::make_shared<RecordingPreview>();
        setPreviewService(preview);
        // These globals outlive the fixture, so a selection made by one test would otherwise reach
        // the next.
        VarAssigned = QString();
        VarDueDate1 = 0;
        VarDueDate2 = 0;
    }
    void cleanup() {
        if (f->d.hasPendingDialog())
            f->d.answer(1);
        // The fixture goes first, so a thread still ending in it finds the recorder in place.
        f.reset();
        setPreviewService(nullptr);
    }

    void selection_data() {
        QTest::addColumn<Proc>("proc");
        QTest::addColumn<QString>("assigned");
        QTest::addColumn<int>("from"); // days before today; -1 blank
        QTest::addColumn<QStringList>("tasks");
        // 730 days back is 21 December 2024, which shuts out Old of 1 June 2024 and the undated
        // Blank.
        QTest::newRow("completed, last two years, oldest first")
            << Proc(&ReptDueDateRangeProc) << "" << 730
            << QStringList{"Recent", "Caseann", "Held", "Newer"};
        // A blank start is 0 and an undated task also has 0, so the range now takes in Blank, and
        // Old with it.
        QTest::newRow("completed, blank start takes tasks without a date")
            << Proc(&ReptDueDateRangeProc) << "" << -1
            << QStringList{"Blank", "Old", "Recent", "Caseann", "Held", "Newer"};
        // Three of the fixture's tasks have exactly "Ann" as staff; Old and Blank fall outside the
        // range, which leaves Recent.
        QTest::newRow("completed and staff: exact name, case included")
            << Proc(&DateStaffReptProc) << "Ann" << 730 << QStringList{"Recent"};
        // Blank staff is a value to match here and does not mean everybody.
        QTest::newRow("completed and blank staff: tasks without staff")
            << Proc(&DateStaffReptProc) << "" << 730 << QStringList{"Held"};
        // The range is set but has no effect, as Old and Blank print too. Staff sorts without
        // regard to case: no staff, then Ann and "ann" together, then Bob. Within one staff member
        // the order is not by date, for Caseann of 2026 precedes Old of 2024.
        QTest::newRow("all by staff, whatever the status")
            << Proc(&Completed_by_StaffProc) << "" << 730
            << QStringList{"Held", "Blank", "Caseann", "Old", "Recent", "Newer"};
        QTest::newRow("simple text")
            << Proc(&ReptSimpleTextProc) << "" << 730
            << QStringList{"Held", "Blank", "Caseann", "Old", "Recent", "Newer"};
    }
    void selection() {
        QFETCH(Proc, proc);
        QFETCH(QString, assigned);
        QFETCH(int, from);
        QFETCH(QStringList, tasks);
        f->add(fixture());
        VarAssigned = assigned;
        // The table's -1 becomes a stored 0, the blank date; any other number is counted back from
        // today.
        VarDueDate1 = from < 0 ? 0 : packDate(today() - from);
        VarDueDate2 = packDate(today());
        runReport(proc);
        // QCOMPARE wants both sides of the same type, hence the std::size_t. On failure it leaves
        // the test, so front() is not reached with an empty vector.
        QCOMPARE(preview->lists.size(), std::size_t(1));
        const DisplayList& l = preview->lists.front();
        QCOMPARE(valuesOf(l, "?ARC:TASK"), tasks);
        const QString fault = frameFault(l);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Every archive report prints the completion date and labels the notes "Memo:"; the range
    // reports print their range in the page header.
    void pagesCarryCompletionMemoAndRange() {
        f->add(fixture());
        VarDueDate1 = packDate(today() - 730);
        VarDueDate2 = packDate(today());
        runReport(&ReptDueDateRangeProc);
        QCOMPARE(preview->lists.size(), std::size_t(1));
        const DisplayList& l = preview->lists.front();
        // The four tasks of the two-year range each print a completion date.
        QCOMPARE(valuesOf(l, "?ARC:DATECOMPLETE").size(), 4);
        QVERIFY(valuesOf(l, "?ARC:memo").contains("a memo"));
        QCOMPARE(valuesOf(l, "?VarDueDate1").value(0),
                 formatPicture(QStringLiteral("D17B"), today() - 730).trimmed());
        bool memoLabel = false;
        // The label is searched for by its text, on the first page only.
        for (const DisplayItem& i : l.pages[0].items)
            memoLabel = memoLabel || i.text == "Memo:";
        QVERIFY(memoLabel);
    }

    void emptyArchiveGivesNoRecords_data() {
        QTest::addColumn<Proc>("proc");
        QTest::newRow("Completed_by_Staff") << Proc(&Completed_by_StaffProc);
        QTest::newRow("ReptDueDateRange") << Proc(&ReptDueDateRangeProc);
        QTest::newRow("DateStaffRept") << Proc(&DateStaffReptProc);
        QTest::newRow("ReptSimpleText") << Proc(&ReptSimpleTextProc);
    }
    void emptyArchiveGivesNoRecords() {
        QFETCH(Proc, proc);
        // Queued before the report starts, so the message is answered as it appears and the thread
        // can end.
        f->d.scriptButton(ButtonOk);
        runReport(proc);
        QVERIFY(preview->lists.empty());
        const PendingDialog m = f->d.lastMessage();
        QCOMPARE(m.caption, QStringLiteral("No Records"));
        QCOMPARE(m.text, QStringLiteral("There are no records available to process."));
    }

    // Every archived task of the description prints, not one that differs only in case; the
    // global is blank again afterwards.
    void printTaskPrintsEveryTaskOfTheDescription() {
        // The descriptions are alike, so the staff names show which rows printed: Ann and Cid,
        // without the Bob of "same".
        f->add({{"Same", "Ann", "Sales", day(2026, 1, 1)},
                {"same", "Bob", "Sales", day(2026, 1, 2)},
                {"Same", "Cid", "Admin", day(2026, 1, 3)}});
        // Filled beforehand, so that finding it blank at the end shows that the report cleared it.
        VarGlobalCurrentTask = "Same";
        f->d.start([] { PrintCurrentTaskOnlyProc("Same"); });
        runUntilEnded();
        QCOMPARE(preview->lists.size(), std::size_t(1));
        QCOMPARE(valuesOf(preview->lists.front(), "?ARC:Assigned"), (QStringList{"Ann", "Cid"}));
        QVERIFY(VarGlobalCurrentTask.isBlank());
        const QString fault = frameFault(preview->lists.front());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Two forms print before either report has begun: each report prints the task of the form
    // that started it.
    void twoQuickPrintsEachPrintTheirOwn() {
        f->add({{"First", "Ann", "Sales", day(2026, 1, 1)},
                {"Second", "Bob", "Sales", day(2026, 1, 2)}});
        // Both starts and both assignments are made in one go, so the global already holds
        // "Second" when the first report begins. Only the description passed as an argument can
        // still tell the two apart; a report reading the global would print "Second" twice.
        f->d.start([] {
            WindowProcedure::start([] { PrintCurrentTaskOnlyProc("First"); }, 25000);
            VarGlobalCurrentTask = "First";
            WindowProcedure::start([] { PrintCurrentTaskOnlyProc("Second"); }, 25000);
            VarGlobalCurrentTask = "Second";
        });
        runUntilEnded();
        QCOMPARE(preview->lists.size(), std::size_t(2));
        QStringList printed;
        for (const DisplayList& l : preview->lists)
            printed << valuesOf(l, "?ARC:TASK");
        // Which report reaches the preview first is not part of the check.
        printed.sort();
        QCOMPARE(printed, (QStringList{"First", "Second"}));
        QVERIFY(VarGlobalCurrentTask.isBlank());
    }

    // From the view form: Print Task prints the task shown.
    void printTaskFromTheViewForm() {
        f->add({{"Shown", "Ann", "Sales", day(2026, 1, 1)}});
        f->d.start([] { KVViewArchiveProc(); });
        f->d.runUntilIdle();
        Window& w = f->d.window("KVViewArchive");
        f->d.doubleClickRow(w, "?BROWSE:1", 1);
        f->d.runUntilIdle();
        Window& form = f->d.window("Updatetodo");
        f->d.press(form, "?PRINTTASK");
        // The browse and the form stay open, so their threads do not end and runUntilEnded() would
        // use up its whole limit. The wait is for the recorded list instead.
        for (int i = 0; i < 500 && preview->lists.empty(); ++i)
            f->d.advance(1);
        QCOMPARE(preview->lists.size(), std::size_t(1));
        QCOMPARE(valuesOf(preview->lists.front(), "?ARC:TASK"), QStringList{"Shown"});
        QVERIFY(f->d.findWindow("Updatetodo"));
    }

    // Opening sets the range to the last 730 days and the staff to the default; the dates show
    // as month/day/year; each button starts its report with the window's values.
    void customReportWindowDefaultsAndButtons() {
        f->add(fixture());
        f->addNames({"Ann"}, {});
        UpdateDefaultName = "Ann"; // a known name: the entry opens no select list
        // A value from an earlier use must be replaced by the default when the window opens.
        VarAssigned = "left over";
        f->d.start([] { Filtered_Rept_WindowProc(); });
        f->d.runUntilIdle();
        Window& w = f->d.window("Filtered_Rept_Window");
        QCOMPARE(w.caption(), QString("Select Custom Reports"));
        QCOMPARE(f->d.text(w, "?VARASSIGNED").trimmed(), QString("Ann"));
        QCOMPARE(f->d.text(w, "?VARDUEDATE1").trimmed(), QString("12/21/2024"));
        QCOMPARE(f->d.text(w, "?VARDUEDATE2").trimmed(), QString("12/21/2026"));
        // This button applies staff and range together: of Ann's tasks only Recent lies in the
        // last 730 days.
        f->d.press(w, "?BUTTON7:2");
        for (int i = 0; i < 500 && preview->lists.empty(); ++i)
            f->d.advance(1);

        QCOMPARE(preview->lists.size(), std::size_t(1));
        QCOMPARE(valuesOf(preview->lists.back(), "?ARC:TASK"), QStringList{"Recent"});
        // Old was completed on exactly this day, so its appearance below shows that the start of
        // the range is inclusive. The other button leaves the staff aside, which is why the tasks
        // of Bob and of nobody print as well.
        f->d.type(w, "?VARDUEDATE1", "06/01/2024");
        f->d.press(w, "?BUTTON7");
        for (int i = 0; i < 500 && preview->lists.size() < 2; ++i)
            f->d.advance(1);
        QCOMPARE(preview->lists.size(), std::size_t(2));
        QCOMPARE(valuesOf(preview->lists.back(), "?ARC:TASK"),
                 (QStringList{"Old", "Recent", "Caseann", "Held", "Newer"}));
        QVERIFY(f->d.findWindow("Filtered_Rept_Window")); // stays open for the next report
    }

    // Cancelling a calendar blanks its date, and a report then uses 0 as the range end.
    void cancelledCalendarBlanksItsDate() {
        f->add(fixture());
        f->addNames({"Ann"}, {});
        UpdateDefaultName = "Ann";
        f->d.start([] { Filtered_Rept_WindowProc(); });
        f->d.runUntilIdle();
        Window& w = f->d.window("Filtered_Rept_Window");
        f->d.press(w, "?POPCALENDAR:2");
        f->d.runUntilIdle();
        // The calendar is taken as whichever window is active, and the check that follows makes
        // sure it is not still the report window, which Esc would then reach.
        Window& cal = *f->d.activeWindow();

        QVERIFY(cal.procedure() != "Filtered_Rept_Window");
        f->d.key(cal, KeyEsc);
        f->d.runUntilIdle();
        // Only digits are ruled out, so any separators shown in a blank date do not matter. The
        // variable is checked as well, because the report reads that and not the screen.
        QVERIFY(!f->d.text(w, "?VARDUEDATE2").contains(QRegularExpression("[0-9]")));
        QCOMPARE(unpackDate(VarDueDate2), DayNumber(0));
        // A report started now has 0 as its range end: only tasks without a date.
        f->d.type(w, "?VARDUEDATE1", "");
        // With both ends at 0 the range runs from 0 to 0, which fits Blank alone.
        f->d.press(w, "?BUTTON7");
        for (int i = 0; i < 500 && preview->lists.empty(); ++i)
            f->d.advance(1);
        QCOMPARE(preview->lists.size(), std::size_t(1));
        QCOMPARE(valuesOf(preview->lists.back(), "?ARC:TASK"), QStringList{"Blank"});
    }

    // The first field takes the focus when the window opens: a name that is no staff member's
    // opens the select list at once; a choice there fills the entry.
    void unknownDefaultOpensTheStaffList() {
        f->addNames({"Ann", "Bob"}, {});
        UpdateDefaultName = "Nobody";
        f->d.start([] { Filtered_Rept_WindowProc(); });
        f->d.runUntilIdle();
        Window& list = f->d.window("Selectstaff");
        // The second row is Bob, so the result cannot be mistaken for the first row taken by
        // default.
        f->d.doubleClickRow(list, "?Browse:1", 2);
        f->d.runUntilIdle();
        QVERIFY(!f->d.findWindow("Selectstaff"));
        Window& w = f->d.window("Filtered_Rept_Window");
        // The choice must reach both the entry on the screen and the variable that the reports
        // select by.
        QCOMPARE(f->d.text(w, "?VARASSIGNED").trimmed(), QString("Bob"));
        QCOMPARE(VarAssigned.str(), QString("Bob"));
    }

    void changeAndDeleteRequestsAreRefused_data() {
        QTest::addColumn<int>("request");
        QTest::addColumn<QString>("text");
        QTest::newRow("change") << int(ChangeRecord)
                                << "This form cannot be used to update a record";
        QTest::newRow("delete") << int(DeleteRecord)
                                << "This form cannot be used to delete a record";
    }
    void changeAndDeleteRequestsAreRefused() {
        QFETCH(int, request);
        QFETCH(QString, text);
        f->d.scriptButton(ButtonOk);
        f->d.start([request] {
            // The request is set inside the started procedure, immediately before the call that is
            // to read it.
            globalRequest() = request;
            Filtered_Rept_WindowProc();
        });
        f->d.runUntilIdle();
        QVERIFY(!f->d.findWindow("Filtered_Rept_Window"));
        QCOMPARE(f->d.lastMessage().caption, QString("Invalid Request"));
        QCOMPARE(f->d.lastMessage().text, text);
    }

    // Continue starts the plain-text report and closes the window; Cancel only closes it.
    void instructionWindowContinueAndCancel() {
        f->add(fixture());
        f->d.start([] { ExportDataFormProc(); });
        f->d.runUntilIdle();
        Window& w = f->d.window("ExportDataForm");
        QCOMPARE(w.caption(), QString("Simple Text Report (Export)"));
        f->d.press(w, "?OkButton");
        // The window closes as the report starts, so the loop waits for the recorded pages rather
        // than for the window.
        for (int i = 0; i < 500 && preview->lists.empty(); ++i)
            f->d.advance(1);
        QVERIFY(!f->d.findWindow("ExportDataForm"));
        QCOMPARE(preview->lists.size(), std::size_t(1));
        QCOMPARE(preview->lists.front().name, QString("ReptSimpleText"));
        f->d.start([] { ExportDataFormProc(); });
        f->d.runUntilIdle();
        f->d.press(f->d.window("ExportDataForm"), "?CancelButton");
        f->d.runUntilIdle();
        QVERIFY(!f->d.findWindow("ExportDataForm"));
        // Still the one list from Continue, so Cancel started no report.
        QCOMPARE(preview->lists.size(), std::size_t(1));
    }
};

QTEST_MAIN(TestArchiveReports)
#include "tst_archive_reports.moc"
