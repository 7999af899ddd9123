// The task browse procedure.
#include "taskmgr/KVViewToo.h"

#include "common/data/DataLayer.h"
#include "platform/classlib/Resizer.h"
#include "platform/profile/ProfileFile.h"
#include "platform/ui/Ctl.h"
#include "platform/ui/Window.h"
#include "taskmgr/Main.h"
#include "taskmgr/Settings.h"
#include "taskmgr/TaskBrowseOrders.h"
#include "taskmgr/TaskBrowseSteps.h"
#include "taskmgr/TaskDefaults.h"
#include "taskmgr/TaskRowStyle.h"

using namespace dlv;

namespace {

// Runs a task browse with seven sort tabs, four status buttons and two counters. init() opens the
// tables and the window and gives the list its orders, fields and callbacks. After that the event
// methods mostly change the front tab, the status filter or a picked name and then call reset();
// the callbacks read that state to choose the order, count the tasks and colour the rows. The
// array gives the tabs their numbers: a tab's place plus one is what currentTab() returns.
const char* const kTabs[7] = {"?Tab:2", "?Tab:3", "?Tab:4", "?Tab:5", "?Tab:6", "?Tab:7", "?Tab:8"};

const QString kSheet = QStringLiteral("?CurrentTab");
const QString kLayoutSection = QStringLiteral("KVView");

// The five locator texts stand on one spot of the first tab; the order decides which shows.
Ctl locatorText(const char* use) {
    return Ctl::string(use, {70, 21, 110, 10})
        .in("?Tab:2")
        .picture("@s20")
        .font("Arial", 8)
        .fontColor(0xFF0000)
        .colors(0xFF0000);
}

} // namespace

// Describes nine columns, in the same order as the nine fields that init() adds to the list. A
// column added, removed or moved here needs the same change there and in the cell indices of
// fillRow().
const QString& KVViewToo::designFormat() {
    // The alarm column is wider than designed (16 for 11), so that "No" shows whole.
    static const QString f = QStringLiteral(
        "100L(2)FM*~Description~@s75@?16L(2)|*I@s5@11L(2)|*I@s5@50L(2)|M*~Assigned~@s35@60L(2)|"
        "M*~Dept/Category~@s35@49R(2)|M*~Start Date~C(0)@D17B@49R(2)|M*~Due Date~C(0)@D17B@40L("
        "2)|M*~Status~@s12@11L(2)|M*~Priority~@s12@/");
    return f;
}

KVViewToo::KVViewToo() : WindowProcedure(QStringLiteral("KVViewToo")) {
    keepPosition = true;
}

KVViewToo::~KVViewToo() = default;

