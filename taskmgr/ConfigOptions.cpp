// The options window procedure.
#include "taskmgr/ConfigOptions.h"

#include "common/data/DataLayer.h"
#include "platform/classlib/Resizer.h"
#include "platform/profile/ProfileFile.h"
#include "platform/ui/Ctl.h"
#include "platform/ui/Window.h"
#include "taskmgr/Settings.h"
#include "taskmgr/TaskCalls.h"

using namespace dlv;

// Edits the alarm and new-task settings on member variables that are bound to the window's
// controls. Opening the window fills the members from the settings globals, the buttons and select
// lists change only the members, and save() carries them into the globals and the settings file.
// Staff and department names come from lists run as update procedures, which init() registers.
// Leaving without save() drops the edits together with the object.
ConfigOptions::ConfigOptions() : WindowProcedure(QStringLiteral("ConfigOptions")) {
    keepPosition = true; // in the section that also holds the four settings
}

ConfigOptions::~ConfigOptions() = default;

// Only describes the window; open() in init() creates it. The use names are plain strings that
// init(), takeAccepted() and takeSelected() repeat, so a renamed control must be renamed there
// too.
WindowDesc ConfigOptions::optionsWindow() {
    WindowDesc w;
    w.caption = QStringLiteral("Configuration Options");
    w.at = {0, 0, 269, 192};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.icon = QStringLiteral("Clock03.ico");
    w.msg = QStringLiteral("Configuration Options");
    w.help = QStringLiteral("SetupOptions");
    w.kind = WindowKind::MdiChild;
    w.attrs = WinResizable;

    const QString arial = QStringLiteral("Arial");
    // The window's Enter answers the hidden OK control, so this one carries no default flag.
    w.add(Ctl::button("?Button8", {14, 24, 70, 22}, "All Alarms")
              .icon("AlarmAll1.ico")
              .flat()
              .tip("Enable Alarms for All Tasks & Staff Names")
              .msg("Activate All Alarms")); // 1
    w.add(Ctl::button("?CallLookup", {98, 24, 70, 22}, "Select Name")
              .icon("OneAlarm.ico")
              .flat()
              .tip("Limit Alarms by a Staff Name")
              .msg("Alarms For One Staff Member")); // 2
    w.add(Ctl::button("?Button4:2", {182, 24, 70, 22}, "Alarms Off")
              .icon("AlarmOff.ico")
              .flat()
              .tip("Disable All Alarms")
              .msg("Alarms Off")); // 3
    w.add(Ctl::button("?CallLookup:2", {14, 112, 80, 16}, "Assigned Staff")
              .icon("Check1.ico")
              .flat()
              .attrs(AttrLeft)
              .tip("Select Default Assigned Staff Name")
              .msg("Select Staff")); // 4
    w.add(Ctl::button("?CallLookup:3", {14, 132, 80, 16}, "Dept/Category")
              .icon("Check1.ico")
              .flat()
              .attrs(AttrLeft)
              .tip("Select Default Dept/Category Name")
              .msg("Select Dept/Category")); // 5
    w.add(Ctl::entry("?DefaultNameMEM", {100, 115, 150, 10}, "@s35")
              .colors(-1, 0xC0C0C0)
              .tip("Default Staff Name")
              .msg("Default Name")); // 6
    w.add(Ctl::entry("?DefaultDeptMEM", {100, 135, 150, 10}, "@s35")
              .colors(-1, 0xC0C0C0)
              .tip("Default Dept/Category Name")
              .msg("Default Dept/Category")); // 7
    w.add(Ctl::button("?Close", {160, 170, 45, 14}, "OK")
              .tip("Close Options and Save Changes")
              .msg("Save Options")); // 8
    w.add(Ctl::button("?Cancel", {210, 170, 45, 14}, "Cancel")
              .tip("Close without saving changes")
              .msg("Cancel")); // 9
    w.add(Ctl::string("?STRING1", {10, 6, 150, 12}, "Select an Alarm Option:")
              .font(arial, 10, true)); // 10
    w.add(Ctl::string("?STRING1:2", {10, 94, 200, 12}, "Select New Task Default Options:")
              .font(arial, 10, true)); // 11
    w.add(Ctl::entry("?AlarmConfigMEM", {14, 52, 150, 10}, "@s35")
              .readOnly()
              .colors(-1, 0xC0C0C0)
              .font(arial, 8)
              .tip("Current Alarm Configuration ")
              .msg("Current Alarm Setting")); // 12
    // The box yields a word and not a flag: ticked stands for "Hide", unticked for "Show". That
    // word lands in DefaultAlarmMEM and is what save() stores.
    w.add(Ctl(ControlKind::Check, "?DefaultAlarmMEM", {14, 68, 150, 10}, "Hide Alarm Status Window")
              .checkValues("Hide", "Show")
              .tip("Check to hide the Alarm Status List window.  The window will \r\n"
                   "automatically reappear if an alarm sounds and is displayed in \r\n"
                   "the alarm status list window.")
              .msg("Show or Hide Alarm List Window"));                            // 13
    w.add(Ctl(ControlKind::Panel, "?Panel2", {6, 106, 257, 50}));                 // 14
    w.add(Ctl(ControlKind::Panel, "?Panel1", {6, 18, 257, 66}));                  // 15
    w.add(Ctl::button("?OK", {100, 170, 45, 14}, "ok").hidden().defaultButton()); // 16
    return w;
}

