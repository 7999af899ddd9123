// The browse list: a list control over a view of one table, shared by every browse of the
// system. It keeps one page of rows (its list queue), pages through the view on scroll events,
// runs the locators, the counting hook before rows load, the update procedure for insert,
// change, delete and select, the action popup, the record toolbar and the stored list layout.
//
//   BrowseList list;
//   list.init(*this, "?Browse:1", todoFile(), todoRelation);
//   list.addSortOrder({.key = "TOD:KEYTASK", ...});          // 1..n
//   list.addField("TOD:Task"); ...                            // one per design column
//   list.fillRow = [](const char* image, BrowseList::Entry& e) { e.cells[0].textColor = ...; };
//   list.setUpdateProcedure(3);
//   list.setControls("?Insert:3", "?Change:3", "?Delete:3");
//   list.restoreFormat("DLV22.INI", "KVView");                // before the window takes events
#pragma once

#include "platform/classlib/BrowseView.h"
#include "platform/classlib/ListFormat.h"
#include "platform/classlib/WindowComponent.h"
#include "platform/ui/ListSource.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace dlv {

class EditInPlace;
class FileHandler;
class RelationHandler;
class Window;
class WindowProcedure;

class BrowseList : public WindowComponent, public ListSource {
public:
    struct Entry {
        BrowseView::Row row;         // VIEWPOSITION: the stored position the record is re-read by
        std::vector<ListCell> cells; // one per design column
        bool mark = false;           // MARK
    };

    // The record toolbar's buttons as the frame forwards them.
    enum ToolbarButton : int {
        ToolInsert = 3001,
        ToolChange = 3002,
        ToolDelete = 3003,
        ToolBottom = 3005,
        ToolTop = 3006,
        ToolPageDown = 3007,
        ToolPageUp = 3008,
        ToolDown = 3009,
        ToolUp = 3010,
    };

    BrowseList();
    ~BrowseList() override;

    // --- set-up ------------------------------------------------------------------------------
    // `relation` (may be null) opens, saves and gets the quick-scan hint; `handler` (the
    // relation's own when null) primes new records.
    void init(WindowProcedure& proc, const QString& listUse, RecordFile& file,
              RelationHandler* relation = nullptr, FileHandler* handler = nullptr);
    BrowseView& view() { return *view_; }
    RecordFile& file() const { return view_->file(); }
    WindowProcedure& procedure() const { return *proc_; }
    int listControl() const { return list_; }
    int addSortOrder(const BrowseOrder& order) { return view_->addOrder(order); }
    // The field shown by the next design column (its picture comes from the list format).
    void addField(const QString& fieldName);
    // The layout field shown by a design column; -1 when none.
    int fieldOf(int designColumn) const {
        return designColumn >= 0 && designColumn < int(fields_.size()) ? fields_[designColumn] : -1;
    }
    // Sets the colours and icons of a row once, when it is filled from its record image.
    std::function<void(const char* image, Entry& entry)> fillRow;
    // The order for this reset (1..n); without it the current one (1 at first).
    std::function<int()> chooseOrder;
    // Runs before the rows of a re-read load, inside the wait cursor and quick-scan reading
    // (the counting walk). A non-zero answer (a fatal read) leaves the rows as they were.
    std::function<int()> resetFromView;
    // Runs before an insert, change, delete or select is handled (e.g. new-record defaults).
    std::function<void(int request)> beforeAsk;
    // An item added to the action popup was chosen; its name.
    std::function<void(const QString& name)> popupChosen;
    // The numbered update procedure of insert, change and delete; 0: none.
    void setUpdateProcedure(int number) { updateProcedure_ = number; }
    // Use equates of the buttons; empty for none.
    void setControls(const QString& insertUse, const QString& changeUse, const QString& deleteUse,
                     const QString& selectUse = {});
    // Select mode: the select button is shown, default and enabled while there are rows.
    void setSelecting(bool on) { selecting_ = on; }
    bool selecting() const { return selecting_; }
    // View-only (request 6): no insert, change or delete.
    void setViewOnly(bool on) { viewOnly_ = on; }
    // Items after the class library's own in the action popup ("-" as text is a separator).
    void addPopupItem(const QString& name, const QString& text);
    // Edit rows in place instead of calling the update procedure (not owned).
    void setEditInPlace(EditInPlace* editor) { editor_ = editor; }
    EditInPlace* editInPlace() const { return editor_; }
    // The frame's record toolbar acts on this list while its window is active.
    void setToolbarTarget(bool on) { toolbarTarget_ = on; }

