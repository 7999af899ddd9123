// The archive viewer's frame procedure: description, starts, toolbar forwarding, defaults read
// at open and the frame's position.
#include "archview/Main.h"

#include "archview/ArchiveCalls.h"
#include "archview/Settings.h"
#include "platform/classlib/BrowseList.h"
#include "platform/profile/ProfileFile.h"
#include "platform/threads/Scheduler.h"
#include "platform/ui/Ctl.h"

#include <algorithm>

using namespace dlv;

namespace {

constexpr std::size_t ThreadStack = 25000;
// Used for the splash window alone; the other procedures the frame starts get ThreadStack.
constexpr std::size_t SmallestStack = 20000;

// The frame's controls by number.
enum FrameControl : int {
    // The frame's own controls have negative numbers, which keeps them apart from the fixed,
    // positive numbers of the record buttons. The tool() helper relies on that sign, and
    // takeAccepted tells the controls apart by these values, so they must stay unique.
    PrintSetup = -1,
    ExportItem = -2,
    Exit = -3,
    Cut = -4,
    Copy = -5,
    Paste = -6,
    BrowseTasks = -7,
    ReportMenu = -8,
    CustomReports = -9,
    StandardReports = -10,
    CompletedByStaff = -11,
    SimpleText = -12,
    Tile = -13,
    Cascade = -14,
    Arrange = -15,
    About = -16,
    BrowseButton = -17,
    // Menus without a number of their own in the design.
    FileMenu = -18,
    EditMenu = -19,
    BrowseMenu = -20,
    WindowMenu = -21,
    HelpMenu = -22,
    Separator1 = -23,
    Separator2 = -24,
};

// The parent is given by its name, and an empty one puts the menu on the bar itself. The name
// passed as use is what the items below it refer to.
Ctl menu(int number, const char* use, const char* text, const char* parent, const char* msg = "") {
    return Ctl(ControlKind::Menu, QString::fromLatin1(use), {}, QString::fromUtf8(text))
        .number(number)
        .msg(QString::fromUtf8(msg))
        .in(QString::fromLatin1(parent));
}

// An item with a standard action needs no code in this file. One without an action does nothing
// until takeAccepted has a case for its number.
Ctl item(int number, const char* use, const char* text, const char* parent, const char* msg = "",
         StdAction action = StdAction::None) {
    return Ctl(ControlKind::Item, QString::fromLatin1(use), {}, QString::fromUtf8(text))
        .number(number)
        .msg(QString::fromUtf8(msg))
        .in(QString::fromLatin1(parent))
        .action(action);
}

Ctl separator(int number, const char* parent) {
    return Ctl(ControlKind::Separator, {}).number(number).in(QString::fromLatin1(parent));
}

// Flat icon buttons; the record buttons (fixed numbers) start disabled until a list needs them.
Ctl tool(int number, const char* use, const char* tip, const char* icon, const char* msg = "") {
    // The browse button has -17 and so starts enabled; the seven record buttons are above zero and
    // start disabled.
    return Ctl::iconButton(QString::fromLatin1(use), {}, QString::fromLatin1(icon))
        .attrs(number > 0 ? AttrDisabled : AttrNone)
        .number(number)
        .tip(QString::fromUtf8(tip))
        .msg(QString::fromUtf8(msg));
}

// The record buttons this frame forwards to the active window of another thread.
constexpr int kRecordButtons[] = {
    BrowseList::ToolChange, BrowseList::ToolBottom, BrowseList::ToolTop, BrowseList::ToolPageDown,
    BrowseList::ToolPageUp, BrowseList::ToolDown,   BrowseList::ToolUp};

} // namespace