// The order of the steps matters: the tables open first, the controls are bound on the description
// before open() takes it, and the help and the resizer come last because they work on the opened
// window.
Reply ConfigOptions::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    setFirstField(QStringLiteral("?Button8"));
    // Keeps a request or response left by an earlier procedure from standing in the shared globals
    // while this window works.
    globalRequest() = RequestNone;
    globalResponse() = ResponseNone;
    // Without its tables the window could neither look up nor offer a name, so init() stops before
    // anything is opened.
    if (!tables_.open(WindowTables::StaffFile))
        return Reply::Break;
    WindowDesc desc = optionsWindow();
    // Through these bindings display() shows the members and update() reads the controls back into
    // them; the event methods below rely on both directions.
    desc.bindControl(QStringLiteral("?AlarmConfigMEM"), bind(AlarmConfigMEM));
    desc.bindControl(QStringLiteral("?DefaultNameMEM"), bind(DefaultNameMEM));
    desc.bindControl(QStringLiteral("?DefaultDeptMEM"), bind(DefaultDeptMEM));
    desc.bindControl(QStringLiteral("?DefaultAlarmMEM"), bind(DefaultAlarmMEM));
    open(desc);
    // Escape acts as the Cancel button, so it leaves without save().
    setEscapeControl(QStringLiteral("?Cancel"));
    help_ = std::make_unique<WindowHelp>(*this,
                                         std::vector<HelpControl>{{"?Button8", "BUTTON"},
                                                                  {"?CallLookup", "BUTTON"},
                                                                  {"?Button4:2", "BUTTON"},
                                                                  {"?CallLookup:2", "BUTTON"},
                                                                  {"?CallLookup:3", "BUTTON"},
                                                                  {"?DefaultNameMEM", "ENTRY"},
                                                                  {"?DefaultDeptMEM", "ENTRY"},
                                                                  {"?Close", "BUTTON"},
                                                                  {"?Cancel", "BUTTON"},
                                                                  {"?AlarmConfigMEM", "ENTRY"},
                                                                  {"?DefaultAlarmMEM", "CHECK"},
                                                                  {"?Panel2", "PANEL"},
                                                                  {"?Panel1", "PANEL"}},
                                         QStringLiteral("|"), 1);
    help_->prepare();
    setResizer(std::make_unique<Resizer>(window(), ResizeStrategy::Spread));
    // The numbers are the ones handed to run(): chooseStaff() asks for 1, chooseDept() for 2.
    setUpdateProcedure(1, [] { runTaskCall(QStringLiteral("lookupName")); });
    setUpdateProcedure(2, [] { runTaskCall(QStringLiteral("lookupDept")); });
    setUpdateProcedure(3, [] { runTaskCall(QStringLiteral("lookupName")); });
    return Reply::GoOn;
}

// Takes down what init() set up, the tables last. `help_` is still null when init() stopped early,
// hence the test.
Reply ConfigOptions::kill() {
    if (help_)
        help_->release();
    WindowProcedure::kill();
    tables_.close();
    return Reply::GoOn;
}

// Each member goes into its global first and the file entry is then written from the global, so
// the running program and the file hold the same text.
void ConfigOptions::save() {
    AlarmNameFilter = AlarmConfigMEM.str();
    UpdateDefaultName = DefaultNameMEM.str();
    UpdateDefaultDept = DefaultDeptMEM.str();
    AlarmHideShow = DefaultAlarmMEM.str();
    const QString ini = QString::fromLatin1(SettingsFileName);
    const QString section = QString::fromLatin1(ConfigSection);
    putProfileString(ini, section, QStringLiteral("NameFilter"), AlarmNameFilter.str());
    putProfileString(ini, section, QStringLiteral("UpdateDefaultName"), UpdateDefaultName.str());
    putProfileString(ini, section, QStringLiteral("UpdateDefaultDept"), UpdateDefaultDept.str());
    putProfileString(ini, section, QStringLiteral("AlarmHideShow"), AlarmHideShow.str());
}

