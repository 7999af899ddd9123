// The frame procedure: description, start table, toolbar forwarding, settings read at open,
// the frame hook and the frame's position.
#include "taskmgr/Main.h"

#include "helptips/wmhook.h"
#include "platform/profile/ProfileFile.h"
#include "platform/threads/Scheduler.h"
#include "platform/ui/Ctl.h"
#include "taskmgr/AboutDolvan.h"
#include "taskmgr/AlarmStatus.h"
#include "taskmgr/BrowseOverDueTasks.h"
#include "taskmgr/ConfigOptions.h"
#include "taskmgr/KVViewToo.h"
#include "taskmgr/LastUpdateBrowse.h"
#include "taskmgr/Settings.h"
#include "taskmgr/StartUpSplash.h"
#include "taskmgr/TaskTreeWindow.h"
#include "taskmgr/lookupDept.h"
#include "taskmgr/lookupName.h"
#include "taskmgr/reports/All_Staff_Assigned_Rept.h"
#include "taskmgr/reports/Completed_by_Staff.h"
#include "taskmgr/reports/OverDue_Report.h"
#include "taskmgr/reports/ReportPendingRecurringByDept.h"
#include "taskmgr/reports/ReptOnHoldByDept.h"

using namespace dlv;

namespace {

// Builds the frame window and starts the other procedures from it, each on its own thread. A press
// on a menu item or tool button reaches takeAccepted, which first offers it to forwardRecordButton
// and then looks the control up in frameStarts. That gives a procedure name, for which
// procedureTable holds the body to run. The name is the only link between the two tables, so its
// spelling must match in both. Two procedures start along with the frame, and the splash follows
// once the window opens and the settings are read.
constexpr std::size_t ThreadStack = 25000;
constexpr std::size_t SmallestStack = 20000;

// Flat icon buttons; the record buttons (fixed numbers) start disabled until a browse needs them.
Ctl tool(const char* use, int number, const char* tip, const char* icon, const char* msg = "") {
    Ctl c = Ctl::iconButton(QString::fromLatin1(use), {}, QString::fromLatin1(icon))
                .number(number)
                .tip(QString::fromUtf8(tip))
                .msg(QString::fromUtf8(msg));
    // A number of 0 stands for no fixed number: ?BUTTON2 passes 0 and stays enabled, while
    // ?TOOLBAR:INSERT passes 3001 and starts disabled.
    if (number)
        c.disabled();
    return c;
}

} // namespace

namespace {

// One table for the whole program, built on the first call. It is handed out by a reference that
// can be written through, because setProcedureBody swaps bodies in place; other callers get it
// read-only from frameProcedures.
std::vector<ProcedureStart>& procedureTable() {
    // A null body: the procedure is not part of the program yet.
    static std::vector<ProcedureStart> table = {
        {"AlarmStatus", &AlarmStatusProc},
        {"KVViewToo", &KVViewTooProc},
        {"ConfigOptions", &ConfigOptionsProc},
        {"Archive", nullptr},
        {"Export", nullptr},
        {"ExportByStatus", nullptr},
        {"TaskTree", &TaskTreeProc},
        {"BrowseOverDueTasks", &BrowseOverDueTasksProc},
        {"LastUpdateBrowse", &LastUpdateBrowseProc},
        {"lookupName", &lookupNameProc},
        {"lookupDept", &lookupDeptProc},
        {"Filtered_Rept_Window", nullptr},
        {"ReportPendingRecurringByDept", &ReportPendingRecurringByDeptProc},
        {"All_Staff_Assigned_Rept", &All_Staff_Assigned_ReptProc},
        {"Completed_by_Staff", &Completed_by_StaffProc},
        {"ReptOnHoldByDept", &ReptOnHoldByDeptProc},
        {"OverDue_Report", &OverDue_ReportProc},
        {"ExportDataForm", nullptr},
        {"AboutDolvan", &AboutDolvanProc},
        {"StartUpSplash", &StartUpSplashProc},
    };
    return table;
}

} // namespace

const std::vector<ProcedureStart>& frameProcedures() {
    return procedureTable();
}

