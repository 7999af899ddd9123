// The custom-report window procedure and its window.
#include "taskmgr/reports/Filtered_Rept_Window.h"

#include "common/data/DataLayer.h"
#include "common/PopupCalendar.h"
#include "common/ReportFilters.h"
#include "platform/classlib/Resizer.h"
#include "platform/ui/Ctl.h"
#include "platform/ui/Window.h"
#include "taskmgr/Settings.h"
#include "taskmgr/TaskCalls.h"
#include "taskmgr/reports/CompletedDateRept.h"
#include "taskmgr/reports/Department_Report.h"
#include "taskmgr/reports/Filter_Status_Priority_Sort.h"
#include "taskmgr/reports/ReptBulletListDept.h"
#include "taskmgr/reports/ReptBulletListStaff.h"
#include "taskmgr/reports/ReptDueDateRange.h"
#include "taskmgr/reports/ReptStartDateRangeStatus.h"
#include "taskmgr/reports/Selected_Staff_Report.h"

using namespace dlv;

namespace {

// Lets the user set staff, department, date and status filters and start one of eight reports with
// them. The filters are globals bound to the controls: accepting a button first moves the screen
// values into them, and the report definitions then name them in their filters. init() opens the
// tables and the window and sets the default dates and status; the open-window event fills in the
// default staff and department. Typed names are checked against the staff and department tables,
// with a select list offered when a name is not found.
constexpr int kNavy = 0x800000;
constexpr int kWhite = 0xFFFFFF;
// The leading bar makes the first choice blank, which is how the optional filter is cleared. The
// report filters compare these words with the stored status, so the spelling must stay the same as
// in the tasks.
const char* const kStatuses = "|Pending|Complete|Recurring|On Hold";

// An empty tab name leaves the control outside the three tabs, as the status filters need, since
// reports on each tab use them.
Ctl prompt(const char* use, const char* text, QRect at, const char* tab = "") {
    return Ctl::prompt(use, at, text).in(tab);
}

Ctl lookup(const char* use, QRect at, const char* tip, const char* msg, const char* tab) {
    return Ctl::button(use, at, "?").tip(tip).msg(msg).in(tab);
}

Ctl entry(const char* use, QRect at, const char* picture, const char* tip, const char* msg,
          const char* tab) {
    return Ctl::entry(use, at, picture).tip(tip).msg(msg).in(tab);
}

// A report button on the navy panel.
Ctl report(const char* use, const char* text, QRect at, const char* tip, const char* tab) {
    return Ctl::button(use, at, text).tip(QString::fromUtf8(tip)).msg("Print Report").in(tab);
}

Ctl statusList(const char* use, QRect at, const char* tip, const char* msg) {
    return Ctl(ControlKind::Combo, use, at).attrs(AttrDropList).tip(tip).msg(msg).items(kStatuses);
}

Ctl calendar(const char* use, QRect at, const char* tab) {
    return Ctl::button(use, at, "C")
        .attrs(AttrBold)
        .tip("Select Date From Calendar")
        .msg("Calendar")
        .in(tab);
}

// A date global as the entries show it: the day number of its packed date.
std::shared_ptr<ControlBinding> bindPacked(PackedDate& d) {
    // Both functions hold a reference to the date, so it must outlive the window; the callers pass
    // globals. The control works with plain day numbers while the global stays packed, and each
    // direction converts once.
    return bindFunctions([&d] { return QVariant(qlonglong(unpackDate(d))); },
                         [&d](const QVariant& v) {
                             d = packDate(DayNumber(v.toLongLong()));
                             return true;
                         });
}

void startReport(void (*proc)()) {
    // The function pointer is captured by value, so the started procedure does not depend on this
    // call's stack frame.
    WindowProcedure::start([proc] { proc(); }, 25000);
}

} // namespace

Filtered_Rept_Window::Filtered_Rept_Window()
    : WindowProcedure(QStringLiteral("Filtered_Rept_Window")) {}

Filtered_Rept_Window::~Filtered_Rept_Window() = default;