WindowDesc KVViewToo::browseWindow() {
    WindowDesc w;
    w.caption = QStringLiteral("Active ToDo Tasks");
    w.at = {0, 0, 435, 179};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.icon = QStringLiteral("Trffcall.ico");
    w.msg = QStringLiteral("ToDo Tasks ");
    w.help = QStringLiteral("BrowseAll");
    w.kind = WindowKind::MdiChild;
    // The window is created hidden and stays so until takeWindowEvent() has set the names and
    // filled the list.
    w.attrs = WinResizable | WinHidden;

    // The list is not placed in a tab, so this one control serves all seven of them; a tab change
    // alters its order and not the control.
    w.add(Ctl::list("?Browse:1", {6, 36, 423, 114}, designFormat())
              .attrs(AttrPaged | AttrVScroll)
              .font("Arial", 9)
              .tipMsg("ToDo Tasks"));                                                     // 1
    w.add(Ctl::sheet(kSheet, {2, 2, 431, 152}));                                          // 2
    w.add(Ctl::tab("?Tab:2", "&Task Description", kSheet).tip("Sort by..."));             // 3
    w.add(Ctl::region("?Region1", {8, 18, 180, 15}).in("?Tab:2"));                        // 4
    w.add(locatorText("?TOD:TASK:2"));                                                    // 5
    w.add(locatorText("?TOD:TASK"));                                                      // 6
    w.add(Ctl::prompt("?PROMPT1", {12, 21, 55, 10}, "Locate Task:").in("?Tab:2").bold()); // 7
    w.add(locatorText("?TOD:TASK:4"));                                                    // 8
    w.add(locatorText("?TOD:TASK:3"));                                                    // 9
    w.add(locatorText("?TOD:TASK:5"));                                                    // 10
    w.add(Ctl::tab("?Tab:3", "Staff &Assigned", kSheet).tip("Sort by..."));               // 11
    w.add(Ctl::button("?CallLookup", {8, 18, 60, 14}, "Select Staff")
              .in("?Tab:3")
              .tip("Select Assigned Staff to List")); // 12
    w.add(Ctl::entry("?MEMSelectStaff", {72, 20, 140, 10}, "@s35")
              .in("?Tab:3")
              .readOnly()
              .colors(0xFF0000));                                          // 13
    w.add(Ctl::tab("?Tab:4", "Dept/&Category", kSheet).tip("Sort by...")); // 14
    w.add(Ctl::button("?CallLookup:2", {8, 18, 80, 14}, "Select Dept/Category")
              .in("?Tab:4")
              .tip("Select Dept/Category to List")); // 15
    w.add(Ctl::entry("?MEMSelectDept", {92, 20, 140, 10}, "@s35")
              .in("?Tab:4")
              .readOnly()
              .colors(0xFF0000));                                       // 16
    w.add(Ctl::tab("?Tab:5", "&Start Date", kSheet).tip("Sort by...")); // 17
    w.add(Ctl::tab("?Tab:6", "&Due Date", kSheet).tip("Sort by..."));   // 18
    w.add(Ctl::tab("?Tab:7", "Stat&us", kSheet).tip("Sort by..."));     // 19
    w.add(Ctl::tab("?Tab:8", "&Priority", kSheet).tip("Sort by..."));   // 20
    // Starts disabled to match the "Active" filter set when the window opens. From then on
    // statusButton() disables the button that was pressed and enables the others.
    w.add(Ctl::iconButton("?Button7", {100, 157, 18, 18}, "Trffc10a.ico")
              .disabled()
              .tip("Active Tasks Only")); // 21
    w.add(Ctl::iconButton("?Button8", {120, 157, 18, 18}, "Trffc10b.ico")
              .tip("On Hold Tasks Only")); // 22
    w.add(Ctl::iconButton("?Button9", {140, 157, 18, 18}, "Trffc10c.ico")
              .tip("Complete Tasks Only"));                                                   // 23
    w.add(Ctl::iconButton("?Button10", {160, 157, 18, 18}, "Trffcall.ico").tip("All Tasks")); // 24
    w.add(Ctl::iconButton("?TaskTree1", {186, 157, 18, 18}, "Filetree.ico")
              .tip("Open the Tree view window for Active Tasks")
              .msg("Open Tree View")); // 25
    w.add(Ctl::iconButton("?LastUpdate", {206, 157, 18, 18}, "Almclock.ico")
              .tip("Open a browse window that \nshows Tasks by the date & time \nof the last "
                   "update.")
              .msg("Last Updated"));                                                           // 26
    w.add(Ctl::iconButton("?Close", {413, 157, 18, 18}, "Exit.ico").tip("Close This Window")); // 27
    w.add(Ctl::entry("?VarCountAll", {4, 160, 44, 12}, "@n-14")
              .readOnly()
              .right()
              .bold()
              .colors(0xFF0000, 0x808080)
              .tip("Total Tasks")); // 28
    w.add(Ctl::entry("?VarCountPastDue", {50, 160, 44, 12}, "@n-14")
              .readOnly()
              .right()
              .bold()
              .colors(0x000080, 0x808080)
              .tip("Number of Past Due Active Tasks")); // 29
    // This button and the next two are built hidden. init() passes their use names to
    // finishTaskBrowseInit(), so a rename must be made in both places.
    w.add(Ctl::iconButton("?Insert:3", {240, 157, 18, 18}, "Note-sm.ico")
              .hidden()
              .tip("Add a New ToDo Task")); // 30
    w.add(Ctl::iconButton("?Change:3", {260, 157, 18, 18}, "Task-sm.ico")
              .hidden()
              .defaultButton()
              .tip("Edit or View the Selected Task")); // 31
    w.add(Ctl::iconButton("?Delete:3", {280, 157, 18, 18}, "Trash-sm.ico")
              .hidden()
              .tip("Delect the Selected Task")); // 32
    return w;
}

// Compares the control number of the front tab with the numbers of the names in kTabs. With
// "?Tab:4" in front the match is at index 2 and the result is 3; 0 means that no tab matched.
// chooseTaskOrder() receives this number, so reordering kTabs changes which order a tab gets.
int KVViewToo::currentTab() {
    const int front = window().control("?CurrentTab").currentTab();
    for (int i = 0; i < 7; ++i)
        if (front == window().number(QString::fromLatin1(kTabs[i])))
            return i + 1;
    return 0;
}

