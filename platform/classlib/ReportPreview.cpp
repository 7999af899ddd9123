// The print preview window over the report's display list.
#include "platform/classlib/ReportPreview.h"

#include "platform/base/Services.h"
#include "platform/report/ReportPreviewView.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/ReportTextPrinter.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Window.h"

#include <QEvent>
#include <QPrinter>
#include <QScrollArea>
#include <QWidget>

namespace dlv {

namespace {

// Shows a built report's pages in a window, lets the user browse and scale them, and prints all or
// some of them. A replaceable service runs the window and returns whether the pages were printed.
// The window's controls are bound to fields, and applyControls() carries those fields to the page
// view and reads back what the view holds. Printing works from the display list itself, not from
// the view. The window and the view both refer to the caller's list, which has to stay alive until
// the run ends.
class PreviewWindowService : public PreviewService {
public:
    bool preview(const DisplayList& list, bool userZoom) override {
        ReportPreview p(list, userZoom);
        p.run();
        return p.printed();
    }
};

// The pointer lives inside the function, so it is constructed on first use and does not depend on
// the order in which static objects start. It is returned by reference because the two functions
// below replace what it holds.
std::shared_ptr<PreviewService>& servicePtr() {
    static std::shared_ptr<PreviewService> s;
    return s;
}

// Has to stay above 17, the lower edge of the buttons in describe() (top 3 plus height 14), or the
// page area would cover them.
constexpr int kBarHeight = 20; // dialog units of the row of controls above the pages

// Keeps the page area filling the client below the controls.
class Sizer : public QObject {
public:
    // Places the view at once, because the filter acts only on later resizes of the client.
    Sizer(QWidget* client, QWidget* view, int top) : client_(client), view_(view), top_(top) {
        client_->installEventFilter(this);
        place();
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == client_ && e->type() == QEvent::Resize)
            place();
        // False lets the client handle its own resize event as well; the filter only watches.
        return false;
    }
    void place() { view_->setGeometry(0, top_, client_->width(), client_->height() - top_); }

private:
    QWidget* client_;
    QWidget* view_;
    int top_;
};

// The first entry has a meaning of its own: applyControls() compares with it to choose zoom 0, and
// zoom_ starts with the same text. The other entries must be a number with a percent sign. The
// texts are joined with "|" for the drop list, so none may contain that character.
const QStringList& zoomChoices() {
    static const QStringList z = {QStringLiteral("Whole Page"), QStringLiteral("50%"),
                                  QStringLiteral("75%"),        QStringLiteral("100%"),
                                  QStringLiteral("150%"),       QStringLiteral("200%")};
    return z;
}

} // namespace

// Creates the window service when none is set, which is also how setPreviewService(nullptr) brings
// it back: the next call finds the pointer empty. The reference returned should not be kept across
// a call of setPreviewService(), which may destroy the object behind it.
PreviewService& previewService() {
    if (!servicePtr())
        servicePtr() = std::make_shared<PreviewWindowService>();
    return *servicePtr();
}

void setPreviewService(std::shared_ptr<PreviewService> s) {
    servicePtr() = std::move(s);
}

ReportPreview::ReportPreview(const DisplayList& list, bool userZoom)
    : WindowProcedure(QStringLiteral("_PreviewWindow_")), list_(list), userZoom_(userZoom) {
    keepPosition = true;
    positionSection = QStringLiteral("_PreviewWindow_");
}

ReportPreview::~ReportPreview() = default;