WindowDesc Main::frameWindow() {
    WindowDesc w;
    w.caption = QStringLiteral("Dolvan v2.0 Archive Utility");
    w.at = {0, 0, 420, 237};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.icon = QStringLiteral("DLV_ARC.ico");
    w.kind = WindowKind::Frame;
    w.attrs = WinResizable | WinMaximize;
    w.statusWidths = {-1, 80, 120, 45};

    w.addMenu(menu(FileMenu, "?FILEMENU", "&File", ""));
    w.addMenu(item(PrintSetup, "?PRINTSETUP", "&Print Setup ...", "?FILEMENU", "Setup printer",
                   StdAction::PrintSetup));
    w.addMenu(separator(Separator1, "?FILEMENU"));
    w.addMenu(item(ExportItem, "?FILEITEM16", "&Export to ASCII", "?FILEMENU"));
    w.addMenu(separator(Separator2, "?FILEMENU"));
    w.addMenu(item(Exit, "?EXIT", "E&xit", "?FILEMENU", "Exit this application", StdAction::Close));

    w.addMenu(menu(EditMenu, "?EDITMENU", "&Edit", ""));
    w.addMenu(
        item(Cut, "?CUT", "Cu&t", "?EDITMENU", "Remove item to Windows Clipboard", StdAction::Cut));
    w.addMenu(item(Copy, "?COPY", "&Copy", "?EDITMENU", "Copy item to Windows Clipboard",
                   StdAction::Copy));
    w.addMenu(item(Paste, "?PASTE", "&Paste", "?EDITMENU", "Paste contents of Windows Clipboard",
                   StdAction::Paste));

    w.addMenu(menu(BrowseMenu, "?BROWSEMENU", "&Browse", ""));
    w.addMenu(item(BrowseTasks, "?BROWSEBROWSETODOTASKLIST", "&ToDo Tasks", "?BROWSEMENU"));

    w.addMenu(menu(ReportMenu, "?REPORTMENU", "&Reports", "", "Report data"));
    w.addMenu(item(CustomReports, "?REPORTSFILTEREDREPORTS", "&Custom Reports", "?REPORTMENU"));
    // A menu inside a menu: it hangs under ?REPORTMENU, and the two items after it name this one
    // as their parent.
    w.addMenu(menu(StandardReports, "?BROWSEREPORTONALLTASKS", "&Standard Reports", "?REPORTMENU"));
    w.addMenu(item(CompletedByStaff, "?REPORTSCOMPLETETASKSBYASSIGNEDSTAFF",
                   "All &Complete Tasks Sorted By Staff", "?BROWSEREPORTONALLTASKS"));
    w.addMenu(item(SimpleText, "?REPORTSSTANDARDREPORTSSIMPLETEXTREPORT",
                   "&Simple Text Report (ASCII Export)", "?BROWSEREPORTONALLTASKS"));

    w.addMenu(menu(WindowMenu, "?WINDOWMENU", "&Window", "", "Create and Arrange windows"));
    w.addMenu(item(Tile, "?TILE", "T&ile", "?WINDOWMENU", "Make all open windows visible",
                   StdAction::Tile));
    w.addMenu(item(Cascade, "?CASCADE", "&Cascade", "?WINDOWMENU", "Stack all open windows",
                   StdAction::Cascade));
    w.addMenu(item(Arrange, "?ARRANGE", "&Arrange Icons", "?WINDOWMENU", "Align all window icons",
                   StdAction::ArrangeIcons));

    w.addMenu(menu(HelpMenu, "?HELPMENU", "&Help", "", "Windows Help"));
    w.addMenu(item(About, "?ABOUT", "About", "?HELPMENU"));

    w.addTool(tool(BrowseButton, "?BUTTON2", "Browse Archived Tasks", "DLV_ARC.ico",
                   "Archived ToDo Tasks"));
    w.addTool(tool(BrowseList::ToolTop, "?TOOLBAR:TOP", "Go to the First Record in the List",
                   "VCRFIRST.ICO"));
    w.addTool(
        tool(BrowseList::ToolPageUp, "?TOOLBAR:PAGEUP", "Go to the Prior Page", "VCRPRIOR.ICO"));
    w.addTool(tool(BrowseList::ToolUp, "?TOOLBAR:UP", "Go to the Prior Record", "VCRUP.ICO"));
    w.addTool(tool(BrowseList::ToolDown, "?TOOLBAR:DOWN", "Go to the Next Record", "VCRDOWN.ICO"));
    w.addTool(
        tool(BrowseList::ToolPageDown, "?TOOLBAR:PAGEDOWN", "Go to the Next Page", "VCRNEXT.ICO"));
    w.addTool(tool(BrowseList::ToolBottom, "?TOOLBAR:BOTTOM", "Go to the Last Record in the List",
                   "VCRLAST.ICO"));
    // Uses the list's change number, so in the browse it leads to the procedure set there for
    // opening a task, although the tip speaks of viewing.
    w.addTool(tool(BrowseList::ToolChange, "?TOOLBAR:CHANGE", "View This Record", "Task2.ico"));
    return w;
}