// The tables come first, then the window, then the list and the resizer, which need the window's
// controls. If the tables do not open, init() ends before a window exists.
Reply KVViewToo::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    if (!tables_.open())
        return Reply::Break;
    WindowDesc desc = browseWindow();
    // The bindings let display() show the picked names and the counters straight from the members,
    // so code that changes a member needs no call to set the control's text.
    desc.bindControl(QStringLiteral("?MEMSelectStaff"), bind(MEMSelectStaff));
    desc.bindControl(QStringLiteral("?MEMSelectDept"), bind(MEMSelectDept));
    desc.bindControl(QStringLiteral("?VarCountAll"), bind(VarCountAll));
    desc.bindControl(QStringLiteral("?VarCountPastDue"), bind(VarCountPastDue));
    open(desc);
    help_ = std::make_unique<WindowHelp>(*this,
                                         std::vector<HelpControl>{{"?Browse:1", "LIST"},
                                                                  {"?CurrentTab", "SHEET"},
                                                                  {"?Tab:2", "TAB"},
                                                                  {"?Tab:3", "TAB"},
                                                                  {"?Tab:4", "TAB"},
                                                                  {"?Tab:5", "TAB"},
                                                                  {"?Tab:6", "TAB"},
                                                                  {"?Tab:7", "TAB"},
                                                                  {"?Tab:8", "TAB"},
                                                                  {"?Region1", "REGION"},
                                                                  {"?CallLookup", "BUTTON"},
                                                                  {"?CallLookup:2", "BUTTON"},
                                                                  {"?MEMSelectStaff", "ENTRY"},
                                                                  {"?MEMSelectDept", "ENTRY"},
                                                                  {"?Button7", "BUTTON"},
                                                                  {"?Button8", "BUTTON"},
                                                                  {"?Button9", "BUTTON"},
                                                                  {"?Button10", "BUTTON"},
                                                                  {"?TaskTree1", "BUTTON"},
                                                                  {"?LastUpdate", "BUTTON"},
                                                                  {"?Close", "BUTTON"},
                                                                  {"?VarCountAll", "ENTRY"},
                                                                  {"?VarCountPastDue", "ENTRY"}},
                                         QStringLiteral("1||"), 0);
    help_->prepare();

    list_.init(*this, QStringLiteral("?Browse:1"), todoFile(), todoRelation, todoHandler);
    // The names are passed as functions, so each call reads the member as it is at that moment.
    // Strings taken here would keep the values from before takeWindowEvent() sets the defaults and
    // would miss every later pick.
    for (const BrowseOrder& o :
         taskBrowseOrders({[this] { return QVariant(MEMSelectStaff.str()); },
                           [this] { return QVariant(MEMSelectDept.str()); }}))
        list_.addSortOrder(o);
    Control& lc = window().control("?Browse:1");
    // Cells refer to these pictures by number; fillRow() puts the numbers for the alarm and note
    // columns into the cells.
    lc.setIconName(1, QStringLiteral("~"));
    lc.setIconName(2, QStringLiteral("~Alarm.ico"));
    lc.setIconName(3, QStringLiteral("~Note1.ico"));
    // The order of adding decides the cell index: the task is cell 0, the alarm 1, the note 2, the
    // status 7 and the priority 8. fillRow() counts on these places.
    for (const char* f :
         {"TOD:Task", "TOD:ActiveAlarm", "TOD:ISNOTE", "TOD:Assigned", "TOD:TaskDept",
          "TOD:DateEntered", "TOD:DueDate", "TOD:Status", "TOD:Priority"})
        list_.addField(QString::fromLatin1(f));
    list_.fillRow = [this](const char* image, BrowseList::Entry& e) { fillRow(image, e); };
    // Evaluated anew at each call, so the order follows the front tab and the status filter of
    // that moment. This is why the event methods need only change one of them and reset.
    list_.chooseOrder = [this] { return chooseTaskOrder(currentTab(), TaskStatusFilter.str()); };
    list_.resetFromView = [this] { return countingWalk(); };
    // Before a task is inserted, the names picked in this browse become the defaults for the new
    // one, whichever tab is in front and even if they are blank. Other requests leave the defaults
    // alone.
    list_.beforeAsk = [this](int request) {
        if (request == InsertRecord) {
            NewTaskDefaultName = MEMSelectStaff.str();
            NewTaskDefaultDept = MEMSelectDept.str();
        }
    };

    auto r = std::make_unique<Resizer>(window(), ResizeStrategy::Spread);
    // The counters and the buttons beside them keep their size and their distance from the left
    // and bottom edges. ?Close gets no rule of its own and follows the Spread strategy.
    for (const char* use : {"?VarCountAll", "?VarCountPastDue", "?Button7", "?Button8", "?Button9",
                            "?Button10", "?TaskTree1", "?LastUpdate"})
        r->setRule(window().number(QString::fromLatin1(use)),
                   Resizer::FixLeft | Resizer::FixBottom | Resizer::LockSize);
    // The controls at the top of the tabs stay where they are at their designed size, where Spread
    // would otherwise be free to move or stretch them.
    for (const char* use :
         {"?Region1", "?PROMPT1", "?TOD:TASK", "?TOD:TASK:2", "?TOD:TASK:3", "?TOD:TASK:4",
          "?TOD:TASK:5", "?CallLookup", "?CallLookup:2", "?MEMSelectStaff", "?MEMSelectDept"})
        r->setRule(window().number(QString::fromLatin1(use)),
                   Resizer::LockPosition | Resizer::LockSize);
    setResizer(std::move(r));

    // Comes last because it is handed the list and the help object, which by now have their
    // orders, fields and callbacks, and their controls.
    finishTaskBrowseInit(*this, list_, help_, QStringLiteral("?Insert:3"),
                         QStringLiteral("?Change:3"), QStringLiteral("?Delete:3"), kLayoutSection);
    return Reply::GoOn;
}

