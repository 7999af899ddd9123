// The browse list: one page of rows over a browse view, the list control's events and the
// calls of the update procedure.
#include "platform/classlib/BrowseList.h"

#include "platform/classlib/EditInPlace.h"
#include "platform/classlib/data/FileHandler.h"
#include "platform/classlib/data/RelationHandler.h"
#include "platform/classlib/UpdateForm.h"
#include "platform/classlib/WindowProcedure.h"
#include "platform/profile/ProfileFile.h"
#include "platform/records/RecordImage.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ListWidget.h"
#include "platform/ui/Window.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <cstdlib>

namespace dlv {

namespace {

// Puts the cursor and the quick-scan hint back however the re-read ends.
class ScanScope {
public:
    // Shows one page of a browse view's rows in a list control and keeps the selection, buttons,
    // locator and frame toolbar in step with it. Events enter through takeEvent, which turns them
    // into calls of scroll, locate or ask; these read rows through the view, and loadPage replaces
    // the page. resetSort chooses the order and then either re-reads or only repaints. A re-read
    // is built around an anchor row, so the user's place survives a change made by the update
    // procedure or the in-place editor. init creates the view, so it must come before calls that
    // read rows.
    ScanScope(Window* w, RelationHandler* r) : window_(w), relation_(r) {
        if (window_) {
            previous_ = window_->cursor();
            window_->setCursor(CursorKind::Wait);
        }
        if (relation_) {
            quick_ = relation_->quickScan();
            relation_->setQuickScan(true);
        }
    }
    // What was found at construction is put back, not a fixed value, so a scope opened inside
    // another wait or quick scan leaves the outer one in force.
    ~ScanScope() {
        if (relation_)
            relation_->setQuickScan(quick_);
        if (window_)
            window_->setCursor(previous_);
    }
    ScanScope(const ScanScope&) = delete;
    ScanScope& operator=(const ScanScope&) = delete;

private:
    Window* window_;
    RelationHandler* relation_;
    CursorKind previous_ = CursorKind::Arrow;
    bool quick_ = false;
};

bool isToolbarButton(int control) {
    // The number 3004 is kept out of the range, so takeEvent does not consume its accept and
    // releaseToolbar does not disable it.
    return control >= BrowseList::ToolInsert && control <= BrowseList::ToolUp && control != 3004;
}

// The browse whose window the frame's record toolbar serves now.
BrowseList*& toolbarOwner() {
    static BrowseList* owner = nullptr;
    return owner;
}

} // namespace

BrowseList::BrowseList() = default;
BrowseList::~BrowseList() {
    // The static pointer outlives the browse, and must not go on pointing at a destroyed one.
    if (toolbarOwner() == this)
        toolbarOwner() = nullptr;
}

void BrowseList::init(WindowProcedure& proc, const QString& listUse, RecordFile& file,
                      RelationHandler* relation, FileHandler* handler) {
    proc_ = &proc;
    listUse_ = listUse;
    view_ = std::make_unique<BrowseView>(file);
    relation_ = relation;
    // An explicit handler wins over the relation's own. Both may be missing, so later code tests
    // handler_ before it uses it.
    handler_ = handler ? handler : (relation ? relation->me() : nullptr);
    // Without a window the browse still works: it pages with a fixed size and treats the first row
    // as selected.
    if (proc.hasWindow()) {
        list_ = window().number(listUse);
        if (list_) {
            Control& c = window().control(list_);
            c.setSource(this);
            // A design that was set before init is kept; the control's own format is only taken
            // when there is none yet.
            if (design_.columns().empty() && !c.format().isEmpty())
                setDesignFormat(c.format());
            // These two keys come back as EventAlertKey on the list, where takeEvent turns them
            // into insert and delete requests.
            window().alertOn(list_, KeyInsert);
            window().alertOn(list_, KeyDelete);
        }
    }
    proc.addItem(this);
}

Window& BrowseList::window() const {
    return proc_->window();
}

int BrowseList::control(const QString& use) const {
    if (use.isEmpty() || !proc_ || !proc_->hasWindow())
        return 0;
    return window().number(use);
}

void BrowseList::addField(const QString& fieldName) {
    // The index is stored even when it is negative, so that the fields after it keep their
    // columns; fillEntry leaves such a cell empty. The layout comes from the view, so init must
    // have run.
    fields_.push_back(view_->layout().fieldIndex(fieldName));
}

void BrowseList::setControls(const QString& insertUse, const QString& changeUse,
                             const QString& deleteUse, const QString& selectUse) {
    insertUse_ = insertUse;
    changeUse_ = changeUse;
    deleteUse_ = deleteUse;
    selectUse_ = selectUse;
}

void BrowseList::addPopupItem(const QString& name, const QString& text) {
    popupItems_.emplace_back(name, text);
}

// --- layout ------------------------------------------------------------------------------------

void BrowseList::setDesignFormat(const QString& format) {
    // Text that does not parse leaves the former design in place, and that one is applied again.
    if (auto f = ListFormat::parse(format))
        design_ = *f;
    applyColumns(design_);
}

void BrowseList::applyFormat(const QString& stored) {
    // The stored layout is laid over the design without changing design_, because shownOrder_ and
    // the cells are counted in design columns.
    applyColumns(ListFormat::applyStored(design_, stored));
}

void BrowseList::applyColumns(const ListFormat& f) {
    // Each shown column gets the number of its design column here. Order and widths are recorded
    // before the window test, so currentFormat also works when there is no list.
    shownOrder_ = f.designOrder();
    appliedWidths_.clear();
    for (const auto& c : f.columns())
        appliedWidths_.push_back(c.width);
    if (!proc_ || !proc_->hasWindow() || !list_)
        return;
    std::vector<ListColumn> cols;
    for (const auto& c : f.columns()) {
        ListColumn l;
        l.width = c.width;
        l.align = c.align;
        l.indent = std::max(0, c.indent);
        l.header = c.header;
        if (!c.headerAlign.isNull())
            l.headerAlign = c.headerAlign;
        l.picture = c.picture;
        l.colours = c.flags.contains(QLatin1Char('*'));
        l.icon = c.flags.contains(QLatin1Char('I'));
        l.resizable = c.flags.contains(QLatin1Char('M'));
        l.fixed = c.flags.contains(QLatin1Char('F'));
        l.rightBorder = c.flags.contains(QLatin1Char('|'));
        cols.push_back(l);
    }
    window().control(list_).setColumns(std::move(cols));
}

QString BrowseList::currentFormat() const {
    std::vector<int> widths;
    if (proc_ && proc_->hasWindow() && list_)
        widths = window().control(list_).columnWidths();
    // Widths from the screen count only when there is one for each shown column; otherwise the
    // ones last applied are written.
    if (widths.size() != shownOrder_.size())
        widths = appliedWidths_;
    // Pixels round and narrow columns have a minimum on screen: a width within two units of
    // the one applied is that width, so an untouched layout is written back unchanged.
    for (std::size_t i = 0; i < widths.size() && i < appliedWidths_.size(); ++i)
        if (std::abs(widths[i] - appliedWidths_[i]) <= 2)
            widths[i] = appliedWidths_[i];
    // With 40 applied, a measured 42 has been set back to 40 by now, while 43 stands as a change
    // made by the user.
    return ListFormat::layout(design_, shownOrder_, widths).text();
}

void BrowseList::restoreFormat(const QString& iniFile, const QString& section, const QString& key) {
    // The design's own text is the fallback for a missing entry. A blank result leaves the columns
    // as they are.
    const QString stored = getProfileString(iniFile, section, key, design_.text());
    if (!stored.trimmed().isEmpty())
        applyFormat(stored);
}

void BrowseList::storeFormat(const QString& iniFile, const QString& section, const QString& key) {
    putProfileString(iniFile, section, key, currentFormat());
}

// --- rows ----------------------------------------------------------------------------------------

int BrowseList::pageSize() const {
    if (!proc_ || !proc_->hasWindow() || !list_)
        return 20;
    Control& c = window().control(list_);
    int rows = c.itemsVisible();
    // Before the window is first shown the view has no height yet: the designed one counts.
    if (auto* lw = dynamic_cast<ListWidget*>(c.widget())) {
        const int rowHeight = lw->view()->verticalHeader()->defaultSectionSize();
        const int header = lw->view()->horizontalHeader()->isVisible()
                               ? lw->view()->horizontalHeader()->sizeHint().height()
                               : 0;
        // A designed height of 204 pixels with a header of 20 leaves 180 after the 4 are taken
        // off; at 18 pixels a row that makes 10 rows. The larger of this and the visible count is
        // used.
        const int designed = window().pixelsY(c.position().height()) - header - 4;
        if (rowHeight > 0)
            rows = std::max(rows, designed / rowHeight);
    }
    // At least one row, so that reads ask for something and the range 0 to n - 1 in loadAround is
    // not empty.
    return std::max(1, rows);
}

void BrowseList::fillEntry(Entry& e, BrowseView::Row row) {
    e.row = std::move(row);
    e.mark = false;
    const LayoutDef& l = view_->layout();
    // Taken after the move, so that the pointer refers to the bytes this entry now owns.
    const char* image = e.row.image.constData();
    // There is a cell for every design column even when fewer fields were added, so fillRow can
    // fill columns that have no field behind them.
    e.cells.assign(std::max(fields_.size(), design_.columns().size()), ListCell{});
    // Fields are read in place from the image: a row without a whole one shows empty.
    if (e.row.image.size() < qsizetype(l.recordSize))
        return;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i] < 0)
            continue;
        e.cells[i].text = RecordImage::text(l, image, fields_[i]);
        e.cells[i].formatted = false;
    }
    // Runs after the fields, so it can replace their text as well as fill further cells.
    if (fillRow)
        fillRow(image, e);
}

