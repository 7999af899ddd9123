// The overdue browse procedure.
#include "taskmgr/BrowseOverDueTasks.h"

#include "common/data/DataLayer.h"
#include "platform/classlib/Resizer.h"
#include "platform/ui/Ctl.h"
#include "platform/ui/Images.h"
#include "platform/ui/Window.h"
#include "taskmgr/Main.h"
#include "taskmgr/Settings.h"
#include "taskmgr/TaskBrowseSteps.h"

using namespace dlv;

namespace {

// The same section name is used when init restores the list's layout and when takeCloseEvent saves
// it. If the two differed, a saved layout would not be found again.
const QString kLayoutSection = QStringLiteral("OverDue");
const QString kSheet = QStringLiteral("?CurrentTab");

} // namespace

BrowseOverDueTasks::BrowseOverDueTasks() : WindowProcedure(QStringLiteral("BrowseOverDueTasks")) {
    keepPosition = true;
}

BrowseOverDueTasks::~BrowseOverDueTasks() = default;

// Five columns, in the order of the first five addField calls in init. The two colours in each @E
// part are the ones fillRow sets on the cells, so a change of colour has to be made in both
// places.
const QString& BrowseOverDueTasks::designFormat() {
    static const QString f = QStringLiteral(
        "101L(2)|M~Description~@s75@E(,,080FFFFH,0FF0000H)44L(2)|M~Assigned~@s35@E(,,080FFFFH,"
        "0FF0000H)55L(2)|M~Dept/Category~@s35@E(,,080FFFFH,0FF0000H)49R(2)|M~Due Date~C(0)@D17B@"
        "E(,,080FFFFH,0FF0000H)48R(2)|M~Priority~C(0)@s12@E(,,080FFFFH,0FF0000H)");
    return f;
}

// Shared by all four orders. A task due today already counts, because the test is =<, while one
// due tomorrow does not. The last condition keeps out tasks without a due date, which would
// otherwise pass as earlier than today.
const QString& BrowseOverDueTasks::overdueFilter() {
    static const QString f =
        QStringLiteral("(tod:status = 'Pending' and tod:ShowOverDue = 'Show' and tod:duedate =< "
                       "Today() and tod:duedate <> '')");
    return f;
}

// Turns the front tab into the 1-based number of a sort order, in the sequence of the addSortOrder
// calls in init. "?Tab:3" gives 1, the staff order. "?Tab:2", an empty name and an unknown one
// give 4, the order by task, which needs no selection.
int BrowseOverDueTasks::orderOfTab(const QString& tabUse) {
    if (tabUse.compare(QLatin1String("?Tab:3"), Qt::CaseInsensitive) == 0)
        return 1;
    if (tabUse.compare(QLatin1String("?Tab:4"), Qt::CaseInsensitive) == 0)
        return 2;
    if (tabUse.compare(QLatin1String("?Tab:6"), Qt::CaseInsensitive) == 0)
        return 3;
    return 4;
}

// Swaps between two pictures. The comparison minds upper and lower case, and any name but
// "Siren0.gif" leads to that one: the starting "siren.gif" gives "Siren0.gif", then "Siren.gif",
// then "Siren0.gif" again.
QString BrowseOverDueTasks::nextSiren(const QString& shown) {
    return shown == QLatin1String("Siren0.gif") ? QStringLiteral("Siren.gif")
                                                : QStringLiteral("Siren0.gif");
}

