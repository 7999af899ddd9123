// The tip window as a user meets it: which tip a request finds, where the window stands, how the
// markup is laid out, links with their history, buttons, and when the window closes.
#include "TipFixture.h"
#include "helptips/TipWindow.h"
#include "helptips/WindowHelp.h"
#include "platform/records/FaultInjection.h"
#include "platform/testkit/TestDriver.h"

#include <QtTest>

using namespace dlv;

// Runs the tip window on a simulated desktop and checks what a user would see and cause. A test
// stores tips with writeTips, opens a window on its own driver thread through showTip, then reads
// controls by number or presses them. init first starts a caller thread whose id goes into the
// requests, so that events sent back to it can be read from callerEvents. cleanup closes the last
// tip and the caller and demands that no thread is left, so a test that opens more than one tip
// must close the others itself.
class TipWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDriver> d;
    ThreadId caller = 0;
    // Thread of the tip opened last. A further showTip overwrites it, so an earlier tip has to be
    // closed, or its id kept, before that.
    ThreadId tipThread = 0;

    // Asks for the tip of a 40 by 14 control at the given point, on behalf of the caller thread. A
    // test that wants the tip to count as running on the asking thread sets TipCallerThread to 0
    // afterwards.
    TipRequest request(const QString& proc, const QString& ctl, const QString& type,
                       QPoint at = {500, 400}) {
        TipRequest r;
        r.TipFileName = kFile;
        r.TipProcedureName = proc;
        r.TipControlName = ctl;
        r.TipControlType = type;
        r.TipControlX = at.x();
        r.TipControlY = at.y();
        r.TipControlWidth = 40;
        r.TipControlHeight = 14;
        r.TipCallerThread = caller;
        r.EditMode = 2;
        return r;
    }

    // Starts the window and lets all threads settle before looking it up by name. The request is
    // captured by copy because the new thread reads it after this frame may have gone. The result
    // is null when the window has already closed again, as it does for a blank tip.
    Window* showTip(const TipRequest& r) {
        tipThread = d->start([r] { RunTipWindow(r); });
        d->runUntilIdle();
        return d->findWindow(QStringLiteral("TipWindow"));
    }

    // The texts of the tip's pieces as shown.
    QStringList pieces(Window& w) {
        QStringList out;
        // Piece controls are numbered without gaps, so the first missing number ends the walk.
        // Buttons, rules and link regions take numbers too but are passed over: a text, a button
        // and a text at 300, 301 and 302 give two entries.
        for (int n = FirstPieceControl; w.find(n); ++n)
            if (w.control(n).kind() == ControlKind::String)
                out << w.control(n).text();
        return out;
    }

    // Looks the window up afresh, so it can be asked after the window has ended, when a pointer
    // from showTip must no longer be used.
    bool tipOpen() { return d->findWindow(QStringLiteral("TipWindow")) != nullptr; }