    // --- list layout ("?Browse:1Format") -----------------------------------------------------
    // The design format is the list control's own; a blank, damaged or foreign stored value
    // keeps it.
    void setDesignFormat(const QString& format);
    QString designFormat() const { return design_.text(); }
    void applyFormat(const QString& stored);
    // The layout as the user left it (column order and widths).
    QString currentFormat() const;
    void restoreFormat(const QString& iniFile, const QString& section,
                       const QString& key = QStringLiteral("?Browse:1Format"));
    void storeFormat(const QString& iniFile, const QString& section,
                     const QString& key = QStringLiteral("?Browse:1Format"));
    // For each shown column, the design column it displays.
    const std::vector<int>& columnOrder() const { return shownOrder_; }

    // --- running -----------------------------------------------------------------------------
    // Chooses the order; reads the view again when forced or when order, range values or
    // filter-locator text changed; otherwise redisplays the rows as they are.
    void resetSort(bool force);
    // Reads the view again now, keeping the selected record where it can.
    int reread();
    // Insert, change, delete (through the update procedure or in place) and select.
    void ask(int request);
    bool canAsk(int request) const;
    // Scroll events of the list and the record toolbar: EventScrollDown ... EventScrollDrag.
    void scroll(int code);
    // A typed key for the locator (EventLocate's key code).
    void locate(int keyCode, char32_t typed = 0);
    QString locatorText() const { return view_->locatorText(); }
    // Sets the filter/incremental locator's text (shown in the order's text control).
    void setLocatorText(const QString& text);
    // Selects a page row (1-based).
    void select(int row);

    const std::vector<Entry>& queue() const { return entries_; }
    std::vector<Entry>& queue() { return entries_; }
    int records() const { return int(entries_.size()); }
    int selectedRow() const; // 1-based, 0 none
    Entry* selectedEntry();
    // The selected row's record into the buffer, as read; a record error when it is gone.
    int loadSelected();
    // Reports a failed read once (rows stay as they were; a file that cannot be read on ends
    // the procedure) and returns the code; 0 and the end of the view pass silently.
    int readFailed(int e);
    int pageSize() const;
    // The row after which a re-read shows the record in the buffer (after an insert or change).
    void anchorAtBuffer();
    // Redraws the rows and the buttons.
    void refresh();
    // The popup's text as it is shown now (for tests and help).
    QString popupText() const;

    // --- WindowComponent / ListSource --------------------------------------------------------
    Reply takeEvent(WindowProcedure& proc, const Event& e) override;
    void reset(bool force) override { resetSort(force); }
    void kill() override;
    int rowCount() const override { return records(); }
    ListCell cell(int row, int column) const override;

private:
    Window& window() const;
    void fillEntry(Entry& e, BrowseView::Row row);
    // `thumb`: where the scroll thumb stands when the caller knows (0 top, 100 end), else -1.
    void loadPage(std::vector<BrowseView::Row>& rows, int selectRow, int thumb = -1);
    int loadAround(const BrowseView::Row* anchor, int offset);
    void updateButtons();
    void updateToolbar();
    void releaseToolbar();
    void updateThumb(int known = -1);
    void showLocator();
    void popup();
    void applyColumns(const ListFormat& f);
    int control(const QString& use) const;

    WindowProcedure* proc_ = nullptr;
    std::unique_ptr<BrowseView> view_;
    RelationHandler* relation_ = nullptr;
    FileHandler* handler_ = nullptr;
    QString listUse_;
    int list_ = 0;
    std::vector<int> fields_;
    std::vector<Entry> entries_;
    int updateProcedure_ = 0;
    QString insertUse_, changeUse_, deleteUse_, selectUse_;
    bool selecting_ = false;
    bool viewOnly_ = false;
    bool toolbarTarget_ = false;
    EditInPlace* editor_ = nullptr;
    std::vector<std::pair<QString, QString>> popupItems_;
    ListFormat design_;
    std::vector<int> shownOrder_;
    std::vector<int> appliedWidths_;
    bool haveAnchor_ = false;
    BrowseView::Row anchor_;
    int anchorOffset_ = 0;
    bool everRead_ = false;
    int designedDefault_ = 0; // the window's default button before selecting moved it
    bool designedDefaultKnown_ = false;
};

} // namespace dlv