// Replaces a body but never adds a row: an unknown name, or one in different letter case, changes
// nothing and gives false. A null `body` is accepted and makes the procedure start nothing. No
// lock guards the table, so bodies have to be set before other threads read it.
bool setProcedureBody(const QString& procedure, void (*body)()) {
    for (auto& p : procedureTable()) {
        if (procedure == QLatin1String(p.procedure)) {
            p.body = body;
            return true;
        }
    }
    return false;
}

// Null covers two cases alike: a name that is not in the table, and a listed one without a body,
// such as Archive. startProcedure treats both as nothing to start.
void (*procedureBody(const QString& procedure))() {
    for (const auto& p : frameProcedures())
        if (procedure == QLatin1String(p.procedure))
            return p.body;
    return nullptr;
}

// Several controls may lead to one procedure: KVViewToo starts from its menu item and from
// ?BUTTON2. AlarmStatus and StartUpSplash have no row because the frame starts them itself. A
// control must be spelled as in frameWindow and a procedure as in procedureTable.
const std::vector<FrameStart>& frameStarts() {
    static const std::vector<FrameStart> table = {
        {"?ALARMSOPTIONS", "ConfigOptions"},
        {"?FILEARCHIVE", "Archive"},
        {"?FILEITEM28", "Export"},
        {"?FILEFILEMANAGEMENTEXPORTTASKSBYSTATUS", "ExportByStatus"},
        {"?BROWSEBROWSETODOTASKLIST", "KVViewToo"},
        {"?BROWSETASKTREE", "TaskTree"},
        {"?BROWSEOVERDUEPENDINGTODOTASKS", "BrowseOverDueTasks"},
        {"?LASTUPDATELIST", "LastUpdateBrowse"},
        {"?BROWSEMAINTAINLISTSSTAFFLIST", "lookupName"},
        {"?BROWSEMAINTAINLISTSDEPTCATEGORY", "lookupDept"},
        {"?REPORTSFILTEREDREPORTS", "Filtered_Rept_Window"},
        {"?REPORTSPENDINGRECURRINGTASKSBYASSIGNEDSTAFF", "ReportPendingRecurringByDept"},
        {"?REPORTSPENDINGTASKSBYASSIGNEDSTAFF", "All_Staff_Assigned_Rept"},
        {"?REPORTSCOMPLETETASKSBYASSIGNEDSTAFF", "Completed_by_Staff"},
        {"?REPORTSSTANDARDREPORTSALLONHOLDTASKSSORTEDBYDEPTCATEGORY", "ReptOnHoldByDept"},
        {"?REPORTSSTANDARDREPORTSITEM25", "OverDue_Report"},
        {"?REPORTSSTANDARDREPORTSSIMPLETEXTREPORT", "ExportDataForm"},
        {"?ABOUT", "AboutDolvan"},
        {"?BUTTON2", "KVViewToo"},
        {"?BUTTON14", "BrowseOverDueTasks"},
    };
    return table;
}

// These numbers must equal the ones frameWindow gives the same buttons, because
// forwardRecordButton looks for the pressed control's number here. A button left out of this table
// would not be passed on to a browse.
const std::vector<RecordButton>& recordButtons() {
    static const std::vector<RecordButton> table = {
        {"?TOOLBAR:TOP", 3006},    {"?TOOLBAR:PAGEUP", 3008},   {"?TOOLBAR:UP", 3010},
        {"?TOOLBAR:DOWN", 3009},   {"?TOOLBAR:PAGEDOWN", 3007}, {"?TOOLBAR:BOTTOM", 3005},
        {"?TOOLBAR:INSERT", 3001}, {"?TOOLBAR:CHANGE", 3002},   {"?TOOLBAR:DELETE", 3003},
    };
    return table;
}