WindowDesc ReportPreview::describe() {
    WindowDesc w;
    w.caption = QStringLiteral("Print Preview");
    w.at = {-1, -1, 420, 300};
    w.kind = WindowKind::MdiChild;
    w.attrs = WinResizable | WinMaximize;
    w.add({.use = QStringLiteral("?Preview:Print"),
           .kind = ControlKind::Button,
           .text = QStringLiteral("&Print"),
           .at = {2, 3, 34, 14},
           .tip = QStringLiteral("Print the pages")});
    w.add({.use = QStringLiteral("?Preview:PageList:Prompt"),
           .kind = ControlKind::Prompt,
           .text = QStringLiteral("Pa&ges:"),
           .at = {40, 6, 24, 10}});
    w.add({.use = QStringLiteral("?Preview:PageList"),
           .kind = ControlKind::Entry,
           .at = {64, 4, 50, 12},
           .tip = QStringLiteral("Pages to print, such as 1-3,5; blank: all"),
           .picture = QStringLiteral("@s40")});
    w.add({.use = QStringLiteral("?Preview:Previous"),
           .kind = ControlKind::Button,
           .text = QStringLiteral("<"),
           .at = {120, 3, 14, 14},
           .tip = QStringLiteral("Previous page")});
    // The upper limit here is only a start value; init() narrows it to the report's page count.
    w.add({.use = QStringLiteral("?Preview:Page"),
           .kind = ControlKind::Spin,
           .at = {136, 4, 36, 12},
           .tip = QStringLiteral("Page"),
           .picture = QStringLiteral("@n5"),
           .low = 1,
           .high = 99999,
           .step = 1});
    w.add({.use = QStringLiteral("?Preview:Next"),
           .kind = ControlKind::Button,
           .text = QStringLiteral(">"),
           .at = {174, 3, 14, 14},
           .tip = QStringLiteral("Next page")});
    w.add({.use = QStringLiteral("?Preview:PageText"),
           .kind = ControlKind::String,
           .at = {190, 6, 50, 10}});
    w.add({.use = QStringLiteral("?Preview:Across:Prompt"),
           .kind = ControlKind::Prompt,
           .text = QStringLiteral("&Across:"),
           .at = {242, 6, 26, 10}});
    w.add({.use = QStringLiteral("?Preview:Across"),
           .kind = ControlKind::Spin,
           .at = {268, 4, 24, 12},
           .picture = QStringLiteral("@n2"),
           .low = 1,
           .high = 10,
           .step = 1});
    w.add({.use = QStringLiteral("?Preview:Down:Prompt"),
           .kind = ControlKind::Prompt,
           .text = QStringLiteral("&Down:"),
           .at = {296, 6, 22, 10}});
    w.add({.use = QStringLiteral("?Preview:Down"),
           .kind = ControlKind::Spin,
           .at = {318, 4, 24, 12},
           .picture = QStringLiteral("@n2"),
           .low = 1,
           .high = 10,
           .step = 1});
    w.add({.use = QStringLiteral("?Preview:Zoom"),
           .kind = ControlKind::Combo,
           .at = {346, 4, 40, 12},
           .attrs = AttrDropList,
           .tip = QStringLiteral("Zoom"),
           .items = zoomChoices().join(QLatin1Char('|'))});
    // The row ends at 390 + 28 = 418 of the window's 420 units, so another control needs a wider
    // window or narrower neighbours.
    w.add({.use = QStringLiteral("?Preview:Exit"),
           .kind = ControlKind::Button,
           .text = QStringLiteral("E&xit"),
           .at = {390, 3, 28, 14},
           .tip = QStringLiteral("Leave without printing")});
    return w;
}

// The window is opened before anything else because the bindings, the range and the page view need
// its controls and client area. Bindings are set before display() so that the first display shows
// the fields' start values: page 1, one across, one down, "Whole Page".
Reply ReportPreview::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    WindowDesc d = describe();
    if (!list_.jobTitle.isEmpty())
        d.caption = QStringLiteral("Print Preview - ") + list_.jobTitle;
    open(d);
    Window& w = window();
    w.control(QStringLiteral("?Preview:Page")).setBinding(bind(page_));
    // A list without pages still gets the range 1 to 1, so the lower limit never exceeds the upper
    // one; 12 pages give 1 to 12.
    w.control(QStringLiteral("?Preview:Page")).setRange(1, std::max(1, list_.pageCount()));
    w.control(QStringLiteral("?Preview:Across")).setBinding(bind(across_));
    w.control(QStringLiteral("?Preview:Down")).setBinding(bind(down_));
    w.control(QStringLiteral("?Preview:Zoom")).setBinding(bind(zoom_));
    w.control(QStringLiteral("?Preview:PageList")).setBinding(bind(pageList_));
    // With the control disabled, zoom_ keeps its start value and the pages stay fitted to their
    // area.
    if (!userZoom_)
        w.control(QStringLiteral("?Preview:Zoom")).disable();
    setCloseControl(QStringLiteral("?Preview:Exit"));
    setEscapeControl(QStringLiteral("?Preview:Exit"));
    // Without a client area view_ stays null; applyControls() and the Next and Previous branches
    // test for that.
    if (QWidget* client = w.client()) {
        // The pages scroll in their area at any zoom; "Whole Page" fits them into it.
        auto* area = new QScrollArea(client);
        area->setWidgetResizable(true);
        area->setAlignment(Qt::AlignCenter);
        area->setFrameShape(QFrame::NoFrame);
        view_ = new ReportPreviewView;
        view_->setDisplayList(&list_);
        // The scroll area takes ownership of the view here, so view_ is a plain pointer that this
        // class must not delete.
        area->setWidget(view_);
        area->show();
        // Turning the page with PgUp/PgDn in the pages shows in the page number.
        QObject::connect(view_, &ReportPreviewView::pageChanged, view_, [this](int page) {
            // The view is the context object of the connection, so the call ends with the view.
            // Page turns made in the view itself reach page_ only this way.
            page_ = page;
            if (opened())
                window().display();
        });
        // The height of the control row is converted from dialog units, because widget geometry is
        // in pixels.
        sizer_ = std::make_unique<Sizer>(client, area, w.pixelsY(kBarHeight));
    }
    w.display();
    showPageText();
    return Reply::GoOn;
}

