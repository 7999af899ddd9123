// The archive browse as the user meets it: the six tabs with their orders, filters and counts,
// the staff and department selections, the note icon, the view form it opens, and the main
// program archiving into the same folder while the browse is open.
#include "ArchiveFixture.h"
#include "archview/ArchiveCalls.h"
#include "archview/KVViewArchive.h"
#include "archview/Updatetodo.h"
#include "common/Selectstaff.h"

#include <QProcess>

using namespace dlv;

namespace {

const QStringList kTabs = {"?TAB:3", "?TAB:4", "?TAB:5", "?TAB:6", "?TAB:7", "?TAB:8"};

// Blank descriptions and names stand for fields the archiving copied blank.
std::vector<Archived> fixture() {
    return {
        {"Alpha", "Ann", "Sales", day(2026, 1, 10), "High", day(2025, 12, 1), day(2026, 1, 5),
         "Complete", "Call back"},
        {"Bravo", "Bob", "Admin", day(2025, 6, 1), "Low", day(2025, 5, 1)},
        {"Charlie", "", "Sales", day(2026, 3, 5), "Medium", day(2026, 2, 1)},
        {"Delta", "ann", "", 0, "Medium", day(2025, 11, 1), 0, "Pending", "", "x"},
        {"Echo", "", "", 0, "", day(2025, 10, 1)},
        {"", "", "", 0, "", 0},
        {"Alpha", "Cid", "Sales", day(2026, 2, 1), "Low", day(2026, 1, 1)},
    };
}

QStringList column(TestDriver& d, Window& w, int col = 0) {
    QStringList out;
    for (const QStringList& r : d.rows(w, "?BROWSE:1"))
        out << r.value(col).trimmed();
    return out;
}

} // namespace

class TestArchiveBrowse : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchiveFixture> f;

    Window& openBrowse() {
        f->d.start([] { KVViewArchiveProc(); });
        f->d.runUntilIdle();
        return f->d.window("KVViewArchive");
    }