// Only describes the controls; init() adds the bindings. Controls on different tabs share the same
// places: ?CheckListStaff, ?CompletedOn and ?Button13 all stand at 14, 108, so a control given the
// wrong tab would cover another.
WindowDesc Filtered_Rept_Window::reportWindow() {
    WindowDesc w;
    w.caption = QStringLiteral("Select Custom Reports");
    w.at = {0, 0, 293, 174};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.icon = QStringLiteral("Pencil01.ico");
    w.msg = QStringLiteral("Select Custom Filters for Reports");
    w.help = QStringLiteral("CustomReports");
    w.kind = WindowKind::MdiChild;
    w.attrs = WinResizable;
    const char* staff = "?StaffDept:1";
    const char* dates = "?DateRange:2";
    const char* prio = "?Priority";
    // The trailing numbers count the controls in the order they are added. The handlers find a
    // control by its name through number(), so they do not depend on these counts.
    w.add(Ctl::sheet("?Sheet1", {3, 4, 286, 144})); // 1
    w.add(Ctl::tab(staff, "&Staff or Dept/Category Reports", "?Sheet1")
              .tip("Filter Reports by Staff or Dept/Category && Status"));                   // 2
    w.add(prompt("?VARASSIGNED:PROMPT", "Assigned Staff Filter:", {10, 36, 98, 10}, staff)); // 3
    w.add(lookup("?CallLookup", {110, 35, 12, 12}, "Select Staff Name for Report", "", staff));
    w.add(entry("?VarAssigned", {126, 36, 156, 10}, "@s40", "Select Staff Name for Report",
                "Filter Tasks by Assigned Staff", staff)); // 5
    w.add(prompt("?VARDEPARTMENT:PROMPT", "Department/Category Filter:", {10, 50, 98, 10},
                 staff)); // 6
    w.add(lookup("?CallLookup:2", {110, 49, 12, 12}, "Select Department for Report", "", staff));
    w.add(entry("?VarDepartment", {126, 50, 156, 10}, "@s40", "Select Department for Report",
                "Filter Tasks by Department", staff)); // 8
    w.add(report("?CheckListStaff", "Check List - Selected Staff", {14, 108, 128, 14},
                 "Print a Check List of Pending and Recurring\n"
                 "Tasks by Staff Assigned.  Requires a Staff Filter.",
                 staff)); // 9
    w.add(report("?CheckListDept", "Check List - Selected Dept/Category", {150, 108, 128, 14},
                 "Print a Check List of Pending and Recurring\n"
                 "Tasks by Dept/Category.  Requires a \n"
                 "Dept/Category Filter.\n\n",
                 staff)); // 10
    w.add(report("?Button3", "Assigned Staff && Selected Status", {14, 126, 128, 14},
                 "Requires a Staff Filter & Status Filter", staff)); // 11
    w.add(report("?Button4", "Selected Dept/Category && Status", {150, 126, 128, 14},
                 "Requires a Dept/Category Filter & Status Filter", staff)); // 12
    w.add(Ctl::tab(dates, "&Date Range Reports", "?Sheet1")
              .tip("Filter Reports by Date Range && Status"));                          // 13
    w.add(prompt("?VARDUEDATE1:PROMPT", "Date Start Range:", {10, 36, 98, 10}, dates)); // 14
    w.add(calendar("?PopCalendar", {110, 35, 12, 12}, dates));                          // 15
    w.add(entry("?VarDueDate1", {126, 36, 70, 10}, "D17B", "Start of Date Range for Report",
                "Date Range", dates));                                                // 16
    w.add(prompt("?VARDUEDATE2:PROMPT", "Date End Range:", {10, 50, 98, 10}, dates)); // 17
    w.add(calendar("?PopCalendar:2", {110, 49, 12, 12}, dates));                      // 18
    w.add(entry("?VarDueDate2", {126, 50, 70, 10}, "D17B", "End of Date Range for Report",
                "Date Range", dates)); // 19
    w.add(report("?CompletedOn", "Completed On Date Report", {14, 108, 128, 14},
                 "This report will use the Date Range to print\n"
                 "Completed tasks by Completed On dates.",
                 dates)); // 20
    w.add(report("?Button7", "Due Date Range && Selected Status", {150, 108, 128, 14},
                 "Requires a Due Date Range & Status Filter", dates)); // 21
    w.add(report("?Button7:2", "Start Date Range && Selected Status", {14, 126, 128, 14},
                 "Requires a Start Date Range & Status Filter", dates)); // 22
    w.add(Ctl::tab(prio, "&Priority Reports", "?Sheet1")
              .tip("Report Filtered by Status && Sorted by Priority")); // 23
    // The report lists every staff member's tasks: the tip names the status filter only.
    w.add(report("?Button13", "Priority Sort for Selected Status", {14, 108, 128, 14},
                 "Requires a Status Filter", prio)); // 24
    w.add(Ctl::string("?CUSTOMREPT", {10, 22, 160, 12}, "Select Report Filter Values ")
              .font("Arial", 10)
              .italic()); // 25
    w.add(Ctl::string("?STRING1", {14, 94, 160, 12}, "Select Report To Print")
              .font("Arial", 10, true)
              .fontColor(kWhite)
              .colors(-1, kNavy));                                                  // 26
    w.add(prompt("?VARSTATUSLISTBOX1:PROMPT", "Status Filter:", {10, 66, 98, 10})); // 27
    w.add(statusList("?VarStatusListBox1", {126, 64, 80, 12}, "Select Status Filter For Reports",
                     "Status Filter")); // 28
    w.add(prompt("?VARSTATUSLISTBOX2:PROMPT", "Optional Status Filter:", {10, 80, 98, 10}));
    w.add(statusList("?VarStatusListBox2", {126, 78, 80, 12}, "Additional Status Filter (Optional)",
                     "Optional Status Filter"));                                               // 30
    w.add(Ctl(ControlKind::Panel, "?Panel1", {9, 92, 273, 52}).colors(-1, kNavy));             // 31
    w.add(Ctl::button("?OK", {200, 154, 45, 14}, "OK").hidden());                              // 32
    w.add(Ctl::iconButton("?Close", {258, 150, 30, 22}, "Exit.ico").tip("Close This Window")); // 33
    return w;
}