// The rows are moved out of the caller's vector, and entries_ is rebuilt, so pointers to earlier
// entries are no longer valid afterwards. selectRow counts from 1.
void BrowseList::loadPage(std::vector<BrowseView::Row>& rows, int selectRow, int thumb) {
    entries_.clear();
    entries_.reserve(rows.size());
    for (auto& r : rows) {
        Entry e;
        fillEntry(e, std::move(r));
        entries_.push_back(std::move(e));
    }
    if (proc_ && proc_->hasWindow() && list_) {
        Control& c = window().control(list_);
        c.reset();
        // The empty case is split off because a clamp from 1 to 0 has no valid range. Elsewhere a
        // row number past the page falls back to its last row.
        c.setSelected(entries_.empty() ? 0 : std::clamp(selectRow, 1, records()));
    }
    updateThumb(thumb);
    updateButtons();
}

// Builds a page that contains the anchor, or the first page when there is none. offset is the
// anchor's wanted place counted from 0. Any read error returns before loadPage, so the former page
// stays on screen.
int BrowseList::loadAround(const BrowseView::Row* anchor, int offset) {
    const int n = pageSize();
    std::vector<BrowseView::Row> rows;
    if (!anchor) {
        if (int e = view_->readFirst(n, rows))
            return e;
        loadPage(rows, 1);
        return 0;
    }
    if (int e = view_->readFrom(anchor->image.constData(), n, rows))
        return e;
    // Stays at 1 when the anchor is no longer among the rows read, for instance because it was
    // deleted.
    int sel = 1;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].position == anchor->position)
            sel = int(i) + 1;
    // Keep the anchor at its former place on the page when rows above allow it.
    const int want = std::clamp(offset, 0, n - 1);
    // With a page of 10 and an offset of 4, the anchor is read as row 1 and up to 4 rows are
    // fetched above it. If all 4 exist, the page is cut back from 14 to 10 at its lower end and
    // the anchor is row 5; if only 2 exist, it is row 3.
    if (!rows.empty() && sel - 1 < want) {
        std::vector<BrowseView::Row> above;
        if (int e = view_->readBefore(rows.front(), want - (sel - 1), above))
            return e;
        const int add = int(above.size());
        above.insert(above.end(), rows.begin(), rows.end());
        if (int(above.size()) > n)
            above.resize(n);
        rows.swap(above);
        sel += add;
    }
    loadPage(rows, sel);
    return 0;
}

