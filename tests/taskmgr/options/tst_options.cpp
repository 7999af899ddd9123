// The options window as the user meets it: OK and Cancel, the keys written and their order, the
// check box, the staff and department lookups (and that they do not open again after Cancel),
// and two options windows where the last OK wins.
#include "common/data/DataLayer.h"
#include "helptips/Kelvor.h"
#include "platform/classlib/WindowStateStore.h"
#include "platform/profile/ProfileFile.h"
#include "platform/testkit/TestDriver.h"
#include "platform/threads/Scheduler.h"
#include "taskmgr/ConfigOptions.h"
#include "taskmgr/Settings.h"
#include "taskmgr/TaskCalls.h"
#include "taskmgr/lookupName.h"

#include <QFile>
#include <QtTest>

using namespace dlv;

namespace {

// What the lookup doubles were asked and what they answer.
struct Lookups {
    // Both doubles append to the same two lists, so calls and requests stay in step: entry n of
    // one belongs to entry n of the other. The tests compare whole lists, so a call too many fails
    // just as a missing one does.
    QStringList calls;    // "lookupName:<name it was given>", "lookupDept:<dept>"
    QStringList requests; // the request each was called with
    QString staffChoice;  // empty: the list is cancelled
    QString deptChoice;
};
// The doubles are plain functions with nothing captured, so they share this one object with the
// tests. The OptionsFixture constructor resets it; a test must therefore set staffChoice or
// deptChoice after it has built its fixture, or the choice is lost and the double cancels.
Lookups lookups;

// Follows the calling convention of the lookups: the name arrives in the staff record, the request
// in globalRequest(), and the outcome goes back through globalResponse().
void fakeLookupName() {
    lookups.calls << QStringLiteral("lookupName:") + staffRecord().STAFFNAME.str();
    lookups.requests << QString::number(globalRequest());
    // On cancel the record is left untouched and still holds the name handed in, so the response
    // is the one sign the caller has that nothing was chosen.
    if (lookups.staffChoice.isEmpty()) {
        globalResponse() = RequestCancelled;
        return;
    }
    // The choice travels back in the record buffer; RequestCompleted tells the caller to take it
    // from there.
    staffRecord().STAFFNAME = lookups.staffChoice;
    globalResponse() = RequestCompleted;
}

// Same convention as fakeLookupName, but through the department record. It reads deptChoice, so a
// test can let one list complete while the other is cancelled.
void fakeLookupDept() {
    lookups.calls << QStringLiteral("lookupDept:") + deptRecord().DEPTNAME.str();
    lookups.requests << QString::number(globalRequest());
    if (lookups.deptChoice.isEmpty()) {
        globalResponse() = RequestCancelled;
        return;
    }
    deptRecord().DEPTNAME = lookups.deptChoice;
    globalResponse() = RequestCompleted;
}

// Built as a local in each test function. The driver is a member, so it exists before the
// constructor body runs and is destroyed after the destructor body; DataLayerInit and
// DataLayerKill both happen while it is alive.
struct OptionsFixture {
    TestDriver d;
    OptionsFixture() {
        // The settings are globals that outlive a test, so all four get a known value here. A test
        // that needs another value sets it after building the fixture and before open(), because
        // the window shows what the globals hold when it opens.
        AlarmNameFilter = QStringLiteral("All Staff");
        UpdateDefaultName = QStringLiteral("Ann");
        UpdateDefaultDept = QStringLiteral("Sales");
        AlarmHideShow = QStringLiteral("Show");
        lookups = Lookups();
        // Registered by name, so the options window reaches the doubles instead of real lists.
        // realStaffList puts the real procedure back under the same name.
        setTaskCall(QStringLiteral("lookupName"), &fakeLookupName);
        setTaskCall(QStringLiteral("lookupDept"), &fakeLookupDept);
        // Same INI file as key() reads. With this store in place the window also saves its
        // placement there, which positionInTheSettingsSection relies on.
        setWindowStateStore(std::make_shared<WindowStateStore>(QStringLiteral("DLV22.INI")));
        DataLayerInit();
    }
    // A failed QVERIFY or QCOMPARE returns from the test at once, so windows and dialogs may still
    // be open here. They have to go, and their threads have to finish, before the data layer is
    // shut down.
    ~OptionsFixture() {
        // Limited to eight rounds, so a window that refuses to close cannot hang the whole test
        // run.
        for (int guard = 0; guard < 8 && !d.windows().empty(); ++guard) {
            // Dialogs are answered before the close box is used, since a window waiting on a
            // dialog could not act on it.
            while (d.hasPendingDialog())
                d.answer(0);
            d.closeBox(*d.windows().back());
        }
        d.runUntilIdle();
        DataLayerKill();
        // The store and the two calls are registered globally; clearing them keeps this fixture's
        // doubles from reaching whatever runs next.
        setWindowStateStore(nullptr);
        setTaskCall(QStringLiteral("lookupName"), nullptr);
        setTaskCall(QStringLiteral("lookupDept"), nullptr);
    }
    // Adds the names from a body run by the driver. A failed QCOMPARE in the lambda returns from
    // the lambda alone, which leaves done false; the QVERIFY at the end then returns from addStaff
    // alone, and the calling test goes on with its failure recorded.
    void addStaff(const QStringList& names) {
        bool done = false;
        d.start([&] {
            staffRelation->open();
            QCOMPARE(staffHandler->useFile(), ErrorLevel::Benign);
            for (const QString& n : names) {
                // Clearing before each name keeps fields of the previous record out of the next
                // one.
                staffFile().clearBuffer();
                staffRecord().STAFFNAME = n;
                QCOMPARE(staffFile().add(), 0);
            }
            staffRelation->close();
            done = true;
        });
        QVERIFY(d.runUntil([&] { return done; }));
    }
    // Works like addStaff, for a single department: the done flag shows that the body got to its
    // end with the record added.
    void addDept(const QString& name) {
        bool done = false;
        d.start([&] {
            deptRelation->open();
            QCOMPARE(deptHandler->useFile(), ErrorLevel::Benign);
            deptFile().clearBuffer();
            deptRecord().DEPTNAME = name;
            QCOMPARE(deptFile().add(), 0);
            deptRelation->close();
            done = true;
        });
        QVERIFY(d.runUntil([&] { return done; }));
    }
    // Runs until idle so that the window is up before it is looked up by procedure name. That
    // lookup cannot tell two options windows apart, so lastOkWins calls this once and finds its
    // second window by itself.
    Window& open() {
        d.start([] { ConfigOptionsProc(); });
        d.runUntilIdle();
        return d.window(QStringLiteral("ConfigOptions"));
    }
    QString key(const char* k) {
        return getProfileString(QStringLiteral("DLV22.INI"), QStringLiteral("ConfigOptions"),
                                QString::fromLatin1(k), QStringLiteral("<none>"));
    }
    // Expected lists in the tests follow this order: name filter, default name, default
    // department, alarm setting. It is also the order in which okSavesInOrder expects the keys in
    // the file.
    QStringList globals() {
        return {AlarmNameFilter.str(), UpdateDefaultName.str(), UpdateDefaultDept.str(),
                AlarmHideShow.str()};
    }
};

} // namespace

