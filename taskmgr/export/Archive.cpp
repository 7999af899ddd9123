// The archiving window: the range of completion dates and "Archive Tasks Now", which runs the
// copy step and, when it copied, the removal step on this thread.
#include "taskmgr/export/Archive.h"

#include "common/data/DataLayer.h"
#include "common/PopupCalendar.h"
#include "platform/base/Services.h"
#include "platform/classlib/Resizer.h"
#include "platform/ui/Ctl.h"
#include "taskmgr/export/ArchiveProcess.h"
#include "taskmgr/export/ArchiveRemoveProcess.h"

using namespace dlv;

namespace {

// Start date filled in when the window opens, as a day number. It lies so far back that the
// default range is in effect open at its early end.
constexpr DayNumber kFirstOf1980 = 65382;

// Both date fields share one picture and one message; only name, place and tip differ. The
// variable behind each field is attached in init(), not here.
Ctl dateEntry(const char* use, QRect at, const char* tip) {
    return Ctl::entry(use, at, "@D17B").tip(tip).msg("Archiving Date Range");
}

Ctl calendarButton(const char* use, QRect at, const char* tip, const char* msg) {
    return Ctl::button(use, at, "C").tip(tip).msg(msg);
}

} // namespace

Archive::Archive() : WindowProcedure(QStringLiteral("Archive")) {
    keepPosition = true;
}

Archive::~Archive() = default;

// Builds the description only and opens nothing. takeAccepted(), archiveNow() and init() look
// controls up by the names given here, so a renamed control has to be renamed there as well.
WindowDesc Archive::archiveWindow() {
    WindowDesc w;
    w.caption = QStringLiteral("Archive Process...");
    w.at = {0, 0, 269, 136};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.icon = QStringLiteral("Archive.ico");
    w.msg = QStringLiteral("Configuration Options");
    w.help = QStringLiteral("SetupOptions");
    w.kind = WindowKind::MdiChild;
    w.attrs = WinResizable;
    w.add(dateEntry("?ARCHIVESTARTDATE", {80, 50, 60, 10},
                    "First Completed Date in Range for Archiving")); // 1
    w.add(calendarButton("?POPCALENDAR", {144, 49, 12, 12}, "Select a new Start Date",
                         "Select Start Date")); // 2
    w.add(dateEntry("?ARCHIVEENDDATE", {80, 66, 60, 10},
                    "Last Completed Date in Range for Archiving")); // 3
    w.add(calendarButton("?POPCALENDAR:2", {144, 65, 12, 12}, "Select a new End Date",
                         "Select End Date")); // 4
    w.add(Ctl::button("?BUTTON4", {20, 84, 120, 20}, "Archive Tasks Now")
              .attrs(AttrFlat | AttrLeft)
              .font("Arial", 10)
              .icon("Archive.ico")
              .tip("Move Tasks to Archive.TPS (can not Undo)")
              .msg("Archive ")); // 5
    w.add(Ctl::button("?CANCEL", {208, 114, 50, 14}, "Close")
              .tip("Close the Archive Window")
              .msg("Close "));                                       // 6
    w.add(Ctl::button("?CLOSE", {154, 114, 50, 14}, "OK").hidden()); // 7
    w.add(Ctl::string("?STRING1", {12, 12, 245, 12},
                      "Tasks Completed within this Date Range will be Archived:")
              .font("Arial", 9, true)
              .italic()
              .fontColor(0x000080)); // 8
    w.add(Ctl::string("?STRING1:2", {20, 32, 120, 12}, "Archive Date Range:")
              .font("Arial", 9, true));                                               // 9
    w.add(Ctl::prompt("?ARCHIVESTARTDATE:PROMPT", {30, 50, 46, 10}, "&Start Date:")); // 10
    w.add(Ctl::prompt("?ARCHIVEENDDATE:PROMPT", {30, 66, 46, 10}, "&End Date:"));     // 11
    w.add(Ctl(ControlKind::Panel, "?PANEL1", {6, 6, 257, 102}));                      // 12
    // Hidden, yet the default button: Enter lands here and runs the ?OK branch of takeAccepted()
    // instead of starting the archiving.
    w.add(Ctl::button("?OK", {100, 114, 45, 14}, "ok").hidden().defaultButton());     // 13
    return w;
}