void BrowseList::resetSort(bool force) {
    if (!view_)
        return;
    // A re-read would replace the row that is being edited in place, so the page is left alone
    // until the editor is done.
    if (editor_ && editor_->active())
        return;
    int order = chooseOrder ? chooseOrder() : view_->currentOrder();
    // An order out of range falls back to the first one. With no orders at all the result is 0 and
    // nothing is read.
    if (order < 1 || order > view_->orderCount())
        order = view_->orderCount() >= 1 ? 1 : 0;
    if (order == 0)
        return;
    if (!everRead_ || view_->needsReread(order, force)) {
        // Has to be worked out before apply, which is given the new order.
        const bool orderChanged = order != view_->currentOrder();
        view_->apply(order);
        if (orderChanged)
            haveAnchor_ = false;
        // reread reports its own failures, so its result is not needed here. An anchor dropped
        // above is replaced there by the selected row, if there is one.
        reread();
    } else {
        refresh();
    }
}

int BrowseList::reread() {
    // Set even if the read then fails, so a later unforced resetSort re-reads only when the view
    // asks for it.
    everRead_ = true;
    // The handler opens its file at first use; the view reads the file directly. A file that
    // cannot be opened has been reported, and the procedure ends as its open would have.
    if (handler_ && handler_->useFile() != ErrorLevel::Benign) {
        if (proc_)
            proc_->endProcedure();
        // The fallback code makes sure that the caller does not get 0 for a file that failed to
        // open.
        return handler_->lastError() ? handler_->lastError() : RecordError::FileNotOpen;
    }
    // An anchor set by ask or anchorAtBuffer comes first. Without one the selected row is used,
    // with its place counted from 0: row 3 gives offset 2.
    if (!haveAnchor_) {
        if (Entry* e = selectedEntry()) {
            anchor_ = e->row;
            anchorOffset_ = selectedRow() - 1;
            haveAnchor_ = true;
        }
    }
    int e = 0;
    {
        Window* w = proc_ && proc_->hasWindow() ? &window() : nullptr;
        // Lives only for the inner block, so the cursor is restored before readFailed can open a
        // message.
        ScanScope scope(w, relation_);
        // Runs under the wait cursor and the quick-scan hint. A result other than 0 skips the row
        // read and is reported like a read error.
        if (resetFromView)
            e = resetFromView();
        if (e == 0) {
            const BrowseOrder& o = view_->order(view_->currentOrder());
            // The typed locator text decides the page only when no anchor exists; otherwise the
            // anchor row keeps the user's place.
            if ((o.locator == LocatorKind::Incremental || o.locator == LocatorKind::Step) &&
                !view_->locatorText().isEmpty() && !haveAnchor_) {
                std::vector<BrowseView::Row> rows;
                int found = 0;
                // found counts from 0 and loadPage's selection from 1, hence the 1 added on the
                // way.
                e = view_->locate(view_->locatorText(), pageSize(), rows, &found);
                if (!e)
                    loadPage(rows, found + 1);
            } else {
                e = loadAround(haveAnchor_ ? &anchor_ : nullptr, anchorOffset_);
            }
        }
    }
    // An anchor serves one re-read, whether that succeeded or not; the next one starts from the
    // row selected then.
    haveAnchor_ = false;
    return readFailed(e);
}

