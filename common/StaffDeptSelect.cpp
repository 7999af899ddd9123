// The select-only staff or department list.
#include "common/StaffDeptSelect.h"

#include "common/ListTipItem.h"
#include "platform/classlib/Resizer.h"
#include "platform/ui/Window.h"

using namespace dlv;

namespace {
// One style for the whole program, made on first use and changed in place by setSelectListStyle.
// The window reads openRelated in init and again in kill, so it must not change while a list is
// open, or kill would close something other than what init opened.
SelectListStyle& style() {
    static SelectListStyle s;
    return s;
}
} // namespace

const SelectListStyle& selectListStyle() {
    return style();
}

void setSelectListStyle(const SelectListStyle& s) {
    style() = s;
}

void StaffDeptSelectBrowse::setUp(WindowProcedure& proc, const StaffDeptPair& pair,
                                  bool selecting) {
    init(proc, QStringLiteral("?Browse:1"), pair.file(), pair.relation(), pair.handler());
    setControls(QString(), QString(), QString(), QStringLiteral("?Select:2"));
    setSelecting(selecting);
}

Reply StaffDeptSelectBrowse::takeEvent(WindowProcedure& proc, const Event& e) {
    // A full locator swallows the key here, before the base class sees it: with 39 characters one
    // more is taken, with 40 the next is dropped. Only the low byte of the key code is compared,
    // so Backspace still passes when higher bits are set.
    if (e.code == EventLocate && e.control == listControl() && (e.keyCode & 0xFF) != KeyBackspace &&
        locatorText().size() >= kLocatorChars)
        return Reply::GoOn;
    return StaffDeptBrowse::takeEvent(proc, e);
}

StaffDeptSelectWindow::StaffDeptSelectWindow(const StaffDeptPair& pair, StaffDeptSelectBrowse& list)
    : WindowProcedure(QString::fromLatin1(pair.selectProcedure)), pair_(pair), list_(list) {
    keepPosition = true;
}

StaffDeptSelectWindow::~StaffDeptSelectWindow() = default;

Reply StaffDeptSelectWindow::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    RelationHandler* relation = pair_.relation();
    // Both pointers are null until the data layer is set up, and the calls below go through them.
    if (!relation || !pair_.handler())
        return Reply::Break;
    const ErrorLevel opened =
        selectListStyle().openRelated ? relation->open() : pair_.handler()->open();
    if (opened != ErrorLevel::Benign)
        return Reply::Break;
    // Set only after a successful open, so kill closes nothing that init did not open.
    tablesOpen_ = true;

    open(staffDeptSelectWindow(pair_, selectListStyle().selectText));
    setFirstField(QStringLiteral("?Browse:1"));
    setCloseControl(QStringLiteral("?Close"));
    setEscapeControl(QStringLiteral("?Close"));
    list_.setUp(*this, pair_, request() == SelectRecord);

    list_.addNameOrder(pair_);
    setResizer(std::make_unique<Resizer>(window(), ResizeStrategy::Spread));
    list_.setToolbarTarget(true);
    // Without tips help_ stays null, which kill allows for.
    if (!selectListStyle().helpTips)
        return Reply::GoOn;

    // The list keeps its own right-click menu; the title bar carries the help button.
    help_ = std::make_unique<WindowHelp>(*this,
                                         std::vector<HelpControl>{{"?Browse:1", "LIST"},
                                                                  {"?Select:2", "BUTTON"},
                                                                  {"?Close", "BUTTON"}},
                                         QStringLiteral("1||"), 0);
    help_->prepare();
    addListTipItem(list_, help_, QStringLiteral("?Browse:1"));
    return Reply::GoOn;
}

Reply StaffDeptSelectWindow::kill() {
    if (help_)
        help_->release();
    WindowProcedure::kill();
    // The tables close after the base class has ended the window, by the same choice of relation
    // or single file as in init.
    if (tablesOpen_ && pair_.relation()) {
        if (selectListStyle().openRelated)
            pair_.relation()->close();
        else
            pair_.handler()->close();
    }
    tablesOpen_ = false;
    return Reply::GoOn;
}

Reply StaffDeptSelectWindow::takeWindowEvent() {
    if (event().code == EventOpenWindow) {
        // The base class takes the event first; its reply is held back until the resize and the
        // reset are done.
        const Reply r = WindowProcedure::takeWindowEvent();
        if (resizer())
            resizer()->resize();
        reset(false);
        return r;
    }
    return WindowProcedure::takeWindowEvent();
}