// A failure of the base init() or of the tables ends the procedure before a window exists. The
// tables are needed for the name checks, which fetch from them by key.
Reply Filtered_Rept_Window::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    if (!tables_.open(WindowTables::StaffFile | WindowTables::DeptFile))
        return Reply::Break;
    WindowDesc desc = reportWindow();
    // The bindings go into the description before open(), which builds the window from it. The
    // names must match those given in reportWindow().
    desc.bindControl(QStringLiteral("?VarAssigned"), bind(VarAssigned));
    desc.bindControl(QStringLiteral("?VarDepartment"), bind(VarDepartment));
    desc.bindControl(QStringLiteral("?VarDueDate1"), bindPacked(VarDueDate1));
    desc.bindControl(QStringLiteral("?VarDueDate2"), bindPacked(VarDueDate2));
    desc.bindControl(QStringLiteral("?VarStatusListBox1"), bind(VarStatusListBox1));
    desc.bindControl(QStringLiteral("?VarStatusListBox2"), bind(VarStatusListBox2));
    open(desc);
    setCloseControl(QStringLiteral("?Close"));
    // The help tips are registered after open(), since they work on the controls of the opened
    // window.
    help_ = std::make_unique<WindowHelp>(*this,
                                         std::vector<HelpControl>{{"?Sheet1", "SHEET"},
                                                                  {"?StaffDept:1", "TAB"},
                                                                  {"?CallLookup", "BUTTON"},
                                                                  {"?VarAssigned", "ENTRY"},
                                                                  {"?CallLookup:2", "BUTTON"},
                                                                  {"?VarDepartment", "ENTRY"},
                                                                  {"?CheckListStaff", "BUTTON"},
                                                                  {"?CheckListDept", "BUTTON"},
                                                                  {"?Button3", "BUTTON"},
                                                                  {"?Button4", "BUTTON"},
                                                                  {"?DateRange:2", "TAB"},
                                                                  {"?PopCalendar", "BUTTON"},
                                                                  {"?VarDueDate1", "ENTRY"},
                                                                  {"?PopCalendar:2", "BUTTON"},
                                                                  {"?VarDueDate2", "ENTRY"},
                                                                  {"?CompletedOn", "BUTTON"},
                                                                  {"?Button7", "BUTTON"},
                                                                  {"?Button7:2", "BUTTON"},
                                                                  {"?Priority", "TAB"},
                                                                  {"?Button13", "BUTTON"},
                                                                  {"?VarStatusListBox1", "LIST"},
                                                                  {"?VarStatusListBox2", "LIST"},
                                                                  {"?Panel1", "PANEL"},
                                                                  {"?OK", "BUTTON"},
                                                                  {"?Close", "BUTTON"}},
                                         QStringLiteral("|"), 1);
    help_->prepare();
    // The dates start afresh each time the window opens. If today is day 1000, the range runs from
    // 1000 to 1030, which is 31 days for a report that includes both ends, such as
    // CompletedDateRept.
    VarDueDate1 = packDate(today());
    VarDueDate2 = packDate(today() + 30);
    VarStatusListBox1 = QStringLiteral("Pending");
    auto resizer = std::make_unique<Resizer>(window(), ResizeStrategy::Spread);
    // The minimum equals the size in reportWindow(), so the window can grow but not shrink below
    // its layout.
    window().setMinimumSize(293, 174);
    setResizer(std::move(resizer));
    // These numbers are the ones passed to run(): 1 opens the staff list and 2 the department
    // list. Swapping them would send a lookup to the wrong table.
    setUpdateProcedure(1, [] { runTaskCall(QStringLiteral("Selectstaff")); });
    setUpdateProcedure(2, [] { runTaskCall(QStringLiteral("SelectDept")); });
    return Reply::GoOn;
}

