// The three windows as a user reaches them in the running program: the frame's Browse menu and
// toolbar, and the task browse's tree and last-change buttons, each start one on its own thread.
#include "platform/testkit/TestDriver.h"
#include "platform/ui/Window.h"
#include "taskmgr/Main.h"
#include "taskmgr/ProgramMain.h"

#include <QtTest>

using namespace dlv;

namespace {

// Counts the open windows of one procedure. The whole && expression converts to 0 or 1 before it
// is added, so a closed window that is still listed adds nothing.
int windowsOf(const QString& procedure) {
    int n = 0;
    for (Window* w : Window::all())
        n += w->isOpen() && w->procedure() == procedure;
    return n;
}

} // namespace

class TestBrowseMenuStarts : public QObject {
    Q_OBJECT
private slots:
    // BrowseOverDueTasks has two rows, one for the menu item and one for the toolbar button, since
    // both must lead to the same procedure and caption.
    void frameStarts_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Task Tree") << "?BROWSETASKTREE"
                                   << "TaskTree"
                                   << "Task Tree";
        QTest::newRow("OverDue ToDo Tasks") << "?BROWSEOVERDUEPENDINGTODOTASKS"
                                            << "BrowseOverDueTasks"
                                            << "OverDue Tasks";
        QTest::newRow("overdue toolbar button") << "?BUTTON14"
                                                << "BrowseOverDueTasks"
                                                << "OverDue Tasks";
        QTest::newRow("Tasks by Last Update") << "?LASTUPDATELIST"
                                              << "LastUpdateBrowse"
                                              << "Active Tasks by Update Time";
    }
    void frameStarts() {
        QFETCH(QString, control);
        QFETCH(QString, procedure);
        QFETCH(QString, caption);
        TestDriver d;
        d.startMain([] { ProgramMain(); });
        // Must hold before the frame pointer is dereferenced below.
        QVERIFY(d.frame());
        d.press(*d.frame(), control);
        // Pressed again with the first window still open, so the count of 2 shows that a second
        // start does not just bring the first window back.
        d.press(*d.frame(), control);
        QCOMPARE(windowsOf(procedure), 2); // each start its own window
        // Two open windows match this name; the caption and thread checks must hold for whichever
        // one is returned.
        Window& w = d.window(procedure);
        QCOMPARE(w.caption(), caption);
        QVERIFY(w.thread() != d.frame()->thread());
        // Exit is pressed while the started windows are still open, so ending the program has to
        // end their threads too.
        d.press(*d.frame(), "?EXIT");
        QVERIFY(d.allEnded());
    }

    void taskBrowseButtonsStart_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("procedure");
        QTest::newRow("tree") << "?TaskTree1"
                              << "TaskTree";
        QTest::newRow("last change") << "?LastUpdate"
                                     << "LastUpdateBrowse";
    }
    void taskBrowseButtonsStart() {
        QFETCH(QString, button);
        QFETCH(QString, procedure);
        TestDriver d;
        d.startMain([] { ProgramMain(); });
        d.advance(100); // the splash closes after a second
        // Nothing in the test opens this window: the program's own start has to bring it up.
        Window& browse = d.window("KVViewToo");
        d.press(browse, button);
        QCOMPARE(windowsOf(procedure), 1);
        QVERIFY(d.window(procedure).thread() != browse.thread());
        d.press(*d.frame(), "?EXIT");
        QVERIFY(d.allEnded());
    }
};

QTEST_MAIN(TestBrowseMenuStarts)
#include "tst_browse_menu_starts.moc"
