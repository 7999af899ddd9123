// The archive browse procedure.
#include "archview/KVViewArchive.h"

#include "archview/ArchiveCalls.h"
#include "archview/Settings.h"
#include "common/data/DataLayer.h"
#include "platform/classlib/Resizer.h"
#include "platform/expr/SymbolTable.h"
#include "platform/ui/Ctl.h"
#include "platform/ui/Window.h"

using namespace dlv;

namespace {

// The tabs of ?CURRENTTAB, left to right.
const char* const kTabs[6] = {"?TAB:3", "?TAB:4", "?TAB:5", "?TAB:6", "?TAB:7", "?TAB:8"};

Ctl tab(const char* use, const char* text) {
    return Ctl::tab(QString::fromLatin1(use), QString::fromUtf8(text),
                    QStringLiteral("?CURRENTTAB"))
        .tip(QStringLiteral("Sort by..."));
}

// The orders are numbered from 1 in the order of this vector, so o[0] is order 1. They do not
// follow the tabs: the first tab, by task, uses order 6, which is o[5], and tabs 2 to 6 use orders
// 1 to 5. Moving an entry here means changing orderOfTab too. An entry without a filter shows the
// whole archive.
std::vector<BrowseOrder> archiveOrders() {
    std::vector<BrowseOrder> o(6);
    o[0] = {.key = QStringLiteral("ARC:KEYDATECOMPLETED"),
            .locator = LocatorKind::Step,
            .locatorField = QStringLiteral("ARC:DATECOMPLETE"),
            .thumb = ThumbSteps::Numeric};
    // The filter is text that names MEMSelectStaff; init binds that name to the member, so the
    // spelling must be the same in both places.
    o[1] = {.key = QStringLiteral("ARC:KEYASSIGNED"),
            .filter = QStringLiteral("(ARC:Assigned = MEMSelectStaff)"),
            .locator = LocatorKind::Step,
            .locatorField = QStringLiteral("ARC:Assigned"),
            .thumb = ThumbSteps::Alphabet};
    o[2] = {.key = QStringLiteral("ARC:KEYTASKDEPT"),
            .filter = QStringLiteral("(ARC:TaskDept = MEMSelectDept)"),
            .locator = LocatorKind::Step,
            .locatorField = QStringLiteral("ARC:TaskDept"),
            .thumb = ThumbSteps::Alphabet};
    o[3] = {.key = QStringLiteral("ARC:KEYDATEENTERED"),
            .locator = LocatorKind::Step,
            .locatorField = QStringLiteral("ARC:DATEENTERED"),
            .thumb = ThumbSteps::Numeric};
    // The order and its locator go by PRIORITY123, while the list column shows the text in
    // PRIORITY.
    o[4] = {.key = QStringLiteral("ARC:KEYPRIORITY"),
            .locator = LocatorKind::Step,
            .locatorField = QStringLiteral("ARC:PRIORITY123"),
            .thumb = ThumbSteps::Numeric};
    // The one incremental locator. Its control, ?VARTASK, sits on the first tab, which is the tab
    // that leads to this order.
    o[5] = {.key = QStringLiteral("ARC:KEYTASK"),
            .locator = LocatorKind::Incremental,
            .locatorField = QStringLiteral("ARC:TASK"),
            .locatorControl = QStringLiteral("?VARTASK"),
            .thumb = ThumbSteps::Alphabet};
    return o;
}

} // namespace

KVViewArchive::KVViewArchive() : WindowProcedure(QStringLiteral("KVViewArchive")) {
    keepPosition = true;
}

KVViewArchive::~KVViewArchive() = default;