// Hands its argument back unchanged, so that a read can be wrapped in it and tested in one
// expression. NotAvailable passes silently, because loadSelected returns it when no row is
// selected.
int BrowseList::readFailed(int e) {
    if (e == 0 || e == RecordError::NotAvailable)
        return e;
    if (proc_ && proc_->ending())
        return e; // the failure that ends it has been told
    // Told once, after the wait cursor has gone; rows and counters stay as they were.
    ErrorLevel level;
    if (handler_) {
        level = handler_->reportReadError(e, file().lastErrorText());
    } else {
        // Without a handler the message is built here, and the severity is worked out from the
        // error code instead of coming from the handler.
        ErrorReporter errors;
        errors.setFile(file().layout().table);
        errors.setError(e, file().lastErrorText());
        errors.show(Msg::ReadFailed);
        level = FileHandler::fatalReadError(e) ? ErrorLevel::Fatal : ErrorLevel::Notify;
    }
    if (level == ErrorLevel::Fatal && proc_)
        proc_->endProcedure();
    return e;
}

// Makes the record now in the buffer the anchor, so that the next re-read selects it even if its
// new key sorts it to another place. With no selection the offset is 0 rather than -1.
void BrowseList::anchorAtBuffer() {
    anchor_ = view_->bookmarkOfBuffer();
    anchorOffset_ = std::max(0, selectedRow() - 1);
    haveAnchor_ = true;
}

// Reads no rows: the list is reset over the entries already held.
void BrowseList::refresh() {
    if (proc_ && proc_->hasWindow() && list_)
        window().control(list_).reset();
    updateButtons();
}

// Counts from 1, with 0 for no selection. Without a list control the first row counts as selected,
// so requests still have a row to work on.
int BrowseList::selectedRow() const {
    if (entries_.empty())
        return 0;
    if (!proc_ || !proc_->hasWindow() || !list_)
        return 1;
    const int s = window().control(list_).selected();
    return (s >= 1 && s <= records()) ? s : 0;
}

BrowseList::Entry* BrowseList::selectedEntry() {
    const int s = selectedRow();
    // The pointer leads into entries_ and is valid only until the next page load.
    return s ? &entries_[s - 1] : nullptr;
}

void BrowseList::select(int row) {
    if (proc_ && proc_->hasWindow() && list_)
        window().control(list_).setSelected(row);
    updateButtons();
}

int BrowseList::loadSelected() {
    Entry* e = selectedEntry();
    if (!e)
        return RecordError::NotAvailable;
    const int r = view_->load(e->row);
    // A record deleted meanwhile is no failure: the caller shows what is there now.
    if (r != RecordError::NoRecordAtPosition)
        readFailed(r);
    return r;
}

// Both arguments count from 0, and column is the place on screen. If the third design column was
// moved to the front, shownOrder_ is 2, 0, 1, and column 0 returns cells[2]. Out-of-range requests
// get an empty cell.
ListCell BrowseList::cell(int row, int column) const {
    if (row < 0 || row >= records())
        return {};
    const int design =
        column >= 0 && column < int(shownOrder_.size()) ? shownOrder_[column] : column;
    const auto& cells = entries_[row].cells;
    return design >= 0 && design < int(cells.size()) ? cells[design] : ListCell{};
}

// --- buttons and thumb -------------------------------------------------------------------------

bool BrowseList::canAsk(int request) const {
    const bool rows = !entries_.empty();
    // Insert is the one request that works on an empty page. Insert, change and delete also need
    // an update procedure or an editor, and a named button: a browse without a delete button
    // refuses the Delete key too.
    switch (request) {
    case InsertRecord:
        return !viewOnly_ && (updateProcedure_ != 0 || editor_) && !insertUse_.isEmpty();
    case ChangeRecord:
        return rows && !viewOnly_ && (updateProcedure_ != 0 || editor_) && !changeUse_.isEmpty();
    case DeleteRecord:
        return rows && !viewOnly_ && (updateProcedure_ != 0 || editor_) && !deleteUse_.isEmpty();
    case SelectRecord:
        return rows && selecting_;
    default:
        return false;
    }
}