// Each menu entry names its parent: ?FILEARCHIVE sits under ?FILEFILEMANAGEMENT, which sits under
// ?FILEMENU. An empty parent makes a menu of the top bar.
WindowDesc Main::frameWindow() {
    WindowDesc w;
    w.caption = QStringLiteral("Dolvan ");
    w.at = {0, 0, 527, 325};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.icon = QStringLiteral("Dolvan.ico");
    w.kind = WindowKind::Frame;
    w.attrs = WinResizable | WinMaximize;
    w.statusWidths = {-1, 80, 120, 45};

    w.addMenu(Ctl::menu("?FILEMENU", "&File", ""));
    // The text after the tab only shows the key to the user, while the call of key sets the one
    // that works, so both change together.
    w.addMenu(Ctl::item("?ALARMSOPTIONS", "&Configuration Options\tAlt C", "?FILEMENU")
                  .msg("Set personal preferences")
                  .key("Alt+C"));
    // An item with a standard action has no row in frameStarts; an item without one needs a row
    // there to start anything.
    w.addMenu(Ctl::item("?PRINTSETUP", "&Print Setup ...", "?FILEMENU")
                  .msg("Setup printer")
                  .action(StdAction::PrintSetup));
    w.addMenu(Ctl::separator("?FILEMENU"));
    w.addMenu(Ctl::menu("?FILEFILEMANAGEMENT", "&File Management", "?FILEMENU"));
    w.addMenu(Ctl::item("?FILEARCHIVE", "&Archive Completed Tasks", "?FILEFILEMANAGEMENT")
                  .msg("Move to Archive and Delete"));
    w.addMenu(Ctl::item("?FILEITEM28", "&Export All Tasks ", "?FILEFILEMANAGEMENT")
                  .msg("Export to ASCII file"));
    w.addMenu(Ctl::item("?FILEFILEMANAGEMENTEXPORTTASKSBYSTATUS", "Export &Tasks by Status",
                        "?FILEFILEMANAGEMENT"));
    w.addMenu(Ctl::separator("?FILEMENU"));
    w.addMenu(Ctl::item("?EXIT", "E&xit", "?FILEMENU")
                  .msg("Exit this application")
                  .action(StdAction::Close));

    w.addMenu(Ctl::menu("?EDITMENU", "&Edit", ""));
    w.addMenu(Ctl::item("?CUT", "Cu&t", "?EDITMENU")
                  .msg("Remove item to Windows Clipboard")
                  .action(StdAction::Cut));
    w.addMenu(Ctl::item("?COPY", "&Copy", "?EDITMENU")
                  .msg("Copy item to Windows Clipboard")
                  .action(StdAction::Copy));
    w.addMenu(Ctl::item("?PASTE", "&Paste", "?EDITMENU")
                  .msg("Paste contents of Windows Clipboard")
                  .action(StdAction::Paste));

    w.addMenu(Ctl::menu("?BROWSEMENU", "&Browse", ""));
    w.addMenu(
        Ctl::item("?BROWSEBROWSETODOTASKLIST", "&ToDo Tasks\tAlt T", "?BROWSEMENU").key("Alt+T"));
    w.addMenu(Ctl::item("?BROWSETASKTREE", "Task T&ree", "?BROWSEMENU"));
    w.addMenu(Ctl::item("?BROWSEOVERDUEPENDINGTODOTASKS", "&OverDue ToDo Tasks", "?BROWSEMENU"));
    w.addMenu(Ctl::item("?LASTUPDATELIST", "Tasks by Last &Update Day/Time", "?BROWSEMENU"));
    w.addMenu(Ctl::separator("?BROWSEMENU"));
    w.addMenu(Ctl::menu("?BROWSEMAINTAINLISTS", "&Maintain Lists", "?BROWSEMENU"));
    w.addMenu(Ctl::item("?BROWSEMAINTAINLISTSSTAFFLIST", "&Staff List", "?BROWSEMAINTAINLISTS"));
    w.addMenu(Ctl::item("?BROWSEMAINTAINLISTSDEPTCATEGORY", "&Dept/Category List",
                        "?BROWSEMAINTAINLISTS"));

    w.addMenu(Ctl::menu("?REPORTMENU", "&Reports", "").msg("Report data"));
    w.addMenu(
        Ctl::item("?REPORTSFILTEREDREPORTS", "&Custom Reports\tAlt R", "?REPORTMENU").key("Alt+R"));
    w.addMenu(Ctl::menu("?BROWSEREPORTONALLTASKS", "&Standard Reports", "?REPORTMENU"));
    w.addMenu(Ctl::item("?REPORTSPENDINGRECURRINGTASKSBYASSIGNEDSTAFF",
                        "Pending/Recurring Tasks Sorted By &Dept/Category",
                        "?BROWSEREPORTONALLTASKS"));
    w.addMenu(Ctl::item("?REPORTSPENDINGTASKSBYASSIGNEDSTAFF",
                        "Pending/Recurring Tasks Sorted By &Staff", "?BROWSEREPORTONALLTASKS"));
    w.addMenu(Ctl::item("?REPORTSCOMPLETETASKSBYASSIGNEDSTAFF",
                        "All &Complete Tasks Sorted By Staff", "?BROWSEREPORTONALLTASKS"));
    w.addMenu(Ctl::item("?REPORTSSTANDARDREPORTSALLONHOLDTASKSSORTEDBYDEPTCATEGORY",
                        "All &On Hold Tasks Sorted By Dept/Category", "?BROWSEREPORTONALLTASKS"));
    w.addMenu(Ctl::item("?REPORTSSTANDARDREPORTSITEM25", "&OverDue Task Report",
                        "?BROWSEREPORTONALLTASKS"));
    w.addMenu(Ctl::item("?REPORTSSTANDARDREPORTSSIMPLETEXTREPORT",
                        "&Simple Text Report (ASCII Export)", "?BROWSEREPORTONALLTASKS"));

    w.addMenu(Ctl::menu("?WINDOWMENU", "&Window", "").msg("Create and Arrange windows"));
    w.addMenu(Ctl::item("?TILE", "T&ile", "?WINDOWMENU")
                  .msg("Make all open windows visible")
                  .action(StdAction::Tile));
    w.addMenu(Ctl::item("?CASCADE", "&Cascade", "?WINDOWMENU")
                  .msg("Stack all open windows")
                  .action(StdAction::Cascade));
    w.addMenu(Ctl::item("?ARRANGE", "&Arrange Icons", "?WINDOWMENU")
                  .msg("Align all window icons")
                  .action(StdAction::ArrangeIcons));

    w.addMenu(Ctl::menu("?HELPMENU", "&Help", "").msg("Windows Help"));
    w.addMenu(Ctl::item("?HELP", "Help &Topics\tAlt H", "?HELPMENU")
                  .key("Alt+H")
                  .action(StdAction::HelpSearch));
    w.addMenu(Ctl::separator("?HELPMENU"));
    w.addMenu(Ctl::item("?ABOUT", "About", "?HELPMENU"));

    // Every press starts another thread with its own window, which is how several windows of the
    // same browse come to be open, as the tip says.
    w.addTool(tool("?BUTTON2", 0,
                   "Open a Tasks list browse window. If required,\n"
                   "more than one of these windows may be opened.",
                   "Dolvan.ico", "All ToDo Tasks"));
    w.addTool(tool("?BUTTON14", 0,
                   "Open an Overdue Tasks browse window. If\n"
                   "required, more than one of these windows may\n"
                   "be opened.",
                   "Siren1.ico", "Overdue ToDo Tasks"));
    w.addTool(tool("?TOOLBAR:TOP", 3006, "Go to the First Record in the List", "VCRFIRST.ICO"));
    w.addTool(tool("?TOOLBAR:PAGEUP", 3008, "Go to the Prior Page", "VCRPRIOR.ICO"));
    w.addTool(tool("?TOOLBAR:UP", 3010, "Go to the Prior Record", "VCRUP.ICO"));
    w.addTool(tool("?TOOLBAR:DOWN", 3009, "Go to the Next Record", "VCRDOWN.ICO"));
    w.addTool(tool("?TOOLBAR:PAGEDOWN", 3007, "Go to the Next Page", "VCRNEXT.ICO"));
    w.addTool(tool("?TOOLBAR:BOTTOM", 3005, "Go to the Last Record in the List", "VCRLAST.ICO"));
    w.addTool(tool("?TOOLBAR:INSERT", 3001, "Insert a New Record", "Note16.ico"));
    w.addTool(tool("?TOOLBAR:CHANGE", 3002, "Update or View This Record", "Task2.ico"));
    w.addTool(tool("?TOOLBAR:DELETE", 3003, "Delete This Record", "Trash01.ico"));
    return w;
}

