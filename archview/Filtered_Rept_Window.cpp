// The archive viewer's custom-report window.
#include "archview/Filtered_Rept_Window.h"

#include "archview/ArchiveCalls.h"
#include "archview/Settings.h"
#include "common/data/DataLayer.h"
#include "common/PopupCalendar.h"
#include "common/ReportFilters.h"
#include "platform/base/Services.h"
#include "platform/classlib/Resizer.h"
#include "platform/ui/Ctl.h"
#include "platform/ui/Window.h"

using namespace dlv;

namespace {

constexpr std::size_t ThreadStack = 25000;
// The tab is created under this name and its controls are placed on it by the same name, so both
// uses must stay equal.
const QString kTab = QStringLiteral("?DATERANGE:2");

Ctl calendarButton(const char* use, QRect at) {
    return Ctl::button(use, at, QStringLiteral("C"))
        .bold()
        .tip(QStringLiteral("Select Date From Calendar"))
        .msg(QStringLiteral("Calendar"))
        .in(kTab);
}

// The date globals are packed dates; the entries show and read day numbers.
std::shared_ptr<ControlBinding> bindPacked(PackedDate& date) {
    // The date is captured by reference, so it must outlive the window; the callers pass globals.
    // Reading unpacks the current value each time, which is why a date changed in code needs only
    // a display call to show.
    return bindFunctions([&date] { return QVariant(qlonglong(unpackDate(date))); },
                         [&date](const QVariant& v) {
                             // The entry delivers a day number, which is packed again before it is
                             // stored. Any value is accepted here; there is no check that the
                             // start lies before the end.
                             date = packDate(DayNumber(v.toLongLong()));
                             return true;
                         },
                         false);
}

Ctl dateEntry(const char* use, QRect at, const char* tip) {
    return Ctl::entry(use, at, QStringLiteral("d2"))
        .tip(QString::fromUtf8(tip))
        .msg(QStringLiteral("Date Range"))
        .in(kTab);
}

Ctl reportButton(const char* use, const char* text, QRect at, const char* tip) {
    return Ctl::button(use, at, QString::fromUtf8(text))
        .tip(QString::fromUtf8(tip))
        .msg(QStringLiteral("Print Report"))
        .in(kTab);
}

} // namespace

Filtered_Rept_Window::Filtered_Rept_Window() : UpdateForm(QStringLiteral("Filtered_Rept_Window")) {
    // Set at construction, so it already holds when run() reaches the init of the form base.
    neverWrites = true;
}

Filtered_Rept_Window::~Filtered_Rept_Window() = default;