void BrowseList::updateButtons() {
    if (!proc_ || !proc_->hasWindow())
        return;
    const auto set = [this](const QString& use, bool enabled) {
        // An empty use name gives 0, so a button the browse does not have is passed over.
        if (int n = control(use)) {
            Control& c = window().control(n);
            enabled ? c.enable() : c.disable();
        }
    };
    set(insertUse_, canAsk(InsertRecord));
    set(changeUse_, canAsk(ChangeRecord));
    set(deleteUse_, canAsk(DeleteRecord));
    if (int n = control(selectUse_)) {
        Control& c = window().control(n);
        if (selecting_)
            c.show();
        else
            c.hide();
        canAsk(SelectRecord) ? c.enable() : c.disable();
        if (selecting_) {
            // While there is a row to choose the select button is the default button, so that
            // Enter chooses; without one the designed default button is again.
            if (!designedDefaultKnown_) {
                // Read once, before this browse first sets a default itself; a later read could
                // return the select button instead of the designed one.
                designedDefault_ = window().defaultButton();
                designedDefaultKnown_ = true;
            }
            window().setDefaultButton(canAsk(SelectRecord) ? n : designedDefault_);
        }
    }
    updateToolbar();
}

void BrowseList::updateToolbar() {
    // The frame's record buttons follow the browse of the active window: enabled as they apply.
    if (!toolbarTarget_ || !proc_ || !proc_->hasWindow())
        return;
    Window* frame = Window::frame();
    // A browse in a background window may re-read at any time, and must not change buttons that
    // now serve another window.
    if (!frame || Window::active() != &window())
        return;
    toolbarOwner() = this;
    const bool rows = !entries_.empty();
    const struct {
        int number;
        bool on;
    } tools[] = {
        {ToolInsert, canAsk(InsertRecord)},
        {ToolChange, canAsk(ChangeRecord) || canAsk(SelectRecord)},
        {ToolDelete, canAsk(DeleteRecord)},
        {ToolTop, rows},
        {ToolPageUp, rows},
        {ToolUp, rows},
        {ToolDown, rows},
        {ToolPageDown, rows},
        {ToolBottom, rows},
    };
    for (const auto& t : tools)
        if (Control* c = frame->find(t.number))
            t.on ? c->enable() : c->disable();
}

void BrowseList::releaseToolbar() {
    // Another browse may have claimed the buttons already by the time this one lets go; they must
    // then stay as that browse set them.
    if (toolbarOwner() != this)
        return;
    toolbarOwner() = nullptr;
    if (Window* frame = Window::frame())
        for (int n = ToolInsert; n <= ToolUp; ++n)
            if (Control* c = frame->find(n); c && isToolbarButton(n))
                c->disable();
}

void BrowseList::updateThumb(int known) {
    if (!proc_ || !proc_->hasWindow() || !list_ || entries_.empty())
        return;
    // Callers that already know where the page lies pass the value and save the two probe reads
    // below.
    if (known >= 0) {
        window().control(list_).setThumb(known);
        return;
    }
    std::vector<BrowseView::Row> probe;
    view_->readBefore(entries_.front().row, 1, probe);
    const bool atTop = probe.empty();
    view_->readAfter(entries_.back().row, 1, probe);
    const bool atBottom = probe.empty();
    // No row above means 0, no row below means 100, and anything between is 50. The top is tested
    // first, so a list that fits on one page shows 0.
    window().control(list_).setThumb(atTop ? 0 : (atBottom ? 100 : 50));
}

// --- locators ------------------------------------------------------------------------------------

void BrowseList::showLocator() {
    const int order = view_->currentOrder();
    if (order < 1)
        return;
    // The locator control belongs to the order, so a different field may be filled after the order
    // changes.
    if (int n = control(view_->order(order).locatorControl))
        window().control(n).setText(view_->locatorText());
}

void BrowseList::setLocatorText(const QString& text) {
    // Only stores and shows the text; finding rows for it is left to locate or to the next
    // re-read.
    view_->setLocatorText(text);
    showLocator();
}

void BrowseList::locate(int keyCode, char32_t typed) {
    const int order = view_->currentOrder();
    if (order < 1)
        return;
    const BrowseOrder& o = view_->order(order);
    if (o.locator == LocatorKind::None)
        return;
    QString text = view_->locatorText();
    // The low byte is the key itself; the shift flag lies outside it and is tested on the whole
    // code further down.
    const int vk = keyCode & 0xFF;
    if (vk == KeyBackspace) {
        text.chop(1);
    } else {
        QString ch;
        // A typed character is taken as it is. The key code is used only without one, and then
        // yields just letters, digits and the space; other keys leave the locator unchanged.
        if (typed)
            ch = QString::fromUcs4(&typed, 1);
        else if (vk >= 'A' && vk <= 'Z')
            ch = (keyCode & KeyShift) ? QChar(vk) : QChar(vk).toLower();
        else if ((vk >= '0' && vk <= '9') || vk == KeySpace)
            ch = QChar(vk);
        else
            return;
        // After "a", typing "b" searches for "b" with a step locator and for "ab" with the others.
        text = o.locator == LocatorKind::Step ? ch : text + ch;
    }
    setLocatorText(text);
    // Filter text is not searched for within the rows; resetSort lets the view decide whether it
    // calls for a re-read.
    if (o.locator == LocatorKind::Filter) {
        resetSort(false);
        return;
    }
    std::vector<BrowseView::Row> rows;
    int found = 0;
    if (readFailed(view_->locate(text, pageSize(), rows, &found)) == 0 && !rows.empty())
        loadPage(rows, found + 1); // the row that matched, also where the page fills from above
}