// Only describes the window. init adds the variables behind the three entries and opens it. The
// control names are repeated in the help list, the resizer rules, orderOfTab and the event
// methods, so a rename has to be carried through all of them.
WindowDesc BrowseOverDueTasks::browseWindow() {
    WindowDesc w;
    w.caption = QStringLiteral("OverDue Tasks");
    w.at = {-1, -1, 322, 158};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.icon = QStringLiteral("Siren1.ico");
    w.msg = QStringLiteral("OverDue Pending Tasks Only");
    w.help = QStringLiteral("BrowseActive");
    w.wallpaper = QStringLiteral("OVERDUE.bmp");
    w.kind = WindowKind::MdiChild;
    w.attrs = WinResizable;
    const QString arial = QStringLiteral("Arial");
    w.add(Ctl::image("?Siren", {279, 2, 39, 34}, "siren.gif"));           // 1
    w.add(Ctl::list("?Browse:1", {4, 52, 314, 84}, designFormat())        //
              .attrs(AttrPaged | AttrVScroll)                             //
              .tip("Past Due Date Pending Tasks ")                        //
              .msg("OverDue Pending Tasks"));                             // 2
    // This button and the two after it are hidden but still needed: init passes their names to
    // finishTaskBrowseInit as the insert, change and delete controls.
    w.add(Ctl::iconButton("?Insert:2", {150, 140, 16, 14}, "Note-sm.ico") //
              .hidden()
              .tip("Insert A New Task"));                                 // 3
    w.add(Ctl::iconButton("?Change:2", {168, 140, 16, 14}, "Task-sm.ico") //
              .hidden()
              .defaultButton()
              .tip("Edit or View The Selected Task"));                     // 4
    w.add(Ctl::iconButton("?Delete:2", {186, 140, 16, 14}, "Trash-sm.ico") //
              .hidden()
              .tip("Delete The Selected Task"));                                               // 5
    // The tabs name this sheet as their parent, and their front-to-back choice decides the sort
    // order through chooseOrder.
    w.add(Ctl::sheet(kSheet, {2, 2, 274, 48}).colors(-1, 0x808080));                           // 6
    w.add(Ctl::tab("?Tab:2", "&Task Description", kSheet).tip("Sort by..."));                  // 7
    w.add(Ctl::region("?Region1", {8, 18, 180, 15}).in("?Tab:2").colors(0x808080));            // 8
    w.add(Ctl::string("?STRING2", {12, 21, 60, 10}, "Locate by Task:").in("?Tab:2").bold());   // 9
    // The order by task names this field as its locator control, so it belongs to the first tab
    // only.
    w.add(Ctl::string("?TOD:TASK", {76, 21, 108, 10})                                          //
              .in("?Tab:2")                                                                    //
              .picture("@s25")                                                                 //
              .font(arial, 8)                                                                  //
              .fontColor(0xFF0000)                                                             //
              .colors(0xFF0000));                                                              // 10
    w.add(Ctl::tab("?Tab:3", "Staff &Assigned", kSheet).tip("Sort by..."));                    // 11
    w.add(Ctl::button("?CallLookup:2", {8, 18, 60, 14}, "Select Staff")                        //
              .in("?Tab:3")                                                                    //
              .tip("Select Assigned Staff to List"));                                          // 12
    // Read-only, so the name comes from MEMSelectStaff1 and not from typing. That variable is also
    // the range value of the staff order, so the entry shows whose tasks are listed.
    w.add(Ctl::entry("?MEMSelectStaff1", {72, 20, 140, 10}, "@s35")                            //
              .in("?Tab:3")                                                                    //
              .readOnly()                                                                      //
              .colors(0xFF0000));                                                              // 13
    w.add(Ctl::tab("?Tab:4", "Dept/&Category", kSheet).tip("Sort by..."));                     // 14
    w.add(Ctl::button("?CallLookup", {8, 18, 80, 14}, "Select Dept/Category")                  //
              .in("?Tab:4")                                                                    //
              .tip("Select Dept/Category To List"));                                           // 15
    w.add(Ctl::entry("?MEMSelectDept1", {92, 20, 140, 10}, "@s35")                             //
              .in("?Tab:4")                                                                    //
              .readOnly()                                                                      //
              .colors(0xFF0000));                                                              // 16
    w.add(Ctl::tab("?Tab:6", "&Due Date", kSheet).tip("Sort by..."));                          // 17
    w.add(Ctl::iconButton("?Button7", {282, 138, 18, 18}, "Printer2.ico")                      //
              .tip("Print OverDue Tasks"));                                                    // 18
    // Has exactly the position and size of the siren picture, 279, 2, 39, 34. The region is the
    // control that takeAccepted watches to switch the picture, so the two must be moved together.
    w.add(Ctl::region("?Region2", {279, 2, 39, 34}));                                          // 19
    w.add(Ctl::entry("?VarCountOverDue", {4, 141, 50, 12}, "@n-14")                            //
              .readOnly()                                                                      //
              .right()                                                                         //
              .bold()                                                                          //
              .colors(0x00FFFF, 0xFF0000)                                                      //
              .tip("Total Overdue Tasks Listed")                                               //
              .msg("Total Past Due Tasks Listed"));                                            // 20
    w.add(Ctl::iconButton("?Close", {302, 138, 18, 18}, "Exit.ico").tip("Close This Window")); // 21
    return w;
}

