// Tip editing where the edit mode allows it (the product never does; these tests set it): the
// edit tab's OK and Cancel with their save requests, and the formatting mode with the settings
// window of a piece.
#include "TipFixture.h"
#include "helptips/CommandSwitch.h"
#include "helptips/TipWindow.h"
#include "platform/records/FaultInjection.h"
#include "platform/ui/PendingDialogs.h"

#include <QtTest>

using namespace dlv;

// Opens the tip window on a small tip file, drives its edit tab or formatting mode with keys,
// clicks and scripted answers, and then reads the file back to see what was stored. The caller
// window is started by init, because showTip puts its thread into each request so that a save can
// be reported to it. A test that needs stored tips writes them before showTip. Both windows are
// closed by cleanup, which also checks that their threads have ended.
class TipEditingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDriver> d;
    ThreadId caller = 0;
    // Zero means that no tip window was started, and cleanup then posts nothing for it.
    ThreadId tipThread = 0;

    // Mode 0 is the default because it allows editing without a command-line switch. The result is
    // null if no tip window is open once the driver is idle.
    Window* showTip(const QString& proc, const QString& ctl, const QString& type, int mode = 0) {
        TipRequest r;
        r.TipFileName = kFile;
        r.TipProcedureName = proc;
        r.TipControlName = ctl;
        r.TipControlType = type;
        r.TipControlX = 500;
        r.TipControlY = 400;
        r.TipCallerThread = caller;
        r.EditMode = mode;
        // The request is captured by value because the thread can go on after this call has
        // returned.
        tipThread = d->start([r] { RunTipWindow(r); });
        d->runUntilIdle();
        return d->findWindow(QStringLiteral("TipWindow"));
    }

    // Counts up from FirstPieceControl and stops at the first number without a control, so it
    // relies on numbers without gaps. Buttons and link regions are stepped over, as only strings
    // are collected.
    QStringList pieces(Window& w) {
        QStringList out;
        for (int n = FirstPieceControl; w.find(n); ++n)
            if (w.control(n).kind() == ControlKind::String)
                out << w.control(n).text();
        return out;
    }

    // Leaves the edit tab open with nothing saved yet. The test goes on with ?BUTTON1 for OK or
    // ?BUTTON2 for Cancel.
    void edit(Window& w, const QString& markup) {
        d->key(w, KeyAlt | 'E');
        QVERIFY(d->onScreen(w, "?KLV:HELPTIP"));
        d->type(w, "?KLV:HELPTIP", markup);
    }

    // Pieces and regions are known here by number while the driver clicks by use name, hence the
    // lookup. A popup answer must be scripted before this call.
    void rightClick(Window& w, int control) {
        d->click(w, w.control(control).use(), Qt::RightButton);
    }