// --- scrolling -----------------------------------------------------------------------------------

void BrowseList::scroll(int code) {
    const int n = pageSize();
    std::vector<BrowseView::Row> rows;
    // With no selection, moves start as if the first row were selected.
    const int sel = std::max(1, selectedRow());
    switch (code) {
    case EventScrollDown: {
        if (entries_.empty())
            return;
        // Inside the page only the selection moves. On the last row one more row is read and the
        // page shifts: rows 1 to 10 become 2 to 11, with the last one selected.
        if (sel < records()) {
            select(sel + 1);
            return;
        }
        if (readFailed(view_->readAfter(entries_.back().row, 1, rows)) || rows.empty())
            return;
        std::vector<BrowseView::Row> page;
        // The rows are copied out because loadPage clears entries_ before it fills the page again.
        for (const auto& en : entries_)
            page.push_back(en.row);
        page.push_back(rows.front());
        // A page that is not yet full grows by the new row instead of losing its first one.
        if (int(page.size()) > n)
            page.erase(page.begin());
        loadPage(page, int(page.size()));
        return;
    }
    case EventScrollUp: {
        if (entries_.empty())
            return;
        if (sel > 1) {
            select(sel - 1);
            return;
        }
        if (readFailed(view_->readBefore(entries_.front().row, 1, rows)) || rows.empty())
            return;
        std::vector<BrowseView::Row> page{rows.front()};
        for (const auto& en : entries_)
            page.push_back(en.row);
        // The mirror case: the new row goes in at the top, and the last row drops out only when
        // the page is over its size.
        if (int(page.size()) > n)
            page.pop_back();
        loadPage(page, 1);
        return;
    }
    case EventPageDown: {
        if (entries_.empty())
            return;
        if (readFailed(view_->readAfter(entries_.back().row, n, rows)))
            return;
        // Nothing lies below, so the page stays and the selection goes to its last row.
        if (rows.empty()) {
            select(records());
            return;
        }
        // A short read means that the end was reached, and the last full page is shown instead.
        // With 25 rows and 11 to 20 on a page of 10, only 5 follow, so the page becomes 16 to 25
        // and the thumb goes to 100.
        const bool atEnd = int(rows.size()) < n;
        if (atEnd && readFailed(view_->readLast(n, rows)))
            return;
        // The selection keeps its place on the page, or takes the last row when the new page is
        // shorter.
        loadPage(rows, std::min(sel, int(rows.size())), atEnd ? 100 : 50);
        return;
    }
    case EventPageUp: {
        if (entries_.empty())
            return;
        if (readFailed(view_->readBefore(entries_.front().row, n, rows)))
            return;
        if (rows.empty()) {
            select(1);
            return;
        }
        // With rows 6 to 15 shown on a page of 10, only 5 lie above; the first page, 1 to 10, is
        // read so that the list stays full, and the thumb goes to 0.
        const bool atStart = int(rows.size()) < n;
        if (atStart && readFailed(view_->readFirst(n, rows)))
            return;
        loadPage(rows, std::min(sel, int(rows.size())), atStart ? 0 : 50);
        return;
    }
    case EventScrollTop:
        if (readFailed(view_->readFirst(n, rows)) == 0)
            loadPage(rows, 1, 0);
        return;
    case EventScrollBottom:
        if (readFailed(view_->readLast(n, rows)) == 0)
            loadPage(rows, int(rows.size()), 100);
        return;
    case EventScrollDrag: {
        const int percent = list_ ? window().control(list_).thumb() : 0;
        // The percentage becomes a fraction: 25 asks for 0.25. Dividing by 100.0 keeps it from
        // being cut to a whole number.
        if (readFailed(view_->thumbTo(percent / 100.0, n, rows)) == 0)
            loadPage(rows, 1);
        return;
    }
    default:
        return;
    }
}

// --- insert, change, delete, select -------------------------------------------------------------