// `help_` is null when init() stopped before creating it. The tables are closed only after the
// base class has shut down.
Reply KVViewToo::kill() {
    if (help_)
        help_->release();
    WindowProcedure::kill();
    tables_.close();
    return Reply::GoOn;
}

// Goes through the list's view once and counts in local variables, which reach the members only
// when the walk returns 0. Three tasks walked, one of them past due, give VarCountAll 3 and
// VarCountPastDue 1. An error code is handed back to the caller.
int KVViewToo::countingWalk() {
    std::int32_t all = 0;
    std::int32_t pastDue = 0;
    // Taken once before the walk, so that all records are judged by the same day even if midnight
    // passes meanwhile.
    const DayNumber day = today();
    const int e = list_.view().walk([&](const char* image, RecordPosition) {
        const auto* t = reinterpret_cast<const TodoRecord*>(image);
        ++all;
        if (taskIsPastDue(t->Status.str(), t->DueDate.get(), day))
            ++pastDue;
        return true;
    });
    if (e != 0)
        return e; // the counters keep what they showed
    VarCountAll = all;
    VarCountPastDue = pastDue;
    window().display(window().number("?VarCountAll"));
    window().display(window().number("?VarCountPastDue"));
    return 0;
}

// Styles one row from its record image. The past-due state sets the colours of cells 0 to 7, while
// the priority cell gets colours from the priority and the past-due state together.
void KVViewToo::fillRow(const char* image, BrowseList::Entry& e) {
    const auto* t = reinterpret_cast<const TodoRecord*>(image);
    const bool pastDue = taskIsPastDue(t->Status.str(), t->DueDate.get(), today());
    const TaskCellColours c = taskCellColours(pastDue);
    // The second test covers a row with fewer cells: with five, the loop ends after index 4 and
    // nothing is written past the end.
    for (int i = 0; i < 8 && i < int(e.cells.size()); ++i) {
        e.cells[i].textColor = c.normalFg;
        e.cells[i].backColor = c.normalBg;
        e.cells[i].selectedTextColor = c.selectedFg;
        e.cells[i].selectedBackColor = c.selectedBg;
    }
    // Index 8 exists only from nine cells on. The two icons are set under the same test, so a
    // shorter row gets neither the priority colours nor the icons.
    if (e.cells.size() >= 9) {
        const TaskCellColours p = taskPriorityColours(t->Priority.str(), pastDue);
        e.cells[8].textColor = p.normalFg;
        e.cells[8].backColor = p.normalBg;
        e.cells[8].selectedTextColor = p.selectedFg;
        e.cells[8].selectedBackColor = p.selectedBg;
        e.cells[1].icon = taskAlarmIcon(t->ActiveAlarm.str());
        e.cells[2].icon = taskNoteIcon(t->ISNOTE.str());
    }
}

// The search text lives in the task field of the record, in the locator controls and in the list
// itself. All three are emptied together, so that no old text remains in one of them. A locator
// that the window does not have is passed over.
void KVViewToo::blankLocators() {
    todoRecord().Task = QString();
    for (const QString& use : TaskLocatorControls)
        if (Control* c = window().find(use))
            c->setText(QString());
    list_.setLocatorText(QString());
}

