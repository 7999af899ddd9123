// The archived-task view form and the viewer's select lists on their own: the requests it
// refuses, the notes icon and its region, the completion date, and the select button's text.
#include "ArchiveFixture.h"
#include "archview/Updatetodo.h"
#include "common/Selectstaff.h"

using namespace dlv;

// Runs the archived-task form and the staff select list on threads of a test driver and looks at
// the windows they open. Before each test a new fixture is built, and afterwards dialogs still
// waiting are answered before it is destroyed. A test adds records through the fixture, puts a
// request in globalRequest(), starts the procedure and lets the driver run until idle. It then
// finds the window by name, presses its controls and compares texts, visibility, messages or the
// response left in globalResponse().
class TestArchiveViewForm : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchiveFixture> f;

    // Reads the first archived task into the buffer of a new thread and opens the form on it.
    Window* openForm(int request) {
        // The request is captured by value because the form can still be open, and this thread
        // still running, after openForm has returned.
        f->d.start([request] {
            archiveRelation->open();
            archiveHandler->useFile();
            archiveFile().clearBuffer();
            archiveFile().setKey(Arc::KEYTASK);
            archiveFile().next();
            // The request is set after the read and just before the call, so the form starts with
            // the task already in this thread's buffer.
            globalRequest() = request;
            UpdatetodoProc();
            archiveRelation->close();
        });
        f->d.runUntilIdle();
        // Null when no such window is open once the thread is idle; the refusal test relies on
        // that to show that the form never appeared.
        return f->d.findWindow("Updatetodo");
    }

private slots:
    void init() { f = std::make_unique<ArchiveFixture>(); }
    void cleanup() {
        // A test that stops at a failed check can leave a dialog waiting, so each one is answered
        // with 1 before the fixture goes.
        while (f->d.hasPendingDialog())
            f->d.answer(1);
        f.reset();
    }

    void insertAndDeleteAreRefused_data() {
        QTest::addColumn<int>("request");
        QTest::addColumn<QString>("text");
        QTest::newRow("insert") << int(InsertRecord)
                                << "This form cannot be used to insert a record";
        QTest::newRow("delete") << int(DeleteRecord)
                                << "This form cannot be used to delete a record";
    }
    void insertAndDeleteAreRefused() {
        QFETCH(int, request);
        QFETCH(QString, text);
        f->add({{"Kept", "Ann", "Sales", day(2026, 1, 1)}});
        const QByteArray before = f->archiveDigest();
        // The answer has to be scripted first, because the refusal is shown while openForm is
        // still running.
        f->d.scriptButton(ButtonOk);
        QVERIFY(!openForm(request));
        QCOMPARE(f->d.lastMessage().caption, QString("Invalid Request"));
        QCOMPARE(f->d.lastMessage().text, text);
        QCOMPARE(f->archiveDigest(), before);
    }

    // With notes the icon shows and a click on its place brings the notes forward; without,
    // neither; the completion date shows whatever the status, blank when there is none.
    void notesIconRegionAndCompletion_data() {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<int>("complete");
        QTest::newRow("notes, completed") << "See the invoice" << int(day(2026, 1, 1));
        QTest::newRow("no notes, no completion date") << "" << 0;
    }
    void notesIconRegionAndCompletion() {
        QFETCH(QString, memo);
        QFETCH(int, complete);
        // The status is Pending in both rows, so a date shown for the first row cannot come from a
        // completed status.
        f->add({{"Task", "Ann", "Sales", DayNumber(complete), "Medium", 0, 0, "Pending", memo}});
        Window* w = openForm(ChangeRecord);
        QVERIFY(w);
        QCOMPARE(w->caption(), QString("View Archived Task"));
        QCOMPARE(f->d.visible(*w, "?NOTEACTIVE"), !memo.isEmpty());
        QVERIFY(f->d.visible(*w, "?ARC:DATECOMPLETE"));
        QVERIFY(f->d.visible(*w, "?TOD:DATECOMPLETE:PROMPT"));
        // Both sides are booleans: with complete 0 the text must be blank, with 1 January 2026 it
        // must not be.
        QCOMPARE(f->d.text(*w, "?ARC:DATECOMPLETE").trimmed().isEmpty(), complete == 0);
        QVERIFY(!f->d.visible(*w, "?OK"));
        QVERIFY(!f->d.enabled(*w, "?POPCALENDAR"));
        f->d.press(*w, "?REGION1");
        f->d.runUntilIdle();
        const int notesTab = w->number("?TAB2");
        QCOMPARE(f->d.control(*w, "?SHEET1").currentTab() == notesTab, !memo.isEmpty());
        if (!memo.isEmpty())
            QCOMPARE(f->d.text(*w, "?ARC:MEMO"), memo);
        f->d.press(*w, "?CANCEL");
        f->d.runUntilIdle();
        QVERIFY(!f->d.findWindow("Updatetodo"));
    }

    // The view request shows "View Record" and answers cancelled.
    void viewRequestAnswersCancelled() {
        f->add({{"Task", "Ann", "Sales", day(2026, 1, 1)}});
        // Captured by reference and written only once UpdatetodoProc has returned, so it is
        // compared after Enter has ended the form.
        int response = -1;
        f->d.start([&response] {
            archiveRelation->open();
            archiveHandler->useFile();
            archiveFile().clearBuffer();
            archiveFile().setKey(Arc::KEYTASK);
            archiveFile().next();
            globalRequest() = ViewRecord;
            UpdatetodoProc();
            response = globalResponse();
            archiveRelation->close();
        });
        f->d.runUntilIdle();
        Window& w = f->d.window("Updatetodo");
        QCOMPARE(w.caption(), QString("View Record"));
        f->d.key(w, KeyEnter, "?ARC:TASK");
        f->d.runUntilIdle();
        QCOMPARE(response, int(RequestCancelled));
    }

    void selectListButtonCarriesItsText() {
        f->addNames({"Ann"}, {});
        f->d.start([] {
            globalRequest() = SelectRecord;
            SelectstaffProc();
        });
        f->d.runUntilIdle();
        Window& w = f->d.window("Selectstaff");
        QVERIFY(f->d.visible(w, "?Select:2"));
        QCOMPARE(f->d.control(w, "?Select:2").text(), QString("."));
        f->d.press(w, "?Close");
        f->d.runUntilIdle();
    }
};

QTEST_MAIN(TestArchiveViewForm)
#include "tst_archive_view_form.moc"