WindowDesc KVViewArchive::browseWindow() {
    WindowDesc w;
    w.caption = QStringLiteral("Dolvan Archived Tasks");
    w.at = {0, 0, 422, 193};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.icon = QStringLiteral("Trffc10c.ico");
    w.msg = QStringLiteral("Archived Dolvan Tasks");
    w.help = QStringLiteral("KVViewArchive");
    w.kind = WindowKind::MdiChild;
    w.attrs = WinResizable;

    // The format describes eight columns, in the same sequence as the fields added in init. The
    // second is the narrow note column with its own colours and icon, which fillRow sets as cell
    // 1, so inserting a column before it means changing that index and the field list as well.
    w.add(
        Ctl::list(QStringLiteral("?BROWSE:1"), {6, 38, 410, 128},
                  QStringLiteral(
                      "162L(2)|FM~Task Description~@s75@11C(2)|*I@s5@62L(2)|M~Staff Assigned~@s35@"
                      "62L(2)|M~Dept/Category~@s35@55L(2)|M~Date Complete~C@D17B@52L(2)|M~Start "
                      "Date~C(0)@D17B@53L(2)|M~Due Date~C(0)@D17B@52L(2)|M~Priority~@s12@"))
            .attrs(AttrPaged | AttrVScroll | AttrHScroll)
            .msg(QStringLiteral("Browsing Records"))); // 1
    // Not visible, but needed as the control that init hands to the list for its change action; as
    // the default button it also answers the Enter key.
    w.add(Ctl::button(QStringLiteral("?CHANGE:2"), {330, 176, 40, 14}, QStringLiteral("&Change"))
              .hidden()
              .defaultButton()); // 2
    w.add(Ctl::entry(QStringLiteral("?COUNTARCRECS"), {4, 176, 64, 13}, QStringLiteral("n13"))
              .readOnly()
              .right()
              .font(QStringLiteral("Arial"), 10, true)
              .fontColor(0xFF0000)
              .colors(0xFF0000, 0x808080)
              .tip(QStringLiteral("Count of Archived Records"))
              .msg(QStringLiteral("Record Count")));                    // 3
    w.add(Ctl::sheet(QStringLiteral("?CURRENTTAB"), {2, 2, 418, 170})); // 4
    w.add(tab("?TAB:3", "&Task Description"));                          // 5
    w.add(Ctl::prompt(QStringLiteral("?LOCATEPROMPT"), {12, 22, 62, 10},
                      QStringLiteral("Locate Task:"))
              .font(QString(), 9, true)
              .in(QStringLiteral("?TAB:3"))); // 6
    w.add(Ctl::string(QStringLiteral("?VARTASK"), {76, 22, 330, 10})
              .colors(0xFF0000)
              .in(QStringLiteral("?TAB:3"))
              .picture(QStringLiteral("@s75"))); // 7
    w.add(Ctl::region(QStringLiteral("?REGIONLOCATE"), {8, 19, 402, 15})
              .in(QStringLiteral("?TAB:3"))); // 8
    w.add(tab("?TAB:4", "Date &Completed"));  // 9
    w.add(tab("?TAB:5", "Staff &Assigned"));  // 10
    w.add(Ctl::button(QStringLiteral("?CALLLOOKUPSTAFF"), {8, 19, 64, 14},
                      QStringLiteral("Select Staff"))
              .in(QStringLiteral("?TAB:5"))); // 11
    // Read-only, yet it can take the focus, and that is what opens the staff list in takeSelected.
    // The text shown is the filter in use.
    w.add(Ctl::entry(QStringLiteral("?MEMSELECTSTAFF:2"), {78, 21, 150, 10}, QStringLiteral("s35"))
              .readOnly()
              .colors(-1, 0xC0C0C0)
              .tip(QStringLiteral("Select Staff Assigned "))
              .msg(QStringLiteral("Staff Assigned "))
              .in(QStringLiteral("?TAB:5"))); // 12
    w.add(tab("?TAB:6", "&Dept/Category"));   // 13
    w.add(Ctl::button(QStringLiteral("?CALLLOOKUPDEPT"), {8, 19, 84, 14},
                      QStringLiteral("Select Dept/Category"))
              .tip(QStringLiteral("Select Dept/Category Filter"))
              .msg(QStringLiteral("Filter Dept/Category"))
              .in(QStringLiteral("?TAB:6"))); // 14
    w.add(Ctl::entry(QStringLiteral("?MEMSELECTDEPT"), {98, 21, 150, 10}, QStringLiteral("s35"))
              .readOnly()
              .colors(-1, 0xC0C0C0)
              .tip(QStringLiteral("Dept/Category Filter"))
              .msg(QStringLiteral("Filter"))
              .in(QStringLiteral("?TAB:6"))); // 15
    w.add(tab("?TAB:7", "&Start Date"));      // 16
    w.add(tab("?TAB:8", "&Priority"));        // 17
    w.add(Ctl::iconButton(QStringLiteral("?CLOSE"), {400, 174, 18, 18},
                          QStringLiteral("Exit.ico"))); // 18
    return w;
}

// Compares the number of the front tab with those of the six names from left to right. With ?TAB:5
// in front the match comes at i = 2 and the answer is 3.
int KVViewArchive::currentTab() {
    const int front = window().control("?CURRENTTAB").currentTab();
    for (int i = 0; i < 6; ++i)
        if (front == window().number(QString::fromLatin1(kTabs[i])))
            return i + 1;
    return 0;
}

int KVViewArchive::orderOfTab(int tab) {
    // Tab 2 gives order 1 and tab 6 gives order 5. Everything else gives 6: the first tab, and
    // also 0 when no tab is in front, so the result is a valid order in every case.
    return tab >= 2 && tab <= 6 ? tab - 1 : 6;
}