// `index` is a place in TaskStatusButtons, 0 to 3; takeAccepted() calls this from a loop over just
// that range. The filter is set before reset(), because the order is chosen from it.
void KVViewToo::statusButton(int index) {
    const TaskStatusButton& b = TaskStatusButtons[index];
    TaskStatusFilter = b.word;
    window().setCaption(b.title);
    for (int i = 0; i < 4; ++i) {
        Control& c = window().control(TaskStatusButtons[i].use);
        i == index ? c.disable() : c.enable();
    }
    // The past-due counter and the buttons for the tree and last-update windows show only for a
    // status whose table entry asks for them.
    for (const char* use : {"?VarCountPastDue", "?TaskTree1", "?LastUpdate"}) {
        Control& c = window().control(QString::fromLatin1(use));
        b.showExtras ? c.show() : c.hide();
    }
    blankLocators();
    // The button just pressed is now disabled, so the focus goes to the list.
    window().select(list_.listControl());
    reset(false);
}

// Reads the controls back before the other window is started, and resets the browse whether or not
// one could be.
void KVViewToo::startWindow(const QString& procedure) {
    window().update();
    // No free thread, or the window is not part of the program yet: nothing opens.
    Main::startProcedure(procedure, 25000);
    reset(false);
}

Reply KVViewToo::takeWindowEvent() {
    switch (event().code) {
    case EventOpenWindow: {
        // The filter, the names and the empty locators must all be in place before reset(), since
        // the first filling of the list depends on them.
        TaskStatusFilter = QStringLiteral("Active");
        MEMSelectStaff = UpdateDefaultName.str();
        MEMSelectDept = UpdateDefaultDept.str();
        const QString ini = QString::fromLatin1(SettingsFileName);
        const QString section = QString::fromLatin1(ConfigSection);
        // The value in memory wins, and the settings file is asked only for a name that is blank.
        // Each name is tested by itself: with a staff name set and no department, only the
        // department is read from the file.
        if (MEMSelectStaff.isBlank())
            MEMSelectStaff = getProfileString(ini, section, QStringLiteral("UpdateDefaultName"));
        if (MEMSelectDept.isBlank())
            MEMSelectDept = getProfileString(ini, section, QStringLiteral("UpdateDefaultDept"));
        window().display();
        blankLocators();
        window().select(list_.listControl());
        reset(false);
        window().show();
        break;
    }
    case EventGainFocus:
        // Changes made in other windows show: the list reads the table again and recounts.
        reset(true);
        window().display();
        break;
    default:
        break;
    }
    return WindowProcedure::takeWindowEvent();
}

// The list layout is stored before the base class deals with the close, while the list is still
// there to be read.
Reply KVViewToo::takeCloseEvent() {
    keepListLayoutOnClose(*this, list_, kLayoutSection);
    return WindowProcedure::takeCloseEvent();
}

// A status button is dealt with completely here and returns without calling the base class. All
// other fields do their own work first and then go on to the base class.
Reply KVViewToo::takeAccepted() {
    const int f = field();
    for (int i = 0; i < 4; ++i)
        if (f == window().number(TaskStatusButtons[i].use)) {
            statusButton(i);
            return Reply::GoOn;
        }
    if (acceptBrowseSelection(*this, selectionTabs_, f))
        return WindowProcedure::takeAccepted();
    if (f == window().number("?TaskTree1"))
        startWindow(QStringLiteral("TaskTree"));
    else if (f == window().number("?LastUpdate"))
        startWindow(QStringLiteral("LastUpdateBrowse"));
    return WindowProcedure::takeAccepted();
}

// Selecting a status, tree or last-update button sends the focus back to the list, so keys keep
// acting on the tasks. The name entries are tried first, and the buttons are compared only if the
// field was neither of them.
Reply KVViewToo::takeSelected() {
    const int f = field();
    if (!selectBrowseSelection(*this, list_.listControl(), selectionTabs_, f)) {
        for (const char* use :
             {"?Button7", "?Button8", "?Button9", "?Button10", "?TaskTree1", "?LastUpdate"})
            if (f == window().number(QString::fromLatin1(use)))
                window().select(list_.listControl());
    }
    return WindowProcedure::takeSelected();
}

// A new front tab needs no more than a reset, because chooseOrder asks currentTab() for it.
Reply KVViewToo::takeNewSelection() {
    if (field() == window().number("?CurrentTab"))
        reset(false);
    return WindowProcedure::takeNewSelection();
}

// The object lives only as long as run(), so the picked names held in its members are set up
// afresh each time the window opens.
void KVViewTooProc() {
    KVViewToo p;
    p.run();
}