// Files, window, list, orders, resizer and shared finishing steps follow in that order, because
// each one needs what came before. When the files do not open, the procedure ends before a window
// exists.
Reply BrowseOverDueTasks::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    if (!tables_.open())
        return Reply::Break;
    // The bindings are made on the description, so they have to be in place before open is called
    // with it.
    WindowDesc desc = browseWindow();
    desc.bindControl(QStringLiteral("?MEMSelectStaff1"), bind(MEMSelectStaff1));
    desc.bindControl(QStringLiteral("?MEMSelectDept1"), bind(MEMSelectDept1));
    desc.bindControl(QStringLiteral("?VarCountOverDue"), bind(VarCountOverDue));
    // The same picture as in the window description, so that the first switch starts from what is
    // on the screen.
    siren_ = QStringLiteral("siren.gif");
    open(desc);
    help_ = std::make_unique<WindowHelp>(*this,
                                         std::vector<HelpControl>{{"?Siren", "IMAGE"},
                                                                  {"?Browse:1", "LIST"},
                                                                  {"?CurrentTab", "SHEET"},
                                                                  {"?Region1", "REGION"},
                                                                  {"?Region2", "REGION"},
                                                                  {"?CallLookup:2", "BUTTON"},
                                                                  {"?CallLookup", "BUTTON"},
                                                                  {"?MEMSelectStaff1", "ENTRY"},
                                                                  {"?MEMSelectDept1", "ENTRY"},
                                                                  {"?VarCountOverDue", "ENTRY"},
                                                                  {"?Button7", "BUTTON"},
                                                                  {"?Close", "BUTTON"}},
                                         QStringLiteral("2||"), 1);
    help_->prepare();

    list_.init(*this, QStringLiteral("?Browse:1"), todoFile(), todoRelation, todoHandler);
    // The range values are functions, not fixed values: they read the members when the list asks,
    // so a newly selected person or department counts at the next reset without rebuilding the
    // orders.
    const auto staff = [this] { return QVariant(MEMSelectStaff1.str()); };
    const auto dept = [this] { return QVariant(MEMSelectDept1.str()); };
    // The sequence of the four addSortOrder calls must match orderOfTab: 1 staff, 2 department, 3
    // due date, 4 task. The first two narrow the key to one selected value and then apply the
    // overdue filter.
    list_.addSortOrder({.key = "TOD:KEYASSIGNED",
                        .range = RangeKind::Equal,
                        .rangeValue = staff,
                        .filter = overdueFilter(),
                        .locator = LocatorKind::Incremental,
                        .locatorField = "TOD:TaskDept"});
    list_.addSortOrder({.key = "TOD:KEYTASKDEPT",
                        .range = RangeKind::Equal,
                        .rangeValue = dept,
                        .filter = overdueFilter(),
                        .locator = LocatorKind::Incremental,
                        .locatorField = "TOD:Assigned"});
    // This order and the next have no range, so they list the overdue tasks of all staff and
    // departments.
    list_.addSortOrder({.key = "TOD:KEYDUEDATEDEPT",
                        .filter = overdueFilter(),
                        .locator = LocatorKind::Step,
                        .locatorField = "TOD:DueDate",
                        .thumb = ThumbSteps::Numeric});
    list_.addSortOrder({.key = "TOD:KEYTASK",
                        .filter = overdueFilter(),
                        .locator = LocatorKind::Incremental,
                        .locatorField = "TOD:Task",
                        .locatorControl = "?TOD:TASK"});
    // The first five fields fill the columns of designFormat in turn. TOD:Status and
    // TOD:PRIORITY123 come after them and have no column there, so new column fields must go in
    // before these two.
    for (const char* f : {"TOD:Task", "TOD:Assigned", "TOD:TaskDept", "TOD:DueDate", "TOD:Priority",
                          "TOD:Status", "TOD:PRIORITY123"})
        list_.addField(QString::fromLatin1(f));
    // Selected rows read light yellow on blue in every column.
    list_.fillRow = [](const char*, BrowseList::Entry& e) {
        for (ListCell& c : e.cells) {
            c.selectedTextColor = 0x80FFFF;
            c.selectedBackColor = 0xFF0000;
        }
    };
    // The sheet reports its front tab as a control number, which is turned back into a name for
    // orderOfTab. If no such control is found the name is empty, and the order by task is used.
    list_.chooseOrder = [this] {
        const int front = window().control(kSheet).currentTab();
        Control* tab = window().find(front);
        return orderOfTab(tab ? tab->use() : QString());
    };
    // Runs with the list's own reset, so the number shown in ?VarCountOverDue follows each change
    // of tab or selection.
    list_.resetFromView = [this] {
        return countListed(*this, list_, VarCountOverDue, "?VarCountOverDue");
    };

    auto r = std::make_unique<Resizer>(window(), ResizeStrategy::Spread);
    // The picture and the region over it get the same rule. With different rules they would drift
    // apart when the window is resized, and a click on the siren would miss the region.
    for (const char* use : {"?Siren", "?Region2"})
        r->setRule(window().number(QString::fromLatin1(use)),
                   Resizer::FixRight | Resizer::FixTop | Resizer::LockSize);
    r->setRule(window().number("?VarCountOverDue"),
               Resizer::FixLeft | Resizer::FixBottom | Resizer::LockSize);
    // The controls on the tabs keep their place and size while the list and the window grow.
    for (const char* use : {"?Region1", "?STRING2", "?TOD:TASK", "?CallLookup", "?CallLookup:2",
                            "?MEMSelectStaff1", "?MEMSelectDept1"})
        r->setRule(window().number(QString::fromLatin1(use)),
                   Resizer::LockPosition | Resizer::LockSize);
    setResizer(std::move(r));

    // Comes last, since it is handed the list and the help set up above. kLayoutSection tells it
    // where this window's list layout is kept.
    finishTaskBrowseInit(*this, list_, help_, QStringLiteral("?Insert:2"),
                         QStringLiteral("?Change:2"), QStringLiteral("?Delete:2"), kLayoutSection);
    return Reply::GoOn;
}