void BrowseList::ask(int request) {
    // Tested again here because keys, popup items and toolbar buttons reach this method without
    // passing through the browse's own buttons.
    if (!canAsk(request))
        return;
    // Called before any row is loaded or a new record is primed, and also for selecting.
    if (beforeAsk)
        beforeAsk(request);
    if (request == SelectRecord) {
        // The chosen record must be loaded before the window closes with a completed response. If
        // it has been deleted meanwhile, the rows are read again and the window stays open.
        if (int e = loadSelected()) {
            if (e == RecordError::NoRecordAtPosition)
                resetSort(true);
            return;
        }
        proc_->setResponse(RequestCompleted);
        proc_->post(EventCloseWindow);
        return;
    }
    if (editor_) {
        if (request == InsertRecord)
            editor_->insert();
        else if (request == ChangeRecord)
            editor_->change();
        else if (request == DeleteRecord && loadSelected() == 0) {
            // Deleting without a form needs a handler to ask the question; without one nothing is
            // removed.
            if (handler_ && handler_->errors()->show(Msg::ConfirmDelete) == ButtonYes) {
                // The relation does the delete when there is one, otherwise the handler. The page
                // is read again whatever the result, also after the answer No.
                const ErrorLevel r = relation_ ? relation_->remove() : handler_->remove();
                (void)r;
            }
            resetSort(true);
        }
        return;
    }
    // Remembered before the procedure runs, because the delete case below needs the row's place on
    // the old page.
    const int sel = selectedRow();
    if (request == InsertRecord) {
        // A new record starts from the handler's primed values or from an empty buffer, not from
        // the record that was loaded last.
        if (handler_)
            handler_->primeRecord();
        else
            file().clearBuffer();
    } else if (int e = loadSelected()) {
        // Deleted by someone else since the page was read: show what is there now.
        if (e == RecordError::NoRecordAtPosition)
            resetSort(true);
        return;
    }
    const int response = proc_->run(updateProcedure_, request);
    // The form's toolbar saved and asked for another record: move there and call it again.
    const UpdateForm::Move move = UpdateForm::takeMove();
    if (response == RequestCompleted && request != DeleteRecord) {
        // After a completed insert or change the buffer's record becomes the anchor, so the
        // selection follows it to where it now sorts.
        anchorAtBuffer();
    } else if (request == DeleteRecord && response == RequestCompleted) {
        // Stay where the deleted row was: the row after it (or before, at the end).
        if (sel >= 1 && sel < records()) {
            // sel counts from 1, so entries_[sel] is the row after the deleted one. Deleting row 3
            // of 10 anchors the fourth row at offset 2, where the deleted row stood.
            anchor_ = entries_[sel].row;
            anchorOffset_ = sel - 1;
            haveAnchor_ = true;
        } else if (sel > 1) {
            // The last row has none after it: deleting row 10 of 10 anchors the ninth,
            // entries_[8], at offset 8.
            anchor_ = entries_[sel - 2].row;
            anchorOffset_ = sel - 2;
            haveAnchor_ = true;
        }
    }
    // Forced whatever the response was, and done before any move, so that scrolling starts from
    // the fresh page and its selection.
    resetSort(true);
    if (response != RequestCompleted || move == UpdateForm::Move::None)
        return;
    switch (move) {
    case UpdateForm::Move::Insert:
        // Calls itself for the next new record, so a run of inserts nests one call deeper with
        // each one saved.
        ask(InsertRecord);
        return;
    case UpdateForm::Move::First:
        scroll(EventScrollTop);
        break;
    case UpdateForm::Move::Last:
        scroll(EventScrollBottom);
        break;
    case UpdateForm::Move::Next:
        scroll(EventScrollDown);
        break;
    case UpdateForm::Move::Previous:
        scroll(EventScrollUp);
        break;
    case UpdateForm::Move::PageDown:
        scroll(EventPageDown);
        break;
    case UpdateForm::Move::PageUp:
        scroll(EventPageUp);
        break;
    default:
        return;
    }
    // Opens the form on whatever row the scroll left selected. When Next finds no further row the
    // selection has not moved, and the same record opens again.
    ask(ChangeRecord);
}

// --- popup ---------------------------------------------------------------------------------------

QString BrowseList::popupText() const {
    // The items, their conditions and their order must match the list that popup builds, since the
    // chosen number is turned back into an action there.
    QStringList items;
    // A leading "~" greys an item but leaves it in the menu, so the numbers of those after it do
    // not shift.
    const auto grey = [](bool on, const QString& t) { return on ? t : QLatin1Char('~') + t; };
    if (selecting_)
        items << grey(canAsk(SelectRecord), QStringLiteral("&Select"));
    if (!insertUse_.isEmpty() && !viewOnly_)
        items << grey(canAsk(InsertRecord), QStringLiteral("&Insert"));
    if (!changeUse_.isEmpty() && !viewOnly_)
        items << grey(canAsk(ChangeRecord), QStringLiteral("&Change"));
    if (!deleteUse_.isEmpty() && !viewOnly_)
        items << grey(canAsk(DeleteRecord), QStringLiteral("&Delete"));
    for (const auto& [name, text] : popupItems_)
        items << text;
    return items.join(QLatin1Char('|'));
}

