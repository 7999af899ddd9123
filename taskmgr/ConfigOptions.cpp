// The options window procedure.
#include "taskmgr/ConfigOptions.h"

#include "common/DataLayer.h"
#include "platform/classlib/Resizer.h"
#include "platform/profile/ProfileFile.h"
#include "platform/ui/Window.h"
#include "taskmgr/Settings.h"
#include "taskmgr/TaskCalls.h"

using namespace dlv;

namespace {

ControlDesc ctl(const char* use, ControlKind kind, QRect at, const char* text = "",
                unsigned attrs = AttrNone) {
    ControlDesc c;
    c.use = QString::fromLatin1(use);
    c.kind = kind;
    c.at = at;
    c.text = QString::fromUtf8(text);
    c.attrs = attrs;
    return c;
}

ControlDesc button(const char* use, QRect at, const char* text, const char* icon, const char* tip,
                   const char* msg, unsigned attrs = AttrFlat) {
    ControlDesc c = ctl(use, ControlKind::Button, at, text, attrs);
    c.icon = QString::fromLatin1(icon);
    c.tip = QString::fromUtf8(tip);
    c.msg = QString::fromUtf8(msg);
    return c;
}

ControlDesc entry(const char* use, QRect at, const char* tip, const char* msg,
                  unsigned attrs = AttrNone) {
    ControlDesc c = ctl(use, ControlKind::Entry, at, "", attrs);
    c.picture = QStringLiteral("@s35");
    c.tip = QString::fromUtf8(tip);
    c.msg = QString::fromUtf8(msg);
    c.backColor = 0xC0C0C0;
    return c;
}

ControlDesc heading(const char* use, QRect at, const char* text) {
    ControlDesc c = ctl(use, ControlKind::String, at, text);
    c.font = {QStringLiteral("Arial"), 10, true};
    return c;
}

} // namespace

ConfigOptions::ConfigOptions() : WindowProcedure(QStringLiteral("ConfigOptions")) {
    keepPosition = true; // in the section that also holds the four settings
}

ConfigOptions::~ConfigOptions() = default;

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

    // The window's Enter answers the hidden OK control, so this one carries no default flag.
    w.add(button("?Button8", {14, 24, 70, 22}, "All Alarms", "AlarmAll1.ico",
                 "Enable Alarms for All Tasks & Staff Names", "Activate All Alarms")); // 1
    w.add(button("?CallLookup", {98, 24, 70, 22}, "Select Name", "OneAlarm.ico",
                 "Limit Alarms by a Staff Name", "Alarms For One Staff Member")); // 2
    w.add(button("?Button4:2", {182, 24, 70, 22}, "Alarms Off", "AlarmOff.ico",
                 "Disable All Alarms", "Alarms Off")); // 3
    w.add(button("?CallLookup:2", {14, 112, 80, 16}, "Assigned Staff", "Check1.ico",
                 "Select Default Assigned Staff Name", "Select Staff",
                 AttrFlat | AttrLeft)); // 4
    w.add(button("?CallLookup:3", {14, 132, 80, 16}, "Dept/Category", "Check1.ico",
                 "Select Default Dept/Category Name", "Select Dept/Category",
                 AttrFlat | AttrLeft)); // 5
    w.add(entry("?DefaultNameMEM", {100, 115, 150, 10}, "Default Staff Name",
                "Default Name")); // 6
    w.add(entry("?DefaultDeptMEM", {100, 135, 150, 10}, "Default Dept/Category Name",
                "Default Dept/Category")); // 7
    ControlDesc ok = ctl("?Close", ControlKind::Button, {160, 170, 45, 14}, "OK");
    ok.tip = QStringLiteral("Close Options and Save Changes");
    ok.msg = QStringLiteral("Save Options");
    w.add(ok); // 8
    ControlDesc cancel = ctl("?Cancel", ControlKind::Button, {210, 170, 45, 14}, "Cancel");
    cancel.tip = QStringLiteral("Close without saving changes");
    cancel.msg = QStringLiteral("Cancel");
    w.add(cancel);                                                                       // 9
    w.add(heading("?STRING1", {10, 6, 150, 12}, "Select an Alarm Option:"));             // 10
    w.add(heading("?STRING1:2", {10, 94, 200, 12}, "Select New Task Default Options:")); // 11
    ControlDesc scope = entry("?AlarmConfigMEM", {14, 52, 150, 10}, "Current Alarm Configuration ",
                              "Current Alarm Setting", AttrReadOnly);
    scope.font = {QStringLiteral("Arial"), 8};
    w.add(scope); // 12
    ControlDesc hide =
        ctl("?DefaultAlarmMEM", ControlKind::Check, {14, 68, 150, 10}, "Hide Alarm Status Window");
    hide.trueValue = QStringLiteral("Hide");
    hide.falseValue = QStringLiteral("Show");
    hide.tip = QStringLiteral("Check to hide the Alarm Status List window.  The window will \r\n"
                              "automatically reappear if an alarm sounds and is displayed in \r\n"
                              "the alarm status list window.");
    hide.msg = QStringLiteral("Show or Hide Alarm List Window");
    w.add(hide);                                                  // 13
    w.add(ctl("?Panel2", ControlKind::Panel, {6, 106, 257, 50})); // 14
    w.add(ctl("?Panel1", ControlKind::Panel, {6, 18, 257, 66}));  // 15
    w.add(ctl("?OK", ControlKind::Button, {100, 170, 45, 14}, "ok",
              AttrHidden | AttrDefault)); // 16
    return w;
}