Main::Main() : WindowProcedure(QStringLiteral("Main")) {}

Reply Main::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    // It first runs once the frame waits for input, so it sees the defaults read at open.
    startArchiveProcedure(QStringLiteral("KVViewArchive"), ThreadStack);
    globalRequest() = 0;
    globalResponse() = 0;
    open(frameWindow());
    // Needs the open window, so it follows open.
    restorePosition();
    return Reply::GoOn;
}

Reply Main::kill() {
    // If init stopped before the window was opened there is no position to save. The saving comes
    // before the base's kill, while the window still exists.
    if (opened())
        savePosition();
    return WindowProcedure::kill();
}

Reply Main::takeWindowEvent() {
    if (event().code == EventOpenWindow) {
        const Reply r = WindowProcedure::takeWindowEvent();
        const QString file = QString::fromLatin1(DefaultsFileName);
        const QString section = QString::fromLatin1(ConfigSection);
        // Read into globals once, when the frame opens. The browse and the custom-report window
        // copy them into their filters at their own opening, so they must be set before those
        // windows handle that event.
        UpdateDefaultName = getProfileString(file, section, QStringLiteral("UpdateDefaultName"));
        UpdateDefaultDept = getProfileString(file, section, QStringLiteral("UpdateDefaultDept"));
        // Started after the defaults are in place; its thread number is not needed, and the frame
        // works on even if no thread was free.
        startArchiveProcedure(QStringLiteral("StartUpSplash"), SmallestStack);
        return r;
    }
    return WindowProcedure::takeWindowEvent();
}

// Passes a record button on to the list it is meant for. With the browse in front, a click on
// ToolDown finds another thread behind the active window, so the same control number is posted
// there as an accepted event and the answer is true. Numbers outside the table give false at once.
bool Main::forwardRecordButton(int control) {
    if (std::find(std::begin(kRecordButtons), std::end(kRecordButtons), control) ==
        std::end(kRecordButtons))
        return false;
    // There may be no active window at all; then nothing is posted and the button is treated as
    // the frame's own.
    Window* active = Window::active();
    if (!active || active->thread() == thread())
        return false; // the frame's own thread is active: the class library handles it
    postEvent(active->thread(), EventAccepted, control);
    return true;
}

Reply Main::takeAccepted() {
    const int f = field();
    // Must come first: Cycle leaves before the switches and the base's handling, so a forwarded
    // button is not acted on twice.
    if (forwardRecordButton(f))
        return Reply::Cycle; // the active window's thread does the rest
    // These three start before the base handles the event, the ones in the second switch after it.
    // The number was taken into f beforehand, so both switches look at the same control whatever
    // the base does in between.
    switch (f) {
    case CustomReports:
        startArchiveProcedure(QStringLiteral("Filtered_Rept_Window"), ThreadStack);
        break;
    case CompletedByStaff:
        startArchiveProcedure(QStringLiteral("Completed_by_Staff"), ThreadStack);
        break;
    case SimpleText:
        startArchiveProcedure(QStringLiteral("ExportDataForm"), ThreadStack);
        break;
    default:
        break;
    }
    // The base's answer is kept and returned at the end, so starting a procedure afterwards does
    // not alter it.
    const Reply r = WindowProcedure::takeAccepted();
    switch (f) {
    case ExportItem:
        startArchiveProcedure(QStringLiteral("Export"), ThreadStack);
        break;
    // The menu item and the toolbar button do the same. Neither looks for a browse already open,
    // so each use asks for a further thread, next to the browse that init starts.
    case BrowseTasks:
    case BrowseButton:
        startArchiveProcedure(QStringLiteral("KVViewArchive"), ThreadStack);
        break;
    case About:
        startArchiveProcedure(QStringLiteral("AboutDolvan"), ThreadStack);
        break;
    default:
        break;
    }
    return r;
}

void MainProc() {
    // The frame object lives on this stack, so it is destroyed when run() has returned and the
    // procedure ends.
    Main p;
    p.run();
}