Main::Main() : WindowProcedure(QStringLiteral("Main")) {}

// The body is looked up on the calling thread before the new one starts, so a later
// setProcedureBody does not change what this thread runs. With no body the answer is 0 and nothing
// is reported.
ThreadId Main::startProcedure(const QString& procedure, std::size_t stack) {
    void (*body)() = procedureBody(procedure);
    if (!body)
        return 0;
    return WindowProcedure::start([body] { body(); }, stack);
}

Reply Main::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    // Both first run once the frame waits for input, so they see the settings read at open.
    startProcedure(QStringLiteral("AlarmStatus"), ThreadStack);
    startProcedure(QStringLiteral("KVViewToo"), ThreadStack);
    open(frameWindow());
    // The hook is set and the stored position applied only after the window is open. kill unhooks
    // through the same hookRecord, which therefore has to live as long as the hook does.
    HookFrameMessages(hookRecord, 1, 1);
    restorePosition();
    return Reply::GoOn;
}

Reply Main::kill() {
    // Both before the class library takes the window down.
    UnhookFrameMessages(hookRecord);
    // Without an open window, as when init ended early, there is no position to save.
    if (opened())
        savePosition();
    return WindowProcedure::kill();
}

// Fills four variables that are not members of this class, all from one section of the settings
// file. takeWindowEvent calls it on the frame's thread when the window opens.
void Main::readSettings() {
    const QString file = QString::fromLatin1(SettingsFileName);
    const QString section = QString::fromLatin1(ConfigSection);
    AlarmNameFilter = getProfileString(file, section, QStringLiteral("NameFilter"));
    UpdateDefaultName = getProfileString(file, section, QStringLiteral("UpdateDefaultName"));
    UpdateDefaultDept = getProfileString(file, section, QStringLiteral("UpdateDefaultDept"));
    AlarmHideShow = getProfileString(file, section, QStringLiteral("AlarmHideShow"));
}