private slots:
    void init() { f = std::make_unique<ArchiveFixture>(); }
    void cleanup() {
        f.reset();
        setArchiveProcedure("Selectstaff", &SelectstaffProc);
    }

    // Each tab's order, filter (blank defaults) and count; optional keys leave out the tasks
    // whose key fields are all blank or zero, on their own tab only.
    void tabsOrderFilterAndCount_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("tasks");
        QTest::newRow("task description")
            << 1 << QStringList{"", "Alpha", "Alpha", "Bravo", "Charlie", "Delta", "Echo"};
        QTest::newRow("date completed, oldest first")
            << 2 << QStringList{"Echo", "Delta", "Bravo", "Alpha", "Alpha", "Charlie"};
        QTest::newRow("staff: only without a staff member")
            << 3 << QStringList{"Echo", "", "Charlie"};
        QTest::newRow("dept: only without a department") << 4 << QStringList{"Echo", "", "Delta"};
        QTest::newRow("start date")
            << 5 << QStringList{"", "Bravo", "Echo", "Delta", "Alpha", "Alpha", "Charlie"};
        QTest::newRow("priority") << 6
                                  << QStringList{"Alpha", "Delta", "Charlie", "Bravo", "Alpha"};
    }
    void tabsOrderFilterAndCount() {
        QFETCH(int, tab);
        QFETCH(QStringList, tasks);
        f->add(fixture());
        Window& w = openBrowse();
        f->d.chooseTab(w, kTabs[tab - 1]);
        f->d.runUntilIdle();
        QCOMPARE(column(f->d, w), tasks);
        QCOMPARE(f->d.text(w, "?COUNTARCRECS").trimmed(), QString::number(tasks.size()));
    }

    void emptyArchiveCountsZeroOnEveryTab() {
        Window& w = openBrowse();
        for (const QString& t : kTabs) {
            f->d.chooseTab(w, t);
            f->d.runUntilIdle();
            QCOMPARE(f->d.rowCount(w, "?BROWSE:1"), 0);
            QCOMPARE(f->d.text(w, "?COUNTARCRECS").trimmed(), QString("0"));
        }
    }

    // The defaults come from Dolvan.INI, never from the main program's DLV22.INI.
    void defaultsNarrowTheStaffAndDeptTabs() {
        f->add(fixture());
        UpdateDefaultName = "Ann";
        UpdateDefaultDept = "Sales";
        Window& w = openBrowse();
        QCOMPARE(f->d.text(w, "?MEMSELECTSTAFF:2").trimmed(), QString("Ann"));
        f->d.chooseTab(w, "?TAB:5");
        f->d.runUntilIdle();
        // "ann" differs only in case: the filter compares exactly.
        QCOMPARE(column(f->d, w), QStringList{"Alpha"});
        f->d.chooseTab(w, "?TAB:6");
        f->d.runUntilIdle();
        QCOMPARE(column(f->d, w), (QStringList{"Charlie", "Alpha", "Alpha"}));
        QCOMPARE(f->d.text(w, "?COUNTARCRECS").trimmed(), QString("3"));
    }

    // Both ways of picking a name re-read the list and the count; a name without archived
    // tasks gives an empty list on its tab only.
    void pickingANameRereadsListAndCount_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("tasks");
        QTest::newRow("button, staff") << "?CALLLOOKUPSTAFF"
                                       << "?TAB:5"
                                       << "Bob" << QStringList{"Bravo"};
        QTest::newRow("entry, staff") << "?MEMSELECTSTAFF:2"
                                      << "?TAB:5"
                                      << "Cid" << QStringList{"Alpha"};
        QTest::newRow("button, dept") << "?CALLLOOKUPDEPT"
                                      << "?TAB:6"
                                      << "Admin" << QStringList{"Bravo"};
        QTest::newRow("entry, dept") << "?MEMSELECTDEPT"
                                     << "?TAB:6"
                                     << "Sales" << QStringList{"Charlie", "Alpha", "Alpha"};
        QTest::newRow("entry, staff without tasks") << "?MEMSELECTSTAFF:2"
                                                    << "?TAB:5"
                                                    << "Zed" << QStringList{};
    }
    void pickingANameRereadsListAndCount() {
        QFETCH(QString, control);
        QFETCH(QString, tab);
        QFETCH(QString, name);
        QFETCH(QStringList, tasks);
        f->add(fixture());
        f->addNames({"Ann", "Bob", "Cid", "Zed"}, {"Admin", "Sales"});
        Window& w = openBrowse();
        f->d.chooseTab(w, tab);
        f->d.runUntilIdle();
        const int before = f->d.rowCount(w, "?BROWSE:1");
        QVERIFY(before > 0);
        if (control.startsWith("?CALL"))
            f->d.press(w, control);
        else
            f->d.focus(w, control);
        f->d.runUntilIdle();
        const bool staff = tab == "?TAB:5";
        Window& list = f->d.window(staff ? "Selectstaff" : "SelectDept");
        const int row =
            (staff ? QStringList{"Ann", "Bob", "Cid", "Zed"} : QStringList{"Admin", "Sales"})
                .indexOf(name) +
            1;
        f->d.doubleClickRow(list, "?Browse:1", row);
        f->d.runUntilIdle();
        QVERIFY(!f->d.findWindow(staff ? "Selectstaff" : "SelectDept"));
        QCOMPARE(f->d.text(w, staff ? "?MEMSELECTSTAFF:2" : "?MEMSELECTDEPT").trimmed(), name);
        QCOMPARE(column(f->d, w), tasks);
        QCOMPARE(f->d.text(w, "?COUNTARCRECS").trimmed(), QString::number(tasks.size()));
        // The other tabs are not affected.
        f->d.chooseTab(w, "?TAB:3");
        f->d.runUntilIdle();
        QCOMPARE(f->d.rowCount(w, "?BROWSE:1"), 7);
    }

    // A known name in the entry opens no list; a select list closed without a choice does not
    // open again when the focus comes back.
    void entryOpensTheListOnlyForAnUnknownName() {
        f->add(fixture());
        f->addNames({"Ann", "Bob"}, {});
        UpdateDefaultName = "Ann";
        Window& w = openBrowse();
        f->d.chooseTab(w, "?TAB:5");
        f->d.runUntilIdle();
        f->d.focus(w, "?MEMSELECTSTAFF:2");
        f->d.runUntilIdle();
        QVERIFY(!f->d.findWindow("Selectstaff"));

        UpdateDefaultName = "Nobody";
        Window& w2 = openBrowse();
        f->d.chooseTab(w2, "?TAB:5");
        f->d.runUntilIdle();
        f->d.focus(w2, "?MEMSELECTSTAFF:2");
        f->d.runUntilIdle();
        Window& list = f->d.window("Selectstaff");
        f->d.press(list, "?Close");
        f->d.runUntilIdle();
        QVERIFY(!f->d.findWindow("Selectstaff"));
        QCOMPARE(f->d.text(w2, "?MEMSELECTSTAFF:2").trimmed(), QString("Nobody"));
        QCOMPARE(f->d.rowCount(w2, "?BROWSE:1"), 0);
    }

    void noteIconOnlyForAStar() {
        f->add(fixture());
        Window& w = openBrowse();
        ListSource* src = f->d.control(w, "?BROWSE:1").source();
        QVERIFY(src);
        const QStringList tasks = column(f->d, w);
        const int alpha = tasks.indexOf("Alpha"); // the first Alpha has notes
        const int delta = tasks.indexOf("Delta"); // its flag holds "x"
        QCOMPARE(src->cell(alpha, 1).icon, 2);
        QCOMPARE(src->cell(delta, 1).icon, 0);
        QCOMPARE(src->cell(tasks.indexOf("Bravo"), 1).icon, 0);
    }

    // Double click opens the view form on the row; the record toolbar moves the form to the
    // next archived task of the current order; nothing writes ARCHIVE.
    void viewFormShowsAndMovesWithoutWriting() {
        f->add(fixture());
        const QByteArray before = f->archiveDigest();
        Window& w = openBrowse();
        f->d.chooseTab(w, "?TAB:4");
        f->d.runUntilIdle();
        f->d.doubleClickRow(w, "?BROWSE:1", 3); // Bravo
        f->d.runUntilIdle();
        Window& form = f->d.window("Updatetodo");
        QCOMPARE(form.caption(), QString("View Archived Task"));
        QCOMPARE(f->d.text(form, "?ARC:TASK").trimmed(), QString("Bravo"));
        QCOMPARE(f->d.text(form, "?ARC:ASSIGNED").trimmed(), QString("Bob"));
        // Typing into a read-only entry changes nothing.
        f->d.typeKeys(form, "?ARC:TASK", "zz");
        QCOMPARE(f->d.text(form, "?ARC:TASK").trimmed(), QString("Bravo"));
        // The next archived task of the date-completed order, in a new form.
        f->d.post(form.thread(), EventAccepted, BrowseList::ToolDown);
        f->d.runUntilIdle();
        Window& next = f->d.window("Updatetodo");
        QCOMPARE(f->d.text(next, "?ARC:TASK").trimmed(), QString("Alpha"));
        QCOMPARE(f->d.text(next, "?ARC:ASSIGNED").trimmed(), QString("Ann"));
        QVERIFY(f->d.visible(next, "?NOTEACTIVE"));
        // Enter anywhere closes it (Cancel is the default button).
        f->d.key(next, KeyEnter, "?ARC:TASKDEPT");
        f->d.runUntilIdle();
        QVERIFY(!f->d.findWindow("Updatetodo"));
        QCOMPARE(f->archiveDigest(), before);
    }

    // The main program archives into the same folder while the browse is open: the new task
    // shows at the next re-read (a tab change), not before; the viewer never makes TODO.TPS.
    void tasksArchivedByAnotherProgramShowAfterAReset() {
        f->add(fixture());
        Window& w = openBrowse();
        QCOMPARE(f->d.rowCount(w, "?BROWSE:1"), 7);
        QProcess writer;
        writer.setWorkingDirectory(QDir::currentPath());
        writer.start(QCoreApplication::applicationFilePath(), {"--archive", "Foxtrot"});
        QVERIFY(writer.waitForFinished(20000));
        QCOMPARE(writer.exitCode(), 0);
        f->d.runUntilIdle();
        QCOMPARE(f->d.rowCount(w, "?BROWSE:1"), 7);
        f->d.chooseTab(w, "?TAB:4");
        f->d.runUntilIdle();
        QVERIFY(column(f->d, w).contains("Foxtrot"));
        QCOMPARE(f->d.text(w, "?COUNTARCRECS").trimmed(), QString("7"));
        QVERIFY(!QFileInfo::exists("TODO.TPS"));
    }
};

// Run with "--archive NAME" the test archives one task into the working folder, as the main
// program would while the viewer runs, and ends.
int main(int argc, char** argv) {
    if (argc == 3 && QByteArray(argv[1]) == "--archive") {
        QCoreApplication app(argc, argv);
        dlv::DataLayerInit();
        const QString name = QString::fromLocal8Bit(argv[2]);
        int code = 1;
        dlv::scheduler().runProgram([&] {
            writeArchived({{name, "Dan", "Admin", day(2026, 4, 1), "High", day(2026, 3, 1)}});
            code = 0;
        });
        dlv::DataLayerKill();
        return code;
    }
    QApplication app(argc, argv);
    TestArchiveBrowse t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_archive_browse.moc"