// help_ is null when init ended early, so it is tested first. The files are closed only after the
// base class has shut down the window that shows their records.
Reply BrowseOverDueTasks::kill() {
    if (help_)
        help_->release();
    WindowProcedure::kill();
    tables_.close();
    return Reply::GoOn;
}

// siren_ moves on even when the picture is missing and nothing is shown, so the next click still
// goes to the other picture and does not get stuck.
void BrowseOverDueTasks::switchSiren() {
    siren_ = nextSiren(siren_);
    // A picture that is not there shows nothing.
    window().control("?Siren").setText(imageExists(siren_) ? siren_ : QString());
    window().display();
}

// Unlike the alarm window, the base class handles the event first here, and its reply is kept and
// returned unchanged after the extra work.
Reply BrowseOverDueTasks::takeWindowEvent() {
    const Reply r = WindowProcedure::takeWindowEvent();
    if (event().code == EventOpenWindow) {
        // The first reset and display of the list, on the first tab.
        reset(false);
        // Setting the defaults after the reset does no harm: the first tab uses the order by task,
        // which has no range. They come into play when the user turns to the staff or department
        // tab, and takeNewSelection resets the list.
        MEMSelectStaff1 = UpdateDefaultName.str();
        MEMSelectDept1 = UpdateDefaultDept.str();
        window().display();
    }
    return r;
}

// The column layout is saved while the list still exists, before the base class goes on with the
// close.
Reply BrowseOverDueTasks::takeCloseEvent() {
    keepListLayoutOnClose(*this, list_, kLayoutSection);
    return WindowProcedure::takeCloseEvent();
}

// The selection buttons and entries of the staff and department tabs are tried first. When
// acceptBrowseSelection has dealt with the field, only the base class is left to run.
Reply BrowseOverDueTasks::takeAccepted() {
    const int f = field();
    if (acceptBrowseSelection(*this, selectionTabs_, f))
        return WindowProcedure::takeAccepted();
    if (f == window().number("?Region2")) {
        switchSiren();
    } else if (f == window().number("?Button7")) {
        // The reset after the report call does not depend on the outcome of startProcedure, so the
        // list is refreshed whether or not a report was started.
        window().update();
        // No free thread: no report, and nothing is said.
        Main::startProcedure(QStringLiteral("OverDue_Report"), 25000);
        reset(false);
    }
    return WindowProcedure::takeAccepted();
}

// The print button does not keep the focus: it goes back to the list, so the keys go on working on
// the tasks. The selection controls are offered to selectBrowseSelection first and may have their
// own handling.
Reply BrowseOverDueTasks::takeSelected() {
    const int f = field();
    if (!selectBrowseSelection(*this, list_.listControl(), selectionTabs_, f) &&
        f == window().number("?Button7"))
        window().select(list_.listControl());
    return WindowProcedure::takeSelected();
}

// A change of tab arrives as a new selection of the sheet, not of the tab. The reset makes the
// list ask chooseOrder again, which is how the order of the new front tab takes effect.
Reply BrowseOverDueTasks::takeNewSelection() {
    if (field() == window().number(kSheet))
        reset(false);
    return WindowProcedure::takeNewSelection();
}

// Runs the window until it closes. The selections live in the local object, so each new opening
// begins again with the default name and department.
void BrowseOverDueTasksProc() {
    BrowseOverDueTasks p;
    p.run();
}