Reply ReportPreview::kill() {
    // Destroying the sizer takes its event filter off the client, and this happens before the base
    // class does its own closing work.
    sizer_.reset();
    return WindowProcedure::kill();
}

// The count comes from a constant list, so init() sets this text once, and turning pages does not
// touch it.
void ReportPreview::showPageText() {
    if (!opened())
        return;
    const int n = list_.pageCount();
    window().control(QStringLiteral("?Preview:PageText")).setText(QStringLiteral("of %1").arg(n));
}

// Carries the controls' values to the view in one go, whichever of them changed. update() comes
// first, as the bound fields would otherwise still hold the old values.
void ReportPreview::applyControls() {
    if (!view_)
        return;
    window().update();
    view_->setAcross(across_);
    view_->setDown(down_);
    view_->setPage(page_);
    int zoom = 0;
    // "Whole Page" leaves zoom at 0, while "75%" loses its sign and becomes 75. The text is copied
    // first because remove() changes the string in place and zoom_ has to keep matching the drop
    // list.
    if (zoom_ != zoomChoices().front())
        zoom = QString(zoom_).remove(QLatin1Char('%')).trimmed().toInt();
    view_->setZoom(zoom);
    // Reads the values back from the view, so the controls show what it holds even where that
    // differs from what was entered.
    page_ = view_->page();
    across_ = view_->across();
    down_ = view_->down();
    window().display();
}

Reply ReportPreview::takeAccepted() {
    Window& w = window();
    const int f = field();
    if (f == w.number(QStringLiteral("?Preview:Print"))) {
        // Brings a page list still being typed into pageList_ before it is used.
        w.update();
        // The window ends only after successful printing. A bad page list, a cancelled save dialog
        // or a printer error keeps it open for another try.
        if (printPages(pageList_))
            return Reply::Break;
        return Reply::Cycle;
    }
    if (f == w.number(QStringLiteral("?Preview:Next")) && view_) {
        view_->nextPage();
        page_ = view_->page();
        w.display();
        return Reply::Cycle;
    }
    if (f == w.number(QStringLiteral("?Preview:Previous")) && view_) {
        view_->previousPage();
        page_ = view_->page();
        w.display();
        return Reply::Cycle;
    }
    if (f == w.number(QStringLiteral("?Preview:Page")) ||
        f == w.number(QStringLiteral("?Preview:Across")) ||
        f == w.number(QStringLiteral("?Preview:Down")) ||
        f == w.number(QStringLiteral("?Preview:Zoom"))) {
        applyControls();
        return Reply::Cycle;
    }
    return WindowProcedure::takeAccepted();
}

// Handles the same four controls as takeAccepted(), so a new selection shows in the pages at once.
// Unlike there, the event then goes on to the base class.
Reply ReportPreview::takeNewSelection() {
    Window& w = window();
    const int f = field();
    if (f == w.number(QStringLiteral("?Preview:Page")) ||
        f == w.number(QStringLiteral("?Preview:Across")) ||
        f == w.number(QStringLiteral("?Preview:Down")) ||
        f == w.number(QStringLiteral("?Preview:Zoom")))
        applyControls();
    return WindowProcedure::takeNewSelection();
}

Reply ReportPreview::takeWindowEvent() {
    return WindowProcedure::takeWindowEvent();
}

bool ReportPreview::printPages(const QString& pageList) {
    // Stays empty for a blank page list, which stands for all pages.
    std::vector<int> pages;
    if (!pageList.trimmed().isEmpty()) {
        // The page count is passed along as the upper bound, and a list that cannot be parsed
        // stops here, before a printer or file is touched.
        auto parsed = ReportPrinter::parsePageList(pageList, list_.pageCount());
        if (!parsed) {
            message(QStringLiteral("The pages to print must be page numbers from 1 to %1, such "
                                   "as 1-3,5.")
                        .arg(list_.pageCount()),
                    QStringLiteral("Print Preview"), MessageIcon::Exclamation);
            return false;
        }
        pages = *parsed;
    }
    // The program-wide printer, the same one that Print Setup changes.
    ReportPrinter& printer = ReportPrinter::program();
    QString error;
    if (printer.textOnly()) {
        const QString path = askSaveFile(QStringLiteral("Print To File"),
                                         QStringLiteral("Text Files|*.TXT|All Files|*.*"), {});
        // An empty path means that no file was chosen; this is the user's decision, so no message
        // appears.
        if (path.isEmpty())
            return false;
        if (!printer.printText(list_, pages, path, &error)) {
            message(QStringLiteral("The pages could not be written to %1: %2").arg(path, error),
                    QStringLiteral("Print Error"), MessageIcon::Hand);
            return false;
        }
    } else if (!printer.print(list_, pages, &error)) {
        message(error, QStringLiteral("Print Error"), MessageIcon::Hand);
        return false;
    }
    // Reached only when printing succeeded. The preview service returns this flag, and the
    // report's outcome follows from it.
    printed_ = true;
    return true;
}

} // namespace dlv