// No state is kept in the class. Each test function, and each row of a data-driven one, builds its
// own OptionsFixture and starts from the same four settings.
class TestOptions : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheSettings() {
        OptionsFixture f;
        Window& w = f.open();
        QCOMPARE(w.caption(), QString("Configuration Options"));
        QCOMPARE(f.d.text(w, "?AlarmConfigMEM").trimmed(), QString("All Staff"));
        QCOMPARE(f.d.text(w, "?DefaultNameMEM").trimmed(), QString("Ann"));
        QCOMPARE(f.d.text(w, "?DefaultDeptMEM").trimmed(), QString("Sales"));
        // The box stands for hiding, so the setting "Show" opens it unchecked and "Hide" opens it
        // checked.
        QVERIFY(!f.d.control(w, "?DefaultAlarmMEM").checked());
        // The focus starts on a button, not on one of the three text fields. Entering a field can
        // open a lookup list, so this is also why no call is recorded below.
        QCOMPARE(w.focused(), w.number("?Button8"));
        QVERIFY(!f.d.visible(w, "?OK"));
        QVERIFY(lookups.calls.isEmpty());
    }

    // Each scope button, then Cancel, the close box or Escape: nothing reaches the globals or
    // the file.
    void cancelKeepsEverything_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("shown");
        // The test compares this with "close box" and "Escape"; other text, "Cancel" included,
        // falls through to pressing the Cancel button.
        QTest::addColumn<QString>("leave");
        QTest::newRow("all alarms") << "?Button8"
                                    << "All Staff"
                                    << "Cancel";
        // "Bob" is what the test sets as staffChoice, so this row goes through the lookup double.
        QTest::newRow("select name") << "?CallLookup"
                                     << "Bob"
                                     << "Cancel";
        QTest::newRow("alarms off") << "?Button4:2"
                                    << "Alarms Off"
                                    << "Cancel";
        QTest::newRow("alarms off, close box") << "?Button4:2"
                                               << "Alarms Off"
                                               << "close box";
        QTest::newRow("all alarms, Escape") << "?Button8"
                                            << "All Staff"
                                            << "Escape";
    }
    void cancelKeepsEverything() {
        QFETCH(QString, button);
        QFETCH(QString, shown);
        QFETCH(QString, leave);
        OptionsFixture f;
        // "Carol" is none of the texts in the shown column. With the fixture's own "All Staff"
        // here, the rows that press ?Button8 would pass even if the button wrote the global
        // straight away.
        AlarmNameFilter = QStringLiteral("Carol");
        lookups.staffChoice = QStringLiteral("Bob");
        Window& w = f.open();
        f.d.press(w, button);
        QCOMPARE(f.d.text(w, "?AlarmConfigMEM").trimmed(), shown);
        // The box and the department are changed too, so that leaving has something to throw away
        // in fields other than the scope: without that, "Sales" and "Show" below would prove
        // nothing.
        f.d.setChecked(w, "?DefaultAlarmMEM", true);
        f.d.type(w, "?DefaultDeptMEM", "Typed");
        if (leave == "close box")
            f.d.closeBox(w);
        else if (leave == "Escape")
            f.d.key(w, KeyEsc);
        else
            f.d.press(w, "?Cancel");
        QVERIFY(!f.d.findWindow("ConfigOptions"));
        QCOMPARE(f.globals(), (QStringList{"Carol", "Ann", "Sales", "Show"}));
        QCOMPARE(f.key("NameFilter"), QString("<none>"));
        for (const char* k : {"UpdateDefaultName", "UpdateDefaultDept", "AlarmHideShow"})
            QCOMPARE(f.key(k), QString("<none>"));
    }

    // OK writes the four keys, in this order, with trailing blanks removed, and closes.
    void okSavesInOrder() {
        OptionsFixture f;
        Window& w = f.open();
        f.d.press(w, "?Button4:2");
        f.d.setChecked(w, "?DefaultAlarmMEM", true);
        // Set before the press, because the double reads it during the call. The department then
        // comes from a completed lookup while the name below is typed, so both ways of filling a
        // field are saved.
        lookups.deptChoice = QStringLiteral("Accounts");
        f.d.press(w, "?CallLookup:3");
        f.d.type(w, "?DefaultNameMEM", "Zoe   ");
        // ?Close is the visible button that saves and closes; the hidden ?OK saves without
        // closing, as enterSavesAndStays shows.
        f.d.press(w, "?Close");
        QVERIFY(!f.d.findWindow("ConfigOptions"));
        QCOMPARE(f.globals(), (QStringList{"Alarms Off", "Zoe", "Accounts", "Hide"}));
        // The file is read raw because key() returns one value at a time and cannot show the order
        // of the keys.
        QFile ini(profilePath("DLV22.INI"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(ini.readAll());
        // The line end is part of each search text, so blanks left after a value would make the
        // search fail: "Zoe   " followed by a line end is not found and gives -1.
        const int a = text.indexOf("NameFilter=Alarms Off\r\n");
        const int b = text.indexOf("UpdateDefaultName=Zoe\r\n");
        const int c = text.indexOf("UpdateDefaultDept=Accounts\r\n");
        const int e = text.indexOf("AlarmHideShow=Hide\r\n");
        // Checking a against zero is enough. A missing later key gives -1, which cannot be greater
        // than the index before it, so the chain of comparisons breaks there.
        QVERIFY2(a >= 0 && a < b && b < c && c < e, qPrintable(text));
        QVERIFY(text.contains("[ConfigOptions]"));
    }

    void checkBox_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("checkedAtOpen");
        // The state the box must have when OK is pressed, not a click: where it equals
        // checkedAtOpen the box is left alone.
        QTest::addColumn<bool>("check");
        QTest::addColumn<QString>("saved");
        QTest::newRow("uncheck saves Show") << "Hide" << true << false << "Show";
        QTest::newRow("check saves Hide") << "Show" << false << true << "Hide";
        QTest::newRow("left checked") << "Hide" << true << true << "Hide";
        // A blank setting opens unchecked, and OK turns it into an explicit "Show" although the
        // user changed nothing.
        QTest::newRow("blank left as is saves Show") << "" << false << false << "Show";
    }
    void checkBox() {
        QFETCH(QString, before);
        QFETCH(bool, checkedAtOpen);
        QFETCH(bool, check);
        QFETCH(QString, saved);
        OptionsFixture f;
        AlarmHideShow = before;
        Window& w = f.open();
        QCOMPARE(f.d.control(w, "?DefaultAlarmMEM").checked(), checkedAtOpen);
        // Touching the box only when the state differs keeps the last two rows honest: they must
        // save correctly from a box nobody has used.
        if (check != checkedAtOpen)
            f.d.setChecked(w, "?DefaultAlarmMEM", check);
        f.d.press(w, "?Close");
        QCOMPARE(AlarmHideShow.str(), saved);
        QCOMPARE(f.key("AlarmHideShow"), saved);
    }

    // The hidden OK control (Enter) saves and leaves the window open.
    void enterSavesAndStays() {
        OptionsFixture f;
        Window& w = f.open();
        f.d.press(w, "?Button4:2");
        f.d.key(w, KeyEnter);
        QVERIFY(f.d.findWindow("ConfigOptions"));
        QCOMPARE(AlarmNameFilter.str(), QString("Alarms Off"));
        QCOMPARE(f.key("NameFilter"), QString("Alarms Off"));
        // Cancel drops what changed since the last save and does not go back to the values at
        // opening: the scope shows "All Staff" again, yet the saved "Alarms Off" stays.
        f.d.press(w, "?Button8");
        f.d.press(w, "?Cancel");
        QCOMPARE(AlarmNameFilter.str(), QString("Alarms Off"));
    }

    // The three lookup buttons: select request, the current text handed in, the choice copied
    // on completion only.
    void lookupButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        // Name of the lookup and the text it must be given, as the doubles record it;
        // "lookupDept:Sales" means the department field's text reached the department record.
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QString>("after");
        QTest::newRow("scope, chosen") << "?CallLookup"
                                       << "?AlarmConfigMEM"
                                       << "lookupName:All Staff" << true << "Chosen";
        QTest::newRow("scope, cancelled") << "?CallLookup"
                                          << "?AlarmConfigMEM"
                                          << "lookupName:All Staff" << false << "All Staff";
        QTest::newRow("default name, chosen") << "?CallLookup:2"
                                              << "?DefaultNameMEM"
                                              << "lookupName:Ann" << true << "Chosen";
        QTest::newRow("default name, cancelled") << "?CallLookup:2"
                                                 << "?DefaultNameMEM"
                                                 << "lookupName:Ann" << false << "Ann";
        QTest::newRow("dept, chosen") << "?CallLookup:3"
                                      << "?DefaultDeptMEM"
                                      << "lookupDept:Sales" << true << "Chosen";
        QTest::newRow("dept, cancelled") << "?CallLookup:3"
                                         << "?DefaultDeptMEM"
                                         << "lookupDept:Sales" << false << "Sales";
    }
    void lookupButtons() {
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(QString, call);
        QFETCH(bool, choose);
        QFETCH(QString, after);
        OptionsFixture f;
        // "Ann" and "Sales" are stored so that the two default fields hold known names, and
        // entering one of them gives no reason for a list of its own.
        f.addStaff({"Ann"});
        f.addDept("Sales");
        // One answer serves both doubles. When choose is false both stay empty, which the doubles
        // treat as a cancelled list.
        if (choose)
            lookups.staffChoice = lookups.deptChoice = QStringLiteral("Chosen");
        Window& w = f.open();
        f.d.press(w, button);
        // Comparing the whole list shows that the press made exactly one call, with no second one
        // from the check on entering a field.
        QCOMPARE(lookups.calls, QStringList{call});
        QCOMPARE(lookups.requests, QStringList{QString::number(SelectRecord)});
        QCOMPARE(f.d.text(w, field).trimmed(), after);
        QCOMPARE(AlarmNameFilter.str(), QString("All Staff")); // nothing saved yet
    }

    // Entering a field opens its list only when its text is no known name, and a cancelled
    // list does not open again when the focus comes back.
    void lookupOnEntering_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text"); // set as the global before opening
        QTest::addColumn<QString>("call"); // empty: no list
        // The stored name is "Ann", so this row shows that letter case does not matter when a name
        // is checked.
        QTest::newRow("known name") << "?DefaultNameMEM"
                                    << "ann"
                                    << "";
        QTest::newRow("unknown name") << "?DefaultNameMEM"
                                      << "Nobody"
                                      << "lookupName:Nobody";
        // A blank text counts as unknown: the list opens and is handed an empty name.
        QTest::newRow("blank name") << "?DefaultNameMEM"
                                    << ""
                                    << "lookupName:";
        QTest::newRow("known dept") << "?DefaultDeptMEM"
                                    << "SALES"
                                    << "";
        QTest::newRow("blank dept") << "?DefaultDeptMEM"
                                    << ""
                                    << "lookupDept:";
        // "All Staff" and "Alarms Off" are proper scope settings but no staff names, so entering
        // the scope field opens the list for both. The field is checked against the staff file
        // alone.
        QTest::newRow("scope all staff") << "?AlarmConfigMEM"
                                         << "All Staff"
                                         << "lookupName:All Staff";
        QTest::newRow("scope alarms off") << "?AlarmConfigMEM"
                                          << "Alarms Off"
                                          << "lookupName:Alarms Off";
        QTest::newRow("scope a staff name") << "?AlarmConfigMEM"
                                            << "Ann"
                                            << "";
    }
    void lookupOnEntering() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, call);
        OptionsFixture f;
        f.addStaff({"Ann"});
        f.addDept("Sales");
        // The row's text goes to the field under test and the other fields get their usual values.
        // The two default fields then hold known names and can serve as a stopover later on.
        AlarmNameFilter = field == "?AlarmConfigMEM" ? text : QStringLiteral("All Staff");
        UpdateDefaultName = field == "?DefaultNameMEM" ? text : QStringLiteral("Ann");
        UpdateDefaultDept = field == "?DefaultDeptMEM" ? text : QStringLiteral("Sales");
        Window& w = f.open();
        f.d.focus(w, field);
        QCOMPARE(lookups.calls, call.isEmpty() ? QStringList{} : QStringList{call});
        QCOMPARE(f.d.text(w, field).trimmed(), text); // cancelled: left as it was
        // Activating the window brings the focus back without the user having left the field, so
        // the cancelled list must not open a second time.
        f.d.activate(w);
        f.d.runUntilIdle();
        QCOMPARE(lookups.calls.size(), call.isEmpty() ? 0 : 1);
        // Leaving the field (for one whose name is known) and coming back asks again.
        f.d.focus(w, field == "?DefaultDeptMEM" ? "?DefaultNameMEM" : "?DefaultDeptMEM");
        f.d.focus(w, field);
        // For "Nobody" the count runs 1 on entering, 1 after the window is activated again, 2
        // after leaving and coming back. For a known name it stays 0 throughout.
        QCOMPARE(lookups.calls.size(), call.isEmpty() ? 0 : 2);
    }

    // The real staff list, called with the select request: a name of the full 35 characters
    // becomes the scope whole.
    void realStaffList() {
        OptionsFixture f;
        // Must come after the fixture is built, as its constructor registers the double under this
        // name. The destructor clears the entry, whichever procedure it holds.
        setTaskCall(QStringLiteral("lookupName"), &lookupNameProc);
        // 34 times L and a final Z make 35 characters. The different last letter shows up a cut at
        // the end, which a row of equal letters would make hard to spot in the failure text.
        const QString longName = QString(34, QLatin1Char('L')) + QLatin1Char('Z');
        f.addStaff({longName});
        Window& w = f.open();
        f.d.press(w, "?CallLookup");
        Window& list = f.d.window("lookupName");
        // The list is a call made by the options window and runs on that window's thread, not on
        // one of its own.
        QCOMPARE(list.thread(), w.thread());
        f.d.selectRow(list, "?Browse:1", 1);
        f.d.press(list, "?Select:2");
        QVERIFY(!f.d.findWindow("lookupName"));
        QCOMPARE(f.d.text(w, "?AlarmConfigMEM").trimmed(), longName);
        f.d.press(w, "?Close");
        QCOMPARE(AlarmNameFilter.str(), longName);
        QCOMPARE(f.key("NameFilter"), longName);
    }

    // Two options windows at once: each saves what it shows, and the last OK wins.
    void lastOkWins() {
        OptionsFixture f;
        Window& first = f.open();
        // Started by hand instead of through open(), whose lookup by name could return the first
        // window again.
        f.d.start([] { ConfigOptionsProc(); });
        f.d.runUntilIdle();
        Window* second = nullptr;
        // Both windows have the same procedure name, so the second is the one at another address.
        for (Window* w : f.d.windows())
            if (w->procedure() == "ConfigOptions" && w != &first)
                second = w;
        QVERIFY(second);
        f.d.press(first, "?Button4:2");
        f.d.type(first, "?DefaultDeptMEM", "First");
        f.d.type(*second, "?DefaultDeptMEM", "Second");
        f.d.press(first, "?Close");
        QCOMPARE(f.globals(), (QStringList{"Alarms Off", "Ann", "First", "Show"}));
        f.d.press(*second, "?Close");
        // The second window still shows the "All Staff" it opened with and writes it over "Alarms
        // Off", although its scope was not touched. OK saves everything the window shows, not just
        // the fields that changed.
        QCOMPARE(f.globals(), (QStringList{"All Staff", "Ann", "Second", "Show"}));
        QCOMPARE(f.key("NameFilter"), QString("All Staff"));
        QCOMPARE(f.key("UpdateDefaultDept"), QString("Second"));
    }

    // A right-click on a control asks for its tip by the window's table.
    void tips_data() {
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("type");
        QTest::newRow("button") << "?CallLookup:3"
                                << "BUTTON";
        QTest::newRow("entry") << "?DefaultDeptMEM"
                               << "ENTRY";
        QTest::newRow("check box") << "?DefaultAlarmMEM"
                                   << "CHECK";
    }
    void tips() {
        QFETCH(QString, use);
        QFETCH(QString, type);
        SetWhatsThisText(QStringLiteral("&What's This?"));
        OptionsFixture f;
        f.addDept("Sales"); // known: entering the field opens no list
        Window& w = f.open();
        // The answer to the popup menu has to be in place before the right-click that opens it.
        f.d.scriptPopup(1);
        QTest::mouseClick(f.d.control(w, use).widget(), Qt::RightButton);
        f.d.runUntilIdle();
        const TipRequest tip = currentTipRequest();
        QCOMPARE(tip.TipControlName, use);
        QCOMPARE(tip.TipControlType, type);
        QCOMPARE(tip.TipProcedureName, QString("ConfigOptions"));
        QCOMPARE(tip.TipFileName, QString("Dolvan22.klv"));
        // The click on the entry row may move the focus into the department field; "Sales" is on
        // file, so this must not bring up a list.
        QVERIFY(lookups.calls.isEmpty());
    }

    // The window keeps its place in the same section as the four settings.
    void positionInTheSettingsSection() {
        OptionsFixture f;
        Window& w = f.open();
        f.d.press(w, "?Cancel");
        QFile ini(profilePath("DLV22.INI"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(ini.readAll());
        QVERIFY2(text.contains("[ConfigOptions]"), qPrintable(text));
        QCOMPARE(f.key("NameFilter"), QString("<none>"));
    }
};

QTEST_MAIN(TestOptions)
#include "tst_options.moc"
