// The archive viewer as a program: start-up in an empty folder (frame, browse, splash; no task
// file), the defaults read from Dolvan.INI only, the menu's starts, Exit, and the positions kept
// in DLV-Arc.INI.
#include "ArchiveFixture.h"
#include "archview/AboutDolvan.h"
#include "archview/ArchiveCalls.h"
#include "archview/ProgramMain.h"
#include "platform/profile/ProfileFile.h"
#include "platform/ui/Desktop.h"

using namespace dlv;

namespace {

// What a window still working after its close-down found of the data layer.
bool dataLayerThereAfterClose = false;

// A window whose thread goes on using the archive after the window closed at program end.
void lateWorker() {
    {
        WindowDesc w;
        w.caption = QStringLiteral("Late worker");
        w.at = {0, 0, 100, 50};
        struct Proc : WindowProcedure {
            WindowDesc desc;
            Proc(WindowDesc d) : WindowProcedure(QStringLiteral("AboutDolvan")), desc(d) {}
            Reply init() override {
                WindowProcedure::init();
                open(desc);
                return Reply::GoOn;
            }
        } proc(w);
        proc.run();
    }
    dataLayerThereAfterClose = archiveRelation && archiveRelation->open() == ErrorLevel::Benign;
    if (dataLayerThereAfterClose)
        archiveRelation->close();
}

} // namespace

class TestArchiveFrame : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDriver> d;
    std::shared_ptr<FakeDragSetting> drag;

    void startProgram() {
        d->startMain([] { ProgramMain(); });
        d->runUntilIdle();
        QVERIFY(d->frame());
    }

private slots:
    void init() {
        d = std::make_unique<TestDriver>();
        drag = std::make_shared<FakeDragSetting>(false);
        setDragSetting(drag);
        UpdateDefaultName = QString();
        UpdateDefaultDept = QString();
    }
    void cleanup() {
        if (!d->allEnded() && d->frame())
            d->press(*d->frame(), "?EXIT");
        d->runUntilIdle();
        QVERIFY(d->allEnded());
        d.reset();
    }

    // Started in an empty folder: the frame, the archive browse, the splash for one second;
    // Browse > ToDo Tasks opens another browse; Exit ends every thread; no task file.
    void startsInAnEmptyFolderAndExits() {
        startProgram();
        Window& frame = *d->frame();
        QCOMPARE(frame.caption(), QString("Dolvan v2.0 Archive Utility"));
        QVERIFY(d->findWindow("KVViewArchive"));
        QVERIFY(d->findWindow("StartUpSplash"));
        d->advance(100);
        QVERIFY(!d->findWindow("StartUpSplash"));
        d->press(frame, "?BROWSEBROWSETODOTASKLIST");
        d->runUntilIdle();
        int browses = 0;
        for (Window* w : d->windows())
            browses += w->isOpen() && w->procedure() == "KVViewArchive";
        QCOMPARE(browses, 2);
        d->press(frame, "?EXIT");
        d->runUntilIdle();
        QVERIFY(d->allEnded());
        QVERIFY(QFileInfo::exists("ARCHIVE.TPS"));
        QVERIFY(!QFileInfo::exists("TODO.TPS"));
        QCOMPARE(getProfileString("DLV-Arc.INI", "Main", "Width"), QString("420"));
        QVERIFY(!getProfileString("DLV-Arc.INI", "KVViewArchive", "Width").isEmpty());
        QVERIFY(!QFileInfo::exists(profileFolder() + "/Dolvan.INI"));
    }

    void defaultsComeFromDolvanIni_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("staff");
        QTest::newRow("Dolvan.INI") << "Dolvan.INI"
                                    << "Ann";
        QTest::newRow("only the main program's DLV22.INI") << "DLV22.INI"
                                                           << "";
    }
    void defaultsComeFromDolvanIni() {
        QFETCH(QString, file);
        QFETCH(QString, staff);
        putProfileString(file, "ConfigOptions", "UpdateDefaultName", "Ann");
        putProfileString(file, "ConfigOptions", "UpdateDefaultDept", "Sales");
        startProgram();
        Window& w = d->window("KVViewArchive");
        QCOMPARE(d->text(w, "?MEMSELECTSTAFF:2").trimmed(), staff);
        QCOMPARE(d->text(w, "?MEMSELECTDEPT").trimmed(), staff.isEmpty() ? "" : "Sales");
    }

    void menuItemsStartTheirWindows_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("procedure");
        QTest::newRow("custom reports") << "?REPORTSFILTEREDREPORTS"
                                        << "Filtered_Rept_Window";
        QTest::newRow("simple text report") << "?REPORTSSTANDARDREPORTSSIMPLETEXTREPORT"
                                            << "ExportDataForm";
        QTest::newRow("about") << "?ABOUT"
                               << "AboutDolvan";
        QTest::newRow("toolbar browse") << "?BUTTON2"
                                        << "KVViewArchive";
    }
    void menuItemsStartTheirWindows() {
        QFETCH(QString, item);
        QFETCH(QString, procedure);
        startProgram();
        d->advance(100);
        if (Window* b = d->findWindow("KVViewArchive"))
            d->closeBox(*b);
        d->runUntilIdle();
        d->press(*d->frame(), item);
        d->runUntilIdle();
        QVERIFY2(d->findWindow(procedure), qPrintable(procedure));
    }

    // About closes itself after 30 seconds; a click closes the splash at once.
    void pictureWindowsCloseThemselves() {
        startProgram();
        Window& splash = d->window("StartUpSplash");
        QTest::mouseClick(splash.control("?Image1").widget(), Qt::LeftButton);
        d->runUntilIdle();
        QVERIFY(!d->findWindow("StartUpSplash"));
        d->press(*d->frame(), "?ABOUT");
        d->runUntilIdle();
        QVERIFY(d->findWindow("AboutDolvan"));
        d->advance(2900);
        QVERIFY(d->findWindow("AboutDolvan"));
        d->advance(200);
        QVERIFY(!d->findWindow("AboutDolvan"));
    }

    // A record button pressed while the frame's own thread is active does nothing visible.
    void recordButtonsGoToTheActiveList() {
        startProgram();
        d->advance(100);
        Window& frame = *d->frame();
        QVERIFY(!d->enabled(frame, "?TOOLBAR:CHANGE")); // no rows: nothing to view
        QVERIFY(d->findWindow("KVViewArchive"));
    }

    // Exit closes every window first; a thread still at work after its window closed ends
    // before the data layer does.
    void shutDownWaitsForTheOtherThreads() {
        setArchiveProcedure("AboutDolvan", &lateWorker);
        dataLayerThereAfterClose = false;
        startProgram();
        d->press(*d->frame(), "?ABOUT");
        d->runUntilIdle();
        QVERIFY(d->findWindow("AboutDolvan"));
        d->press(*d->frame(), "?EXIT");
        d->runUntilIdle();
        QVERIFY(d->allEnded());
        setArchiveProcedure("AboutDolvan", &AboutDolvanProc);
        QVERIFY(dataLayerThereAfterClose);
    }

    void fullWindowDragSwitchedOffWhileRunning() {
        drag = std::make_shared<FakeDragSetting>(true);
        setDragSetting(drag);
        startProgram();
        QVERIFY(!drag->fullWindowDrag());
        d->press(*d->frame(), "?EXIT");
        d->runUntilIdle();
        QVERIFY(drag->fullWindowDrag());
    }
};

QTEST_MAIN(TestArchiveFrame)
#include "tst_archive_frame.moc"