Reply ConfigOptions::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    setFirstField(QStringLiteral("?Button8"));
    globalRequest() = RequestNone;
    globalResponse() = ResponseNone;
    if (deptRelation) {
        if (deptRelation->open() != ErrorLevel::Benign)
            return Reply::Break;
        tablesOpen_ = true;
        if (staffHandler)
            staffHandler->useFile();
    }
    WindowDesc desc = optionsWindow();
    desc.bindControl(QStringLiteral("?AlarmConfigMEM"), bind(AlarmConfigMEM));
    desc.bindControl(QStringLiteral("?DefaultNameMEM"), bind(DefaultNameMEM));
    desc.bindControl(QStringLiteral("?DefaultDeptMEM"), bind(DefaultDeptMEM));
    desc.bindControl(QStringLiteral("?DefaultAlarmMEM"), bind(DefaultAlarmMEM));
    open(desc);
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
                                                                  {"?Panel1", "PANEL"},
                                                                  {"?OK", "BUTTON"}},
                                         QStringLiteral("|"), 1);
    help_->prepare();
    setResizer(std::make_unique<Resizer>(window(), ResizeStrategy::Spread));
    setUpdateProcedure(1, [] { runTaskCall(QStringLiteral("lookupName")); });
    setUpdateProcedure(2, [] { runTaskCall(QStringLiteral("lookupDept")); });
    setUpdateProcedure(3, [] { runTaskCall(QStringLiteral("lookupName")); });
    return Reply::GoOn;
}

Reply ConfigOptions::kill() {
    if (help_)
        help_->release();
    WindowProcedure::kill();
    if (tablesOpen_ && deptRelation)
        deptRelation->close();
    tablesOpen_ = false;
    return Reply::GoOn;
}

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

void ConfigOptions::chooseStaff(FixedText<35>& name, bool onlyWhenUnknown) {
    staffRecord().STAFFNAME = name.str();
    bool known = false;
    // A blank name is never a staff member's.
    if (onlyWhenUnknown && !name.isBlank() && staffHandler &&
        staffHandler->useFile() == ErrorLevel::Benign)
        known = staffHandler->tryFetch(Sta::KeyStaffname) == 0;
    if (!known && run(1, SelectRecord) == RequestCompleted)
        name = staffRecord().STAFFNAME.str();
}

void ConfigOptions::chooseDept(bool onlyWhenUnknown) {
    deptRecord().DEPTNAME = DefaultDeptMEM.str();
    bool known = false;
    if (onlyWhenUnknown && !DefaultDeptMEM.isBlank() && deptHandler &&
        deptHandler->useFile() == ErrorLevel::Benign)
        known = deptHandler->tryFetch(Dep::KeyDept) == 0;
    if (!known && run(2, SelectRecord) == RequestCompleted)
        DefaultDeptMEM = deptRecord().DEPTNAME.str();
}

void ConfigOptions::closeCancelled() {
    setResponse(RequestCancelled);
    post(EventCloseWindow);
}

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

Reply ConfigOptions::takeAccepted() {
    const int f = field();
    // These two act on the variables as they stand.
    if (f == window().number("?Button4:2")) {
        AlarmConfigMEM = QStringLiteral("Alarms Off");
        window().display();
    } else if (f == window().number("?OK")) {
        save(); // the window stays open
    }
    if (Reply r = WindowProcedure::takeAccepted(); r != Reply::GoOn)
        return r;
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
        window().update();
        save();
    }
    return Reply::GoOn;
}

Reply ConfigOptions::takeSelected() {
    const int f = field();
    if (f == window().number("?DefaultNameMEM")) {
        chooseStaff(DefaultNameMEM, true);
        reset(false);
    } else if (f == window().number("?DefaultDeptMEM")) {
        chooseDept(true);
        reset(false);
    } else if (f == window().number("?AlarmConfigMEM")) {
        chooseStaff(AlarmConfigMEM, true);
        reset(false);
    }
    return WindowProcedure::takeSelected();
}

void ConfigOptionsProc() {
    ConfigOptions p;
    p.run();
}