Reply KVViewArchive::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    globalRequest() = 0;
    globalResponse() = 0;
    // Without the tables there is nothing to browse, so init stops before a window is opened.
    if (!tables_.open())
        return Reply::Break;

    // The description is static and cannot reach this object, so the three entries are bound to
    // its members here. This must come before open, which takes the finished description.
    WindowDesc desc = browseWindow();
    desc.bindControl(QStringLiteral("?MEMSELECTSTAFF:2"), bind(MEMSelectStaff));
    desc.bindControl(QStringLiteral("?MEMSELECTDEPT"), bind(MEMSelectDept));
    desc.bindControl(QStringLiteral("?COUNTARCRECS"), bind(COUNTARCRECS));
    open(desc);
    setCloseControl(QStringLiteral("?CLOSE"));

    list_.init(*this, QStringLiteral("?BROWSE:1"), archiveFile(), archiveRelation, archiveHandler);
    // Adding them in sequence gives them the numbers 1 to 6 that chooseOrder answers with.
    for (const BrowseOrder& o : archiveOrders())
        list_.addSortOrder(o);
    // The filter names are bound to addresses, so a later choice of staff or department reaches
    // the filter without binding again. Both members are declared before list_ and are therefore
    // destroyed after it.
    list_.view().symbols().bindText(QStringLiteral("MEMSelectStaff"), &MEMSelectStaff);
    list_.view().symbols().bindText(QStringLiteral("MEMSelectDept"), &MEMSelectDept);
    Control& lc = window().control("?BROWSE:1");
    // Icon 1 has an empty name and icon 2 is the note; fillRow uses 2 for a note and 0 for no
    // icon.
    lc.setIconName(1, QStringLiteral("~"));
    lc.setIconName(2, QStringLiteral("~Note1.ico"));
    // The fields fill the columns from left to right, so this sequence must match the list's
    // format.
    for (const char* f : {"ARC:TASK", "ARC:ISNOTE", "ARC:Assigned", "ARC:TaskDept",
                          "ARC:DATECOMPLETE", "ARC:DATEENTERED", "ARC:DUEDATE", "ARC:PRIORITY"})
        list_.addField(QString::fromLatin1(f));
    // The image is the raw record of the row, read in place through the ArchiveRecord layout. The
    // size test protects the access to the second cell.
    list_.fillRow = [](const char* image, BrowseList::Entry& e) {
        const auto* a = reinterpret_cast<const ArchiveRecord*>(image);
        if (e.cells.size() < 2)
            return;
        ListCell& note = e.cells[1];
        // Minus one in all four colours leaves the note cell with the list's normal colours,
        // selected or not.
        note.textColor = note.backColor = note.selectedTextColor = note.selectedBackColor = -1;
        note.icon = a->ISNOTE.str() == QLatin1String("*") ? 2 : 0;
    };
    // The order is worked out from the front tab whenever the list asks, so no copy of the current
    // tab has to be kept in step.
    list_.chooseOrder = [this] { return orderOfTab(currentTab()); };
    list_.resetFromView = [this] { return countingWalk(); };

    window().setMinimumSize(350, 200);
    auto r = std::make_unique<Resizer>(window(), ResizeStrategy::Spread);
    // The count stays with the lower left corner at its own size. The controls in the loop below
    // keep both place and size, so that they stay lined up at the top of their tabs while the rest
    // of the window spreads.
    r->setRule(window().number("?COUNTARCRECS"),
               Resizer::FixLeft | Resizer::FixBottom | Resizer::LockSize);
    for (const char* use : {"?LOCATEPROMPT", "?VARTASK", "?REGIONLOCATE", "?CALLLOOKUPSTAFF",
                            "?MEMSELECTSTAFF:2", "?CALLLOOKUPDEPT", "?MEMSELECTDEPT"})
        r->setRule(window().number(QString::fromLatin1(use)),
                   Resizer::LockPosition | Resizer::LockSize);
    setResizer(std::move(r));

    // The numbers are used again elsewhere: selectStaff runs 1, selectDept runs 2 and the list
    // opens a task with 3. All three run on this thread, so the caller waits for the answer and
    // finds the chosen record in the buffer.
    setUpdateProcedure(1, [] { runArchiveProcedure(QStringLiteral("Selectstaff")); });
    setUpdateProcedure(2, [] { runArchiveProcedure(QStringLiteral("SelectDept")); });
    setUpdateProcedure(3, [] { runArchiveProcedure(QStringLiteral("Updatetodo")); });
    list_.setUpdateProcedure(3);
    // Just the change control is named; the other two places stay empty. For ViewRecord none is
    // set, in line with run(), which refuses calls in that case.
    if (request() != ViewRecord)
        list_.setControls(QString(), QStringLiteral("?CHANGE:2"), QString());
    list_.setToolbarTarget(true);
    return Reply::GoOn;
}