// Help is released while the window still exists, and the tables are closed last, after the base
// class has finished. help_ is null when init() failed before creating it.
Reply Filtered_Rept_Window::kill() {
    if (help_)
        help_->release();
    WindowProcedure::kill();
    tables_.close();
    return Reply::GoOn;
}

Reply Filtered_Rept_Window::takeWindowEvent() {
    // The base class handles the opening first, so that the defaults below are not overwritten by
    // its work.
    if (event().code == EventOpenWindow) {
        const Reply r = WindowProcedure::takeWindowEvent();
        // The settings' defaults win over what an earlier use left, every time.
        VarAssigned = UpdateDefaultName.str();
        VarDepartment = UpdateDefaultDept.str();
        // The globals were changed behind the controls, so the window has to be told to show them.
        window().display();
        return r;
    }
    return WindowProcedure::takeWindowEvent();
}

void Filtered_Rept_Window::chooseStaff() {
    // The current text is put into the record so that the select list can start from it. The entry
    // accepts 40 characters but the name is cut to 35: of a 38-character text the last 3 are
    // dropped.
    staffRecord().STAFFNAME = VarAssigned.str().left(35);
    // If the list is left without a choice, VarAssigned keeps its text.
    if (run(1, SelectRecord) == RequestCompleted)
        VarAssigned = staffRecord().STAFFNAME.str();
}

void Filtered_Rept_Window::chooseDept() {
    deptRecord().DEPTNAME = VarDepartment.str().left(35);
    if (run(2, SelectRecord) == RequestCompleted)
        VarDepartment = deptRecord().DEPTNAME.str();
}

// Accepts a name found by key and otherwise opens the select list. A choice replaces the name;
// leaving the list without one keeps the text and remembers it as refused.
void Filtered_Rept_Window::checkStaff() {
    // The entry's text is moved into VarAssigned first, or the check would test the previous name.
    window().update(window().number("?VarAssigned"));
    const QString name = VarAssigned.str();
    // Without this, an unknown name would open the list again each time the entry is selected.
    // After \"Ann\" is refused, \"Ann\" is left alone, while \"Anne\" is checked afresh.
    if (staffHasRefusal_ && name == staffRefused_)
        return;
    staffRecord().STAFFNAME = name.left(35);
    // Zero means the name was found. With no handler the fetch is skipped and the list opens.
    if (staffHandler && staffHandler->tryFetch(Sta::KeyStaffname) == 0)
        return;
    if (run(1, SelectRecord) == RequestCompleted) {
        VarAssigned = staffRecord().STAFFNAME.str();
        staffHasRefusal_ = false;
    } else {
        staffRefused_ = name;
        staffHasRefusal_ = true;
    }
}