// A refused request or a failed open returns before the window is opened. The resizer is made
// after open() because it is handed the window itself.
Reply Archive::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    // An insert, change or delete is not what this window is for.
    static const std::pair<int, int> refused[] = {{InsertRecord, Msg::InsertIllegal},
                                                  {ChangeRecord, Msg::UpdateIllegal},
                                                  {DeleteRecord, Msg::DeleteIllegal}};
    // Just these three requests are turned away. Others go through, among them ViewRecord, which
    // takeAccepted() tests for.
    for (const auto& [req, msg] : refused)
        if (request() == req) {
            globalErrors().show(msg);
            return Reply::Break;
        }
    if (!tables_.open(WindowTables::StaffFile))
        return Reply::Break;
    WindowDesc desc = archiveWindow();
    // The fields are tied to the global dates that the copy step's filter reads, so
    // window().update() is all it takes to hand the range over. The bindings are part of the
    // description and must be in it before open().
    desc.bindControl(QStringLiteral("?ARCHIVESTARTDATE"), bind(ArchiveStartDate));
    desc.bindControl(QStringLiteral("?ARCHIVEENDDATE"), bind(ArchiveEndDate));
    open(desc);
    setCloseControl(QStringLiteral("?CANCEL"));
    help_ = std::make_unique<WindowHelp>(*this,
                                         std::vector<HelpControl>{{"?ArchiveStartDate", "ENTRY"},
                                                                  {"?PopCalendar", "BUTTON"},
                                                                  {"?ArchiveEndDate", "ENTRY"},
                                                                  {"?PopCalendar:2", "BUTTON"},
                                                                  {"?Button4", "BUTTON"},
                                                                  {"?Cancel", "BUTTON"},
                                                                  {"?Close", "BUTTON"},
                                                                  {"?Panel1", "PANEL"},
                                                                  {"?OK", "BUTTON"}},
                                         QStringLiteral("|"), 1);
    help_->prepare();
    setResizer(std::make_unique<Resizer>(window(), ResizeStrategy::Spread));
    setFirstField(QStringLiteral("?ARCHIVESTARTDATE"));
    return Reply::GoOn;
}

// help_ is still empty when init() returned early, hence the test before release().
Reply Archive::kill() {
    if (help_)
        help_->release();
    WindowProcedure::kill();
    tables_.close();
    return Reply::GoOn;
}

Reply Archive::takeWindowEvent() {
    if (event().code == EventOpenWindow) {
        // The base class handles the opening first; then the dates are set and display() brings
        // them to the screen. This happens at every opening, so a range chosen in an earlier
        // window is not kept.
        const Reply r = WindowProcedure::takeWindowEvent();
        ArchiveStartDate = kFirstOf1980;
        ArchiveEndDate = today() - 365;
        window().display();
        return r;
    }
    return WindowProcedure::takeWindowEvent();
}

// Runs both steps one after the other and returns when they are finished. The removal step learns
// what was copied from this thread's ArchiveCopies, not from the `copy` object, so both have to
// run on the same thread.
void Archive::archiveNow() {
    // The range archived is the range shown, typed or not.
    window().update();
    ArchiveProcess copy;
    const int copied = copy.run();
    Window& w = window();
    // Done whatever the copy step answered: after one run, even a cancelled one, the range and the
    // button stay disabled until the window is opened again. The Close button is left usable.
    for (const char* use :
         {"?BUTTON4", "?POPCALENDAR", "?POPCALENDAR:2", "?ARCHIVESTARTDATE:PROMPT",
          "?ARCHIVESTARTDATE", "?ARCHIVEENDDATE:PROMPT", "?ARCHIVEENDDATE"})
        w.control(QString::fromLatin1(use)).disable();
    w.display();
    // A copy step that stopped on a failed write also answers RequestCompleted, so the tasks it
    // had copied by then still go to removal. After a cancelled run, or one that matched nothing,
    // the removal is skipped.
    if (copied == RequestCompleted) {
        ArchiveRemoveProcess remove;
        remove.run();
    }
}

Reply Archive::takeAccepted() {
    Window& w = window();
    const int f = field();
    if (f == w.number("?BUTTON4")) {
        archiveNow();
    } else if (f == w.number("?POPCALENDAR")) {
        // Takes over what is typed in the fields first, so the calendar starts from the date on
        // screen. Afterwards only the field that changed is displayed again.
        w.update();
        ArchiveStartDate =
            PopupCalendar::call(QStringLiteral("Archive Start Date "), ArchiveStartDate);
        w.display(w.number("?ARCHIVESTARTDATE"));
    } else if (f == w.number("?POPCALENDAR:2")) {
        w.update();
        ArchiveEndDate = PopupCalendar::call(QStringLiteral("Archive End Date"), ArchiveEndDate);
        w.display(w.number("?ARCHIVEENDDATE"));
    } else if (f == w.number("?OK")) {
        w.update(); // Enter in a date field takes the typed date and closes nothing
        // The window closes here only when it was opened to view a record; otherwise Enter leaves
        // it open.
        if (request() == ViewRecord)
            post(EventCloseWindow);
    } else if (f == w.number("?CLOSE")) {
        w.update();
        setResponse(RequestCancelled);
        post(EventCloseWindow);
    }
    // The base class gets every accepted control after the branches above, including ?CANCEL,
    // which has no branch here and was named as the close control in init().
    return WindowProcedure::takeAccepted();
}

void ArchiveProc() {
    Archive p;
    p.run();
}