private slots:
    void init() {
        d = std::make_unique<TestDriver>();
        callerEvents.clear();
        clearCommandSwitchArguments();
        caller = d->start([] {
            Caller c;
            c.run();
        });
        d->runUntilIdle();
    }
    void cleanup() {
        // Comes first so that a fault armed by a test cannot strike while the windows are closing.
        FaultInjection::disarmAll();
        clearCommandSwitchArguments();
        // The tip window is told to close before its caller. Its thread may be over already, as
        // after blankMarkupDeletes.
        for (ThreadId t : {tipThread, caller})
            if (t)
                d->post(t, EventCloseWindow);
        d->runUntilIdle();
        QVERIFY(d->allEnded());
        d.reset();
        tipThread = caller = 0;
    }

    void editModeAllowed_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("switchGiven");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("0") << 0 << false << true;
        QTest::newRow("1 without /EditTips") << 1 << false << false;
        QTest::newRow("1 with /EditTips") << 1 << true << true;
        // The switch matters for mode 1 only: mode 0 allows editing without it, and mode 2 refuses
        // even with it.
        QTest::newRow("2 never") << 2 << true << false;
    }
    void editModeAllowed() {
        QFETCH(int, mode);
        QFETCH(bool, switchGiven);
        QFETCH(bool, allowed);
        if (switchGiven)
            setCommandSwitchArguments({"dolvan-i", "/EditTips"});
        writeTips({{"P", "?A", "BUTTON", "text", ""}});
        Window* w = showTip("P", "?A", "BUTTON", mode);
        QVERIFY(w);
        d->key(*w, KeyAlt | 'E');
        QCOMPARE(d->onScreen(*w, "?KLV:HELPTIP"), allowed);
        if (allowed) {
            QCOMPARE(w->caption(), QStringLiteral("Edit Help Tip..."));
            // Leaves the edit tab, so that the formatting key below is pressed on the shown tip in
            // either case.
            d->press(*w, "?BUTTON2");
        }
        d->key(*w, KeyAlt | 'C');
        // Formatting mode follows the same rule as the edit tab, and its region exists only while
        // the mode is on.
        QCOMPARE(w->find(FormattingRegion) != nullptr, allowed);
    }

    // A type tip edited and saved becomes this control's own tip; a second OK changes that one.
    void typeTipSavedAsOwnTip() {
        writeTips({{"", "", "BUTTON", "any button", ""}});
        Window* w = showTip("KVViewToo", "?Close", "BUTTON");
        QVERIFY(w);
        // The tip found has a blank procedure name, yet the field shows the one from the request.
        // The save therefore adds a record of its own and leaves the tip for all buttons as it
        // was.
        QCOMPARE(d->text(*w, "?KLV:PROCEDURENAME"), QStringLiteral("KVViewToo"));
        edit(*w, "closes the list");
        d->press(*w, "?BUTTON1");
        QCOMPARE(pieces(*w), QStringList{"closes the list"});
        QCOMPARE(storedTips(),
                 (QStringList{"//BUTTON=any button|", "KVViewToo/?Close/BUTTON=closes the list|"}));
        // This save has to find the record that the first one added; otherwise the file would hold
        // three tips.
        edit(*w, "closes it");
        d->press(*w, "?BUTTON1");
        QCOMPARE(storedTips(),
                 (QStringList{"//BUTTON=any button|", "KVViewToo/?Close/BUTTON=closes it|"}));
    }

    void missingTipInserted() {
        Window* w = showTip("P", "?New", "BUTTON");
        QVERIFY(w);
        // No record matches, so a standard text is shown, and OK adds a record under the requested
        // names.
        QCOMPARE(pieces(*w), QStringList{"No Help for This Topic"});
        edit(*w, "a new tip");
        d->press(*w, "?BUTTON1");
        QCOMPARE(storedTips(), QStringList{"P/?New/BUTTON=a new tip|"});
        // The caller gets exactly one event for the save, through the thread given in the request.
        QCOMPARE(callerEvents, std::vector<int>{EventTipSaved});
    }

    void blankMarkupDeletes() {
        writeTips({{"P", "?A", "BUTTON", "text", ""}, {"P", "?B", "BUTTON", "other", ""}});
        Window* w = showTip("P", "?A", "BUTTON");
        // OK with empty markup removes the record and does not store a blank one. The other tip of
        // the same procedure must stay.
        edit(*w, "");
        d->press(*w, "?BUTTON1");
        QCOMPARE(storedTips(), QStringList{"P/?B/BUTTON=other|"});
        QVERIFY(!tipOpen()); // nothing left to show
    }

    void namesRequired() {
        writeTips({{"P", "?A", "BUTTON", "text", ""}});
        Window* w = showTip("P", "?A", "BUTTON");
        edit(*w, "changed");
        // Both names have to be blank for the refusal. One is enough elsewhere: a type tip has no
        // control name, and a link's target can have no type.
        d->type(*w, "?KLV:CONTROLNAME", "");
        d->type(*w, "?KLV:CONTROLTYPE", "");
        d->scriptButton(ButtonOk);
        d->press(*w, "?BUTTON1");
        QCOMPARE(d->lastMessage().text,
                 QStringLiteral("Either the Control name or the Control Type must be entered."));
        QCOMPARE(d->lastMessage().caption, QStringLiteral("Kelvor Tip"));
        QVERIFY(d->onScreen(*w, "?KLV:HELPTIP")); // the edit tab stays
        // The focus goes to the first of the two blank fields, and nothing has been written, so
        // the file still has the old text.
        QCOMPARE(w->focused(), w->number("?KLV:CONTROLNAME"));
        QCOMPARE(storedTips(), QStringList{"P/?A/BUTTON=text|"});
    }

    // Cancel shows the edited markup; the settings follow their piece and the record is written.
    void cancelShowsTheEdit() {
        writeTips({{"P", "?A", "BUTTON", "first|bold", "[S  2]FONT;Arial,12,0,700«"}});
        Window* w = showTip("P", "?A", "BUTTON");
        // The new piece in front moves "bold" from second to third place, so its settings key has
        // to change from "[S  2]" to "[S  3]".
        edit(*w, "new|first|bold");
        d->press(*w, "?BUTTON2");
        QCOMPARE(pieces(*w), (QStringList{"new", "first", "bold"}));
        // The first piece is control 300, so the third one is 302. The weight 700 in its font
        // setting makes it bold.
        QVERIFY(w->control(302).font().bold);
        QCOMPARE(storedTips(),
                 QStringList{"P/?A/BUTTON=new|first|bold|[S  3]FONT;Arial,12,0,700«"});
    }

    void saveFailureReported() {
        Window* w = showTip("P", "?New", "BUTTON");
        edit(*w, "a new tip");
        // Armed only once the window is open, so that it is the add made by OK that fails.
        FaultInjection::arm(QStringLiteral("add"), 1, RecordError::FileSystemError);
        d->scriptButton(ButtonOk);
        d->press(*w, "?BUTTON1");
        QCOMPARE(d->lastMessage().caption, QStringLiteral("Kelvor Tip"));
        QVERIFY(d->lastMessage().text.startsWith(QStringLiteral("The tip could not be saved.")));
        QVERIFY(d->onScreen(*w, "?KLV:HELPTIP"));
        QVERIFY(storedTips().isEmpty());
    }

    // Formatting: a left click selects, the box marks it; the right click opens the menu.
    void formattingSelection() {
        // The markup gives five controls: "Press" is 300, the button 301, "or see" 302, the link's
        // text 303 and the region over that text 304.
        writeTips({{"P", "?A", "BUTTON", "Press <B1> or see <http://example.org>", ""}});
        Window* w = showTip("P", "?A", "BUTTON");
        d->key(*w, KeyAlt | 'C');
        QVERIFY(w->find(FormattingRegion));
        d->scriptPopup(0);
        rightClick(*w, FormattingRegion);
        QCOMPARE(d->shown().back().text, QStringLiteral("~Properties|-|Save and Exit|Exit"));

        d->press(*w, 304); // the link's region: its text is selected
        QCOMPARE(w->control(ClickRegion).kind(), ControlKind::Box);
        // Around a text the box is one pixel larger on each side, while on a button it has exactly
        // the button's rectangle.
        QCOMPARE(w->control(ClickRegion).pixelPosition(),
                 w->control(303).pixelPosition().adjusted(-1, -1, 1, 1));
        d->press(*w, 301); // the button: the box lies on it
        QCOMPARE(w->control(ClickRegion).pixelPosition(), w->control(301).pixelPosition());
        QVERIFY(shellOpened().isEmpty()); // nothing was followed

        // The separator is not counted: Properties is 1, Save and Exit is 2 and Exit is 3.
        d->scriptPopup(3); // Exit
        rightClick(*w, FormattingRegion);
        QVERIFY(!w->find(FormattingRegion));
        // Leaving the mode turns the box back into a region, and a click on the link is followed
        // again.
        QCOMPARE(w->control(ClickRegion).kind(), ControlKind::Region);
        d->press(*w, 304);
        QCOMPARE(shellOpened(), QStringList{"http://example.org"});
    }

    void buttonCallStored() {
        writeTips({{"P", "?A", "BUTTON", "Press <B1>", ""}});
        Window* w = showTip("P", "?A", "BUTTON");
        d->key(*w, KeyAlt | 'C');
        d->press(*w, 301);
        d->scriptPopup(1); // Properties
        rightClick(*w, FormattingRegion);
        Window& s = d->window("UpdateControlSettings");
        QCOMPARE(d->text(s, "?Tooltip"), QStringLiteral("Click here..."));
        QVERIFY(d->onScreen(s, "?Command"));
        QCOMPARE(s.control("?Command").picture(), QStringLiteral("@s57"));
        // The kind of call decides which field is shown: the message field takes the place of the
        // command field.
        d->press(s, "?CallType:MSG");
        QVERIFY(!d->onScreen(s, "?Command"));
        QVERIFY(d->onScreen(s, "?Message"));
        d->type(s, "?Message", "1024");
        d->type(s, "?Thread", "3");
        d->type(s, "?Tooltip", "Tell the list");
        d->press(s, "?OK:BUTTON");
        QVERIFY(!d->findWindow("UpdateControlSettings"));
        d->scriptPopup(2); // Save and Exit
        rightClick(*w, FormattingRegion);
        // The call is stored as its kind and message, then a comma and the thread: MSG, 1024 and 3
        // become "MSG1024,3". The settings stand under the key of button 1, each closed by its own
        // end mark, which the fixture shows as «.
        QCOMPARE(storedTips(), QStringList{"P/?A/BUTTON=Press <B1>|"
                                           "[B1]CALL;MSG1024,3«TOOLTIP;Tell the list«"});
        QCOMPARE(w->control(301).tip(), QStringLiteral("Tell the list"));
        QVERIFY(!w->find(FormattingRegion));
    }

    void reservedCharactersRefused() {
        writeTips({{"P", "?A", "BUTTON", "Press <B1>", ""}});
        Window* w = showTip("P", "?A", "BUTTON");
        d->key(*w, KeyAlt | 'C');
        d->press(*w, 301);
        d->scriptPopup(1);
        rightClick(*w, FormattingRegion);
        Window& s = d->window("UpdateControlSettings");
        // In the stored text a semicolon parts a setting's name from its value and a square
        // bracket closes a piece's key, so a value holding them could not be told from the
        // structure around it.
        d->type(s, "?Tooltip", "a;b]");
        d->scriptButton(ButtonOk);
        d->press(s, "?OK:BUTTON");
        QVERIFY(d->lastMessage().text.startsWith(QStringLiteral("A setting cannot hold")));
        QVERIFY(d->findWindow("UpdateControlSettings"));
        d->press(s, "?BUTTON2");
    }

    void fontChosenAndShown() {
        writeTips({{"P", "?A", "BUTTON", "plain|styled", ""}});
        Window* w = showTip("P", "?A", "BUTTON");
        d->key(*w, KeyAlt | 'C');
        d->press(*w, 301);
        d->scriptPopup(1);
        rightClick(*w, FormattingRegion);
        Window& s = d->window("UpdateControlSettings");
        // A piece without a font setting shows the four parts of a font, all empty.
        QCOMPARE(d->text(s, "?Font"), QStringLiteral(",,,"));
        d->press(s, "?FontButton");
        const auto open = d->pendingDialogs();
        QCOMPARE(open.size(), std::size_t(1));
        // The font dialog waits as a pending request and is answered by its id. The settings
        // window takes the answer only when the driver runs again.
        PendingDialogs::instance().answer(open.front().id, QVariantMap{{"face", "Arial"},
                                                                       {"size", 14},
                                                                       {"bold", true},
                                                                       {"italic", false},
                                                                       {"underline", false}});
        d->runUntilIdle();
        // The choice of bold is turned into the weight 700.
        QCOMPARE(d->text(s, "?Font"), QStringLiteral("Arial,14,0,700"));
        d->press(s, "?OK:BUTTON");
        d->scriptPopup(2);
        rightClick(*w, FormattingRegion);
        QVERIFY(w->control(301).font().bold);
        QCOMPARE(w->control(301).font().size, 14);
        // Control 301 is the second piece, which gives the key "[S  2]"; the unstyled first piece
        // gets no settings.
        QCOMPARE(storedTips(), QStringList{"P/?A/BUTTON=plain|styled|[S  2]FONT;Arial,14,0,700«"});
    }

    void linkWithoutSettingsInTheSettingsWindow() {
        writeTips({{"P", "?A", "BUTTON", "see <LINKOther>", ""}, {"", "Other", "", "x", ""}});
        Window* w = showTip("P", "?A", "BUTTON");
        d->key(*w, KeyAlt | 'C');
        // The link's text is 301 and the region over it 302; the press goes to the region.
        d->press(*w, 302);
        d->scriptPopup(1);
        rightClick(*w, FormattingRegion);
        Window& s = d->window("UpdateControlSettings");
        QVERIFY(d->onScreen(s, "?LIN:CONTROLNAME"));
        // The fields show stored settings only, so they are blank although the markup itself names
        // the target "Other".
        QCOMPARE(d->text(s, "?LIN:CONTROLNAME"), QString());
        QCOMPARE(d->text(s, "?LIN:PROCEDURENAME"), QString());
        QCOMPARE(d->text(s, "?Tooltip"), QStringLiteral("Click here..."));
        d->press(s, "?BUTTON2");
        QVERIFY(!d->findWindow("UpdateControlSettings"));
    }

private:
    // Looks the window up by name again, because the pointer from showTip cannot tell whether the
    // window has closed since.
    bool tipOpen() { return d->findWindow(QStringLiteral("TipWindow")) != nullptr; }
    QStringList shellOpened() { return d->shellRequests().opened; }
};

QTEST_MAIN(TipEditingTest)
#include "tst_tipediting.moc"
