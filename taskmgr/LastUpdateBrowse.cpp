// The last-change browse procedure.
#include "taskmgr/LastUpdateBrowse.h"

#include "common/data/DataLayer.h"
#include "common/ListTipItem.h"
#include "platform/classlib/Resizer.h"
#include "platform/ui/Ctl.h"
#include "platform/ui/Window.h"
#include "taskmgr/TaskBrowseSteps.h"
#include "taskmgr/Updatetodo.h"

using namespace dlv;

namespace {

// Runs one browse window over the task file, showing pending and recurring tasks with the latest
// change first. Opening keeps an order: tables, window, help, then the list with its sort, fields
// and buttons, and last the stored column layout. As the list fills, fillRow asks ageColour for
// the colour of a row's first two cells. The layout is kept when the window is asked to close, and
// kill releases the help first and closes the tables last.
const QString kLayoutSection = QStringLiteral("LastUpdate");

} // namespace

LastUpdateBrowse::LastUpdateBrowse() : WindowProcedure(QStringLiteral("LastUpdateBrowse")) {
    keepPosition = true;
    // Changes made in other windows show whenever the user comes back.
    resetOnGainFocus = true;
}

LastUpdateBrowse::~LastUpdateBrowse() = default;

const QString& LastUpdateBrowse::designFormat() {
    static const QString f = QStringLiteral(
        "50R(2)*~Update:~R(0)@D17B@44C(2)|*~Date & Time~C(0)@T3-B@135L(2)|M~Task "
        "Description~@s75@54L(2)|M~Staff Assigned~@s35@57L(2)|M~Dept/Category~@s35@52L(2)|M~"
        "Priority~@s12@50R(2)|M~Due Date~C(0)@D17B@");
    return f;
}

int LastUpdateBrowse::ageColour(DayNumber changed, DayNumber today) {
    if (changed == today)
        return 0x008000;
    // The limit is strict: with today at day 1000, a change on day 970 keeps the default colour
    // and one on day 969 turns blue. The high byte of these values is blue, so 0xFF0000 is not
    // red.
    if (changed < today - 30)
        return 0xFF0000;
    return -1;
}

WindowDesc LastUpdateBrowse::browseWindow() {
    WindowDesc w;
    w.caption = QStringLiteral("Active Tasks by Update Time");
    w.at = {-1, -1, 358, 170};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.icon = QStringLiteral("Almclock.ico");
    w.help = QStringLiteral("LastUpdateBrowse");
    w.kind = WindowKind::MdiChild;
    w.attrs = WinResizable;
    // Controls are numbered in the order they are added, and the exclusion list in init refers to
    // those numbers, so adding or moving a control here means changing that list too.
    w.add(Ctl::list("?Browse:1", {4, 4, 350, 142}, designFormat())
              .attrs(AttrPaged | AttrVScroll)
              .tip("This list box shows all Pending and Recurring \nTasks by the last update "
                   "day and time.\n- Green text =  Updated Today\n- Black text =  Updated "
                   "within 30 days\n- Blue text =  Over 30 days w/o an update")
              .msg("Pending Task by Update Time"));                                          // 1
    w.add(Ctl::button("?Select:2", {150, 150, 45, 14}, "&Select").hidden());                 // 2
    w.add(Ctl::button("?Insert:3", {150, 150, 45, 14}, "&Insert").hidden());                 // 3
    w.add(Ctl::button("?Change:3", {198, 150, 45, 14}, "&Change").hidden().defaultButton()); // 4
    w.add(Ctl::button("?Delete:3", {246, 150, 45, 14}, "&Delete").hidden());                 // 5
    w.add(Ctl::iconButton("?Close", {336, 150, 18, 18}, "Exit.ico")
              .tip("Close this window")
              .msg("Close")); // 6
    return w;
}

Reply LastUpdateBrowse::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    // A failed open ends init before there is a window or a help object, which is why kill tests
    // help_ first.
    if (!tables_.open())
        return Reply::Break;
    open(browseWindow());
    // Every control is excluded: the only tip is the list's, from its own right-click menu.
    help_ = std::make_unique<WindowHelp>(*this, std::vector<HelpControl>{{"?Browse:1", "LIST"}},
                                         QStringLiteral("6|2|3|4|5|1||"), 1);
    help_->prepare();
    list_.init(*this, QStringLiteral("?Browse:1"), todoFile(), todoRelation, todoHandler);
    list_.addSortOrder({.orderText = "-Tod:UpdateDate,-Tod:UpdateTime,Tod:Task",
                        .filter = "(tod:status = 'Pending' or tod:status = 'Recurring')"});
    // The fields follow the column order of designFormat. That puts the change date and time in
    // cells 0 and 1, the two that fillRow colours.
    for (const char* f : {"TOD:UpdateDate", "TOD:UpdateTime", "TOD:Task", "TOD:Assigned",
                          "TOD:TaskDept", "TOD:Priority", "TOD:DueDate"})
        list_.addField(QString::fromLatin1(f));
    list_.fillRow = [this](const char* image, BrowseList::Entry& e) { fillRow(image, e); };
    window().setMinimumSize(350, 125);
    setResizer(std::make_unique<Resizer>(window(), ResizeStrategy::Spread));
    // The form is registered under number 3 and the list is told the same number on the next line,
    // so the two must change together.
    setUpdateProcedure(3, [] { UpdatetodoProc(); });
    list_.setUpdateProcedure(3);
    list_.setControls(QStringLiteral("?Insert:3"), QStringLiteral("?Change:3"),
                      QStringLiteral("?Delete:3"), QStringLiteral("?Select:2"));
    list_.setToolbarTarget(true);
    addListTipItem(list_, help_, QStringLiteral("?Browse:1"));
    setCloseControl(QStringLiteral("?Close"));
    restoreListLayout(list_, kLayoutSection);
    return Reply::GoOn;
}

Reply LastUpdateBrowse::kill() {
    if (help_)
        help_->release();
    WindowProcedure::kill();
    tables_.close();
    return Reply::GoOn;
}

void LastUpdateBrowse::fillRow(const char* image, BrowseList::Entry& e) {
    const auto* t = reinterpret_cast<const TodoRecord*>(image);
    const int colour = ageColour(t->UpdateDate.get(), today());
    for (int i = 0; i < 2 && i < int(e.cells.size()); ++i) {
        e.cells[i].textColor = colour;
        e.cells[i].backColor = -1;
        e.cells[i].selectedTextColor = -1;
        e.cells[i].selectedBackColor = -1;
    }
}

Reply LastUpdateBrowse::takeCloseEvent() {
    // Done before the base class handles the close, while the window and its list still stand.
    keepListLayoutOnClose(*this, list_, kLayoutSection);
    return WindowProcedure::takeCloseEvent();
}

void LastUpdateBrowseProc() {
    LastUpdateBrowse p;
    p.run();
}