Reply KVViewArchive::kill() {
    // The window is ended before the tables it shows are closed.
    WindowProcedure::kill();
    tables_.close();
    return Reply::GoOn;
}

int KVViewArchive::run(int number, int request) {
    // A browse opened only to look calls nothing.
    if (this->request() == ViewRecord)
        return RequestCancelled;
    return WindowProcedure::run(number, request);
}

// Walks the current view once and counts its records, so on a filtered tab the number is that of
// the filter: with 40 archived tasks of which 7 are for the chosen staff name, it shows 7. The
// callback answers true to go on to the end. Zero means success; any other value is the walk's
// error, passed on to the list.
int KVViewArchive::countingWalk() {
    // Counted in a local variable so that a walk that breaks off does not leave a partial number
    // in the bound field.
    std::uint32_t count = 0;
    const int e = list_.view().walk([&](const char*, RecordPosition) {
        ++count;
        return true;
    });
    if (e != 0)
        return e; // the count and the rows stay as they were
    COUNTARCRECS = count;
    window().display(window().number("?COUNTARCRECS"));
    return 0;
}

// Answers by comparing the name before and after, so a known name, a cancelled list and choosing
// the same name again all give false. A change from one name to another gives true.
bool KVViewArchive::selectStaff(bool onlyWhenUnknown) {
    const QString before = MEMSelectStaff.str();
    // Serves as the search value for the fetch below and is the current name when the select list
    // opens.
    staffRecord().STAFFNAME = before;
    bool known = false;
    // When the caller asks for the list in any case, or the staff file cannot be used, the fetch
    // is skipped and known stays false.
    if (onlyWhenUnknown && staffHandler->useFile() == ErrorLevel::Benign)
        known = staffHandler->tryFetch(Sta::KeyStaffname) == 0;
    if (!known && run(1, SelectRecord) == RequestCompleted)
        MEMSelectStaff = staffRecord().STAFFNAME.str();
    return MEMSelectStaff.str() != before;
}

// Works as selectStaff does, with the department record and its key and with procedure 2.
bool KVViewArchive::selectDept(bool onlyWhenUnknown) {
    const QString before = MEMSelectDept.str();
    deptRecord().DEPTNAME = before;
    bool known = false;
    if (onlyWhenUnknown && deptHandler->useFile() == ErrorLevel::Benign)
        known = deptHandler->tryFetch(Dep::KeyDept) == 0;
    if (!known && run(2, SelectRecord) == RequestCompleted)
        MEMSelectDept = deptRecord().DEPTNAME.str();
    return MEMSelectDept.str() != before;
}

Reply KVViewArchive::takeWindowEvent() {
    if (event().code == EventOpenWindow) {
        const Reply r = WindowProcedure::takeWindowEvent();
        // Both filters start from the defaults the frame read when it opened. They are set after
        // the base has handled the event, so the reset below is needed to bring the list in line
        // with them.
        MEMSelectStaff = UpdateDefaultName.str();
        MEMSelectDept = UpdateDefaultDept.str();
        window().select(list_.listControl());
        reset(false);
        return r;
    }
    return WindowProcedure::takeWindowEvent();
}

Reply KVViewArchive::takeAccepted() {
    const int f = field();
    if (f == window().number("?CALLLOOKUPSTAFF")) {
        window().update();
        // With false the list opens even for a known name, since the user asked for it. The reset
        // that follows passes true whether or not the choice changed.
        selectStaff(false);
        reset(true);
    } else if (f == window().number("?CALLLOOKUPDEPT")) {
        window().update();
        selectDept(false);
        reset(true);
    }
    return WindowProcedure::takeAccepted();
}

Reply KVViewArchive::takeSelected() {
    const int f = field();
    // The focus goes to the list first, so that coming back from the select list does not
    // select the entry (and open the list) again.
    if (f == window().number("?MEMSELECTSTAFF:2")) {
        window().select(list_.listControl());
        // The argument is worked out first, so the filter already holds the new name when the
        // reset runs. If the name was known or the list was cancelled, the reset gets false.
        reset(selectStaff(true));
    } else if (f == window().number("?MEMSELECTDEPT")) {
        window().select(list_.listControl());
        reset(selectDept(true));
    }
    return WindowProcedure::takeSelected();
}

Reply KVViewArchive::takeNewSelection() {
    // A new tab means another sort order: the reset leads to chooseOrder, which reads the tab now
    // in front.
    if (field() == window().number("?CURRENTTAB"))
        reset(false);
    return WindowProcedure::takeNewSelection();
}

void KVViewArchiveProc() {
    KVViewArchive p;
    p.run();
}