void BrowseList::popup() {
    std::vector<std::pair<QString, int>> actions; // name or request, in item order
    if (selecting_)
        actions.emplace_back(QString(), int(SelectRecord));
    if (!insertUse_.isEmpty() && !viewOnly_)
        actions.emplace_back(QString(), int(InsertRecord));
    if (!changeUse_.isEmpty() && !viewOnly_)
        actions.emplace_back(QString(), int(ChangeRecord));
    if (!deleteUse_.isEmpty() && !viewOnly_)
        actions.emplace_back(QString(), int(DeleteRecord));
    for (const auto& [name, text] : popupItems_)
        if (text != QLatin1String("-"))
            actions.emplace_back(name, 0);
    // Separators were given no action above, so the number counts without them: for Insert,
    // Change, "-" and one added item, the added item is 3.
    const int chosen = popupMenu(popupText());
    if (chosen < 1 || chosen > int(actions.size()))
        return;
    const auto& [name, request] = actions[chosen - 1];
    // Added items carry request 0 and are told apart by it; their name goes to the popupChosen
    // callback.
    if (request)
        ask(request);
    else if (popupChosen)
        popupChosen(name);
}

// --- events --------------------------------------------------------------------------------------

Reply BrowseList::takeEvent(WindowProcedure& proc, const Event& e) {
    (void)proc;
    // While a row is being edited, the editor sees each event first; only what it answers with
    // GoOn reaches the browse.
    if (editor_ && editor_->active()) {
        const Reply r = editor_->takeEvent(proc, e);
        if (r != Reply::GoOn)
            return r;
    }
    if (toolbarTarget_ && e.code == EventGainFocus)
        updateToolbar();
    else if (toolbarTarget_ && e.code == EventLoseFocus && Window::active() != &window())
        releaseToolbar();
    // A control of the same number in the browse's own window takes precedence, and its event is
    // then not treated as a frame button.
    if (toolbarTarget_ && e.code == EventAccepted && isToolbarButton(e.control) &&
        !(proc_->hasWindow() && window().has(e.control))) {
        switch (e.control) {
        case ToolInsert:
            ask(InsertRecord);
            break;
        case ToolChange:
            ask(ChangeRecord);
            break;
        case ToolDelete:
            ask(DeleteRecord);
            break;
        case ToolTop:
            scroll(EventScrollTop);
            break;
        case ToolBottom:
            scroll(EventScrollBottom);
            break;
        case ToolPageUp:
            scroll(EventPageUp);
            break;
        case ToolPageDown:
            scroll(EventPageDown);
            break;
        case ToolUp:
            scroll(EventScrollUp);
            break;
        case ToolDown:
            scroll(EventScrollDown);
            break;
        default:
            break;
        }
        // The button's work is done, so the event does not go on to the handling below.
        return Reply::Cycle;
    }
    // Without a list, only the editor and toolbar handling above applies.
    if (!list_)
        return Reply::GoOn;
    // Only a list with room for more rows than are held is filled up; a shorter one keeps its
    // page. Sizing before the first read does nothing.
    if (e.code == EventSized && everRead_ && records() < pageSize() && !entries_.empty()) {
        // A taller list shows more rows from the same first row.
        BrowseView::Row first = entries_.front().row;
        const int sel = selectedRow();
        // loadAround selects the first row, so the earlier selection is put back once the page is
        // loaded.
        if (loadAround(&first, 0) == 0 && sel > 0)
            select(sel);
        return Reply::GoOn;
    }
    if (e.control == list_) {
        switch (e.code) {
        case EventScrollDown:
        case EventScrollUp:
        case EventPageDown:
        case EventPageUp:
        case EventScrollTop:
        case EventScrollBottom:
        case EventScrollDrag:
            scroll(e.code);
            return Reply::GoOn;
        case EventLocate:
            locate(e.keyCode, e.typed);
            return Reply::GoOn;
        case EventNewSelection:
            // A selection made by releasing the right button opens the popup, whose requests then
            // work on the row just selected.
            if (e.keyCode == MouseRightUp)
                popup();
            else
                updateButtons();
            return Reply::GoOn;
        case EventAccepted:
            // Choosing a row selects it in a browse opened for selecting; otherwise it opens the
            // row for change, if that is allowed.
            if (selecting_ && canAsk(SelectRecord))
                ask(SelectRecord);
            else if (canAsk(ChangeRecord))
                ask(ChangeRecord);
            return Reply::GoOn;
        case EventAlertKey:
            if (e.keyCode == KeyInsert)
                ask(InsertRecord);
            else if (e.keyCode == KeyDelete)
                ask(DeleteRecord);
            return Reply::GoOn;
        default:
            return Reply::GoOn;
        }
    }
    if (e.code == EventAccepted) {
        if (e.control == control(insertUse_))
            ask(InsertRecord);
        else if (e.control == control(changeUse_))
            ask(ChangeRecord);
        else if (e.control == control(deleteUse_))
            ask(DeleteRecord);
        else if (e.control == control(selectUse_))
            ask(SelectRecord);
    }
    return Reply::GoOn;
}

void BrowseList::kill() {
    // The frame's buttons are given up first, so they do not stay enabled for a browse that is
    // closing.
    releaseToolbar();
    if (editor_ && editor_->active())
        editor_->cancel();
    // The control may already be gone, hence the find. If it still exists it must drop its source,
    // or it could go on asking this browse for cells.
    if (proc_ && proc_->hasWindow() && list_ && window().find(list_))
        window().control(list_).setSource(nullptr);
    entries_.clear();
}

} // namespace dlv