// The entries are bound to global variables rather than to members, which lets this description be
// static. The report procedures take no arguments, so the filters are kept where code outside the
// window can reach them.
WindowDesc Filtered_Rept_Window::reportWindow() {
    WindowDesc w;
    w.caption = QStringLiteral("Select Custom Reports");
    w.at = {0, 0, 293, 162};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.icon = QStringLiteral("Pencil01.ico");
    w.msg = QStringLiteral("Select Custom Filters for Reports");
    w.help = QStringLiteral("CustomReports");
    w.kind = WindowKind::MdiChild;
    w.attrs = WinResizable;
    w.add(Ctl::sheet(QStringLiteral("?SHEET1"), {4, 4, 285, 134}));
    w.add(Ctl::tab(kTab, QStringLiteral("&Date Range Reports"), QStringLiteral("?SHEET1"))
              .tip(QStringLiteral("Filter Reports by Date Range & Status")));
    // The entry takes 40 characters, five more than the staff lookup uses; the lookups below cut
    // the name to 35.
    w.add(Ctl::entry(QStringLiteral("?VARASSIGNED"), {92, 25, 184, 11}, QStringLiteral("s40"))
              .tipMsg(QStringLiteral("Filter Tasks by Assigned Staff"))
              .in(kTab)
              .bind(bind(VarAssigned)));
    w.add(Ctl::prompt(QStringLiteral("?VARDUEDATE1:PROMPT"), {12, 46, 62, 10},
                      QStringLiteral("Date Start Range:"))
              .in(kTab));
    w.add(calendarButton("?POPCALENDAR", {76, 45, 12, 12}));
    w.add(dateEntry("?VARDUEDATE1", {92, 45, 60, 11}, "Start of Date Range for Report")
              .bind(bindPacked(VarDueDate1)));
    w.add(dateEntry("?VARDUEDATE2", {92, 61, 60, 11}, "End of Date Range for Report")
              .bind(bindPacked(VarDueDate2)));
    w.add(Ctl::prompt(QStringLiteral("?VARDUEDATE2:PROMPT"), {12, 62, 62, 10},
                      QStringLiteral("Date End Range:"))
              .in(kTab));
    w.add(calendarButton("?POPCALENDAR:2", {76, 61, 12, 12}));
    w.add(Ctl::button(QStringLiteral("?CALLLOOKUP"), {12, 23, 74, 14},
                      QStringLiteral("Select Staff Name"))
              .tip(QStringLiteral("Select Staff Name to use as a Report Filter"))
              .msg(QStringLiteral("Filter"))
              .in(kTab));
    w.add(reportButton("?BUTTON7", "Report by Date Completed", {16, 92, 112, 16},
                       "Requires a Completed Date Range"));
    // The doubled ampersand shows as one; a single one would mark a shortcut letter, as in the
    // tab's caption.
    w.add(reportButton("?BUTTON7:2", "Report by Date Completed && Staff", {134, 92, 142, 16},
                       "Requires a Completed Date Range\nand a Staff Name for Filtering Records"));
    w.add(Ctl(ControlKind::Panel, QStringLiteral("?PANEL1"), {10, 84, 272, 32})
              .colors(-1, 0x800000)
              .in(kTab));
    // Hidden and disabled, but it must exist: init names it as the OK control for requests other
    // than ViewRecord.
    w.add(Ctl::button(QStringLiteral("?OK"), {180, 143, 45, 14}, QStringLiteral("OK"))
              .hidden()
              .disabled());
    w.add(Ctl::iconButton(QStringLiteral("?CLOSE"), {268, 141, 18, 18}, QStringLiteral("Exit.ico"))
              .tip(QStringLiteral("Close This Window")));
    return w;
}

Reply Filtered_Rept_Window::init() {
    globalRequest() = 0;
    globalResponse() = 0;
    // Change and delete are refused before any table is opened or the window is built. The caller
    // gets RequestCancelled after the message.
    if (request() == ChangeRecord || request() == DeleteRecord) {
        message(request() == ChangeRecord
                    ? QStringLiteral("This form cannot be used to update a record")
                    : QStringLiteral("This form cannot be used to delete a record"),
                QStringLiteral("Invalid Request"), MessageIcon::Exclamation, ButtonOk, ButtonOk);
        setResponse(RequestCancelled);
        return Reply::Break;
    }
    if (!tables_.open())
        return Reply::Break;
    // The primary relation is set before the form base's init runs, and the tables must be open by
    // then.
    setPrimary(archiveRelation);
    if (Reply r = UpdateForm::init(); r != Reply::GoOn)
        return r;
    open(reportWindow());
    setFirstField(QStringLiteral("?VARASSIGNED"));
    setCloseControl(QStringLiteral("?CLOSE"));
    if (request() != ViewRecord)
        setOkControl(QStringLiteral("?OK"));
    const DayNumber day = today();
    // The subtraction is done on the day number, before packing, because a packed date does not
    // count days. With today as day 80000 the range becomes 79270 to 80000. Both dates are set at
    // each opening, so a range left from an earlier one does not survive.
    VarDueDate1 = packDate(day - 730);
    VarDueDate2 = packDate(day);
    window().setMinimumSize(293, 162);
    setResizer(std::make_unique<Resizer>(window(), ResizeStrategy::Spread));
    // The frame can be absent, so it is tested first. A request that is neither insert nor view
    // clears the text instead of leaving an older one there.
    if (Window* frame = Window::frame())
        frame->setStatusText(2, request() == InsertRecord ? QStringLiteral("Record Will Be Added")
                                : request() == ViewRecord ? QStringLiteral("View Record")
                                                          : QString());
    return Reply::GoOn;
}

Reply Filtered_Rept_Window::kill() {
    // The form is ended first and the tables are closed after it, the reverse of the order in
    // init.
    UpdateForm::kill();
    tables_.close();
    return Reply::GoOn;
}