// Works like checkStaff() but with its own refusal memory, so a refused staff name does not
// silence the check of a department with the same text.
void Filtered_Rept_Window::checkDept() {
    window().update(window().number("?VarDepartment"));
    const QString name = VarDepartment.str();
    if (deptHasRefusal_ && name == deptRefused_)
        return;
    deptRecord().DEPTNAME = name.left(35);
    if (deptHandler && deptHandler->tryFetch(Dep::KeyDept) == 0)
        return;
    if (run(2, SelectRecord) == RequestCompleted) {
        VarDepartment = deptRecord().DEPTNAME.str();
        deptHasRefusal_ = false;
    } else {
        deptRefused_ = name;
        deptHasRefusal_ = true;
    }
}

// The names are checked when their entry becomes selected, before the base class handles the
// event, so the base sees the name already corrected.
Reply Filtered_Rept_Window::takeSelected() {
    const int f = field();
    if (f == window().number("?VarAssigned")) {
        checkStaff();
        reset(false);
    } else if (f == window().number("?VarDepartment")) {
        checkDept();
        reset(false);
    }
    return WindowProcedure::takeSelected();
}

Reply Filtered_Rept_Window::takeAccepted() {
    Window& w = window();
    const int f = field();
    // Any answer other than GoOn from the base class is passed on, and none of the actions below
    // takes place.
    if (Reply r = WindowProcedure::takeAccepted(); r != Reply::GoOn)
        return r;
    // Entries and lists need no action of their own here; their values are collected when a button
    // is pressed.
    if (w.control(f).kind() != ControlKind::Button)
        return Reply::GoOn;
    w.update(); // every button first takes what the entries and lists show
    // Ties each report button to its procedure. A new report needs its button in reportWindow()
    // and a row here; the names must be identical, as the match is by control number.
    static const std::pair<const char*, void (*)()> reports[] = {
        {"?CheckListStaff", &ReptBulletListStaffProc},
        {"?CheckListDept", &ReptBulletListDeptProc},
        {"?Button3", &Selected_Staff_ReportProc},
        {"?Button4", &Department_ReportProc},
        {"?CompletedOn", &CompletedDateReptProc},
        {"?Button7", &ReptDueDateRangeProc},
        {"?Button7:2", &ReptStartDateRangeStatusProc},
        {"?Button13", &Filter_Status_Priority_SortProc},
    };
    for (const auto& [use, proc] : reports)
        if (f == w.number(QString::fromLatin1(use))) {
            // The filters were brought up to date above, before the report starts. The window
            // stays open, so further reports can be started with other filters.
            startReport(proc);
            reset(false);
            return Reply::GoOn;
        }
    if (f == w.number("?CallLookup")) {
        chooseStaff();
        reset(true);
    } else if (f == w.number("?CallLookup:2")) {
        chooseDept();
        reset(true);
    } else if (f == w.number("?PopCalendar")) {
        // The calendar opens on the date now in the filter, and whatever it returns is stored.
        // Dates are unpacked for the call and packed again afterwards, because the calendar works
        // with day numbers.
        VarDueDate1 = packDate(
            PopupCalendar::call(QStringLiteral("Date Range Calendar"), unpackDate(VarDueDate1)));
        // The date was set in the global, not through the entry, so the entry is redrawn from it.
        w.display(w.number("?VarDueDate1"));
    } else if (f == w.number("?PopCalendar:2")) {
        VarDueDate2 = packDate(
            PopupCalendar::call(QStringLiteral("Date Range Calendar"), unpackDate(VarDueDate2)));
        w.display(w.number("?VarDueDate2"));
    }
    return Reply::GoOn;
}

void Filtered_Rept_WindowProc() {
    Filtered_Rept_Window p;
    p.run();
}