// Changes `name` only when the list ends with a completed choice; a cancelled list leaves it as it
// was. With `onlyWhenUnknown` false the lookup is skipped and the list is offered at once. With it
// true, a name found by the key gives 0 from tryFetch(), `known` becomes true and no list opens.
void ConfigOptions::chooseStaff(FixedText<35>& name, bool onlyWhenUnknown) {
    // The key fetch below takes the name from the record buffer, so the buffer must be filled
    // before it.
    staffRecord().STAFFNAME = name.str();
    bool known = false;
    // A blank name is never a staff member's.
    if (onlyWhenUnknown && !name.isBlank() && staffHandler &&
        staffHandler->useFile() == ErrorLevel::Benign)
        known = staffHandler->tryFetch(Sta::KeyStaffname) == 0;
    if (!known && run(1, SelectRecord) == RequestCompleted)
        name = staffRecord().STAFFNAME.str();
}

// Works like chooseStaff(), but on the department record, with update procedure 2 and always for
// DefaultDeptMEM. A blank department counts as unknown, so the list is offered for it.
void ConfigOptions::chooseDept(bool onlyWhenUnknown) {
    deptRecord().DEPTNAME = DefaultDeptMEM.str();
    bool known = false;
    if (onlyWhenUnknown && !DefaultDeptMEM.isBlank() && deptHandler &&
        deptHandler->useFile() == ErrorLevel::Benign)
        known = deptHandler->tryFetch(Dep::KeyDept) == 0;
    if (!known && run(2, SelectRecord) == RequestCompleted)
        DefaultDeptMEM = deptRecord().DEPTNAME.str();
}

// Serves OK as well as Cancel, so the response set here is the same for both. Whether the settings
// are stored is decided in takeAccepted() alone.
void ConfigOptions::closeCancelled() {
    setResponse(RequestCancelled);
    post(EventCloseWindow);
}

// On opening, the base class handles the event first; then the members take the present globals
// and display() brings them to the screen. The base reply is kept in `r` and returned unchanged.
Reply ConfigOptions::takeWindowEvent() {
    if (event().code == EventOpenWindow) {
        const Reply r = WindowProcedure::takeWindowEvent();
        AlarmConfigMEM = AlarmNameFilter.str();
        DefaultNameMEM = UpdateDefaultName.str();
        DefaultDeptMEM = UpdateDefaultDept.str();
        DefaultAlarmMEM = AlarmHideShow.str();
        window().display();
        return r;
    }
    return WindowProcedure::takeWindowEvent();
}

// Runs in three stages: Alarms Off and the hidden OK before the base class, the closing of the
// window after it, and the remaining buttons last. Any base reply other than GoOn ends the call,
// so the later stages, the save for ?Close among them, do not run then.
Reply ConfigOptions::takeAccepted() {
    const int f = field();
    // These two act on the variables as they stand.
    if (f == window().number("?Button4:2")) {
        // The alarm scope is a single text: this phrase, "All Staff" or the name of one staff
        // member. It replaces whichever of them stood there.
        AlarmConfigMEM = QStringLiteral("Alarms Off");
        window().display();
    } else if (f == window().number("?OK")) {
        save(); // the window stays open
    }
    if (Reply r = WindowProcedure::takeAccepted(); r != Reply::GoOn)
        return r;
    // The close is only posted here, so for ?Close the call goes on to the last branch and saves.
    // ?Cancel matches none of the branches below, and its edits are dropped.
    if (f == window().number("?Close") || f == window().number("?Cancel"))
        closeCancelled();
    // The rest first read the controls back (the check box's "Hide" or "Show" included).
    if (f == window().number("?Button8")) {
        window().update();
        AlarmConfigMEM = QStringLiteral("All Staff");
        window().display();
    } else if (f == window().number("?CallLookup")) {
        window().update();
        chooseStaff(AlarmConfigMEM, false);
        reset(true);
    } else if (f == window().number("?CallLookup:2")) {
        window().update();
        chooseStaff(DefaultNameMEM, false);
        reset(true);
    } else if (f == window().number("?CallLookup:3")) {
        window().update();
        chooseDept(false);
        reset(true);
    } else if (f == window().number("?Close")) {
        // update() has to come before save(); otherwise text typed into an entry or a changed
        // check box might not yet be in the members that are stored.
        window().update();
        save();
    }
    return Reply::GoOn;
}

// Entering one of the three name entries checks its name and offers the list only if the name is
// blank or has no record. The base class sees the event afterwards in every case.
Reply ConfigOptions::takeSelected() {
    const int f = field();
    if (f == window().number("?DefaultNameMEM")) {
        chooseStaff(DefaultNameMEM, true);
        reset(false);
    } else if (f == window().number("?DefaultDeptMEM")) {
        chooseDept(true);
        reset(false);
    } else if (f == window().number("?AlarmConfigMEM")) {
        // The entry can also hold "All Staff" or "Alarms Off". Unless a staff member has that very
        // name, the lookup fails and the staff list is offered, and cancelling it keeps the
        // phrase.
        chooseStaff(AlarmConfigMEM, true);
        reset(false);
    }
    return WindowProcedure::takeSelected();
}

void ConfigOptionsProc() {
    ConfigOptions p;
    p.run();
}
