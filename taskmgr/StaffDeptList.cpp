// The staff or department list with edit in place, in maintenance or select mode.
#include "taskmgr/StaffDeptList.h"

#include "common/ListTipItem.h"
#include "helptips/Kelvor.h"
#include "platform/classlib/Resizer.h"
#include "platform/ui/Window.h"

using namespace dlv;

StaffDeptList::StaffDeptList(const StaffDeptPair& pair)
    : WindowProcedure(QString::fromLatin1(pair.listProcedure)), pair_(pair) {
    keepPosition = true;
}

StaffDeptList::~StaffDeptList() = default;

Reply StaffDeptList::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    RelationHandler* relation = pair_.relation();
    FileHandler* handler = pair_.handler();
    if (!relation || !handler)
        return Reply::Break;
    // Opens the tasks too, which a rename rewrites.
    if (relation->open() != ErrorLevel::Benign)
        return Reply::Break;
    tablesOpen_ = true;

    open(staffDeptListWindow(pair_));
    setFirstField(QStringLiteral("?Browse:1"));
    setCloseControl(QStringLiteral("?Close"));
    if (request() == SelectRecord)
        setEscapeControl(QStringLiteral("?Close")); // a list to choose from is left with Escape

    list_.init(*this, QStringLiteral("?Browse:1"), pair_.file(), relation, handler);
    list_.addNameOrder(pair_);
    const bool viewing = request() == ViewRecord;
    list_.setControls(viewing ? QString() : QStringLiteral("?Insert:3"),
                      viewing ? QString() : QStringLiteral("?Change:3"),
                      viewing ? QString() : QStringLiteral("?Delete:3"),
                      QStringLiteral("?Select:2"));
    list_.setSelecting(request() == SelectRecord);
    list_.setViewOnly(viewing);
    editor_ = std::make_unique<EditInPlace>(list_, handler, relation);
    editor_->setColumn(0);
    editor_->setArrowAction(EditInPlace::Arrow::SaveAndMove);

    // The list keeps its own right-click menu, so it is the one control left to it.
    help_ = std::make_unique<WindowHelp>(*this,
                                         std::vector<HelpControl>{{"?Browse:1", "LIST"},
                                                                  {"?Select:2", "BUTTON"},
                                                                  {"?Insert:3", "BUTTON"},
                                                                  {"?Change:3", "BUTTON"},
                                                                  {"?Delete:3", "BUTTON"},
                                                                  {"?Close", "BUTTON"}},
                                         QStringLiteral("1||"), HelpNoTitleButton);
    help_->prepare();

    setResizer(std::make_unique<Resizer>(window(), ResizeStrategy::Spread));

    addListTipItem(list_, help_, QStringLiteral("?Browse:1"));
    return Reply::GoOn;
}

Reply StaffDeptList::kill() {
    if (help_)
        help_->release();
    WindowProcedure::kill();
    if (tablesOpen_ && pair_.relation())
        pair_.relation()->close();
    tablesOpen_ = false;
    return Reply::GoOn;
}

Reply StaffDeptList::takeWindowEvent() {
    if (event().code == EventOpenWindow) {
        const Reply r = WindowProcedure::takeWindowEvent();
        reset(false);
        return r;
    }
    return WindowProcedure::takeWindowEvent();
}

bool StaffDeptList::savesRow(int keyCode) const {
    switch (keyCode) {
    case KeyEnter:
    case KeyTab:
    case KeyUp:
    case KeyDown:
        return true;
    default:
        return false;
    }
}

Reply StaffDeptList::takeFieldEvent() {
    // A blank name is refused as a form's required entry is: the edit stays open with nothing
    // saved. Saved, it would match no row and, as a rename, blank the name of every task that
    // held the former one.
    if (editor_ && editor_->active() && field() == editor_->editorControl() &&
        event().code == EventAlertKey && savesRow(keyCode()) &&
        !staffDeptNameAcceptable(editor_->text())) {
        window().select(editor_->editorControl());
        return Reply::Cycle;
    }
    return WindowProcedure::takeFieldEvent();
}
