// The desktop's services behind their interfaces: help pages, the shell, session notices, the
// full-window-drag setting, and the standard actions on the focused control.
#include "platform/testkit/TestDriver.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/StandardActions.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QtTest>

using namespace dlv;

// The desktop services are reached through program-wide functions such as help(), shell() and
// dragSetting(), and can be replaced by their setters. Passing nullptr to a setter brings back the
// real one. Tests that need the recording versions create a TestDriver first and then put back
// just the service they want to see at work.
class TestDesktop : public QObject {
    Q_OBJECT

private slots:
    void htmlHelpFindsThePageOfTheHelpIdIgnoringCase() {
        const QDir app(QCoreApplication::applicationDirPath());
        // The help file name leads to a folder beside the program: "dlv23.HLP" finds "Dlv23_html"
        // and "BrowseAll" finds "browseall.html", although the case differs, which matters on a
        // file system that tells case apart. An unknown id falls back to index.html, and a help
        // file without a folder gives an empty path.
        app.mkpath("Dlv23_html");
        QFile page(app.filePath("Dlv23_html/browseall.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        // The pages stay empty, because only their names are looked up.
        page.close();
        QFile index(app.filePath("Dlv23_html/index.html"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.close();
        QCOMPARE(QFileInfo(HtmlHelp::pageFor("dlv23.HLP", "BrowseAll")).fileName(),
                 QString("browseall.html"));
        QCOMPARE(QFileInfo(HtmlHelp::pageFor("dlv23.HLP", "Unknown")).fileName(),
                 QString("index.html"));
        QVERIFY(HtmlHelp::pageFor("nohelp.HLP", "BrowseAll").isEmpty());
        // The folder lies beside the program and not in a folder of the driver's, so the test has
        // to remove it itself.
        QDir(app.filePath("Dlv23_html")).removeRecursively();
    }

    void helpOpensThePageThroughTheShell() {
        TestDriver d;
        // Must come after the driver is made. The shell stays the recording one, so the page that
        // would be opened is only noted in shellRequests().
        setHelp(nullptr); // the real stand-in, over the recording shell
        const QDir app(QCoreApplication::applicationDirPath());
        app.mkpath("Tips_html");
        QFile page(app.filePath("Tips_html/index.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        help().showHelp("Tips.hlp", "", false);
        QCOMPARE(d.shellRequests().opened.size(), 1);
        QVERIFY(d.shellRequests().opened[0].endsWith("Tips_html/index.html"));
        help().showHelp("None.hlp", "x", false); // nothing there: nothing opens
        // Still 1: the call for the missing help file added no request.
        QCOMPARE(d.shellRequests().opened.size(), 1);
        QDir(app.filePath("Tips_html")).removeRecursively();
    }

    void shellAddsASchemeOnlyWhereThereIsNone_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("url");
        QTest::newRow("mail address") << "mailto:someone@example.org"
                                      << "mailto:someone@example.org";
        QTest::newRow("full address") << "http://example.org/a?b=1"
                                      << "http://example.org/a?b=1";
        QTest::newRow("other scheme") << "ftp://files.example.org"
                                      << "ftp://files.example.org";
        QTest::newRow("bare host") << "www.example.org"
                                   << "https://www.example.org";
        // The spaces around the target are dropped before it is turned into an address.
        QTest::newRow("host and path") << " example.org/page "
                                       << "https://example.org/page";
        // "file" is a mark for the test body and not an address: the full path depends on the
        // current folder, so it is worked out there.
        QTest::newRow("file here") << "notes.txt"
                                   << "file";
        // A leading slash is enough to make it a file; whether the file exists plays no part.
        QTest::newRow("absolute path") << "/no/such/file.txt"
                                       << "file:///no/such/file.txt";
        QTest::newRow("nothing") << "  "
                                 << "";
    }
    void shellAddsASchemeOnlyWhereThereIsNone() {
        QFETCH(QString, target);
        QFETCH(QString, url);
        // Made for each row, because the row with notes.txt needs a file of that name in the
        // current folder. Without a scheme or a slash, the name alone looks much like a host.
        QFile here("notes.txt");
        QVERIFY(here.open(QIODevice::WriteOnly));
        here.close();
        const QUrl u = DesktopShell::urlFor(target);
        if (url == "file")
            QCOMPARE(u, QUrl::fromLocalFile(QDir::current().absoluteFilePath("notes.txt")));
        else
            QCOMPARE(u.toString(), url);
    }

    void runningAProgramWaitsOnTheCallingThread() {
        TestDriver d;
        // Puts the real shell in place of the recording one, so a process is really started.
        setShell(nullptr);
        // -2 means no answer yet. It has to differ from both results: the exit code 3 and the -1
        // of a program that cannot be started.
        int code = -2;
        d.start([&] { code = shell().run("/bin/sh", {"-c", "exit 3"}, true); });
        // The process ends in its own time, outside the driver's clock, so the test keeps the
        // threads running until the code arrives.
        d.runUntil([&] { return code != -2; }, 2000000);
        QCOMPARE(code, 3);
        int missing = -2;
        d.start([&] { missing = shell().run("/no/such/program", {}, true); });
        d.runUntil([&] { return missing != -2; }, 2000000);
        QCOMPARE(missing, -1);
    }

    void sessionNoticesReachTheirListeners() {
        std::vector<int> got;
        const int h = session().subscribe([&](SessionService::Notice n, int) { got.push_back(n); });
        session().notify(SessionService::EndSession);
        // The second notice is sent after this, so it must not reach the list: got holds only the
        // first one.
        session().unsubscribe(h);
        session().notify(SessionService::QueryEndSession);
        QCOMPARE(got, std::vector<int>{SessionService::EndSession});
    }

    void dragSettingIsOffOnLinuxAndTheDoubleRecords() {
        setDragSetting(nullptr);
        QVERIFY(!dragSetting().fullWindowDrag());
        // The test keeps a share of the fake after handing it over, so that it can read the
        // recorded changes afterwards.
        auto fake = std::make_shared<FakeDragSetting>(true);
        setDragSetting(fake);
        QVERIFY(dragSetting().fullWindowDrag());
        dragSetting().setFullWindowDrag(false);
        QVERIFY(!dragSetting().fullWindowDrag());
        QCOMPARE(fake->changes, std::vector<bool>{false});
        // The setting is program-wide and no driver restores it here, so the fake is taken out by
        // hand.
        setDragSetting(nullptr);
    }

    void clipboardActionsWorkOnTheFocusedControl() {
        TestDriver d;
        WindowDesc desc;
        desc.caption = "Clip";
        desc.at = {0, 0, 100, 40};
        desc.kind = WindowKind::Dialog;
        desc.add({.use = "?A", .kind = ControlKind::Entry, .at = {4, 4, 60, 10}});
        desc.add({.use = "?B", .kind = ControlKind::Entry, .at = {4, 16, 60, 10}});
        d.start([&] {
            Window w(desc, "Clip");
            w.open();
            // The body is empty on purpose: the events only have to be read, until the close box
            // ends the thread.
            while (w.nextEvent().code != EventCloseWindow) {
            }
        });
        Window& w = d.window("Clip");
        w.control("?A").setText("copied");
        d.focus(w, "?A");
        // The cast is not checked at run time. It holds as long as an Entry control is built on a
        // QLineEdit.
        auto* a = static_cast<QLineEdit*>(w.control("?A").widget());
        // A QLineEdit copies only its selected text; without a selection the clipboard would not
        // change.
        a->selectAll();
        a->setFocus();
        w.copy();
        QCOMPARE(QApplication::clipboard()->text(), QString("copied"));
        auto* b = static_cast<QLineEdit*>(w.control("?B").widget());
        // paste() goes to whichever control has the focus, so the focus must leave ?A first, or
        // the text would land back where it came from.
        b->setFocus();
        w.paste();
        QCOMPARE(b->text(), QString("copied"));
        d.closeBox(w);
    }
};

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