private slots:
    // The recorded events, the colour and the missing-tip text are globals that outlive a test, so
    // they are reset here. The caller is run until idle before the test starts, so its window
    // already exists when a test activates it.
    void init() {
        d = std::make_unique<TestDriver>();
        callerEvents.clear();
        TipColor = 0;
        MissingTipText.clear();
        caller = d->start([] {
            Caller c;
            c.run();
        });
        d->runUntilIdle();
    }
    // Faults are disarmed before the windows close, so that closing runs undisturbed. The tip is
    // told to close before its caller; it may have ended already, for instance after a click. Only
    // when all threads have ended is the driver released.
    void cleanup() {
        FaultInjection::disarmAll();
        for (ThreadId t : {tipThread, caller})
            if (t)
                d->post(t, EventCloseWindow);
        d->runUntilIdle();
        QVERIFY(d->allEnded());
        d.reset();
        tipThread = caller = 0;
    }

    // Each row asks for one control against the same six stored tips. The rows go from the exact
    // match to the wider ones: procedure and control, control alone, type alone, and last the text
    // for a missing tip.
    void findsTheTip_data() {
        QTest::addColumn<QString>("proc");
        QTest::addColumn<QString>("ctl");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the control's own tip") << "KVViewToo"
                                               << "?Close"
                                               << "BUTTON"
                                               << "own close";
        QTest::newRow("keys ignore case") << "kvviewtoo"
                                          << "?close"
                                          << "BUTTON"
                                          << "own close";
        QTest::newRow("tip of the control in every procedure") << "lookupName"
                                                               << "?Close"
                                                               << "BUTTON"
                                                               << "any close";
        // No stored tip names ?Insert, so neither the exact search nor the one by control finds
        // anything and the tip for the BUTTON type answers.
        QTest::newRow("tip of the type") << "KVViewToo"
                                         << "?Insert"
                                         << "BUTTON"
                                         << "any button";
        // Two LIST tips carry names that do not match this request. The search must not settle for
        // one of them merely because the type agrees, but reach the LIST tip whose names are
        // blank.
        QTest::newRow("type tip behind named tips") << "Other"
                                                    << "?Browse:9"
                                                    << "LIST"
                                                    << "any list";
        QTest::newRow("no tip") << "KVViewToo"
                                << "?Nothing"
                                << "STRING"
                                << "No Help for This Topic";
    }
    // The tips are written before the window opens, since it searches while it starts. Comparing
    // the whole list of pieces also proves that no second tip's text was added.
    void findsTheTip() {
        QFETCH(QString, proc);
        QFETCH(QString, ctl);
        QFETCH(QString, type);
        QFETCH(QString, shown);
        writeTips({{"KVViewToo", "?Browse:1", "LIST", "browse list", ""},
                   {"Main", "?Browse:2", "LIST", "main list", ""},
                   {"KVViewToo", "?Close", "BUTTON", "own close", ""},
                   {"", "?Close", "BUTTON", "any close", ""},
                   {"", "", "BUTTON", "any button", ""},
                   {"", "", "LIST", "any list", ""}});
        Window* w = showTip(request(proc, ctl, type));
        QVERIFY(w);
        QCOMPARE(pieces(*w), QStringList{shown});
        QVERIFY(d->onScreen(*w, "?BOX1"));
    }

    // No tips are written here, so opening the window itself has to create the file. The user sees
    // the ordinary missing-tip text and no message about the file.
    void missingFileIsCreated() {
        Window* w = showTip(request("KVViewToo", "?Close", "BUTTON"));
        QVERIFY(w);
        QVERIFY(QFile::exists(d->workFolder() + u'/' + kFile));
        QCOMPARE(pieces(*w), QStringList{"No Help for This Topic"});
        QVERIFY(d->shownMessages().empty());
    }

    void oldFileIsUpgradedFirst() {
        {
            // The old layout is written under the same file name the tip window uses. The inner
            // block ends before showTip, so the file is closed and its object destroyed by the
            // time the window opens it.
            RecordFile old(oldTipFileLayout(), kFile);
            QCOMPARE(old.create(), 0);
            QCOMPARE(old.open(), 0);
            old.clearBuffer();
            auto& r = old.record<OldTipRecord>();
            r.PROCEDURENAME = QStringLiteral("KVViewToo");
            r.CONTROLNAME = QStringLiteral("?Close");
            r.CONTROLTYPE = QStringLiteral("BUTTON");
            r.HELPTIP = QStringLiteral("from the old file");
            QCOMPARE(old.add(), 0);
            old.close();
        }
        Window* w = showTip(request("KVViewToo", "?Close", "BUTTON"));
        QVERIFY(w);
        QCOMPARE(pieces(*w), QStringList{"from the old file"});
    }

    // The window is 270 by 32, so with room on both sides a control at (500, 400) puts its top
    // left corner at (228, 366). The other rows take away the room in one or both directions.
    void placement_data() {
        QTest::addColumn<QPoint>("control");
        QTest::addColumn<QPoint>("topLeft");
        // Room above and to the left: the lower right corner 2 pixels off the control's corner.
        QTest::newRow("room") << QPoint(500, 400) << QPoint(500 - 270 - 2, 400 - 32 - 2);
        // Placing the window above would give 20 - 32 - 2 = -14, so the top is held at 3 while the
        // left edge is still computed from the control.
        QTest::newRow("no room above") << QPoint(500, 20) << QPoint(500 - 270 - 2, 3);
        QTest::newRow("no room left") << QPoint(100, 400) << QPoint(2, 400 - 32 - 2);
        // With the control itself at -5 the expected top is -5 too, not the 3 of the row before.
        // The left edge would be 100 - 272 = -172 and is held at 2.
        QTest::newRow("above the screen") << QPoint(100, -5) << QPoint(2, -5);
    }
    // The size is checked before the position, because the expected corners are worked out from
    // 270 by 32 and mean nothing for another size.
    void placement() {
        QFETCH(QPoint, control);
        QFETCH(QPoint, topLeft);
        writeTips({{"P", "?A", "BUTTON", "one line", ""}});
        Window* w = showTip(request("P", "?A", "BUTTON", control));
        QVERIFY(w);
        const QRect g = w->pixelGeometry();
        QCOMPARE(g.size(), QSize(270, 32)); // 8 above, 8 + 16 below one line
        QCOMPARE(g.topLeft(), topLeft);
        QVERIFY(w->isActive());
    }

    // Four tips are shown one after another. Each is closed and the driver run until idle before
    // the next opens, because windows are looked up by name and tipThread holds one id.
    void layoutLines() {
        writeTips({{"P", "?A", "BUTTON", "first\n\nthird", ""},
                   {"P", "?B", "BUTTON", "above\n<HR>\nbelow", ""},
                   {"P", "?C", "BUTTON", QStringList(40, QStringLiteral("line")).join(u'\n'), ""},
                   {"P", "?D", "BUTTON", "a <B1> b <T1> c", "[B1]TOOLTIP;Press«"}});
        Window* w = showTip(request("P", "?A", "BUTTON"));
        QVERIFY(w);
        QCOMPARE(w->control(300).pixelPosition().topLeft(), QPoint(17, 8));
        // The blank middle line uses up a control number and a line step, so the third line is
        // control 302 and stands two steps of 14 below the first.
        QCOMPARE(w->control(302).pixelPosition().y() - w->control(300).pixelPosition().y(), 28);
        d->post(tipThread, EventCloseWindow);
        d->runUntilIdle();

        w = showTip(request("P", "?B", "BUTTON"));
        QCOMPARE(w->control(301).kind(), ControlKind::Panel);
        // The rule starts a quarter of the way in, at 270 / 4 = 67 in whole pixels, and is half
        // the window wide. Its top is 8 + 14 + 3 = 25, just under the first line.
        QCOMPARE(w->control(301).pixelPosition(), QRect(270 / 4, 8 + 14 + 3, 135, 2));
        QCOMPARE(w->control(302).pixelPosition().y(), 8 + 14 + 8); // no line step after a rule
        d->post(tipThread, EventCloseWindow);
        d->runUntilIdle();

        w = showTip(request("P", "?C", "BUTTON"));
        // One line makes the window 32 high and each further line would add 14, so forty lines
        // would need 32 + 39 * 14 = 578. The height stops at 376 instead.
        QCOMPARE(w->pixelGeometry().height(), 376);
        d->post(tipThread, EventCloseWindow);
        d->runUntilIdle();

        w = showTip(request("P", "?D", "BUTTON"));
        const QRect text = w->control(300).pixelPosition();
        const QRect button = w->control(301).pixelPosition();
        QCOMPARE(button.size(), QSize(9, 9));
        // QRect::right() is the last pixel inside the rectangle, so 1 is added to reach the edge
        // and 3 more for the gap. The text after the button is checked in the same way.
        QCOMPARE(button.x(), text.right() + 1 + 3);
        QCOMPARE(w->control(301).tip(), QStringLiteral("Press"));
        QCOMPARE(w->control(302).pixelPosition().x(), button.right() + 1 + 3);
        // The <T1> mark has no picture or button here: it is shown as a small square character.
        QCOMPARE(w->control(303).text(), QStringLiteral("\u25AA"));
    }

    void incompleteTagIsReported() {
        writeTips({{"P", "?A", "BUTTON", "fine\nbad <B12345> tag", ""}});
        // The answer is scripted before the window opens, because the message comes up during
        // layout, while showTip is still running the threads.
        d->scriptButton(ButtonOk);
        Window* w = showTip(request("P", "?A", "BUTTON"));
        QVERIFY(w);
        QCOMPARE(d->lastMessage().caption, QStringLiteral("Kelvor - Control Formatting"));
        QCOMPARE(d->lastMessage().text, QStringLiteral("Control not completed|Line:2"));
        // Layout survives the bad tag. It has taken in "<B1234" by the time it gives up, and the
        // remaining "5> tag" is shown as plain text. The first line is unaffected.
        QCOMPARE(pieces(*w), (QStringList{"fine", "bad", "5> tag"})); // on after what it read
    }

    // A tip with no markup closes at once; its thread ends.
    void blankTipClosesAtOnce() {
        writeTips({{"P", "?A", "BUTTON", "", ""}});
        // The returned pointer is ignored because no window is left to look at.
        showTip(request("P", "?A", "BUTTON"));
        QVERIFY(!tipOpen());
        QCOMPARE(d->aliveCount(), 1); // the caller alone
    }

    void closing_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("closes");
        QTest::newRow("click on the tip") << "click" << true;
        QTest::newRow("another window activated") << "focus" << true;
        QTest::newRow("focus lost after its help") << "help" << false;
    }
    // The focus and help rows activate the caller's window in the same way. They differ only in
    // the F1 before it, so a tip that stays open owes that to the help it opened.
    void closing() {
        QFETCH(QString, how);
        QFETCH(bool, closes);
        writeTips({{"P", "?A", "BUTTON", "some words", ""}});
        Window* w = showTip(request("P", "?A", "BUTTON"));
        QVERIFY(w);
        if (how == "click") {
            d->press(*w, ClickRegion);
        } else {
            if (how == "help") {
                d->key(*w, KeyF1); // F1 acts as Alt+H: the facility's own help
                QCOMPARE(d->helpRequests().requests.front().file, QStringLiteral("Kelvor.hlp"));
                QCOMPARE(d->helpRequests().requests.front().id, QStringLiteral("Contents"));
            }
            d->activate(d->window("Caller"));
        }
        QCOMPARE(tipOpen(), !closes);
    }

    // On the asking thread (no thread of its own) the tip stays when another window is activated.
    void onTheCallersThreadStaysOnFocusLoss() {
        writeTips({{"P", "?A", "BUTTON", "some words", ""}});
        TipRequest r = request("P", "?A", "BUTTON");
        // Zero marks the tip as having no thread of its own. The driver still runs it on one,
        // which cleanup closes through tipThread if the test fails early.
        r.TipCallerThread = 0;
        Window* w = showTip(r);
        QVERIFY(w);
        d->activate(d->window("Caller"));
        QVERIFY(tipOpen());
        // Only the loss of focus is ignored: a click on the tip still closes it.
        d->press(*w, ClickRegion);
        QVERIFY(!tipOpen());
    }

    void webLinks_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("opened");
        QTest::newRow("full address") << "http://example.org/a?b=1&c=2"
                                      << "http://example.org/a?b=1&c=2";
        QTest::newRow("without scheme") << "www.example.org"
                                        << "http://www.example.org";
        QTest::newRow("file") << "file:///tmp/x.html"
                              << "file:///tmp/x.html";
        // Quotes, a semicolon and blanks inside the link must arrive as part of one address. The
        // text is not split or cut at them.
        QTest::newRow("quotes stay one argument") << "h\"; rm -rf ~\""
                                                  << "http://h\"; rm -rf ~\"";
    }
    void webLinks() {
        QFETCH(QString, link);
        QFETCH(QString, opened);
        writeTips({{"P", "?A", "BUTTON", "See <" + link + ">", ""}});
        Window* w = showTip(request("P", "?A", "BUTTON"));
        QVERIFY(w);
        // A link takes two controls: its text at 301 and the region that receives the click at
        // 302, after the plain text at 300.
        QCOMPARE(w->control(302).kind(), ControlKind::Region);
        d->press(*w, 302);
        QCOMPARE(d->shellRequests().opened, QStringList{opened});
        // The address goes to the shell's open request and not to a program start, so no command
        // line is built from it. The tip remains open behind it.
        QVERIFY(d->shellRequests().runs.empty());
        QVERIFY(tipOpen());
    }

    // Links A -> B -> C -> D, Back twice, then a new link from B.
    void history() {
        writeTips({{"", "A", "", "A <LINKB>", "[LNK1]LINKTIPCTL;B«"},
                   {"", "B", "", "B <LINKC> <LINKE>", "[LNK1]LINKTIPCTL;C«[LNK2]LINKTIPCTL;E«"},
                   {"", "C", "", "C <LINKD>", "[LNK1]LINKTIPCTL;D«"},
                   {"", "D", "", "D", ""},
                   {"", "E", "", "E", ""}});
        // The walk needs one window only: following a link replaces the pieces inside it, so the
        // same pointer and the same control numbers serve for each page.
        Window* w = showTip(request("", "A", ""));
        QVERIFY(w);
        QVERIFY(!d->visible(*w, "?BACK"));
        QVERIFY(!d->visible(*w, "?FORWARD"));
        // On each of these pages the first link's region is control 302, so three equal presses
        // lead from A through B and C to D.
        d->press(*w, 302); // to B
        d->press(*w, 302); // to C
        d->press(*w, 302); // to D
        QCOMPARE(pieces(*w).first(), QStringLiteral("D"));
        QVERIFY(d->visible(*w, "?BACK") && d->enabled(*w, "?BACK"));
        QVERIFY(!d->visible(*w, "?FORWARD"));
        // From D the first Back shows C and the second shows B. B is in the middle of the history,
        // so both directions must be offered.
        d->press(*w, "?BACK");
        d->press(*w, "?BACK");
        QCOMPARE(pieces(*w).first(), QStringLiteral("B"));
        QVERIFY(d->visible(*w, "?BACK") && d->enabled(*w, "?BACK"));
        QVERIFY(d->visible(*w, "?FORWARD"));
        d->press(*w, "?FORWARD");
        QCOMPARE(pieces(*w).first(), QStringLiteral("C"));
        d->press(*w, "?BACK");
        QCOMPARE(pieces(*w).first(), QStringLiteral("B"));
        // Control 305 is the region of B's second link. The history was A, B, C, D with B current;
        // following the link makes it A, B, E, so there is nothing ahead and one Back returns to
        // B.
        d->press(*w, 305); // to E: C and D leave the history
        QCOMPARE(pieces(*w).first(), QStringLiteral("E"));
        QVERIFY(!d->visible(*w, "?FORWARD"));
        d->press(*w, "?BACK");
        QCOMPARE(pieces(*w).first(), QStringLiteral("B"));
        d->press(*w, "?FORWARD");
        QCOMPARE(pieces(*w).first(), QStringLiteral("E"));
        QVERIFY(callerEvents.empty()); // every link had its settings: nothing written
    }

    // A tip link without settings leads to the tip named by its text run together, and its two
    // link settings are written into the tip at once.
    void linkWithoutSettings() {
        writeTips({{"P", "?A", "BUTTON", "Go to <LINKTask List>", ""},
                   {"", "TaskList", "", "the task list", ""}});
        Window* w = showTip(request("P", "?A", "BUTTON"));
        QVERIFY(w);
        // The settings are missing when the link is pressed, so the press has to work out the
        // target, store it and then show that tip.
        d->press(*w, 302);
        QCOMPARE(pieces(*w), QStringList{"the task list"});
        // The stored form reads procedure/control/type=text|settings. "Task List" becomes the
        // control name TaskList and the procedure stays blank, which matches the second tip's key.
        // The markup itself is unchanged.
        QCOMPARE(storedTips().first(), QStringLiteral("P/?A/BUTTON=Go to <LINKTask List>|"
                                                      "[LNK1]LINKTIPPROC;«LINKTIPCTL;TaskList«"));
        // The two settings are saved in one go, so the caller hears of it once.
        QCOMPARE(callerEvents, std::vector<int>{EventTipSaved});
    }

    // The same on a tip shown as the tip of a whole type: the type tip keeps its blank names.
    void linkOnATypeTipKeepsItsNames() {
        writeTips({{"", "", "BUTTON", "Buttons: <LINKTask List>", ""},
                   {"", "TaskList", "", "the task list", ""}});
        // The request names KVViewToo and ?Close, but the tip found has both names blank. Saving
        // must use the names of the tip found, not those of the request.
        Window* w = showTip(request("KVViewToo", "?Close", "BUTTON"));
        QVERIFY(w);
        d->press(*w, 302);
        QCOMPARE(pieces(*w), QStringList{"the task list"});
        const QStringList stored = storedTips();
        // Still two tips: the settings went into the type tip itself and no copy for this one
        // control was added.
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.first(), QStringLiteral("//BUTTON=Buttons: <LINKTask List>|"
                                                "[LNK1]LINKTIPPROC;«LINKTIPCTL;TaskList«"));
        // Going back has to find the tip again, which works only because its blank names were
        // kept.
        d->press(*w, "?BACK");
        QCOMPARE(pieces(*w), (QStringList{"Buttons:", "Task List"})); // the type tip again
    }

    // Rows differ in the call's prefix. Running a program leaves the tip open, while a message or
    // a help topic closes it.
    void buttons_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("ran");    // program|args, or ""
        QTest::addColumn<int>("posted");     // event the caller got, 0 none
        QTest::addColumn<QString>("helped"); // file|topic opened after the close, or ""
        // Double quotes hold "a b" together as one argument and are dropped, while the single
        // quote in x'y is an ordinary character.
        QTest::newRow("EXE by its arguments")
            << "EXE tool --name \"a b\" x'y" << false << "tool|--name|a b|x'y" << 0 << "";
        QTest::newRow("MSG to the caller") << "MSG1024,CALLER" << true << "" << 1024 << "";
        // Nobody receives the event when the thread has no window, yet the tip closes just as it
        // does after a delivered one.
        QTest::newRow("MSG to a thread without window") << "MSG1024,40" << true << "" << 0 << "";
        QTest::newRow("HLP") << "HLPdlv23.HLP,BrowseAll" << true << "" << 0
                             << "dlv23.HLP|BrowseAll";
        QTest::newRow("no call type") << "XYZ" << false << "" << 0 << "";
    }
    void buttons() {
        QFETCH(QString, call);
        QFETCH(bool, closes);
        QFETCH(QString, ran);
        QFETCH(int, posted);
        QFETCH(QString, helped);
        // The caller's id is known only once init has run, so the data rows hold a placeholder
        // that is filled in here.
        call.replace("CALLER", QString::number(caller));
        writeTips({{"P", "?A", "BUTTON", "Press <B1>", "[B1]CALL;" + call + "«"}});
        Window* w = showTip(request("P", "?A", "BUTTON"));
        QVERIFY(w);
        QCOMPARE(w->control(301).kind(), ControlKind::Button);
        d->press(*w, 301);
        QCOMPARE(tipOpen(), !closes);
        QStringList runs;
        for (const auto& r : d->shellRequests().runs) {
            runs << (QStringList{r.program} + r.arguments).join(u'|');
            // The program must be started without waiting for it, or the tip would be stuck until
            // it ended.
            QVERIFY(!r.wait);
        }
        // Programs, posted events and help topics are each compared as whole lists, so a call that
        // did its own work and also one of the others would fail.
        QCOMPARE(runs, ran.isEmpty() ? QStringList{} : QStringList{ran});
        QCOMPARE(callerEvents, posted ? std::vector<int>{posted} : std::vector<int>{});
        QStringList helps;
        for (const auto& h : d->helpRequests().requests)
            helps << h.file + u'|' + h.id;
        QCOMPARE(helps, helped.isEmpty() ? QStringList{} : QStringList{helped});
    }

    // Each tip window keeps its own tip: a second one open beside the first changes nothing of it.
    void twoTipsKeepTheirOwn() {
        writeTips(
            {{"P", "?A", "BUTTON", "first <LINKSecond>", "[LNK1]LINKTIPCTL;?B«LINKTIPPROC;P«"},
             {"P", "?B", "BUTTON", "second", ""}});
        TipRequest a = request("P", "?A", "BUTTON");
        a.TipCallerThread = 0; // stays open beside the other
        Window* first = showTip(a);
        // Kept now because tipThread is about to be given to the second tip.
        const ThreadId firstThread = tipThread;
        TipRequest b = request("P", "?B", "BUTTON");
        b.TipCallerThread = 0;
        tipThread = d->start([b] { RunTipWindow(b); });
        d->runUntilIdle();
        // Checked once the second tip is up, so tip data shared between the two windows would show
        // here as "second".
        QCOMPARE(pieces(*first), (QStringList{"first", "Second"}));
        // The link leads the first window to the tip that the second one shows. Back must then
        // still work from the first window's own history.
        d->press(*first, 302);
        QCOMPARE(pieces(*first), (QStringList{"second"}));
        d->press(*first, "?BACK");
        QCOMPARE(pieces(*first), (QStringList{"first", "Second"}));
        // cleanup closes only the tip in tipThread, which is the second one. Without this close
        // the first would stay alive and the check that all threads ended would fail.
        d->post(firstThread, EventCloseWindow);
    }
};

QTEST_MAIN(TipWindowTest)
#include "tst_tipwindow.moc"