Reply Main::takeEvent() {
    // The session ends: close down as on Exit.
    if (event().code == EventEndSession)
        post(EventCloseDown);
    // The end-of-session event itself still goes to the base class; the posted close-down comes as
    // an event of its own.
    return WindowProcedure::takeEvent();
}

Reply Main::takeWindowEvent() {
    if (event().code == EventOpenWindow) {
        // The settings come first, so that the base class's handling of the opening and the splash
        // after it find them already read.
        readSettings();
        const Reply r = WindowProcedure::takeWindowEvent();
        // Starts only after the base class has handled the opening. Its reply was kept, so a
        // splash that cannot start does not change what the caller gets.
        startProcedure(QStringLiteral("StartUpSplash"), SmallestStack);
        return r;
    }
    return WindowProcedure::takeWindowEvent();
}

// Passes a press of a record button to the thread of the active window. False leaves the press to
// the frame: for another control, with no active window, or when the active window runs on the
// frame's own thread. With a browse active on another thread, a press of Insert posts
// EventAccepted with 3001 to that thread, and true tells takeAccepted to stop there.
bool Main::forwardRecordButton(int control) {
    bool isRecordButton = false;
    for (const auto& b : recordButtons())
        isRecordButton = isRecordButton || b.number == control;
    if (!isRecordButton)
        return false;
    Window* active = Window::active();
    if (!active || active->thread() == thread())
        return false; // the frame's own thread is active: the class library handles it
    postEvent(active->thread(), EventAccepted, control);
    return true;
}

Reply Main::takeAccepted() {
    if (forwardRecordButton(field()))
        return Reply::Cycle; // the active browse's thread does the rest
    for (const auto& s : frameStarts()) {
        // The control's number is looked up by name in the open window at each press, and the
        // first match ends the search. The thread id is not looked at, so an item whose procedure
        // has no body yet just does nothing.
        if (field() == window().number(QString::fromLatin1(s.control))) {
            startProcedure(QString::fromLatin1(s.procedure), ThreadStack);
            break;
        }
    }
    // Reached after a start as well as for controls in neither table, so the base class gets every
    // press that was not forwarded.
    return WindowProcedure::takeAccepted();
}

void MainProc() {
    Main p;
    p.run();
}