int Filtered_Rept_Window::run(int, int request) {
    // The parameter hides the method of the same name, hence this->. The test is on the request
    // this window was opened with, not on the one being passed on.
    if (this->request() == ViewRecord)
        return RequestCancelled;
    // The number passed in is ignored: Selectstaff is registered as procedure 1 and the call goes
    // on with 1. It runs on this thread, so the chosen name is in the staff record when the call
    // returns.
    setUpdateProcedure(1, [] { runArchiveProcedure(QStringLiteral("Selectstaff")); });
    return UpdateForm::run(1, request);
}

void Filtered_Rept_Window::selectStaff(bool onlyWhenUnknown) {
    // The name is put into the record first because the fetch by key takes its search value from
    // there. A 38-character entry is looked up by its first 35 characters.
    staffRecord().STAFFNAME = VarAssigned.str().left(35);
    bool known = false;
    // The fetch is tried only when the staff file is usable. If it is not, or the name is not
    // found, known stays false and the select list opens.
    if (onlyWhenUnknown && staffHandler->useFile() == ErrorLevel::Benign)
        known = staffHandler->tryFetch(Sta::KeyStaffname) == 0;
    if (known)
        return;
    // The focus moves on first, so that its return from the select list does not select the
    // entry (and open the list) again.
    window().select(window().number("?VARDUEDATE1"));
    // Only a completed selection changes the filter; after a cancel the typed text stays.
    if (run(1, SelectRecord) == RequestCompleted)
        VarAssigned = staffRecord().STAFFNAME.str();
}

void Filtered_Rept_Window::calendar(bool first) {
    // Comes before the date is read, so that what was just typed into the entry is what the
    // calendar starts from.
    window().update();
    PackedDate& var = first ? VarDueDate1 : VarDueDate2;
    // Cancelling the calendar answers 0, which blanks the date.
    var = packDate(PopupCalendar::call(QStringLiteral("Date Range Calendar"), unpackDate(var)));
    window().display(window().number(first ? "?VARDUEDATE1" : "?VARDUEDATE2"));
}

Reply Filtered_Rept_Window::takeWindowEvent() {
    if (event().code == EventOpenWindow) {
        const Reply r = UpdateForm::takeWindowEvent();
        // The staff filter starts from the default name at each opening, replacing what an earlier
        // window left in the global. It is set after the base has handled the event, so the
        // display call is needed to show it.
        VarAssigned = UpdateDefaultName.str();
        window().display();
        return r;
    }
    return UpdateForm::takeWindowEvent();
}

Reply Filtered_Rept_Window::takeAccepted() {
    Window& w = window();
    const int f = field();
    if (f == w.number("?CALLLOOKUP")) {
        w.update();
        // The button opens the list even when the name is already a known one, unlike selecting
        // the entry, which first looks the name up. The current name is put in the record before
        // the call.
        staffRecord().STAFFNAME = VarAssigned.str().left(35);
        if (run(1, SelectRecord) == RequestCompleted)
            VarAssigned = staffRecord().STAFFNAME.str();
        reset(true);
    } else if (f == w.number("?POPCALENDAR")) {
        calendar(true);
    } else if (f == w.number("?POPCALENDAR:2")) {
        calendar(false);
    } else if (f == w.number("?BUTTON7") || f == w.number("?BUTTON7:2")) {
        // The entries must reach the globals before the report's thread is started, or the report
        // could begin with the previous range or name.
        w.update();
        // The report gets a thread of its own, so this window stays usable and can start another
        // one. The thread number is not looked at: if none is free, nothing opens.
        startArchiveProcedure(f == w.number("?BUTTON7") ? QStringLiteral("ReptDueDateRange")
                                                        : QStringLiteral("DateStaffRept"),
                              ThreadStack);
        reset(false);
    }
    // Reached for all controls, the ones handled above included; the close button has no branch
    // here and is left to the base.
    return UpdateForm::takeAccepted();
}

Reply Filtered_Rept_Window::takeSelected() {
    // Entering the field with a known staff name opens nothing; an unknown one brings up the
    // select list.
    if (field() == window().number("?VARASSIGNED")) {
        selectStaff(true);
        reset(false);
    }
    return UpdateForm::takeSelected();
}

void Filtered_Rept_WindowProc() {
    Filtered_Rept_Window p;
    p.run();
}
