// The export field chooser: its window, the marks of its two lists, its buttons and OK.
#include "common/ExportChooser.h"

#include "common/ExportLineWriter.h"
#include "common/ExportRun.h"
#include "platform/base/Services.h"
#include "platform/classlib/data/RecordProcess.h"
#include "platform/ui/Ctl.h"
#include "platform/ui/Window.h"

namespace dlv {

namespace {

// Lets the user build an ordered list of columns and writes the table's records out in that order.
// init fills AllFieldQueue from the subclass's columns, opens the tables and ties both queues to
// the window's lists; the buttons then copy, remove, reorder or re-picture rows of
// ExportFieldQueue. Rows count from 1 and a current of 0 means none, so vector access subtracts
// one. OK opens the file, resolves each chosen row to a column and lets ExportRun do the work,
// after which the window is told to close and kill releases what init took.
const QString kAllList = QStringLiteral("?AllFieldsList");
const QString kExportList = QStringLiteral("?ExportFieldsList");

} // namespace

ExportChooser::ExportChooser(QString procedureName) : WindowProcedure(std::move(procedureName)) {
    keepPosition = true;
}

ExportChooser::~ExportChooser() = default;

// Builds the description without opening anything, so a subclass can call it with its own size and
// add controls to the result. The controls are later found by their names, which must match those
// used in init and takeAccepted.
WindowDesc ExportChooser::chooserWindow(int width, int height) {
    WindowDesc w;
    w.caption = QStringLiteral("Choose Fields for Export...");
    w.at = {0, 0, width, height};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.icon = QStringLiteral("Disk04.ico");
    w.kind = WindowKind::MdiChild;
    // Both lists: one column of 200 units, their marked rows drawn in their own colours.
    w.add(Ctl::list("?AllFieldsList", {6, 6, 100, 128}, "200L(1)~All Fields~@s50@")
              .columns({ListColumn{.width = 200,
                                   .indent = 1,
                                   .header = "All Fields",
                                   .picture = "s50",
                                   .colours = true}})
              .attrs(AttrVScroll | AttrMarkKeys)
              .tip("Fields in Dolvan Task Database")); // 1
    w.add(Ctl::button("?AddButton", {112, 20, 45, 14}, "&Add ->")
              .tip("Add selected field to Export list")); // 2
    w.add(Ctl::button("?RemoveButton", {112, 40, 45, 14}, "&Remove")
              .tip("Delete selected field from Export list")); // 3
    w.add(Ctl::button("?ShiftUpButton", {112, 70, 45, 14}, "Shift &Up")
              .tip("Move selected Export Field up in list")); // 4
    w.add(Ctl::button("?ShiftDownButton", {112, 90, 45, 14}, "Shift &Down")
              .tip("Move selected Export Field down in list")); // 5
    w.add(Ctl::button("?PictureButton", {112, 120, 45, 14}, "&Picture")
              .tip("Allows certain Data formats to be altered prior to Export")); // 6
    // The export list and the header check end 6 units from the right edge, whatever the width.
    w.add(Ctl::list("?ExportFieldsList", {163, 6, width - 169, 128}, "200L(1)~Export Fields~@s50@")
              .columns({ListColumn{.width = 200,
                                   .indent = 1,
                                   .header = "Export Fields",
                                   .picture = "s50",
                                   .colours = true}})
              .attrs(AttrVScroll | AttrMarkKeys)
              .tip("Fields to be exported..."));                                             // 7
    w.add(Ctl(ControlKind::Group, "?PICTUREGROUP", {6, 138, 100, 24}, "Picture"));           // 8
    w.add(Ctl::string("?EXPORTPICTURE", {12, 148, 90, 10}).picture("@s30").attrs(AttrLeft)); // 9
    w.add(Ctl(ControlKind::Check, "?IncludeHeaderRecord", {112, 146, width - 118, 10},
              "Include &header record with field names")
              .tip("Check to include record names in Export file")); // 10
    // OK and Cancel follow the bottom edge but not the right one: at height 188 they run from 168
    // to 182, 6 units above the edge.
    w.add(Ctl::button("?OkButton", {166, height - 20, 45, 14}, "&OK")
              .defaultButton()
              .tip("Select OK when ready to start the Export")); // 11
    w.add(Ctl::button("?CancelButton", {216, height - 20, 45, 14}, "&Cancel")
              .tip("Select to cancel the Export process")); // 12
    return w;
}

// The columns are filled in before the tables open, so exportColumns must not depend on an open
// table. Any early return leaves the window unopened, and kill copes with that through opened()
// and tablesOpen_.
Reply ExportChooser::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    FillAllFieldsList();
    if (!openTables())
        return Reply::Break;
    // Set only after openTables has succeeded, so that kill does not call closeTables for a set
    // that never opened.
    tablesOpen_ = true;
    WindowDesc desc = describe();
    // The variables are bound in the description before it is opened, so the window has them from
    // the start.
    desc.bindControl(QStringLiteral("?EXPORTPICTURE"), bind(EXPORTPICTURE));
    desc.bindControl(QStringLiteral("?IncludeHeaderRecord"), bind(IncludeHeaderRecord));
    open(desc);
    setCloseControl(QStringLiteral("?CancelButton"));
    afterOpen();
    Window& w = window();
    // The lists are given the addresses of the member queues, so the queues must stay in place as
    // long as the window uses them, and a change to their rows needs a reset of the list to show.
    w.control(kAllList).setSource(&AllFieldQueue);
    w.control(kExportList).setSource(&ExportFieldQueue);
    // Space is asked for as an alert key on both lists; takeFieldEvent turns it into a mark.
    w.alertOn(w.number(kAllList), KeySpace);
    w.alertOn(w.number(kExportList), KeySpace);
    w.control(kAllList).reset();
    w.control(kAllList).setSelected(1);
    AllFieldQueue.current = 1;
    setFirstField(kAllList);
    return Reply::GoOn;
}

// Undoes init from the window inwards: beforeClose runs while the window is still there, the base
// class ends it, and the tables and queues follow, so the lists do not outlive their rows.
Reply ExportChooser::kill() {
    if (opened())
        beforeClose();
    WindowProcedure::kill();
    if (tablesOpen_)
        closeTables();
    // Clearing the flag keeps a second kill from closing the tables twice.
    tablesOpen_ = false;
    AllFieldQueue.clear();
    ExportFieldQueue.clear();
    return Reply::GoOn;
}

// Starts the choice afresh: the column list is read again and the export list is emptied.
// AllFieldQueue keeps the order of columns_, with each column's default picture, which a later
// edit changes only in the export row.
void ExportChooser::FillAllFieldsList() {
    columns_ = exportColumns();
    AllFieldQueue.clear();
    for (const ExportColumn& c : columns_)
        AllFieldQueue.rows.push_back({0, 0, c.name, c.picture});
    ExportFieldQueue.clear();
    AllFieldQueue.anchor = 1;
}

void ExportChooser::focusList(const QString& list, bool redraw) {
    Window& w = window();
    w.select(w.number(list));
    if (redraw)
        w.control(list).reset();
}

// The button handlers work from current in the queues, which does not follow the user's selection
// by itself, so it is copied from the lists first. An empty list gives 0, whatever its control
// reports.
void ExportChooser::readCurrentRows() {
    Window& w = window();
    AllFieldQueue.current = AllFieldQueue.rowCount() ? w.control(kAllList).selected() : 0;
    ExportFieldQueue.current = ExportFieldQueue.rowCount() ? w.control(kExportList).selected() : 0;
}

// Brings current up to date, then lets the queue decide whether the key is one for marking; if
// not, nothing is redrawn. Otherwise the list is redrawn and current, which the queue may have
// moved, is selected again.
void ExportChooser::markKey(ExportQueue& q, const QString& list, int keyCode) {
    Control& c = window().control(list);
    q.current = q.rowCount() ? c.selected() : 0;
    if (!q.takeMarkKey(keyCode))
        return;
    c.reset();
    c.setSelected(q.current);
    focusList(list, false);
    reset();
}

// Common end of adding and removing: redraws the list, settles the selection and moves the focus,
// to the full list when no export rows are left. The reset comes last because it shows the picture
// of the row selected by then.
void ExportChooser::afterExportListChange(int current) {
    Window& w = window();
    if (ExportFieldQueue.rowCount() > 0) {
        // A list that holds rows always shows one of them selected.
        const int row = std::clamp(current, 1, ExportFieldQueue.rowCount());
        Control& c = w.control(kExportList);
        c.reset();
        c.setSelected(row);
        ExportFieldQueue.current = row;
        focusList(kExportList, false);
    } else {
        w.control(kExportList).reset();
        ExportFieldQueue.current = 0;
        focusList(kAllList, false);
    }
    reset();
}

// Walks the full list from the top, so new fields land at the end of the export list in list
// order, not in the order they were marked. The selection stays on the row that was current
// before.
void ExportChooser::AddMarkedFields() {
    const int current = ExportFieldQueue.current;
    for (int i = 1; i <= AllFieldQueue.rowCount(); ++i) {
        if (!AllFieldQueue.marked(i))
            continue;
        const ExportFieldRow& from = AllFieldQueue.rows[std::size_t(i - 1)];
        // A field already chosen is not added twice; its export row is marked instead and keeps
        // its place and any changed picture.
        if (const int there = ExportFieldQueue.find(from.FIELD)) {
            ExportFieldQueue.setMark(there, true);
            continue;
        }
        // Copies the whole row, picture and mark included, so the new export row arrives marked.
        ExportFieldQueue.rows.push_back(from);
        if (ExportFieldQueue.rowCount() == 1)
            window().control(kExportList).setSelected(1);
    }
    afterExportListChange(current);
}

void ExportChooser::RemoveMarkedFields() {
    int current = ExportFieldQueue.current;
    // Goes from the last row to the first, so an erase does not shift rows still to be visited.
    for (int i = ExportFieldQueue.rowCount(); i >= 1; --i) {
        if (!ExportFieldQueue.marked(i))
            continue;
        ExportFieldQueue.rows.erase(ExportFieldQueue.rows.begin() + (i - 1));
        // Each row removed at or above the current one pulls it up by one. With row 4 current and
        // rows 2 and 4 marked, current goes to 3 and then 2, which is where the old row 3 now
        // stands.
        if (i <= current)
            --current;
    }
    afterExportListChange(current);
}

// Swaps whole rows, so picture and mark travel with the field, and current is a reference so that
// the selection follows it. From row 3 the vector elements 2 and 1 change places and current
// becomes 2; on the first row, or with none current, nothing moves.
void ExportChooser::ShiftFieldUp() {
    int& current = ExportFieldQueue.current;
    if (current > 1 && current <= ExportFieldQueue.rowCount()) {
        std::swap(ExportFieldQueue.rows[std::size_t(current - 1)],
                  ExportFieldQueue.rows[std::size_t(current - 2)]);
        --current;
        window().control(kExportList).setSelected(current);
    }
    reset();
    focusList(kExportList);
}

// Mirror of the upward move: from row 2 elements 1 and 2 change places and current becomes 3. The
// last row stays where it is.
void ExportChooser::ShiftFieldDown() {
    int& current = ExportFieldQueue.current;
    if (current >= 1 && current < ExportFieldQueue.rowCount()) {
        std::swap(ExportFieldQueue.rows[std::size_t(current - 1)],
                  ExportFieldQueue.rows[std::size_t(current)]);
        ++current;
        // The list must show the new row before reset, because ShowFieldPicture reads the
        // selection from the control and not from current.
        window().control(kExportList).setSelected(current);
    }
    reset();
    focusList(kExportList);
}

// Edits the current row's picture. If none is current but the list has rows, this press just
// selects the first one and asks nothing; with an empty list the focus goes to the full list.
void ExportChooser::EditFieldPicture() {
    const int current = ExportFieldQueue.current;
    if (current >= 1 && current <= ExportFieldQueue.rowCount()) {
        const QString picture =
            AskExportPicture(ExportFieldQueue.rows[std::size_t(current - 1)].PICTURE);
        // An empty answer leaves the old picture as it was.
        if (!picture.isEmpty()) {
            ExportFieldQueue.rows[std::size_t(current - 1)].PICTURE = picture.trimmed();
            ShowFieldPicture();
        }
        focusList(kExportList, false);
    } else if (ExportFieldQueue.rowCount() > 0) {
        window().control(kExportList).setSelected(1);
        ExportFieldQueue.current = 1;
        focusList(kExportList, false);
    } else {
        focusList(kAllList, false);
    }
}

// Puts a readable form of the selected row's picture into the bound variable and redraws its
// control. It returns quietly without a window, rows or a valid selection, because reset can call
// it at any of those times, and the old text then stays.
void ExportChooser::ShowFieldPicture() {
    if (!hasWindow() || ExportFieldQueue.rowCount() == 0)
        return;
    const int row = window().control(kExportList).selected();
    if (row < 1 || row > ExportFieldQueue.rowCount())
        return;
    const QString& picture = ExportFieldQueue.rows[std::size_t(row - 1)].PICTURE;
    // The letter after the leading sign tells the kind, in either case: "@s50" gives S and shows
    // as Alpha-numeric, an N shows as Numeric, and other pictures are shown as they are. One
    // shorter than two characters yields a null character and takes that last path.
    const QChar kind = picture.size() > 1 ? picture[1].toUpper() : QChar();
    if (kind == u'S')
        EXPORTPICTURE = QStringLiteral("Alpha-numeric");
    else if (kind == u'N')
        EXPORTPICTURE = QStringLiteral("Numeric");
    else
        EXPORTPICTURE = picture;
    window().display(window().number(QStringLiteral("?EXPORTPICTURE")));
}

// The picture text is refreshed before the base class does its own reset, so each handler that
// ends in reset also updates it.
void ExportChooser::reset(bool force) {
    ShowFieldPicture();
    WindowProcedure::reset(force);
}

// Writes the field names in export order, the same order BuildExportLine uses, so headings stand
// over their values.
void ExportChooser::BuildExportHeader() {
    ClearExportLine();
    for (const ExportFieldRow& r : ExportFieldQueue.rows)
        AddExportField(Value(r.FIELD), 1, QStringLiteral("@s50"));
}

// Needs lineColumns_ from okPressed and the wanted record in the buffer, since each column's value
// function reads from there. The picture comes from the export row, so the user's edits apply, not
// the column's default.
void ExportChooser::BuildExportLine() {
    ClearExportLine();
    for (std::size_t i = 0; i < ExportFieldQueue.rows.size(); ++i) {
        const int c = i < lineColumns_.size() ? lineColumns_[i] : -1;
        if (c >= 0) // a row that names no column writes nothing, no separator either
            AddExportField(columns_[std::size_t(c)].value(), 0, ExportFieldQueue.rows[i].PICTURE);
    }
}

// Checks the choice, opens the file, resolves the columns, runs the export and closes the file, in
// that order. With no field chosen it says so and returns to the full list before a file is asked
// for.
void ExportChooser::okPressed() {
    if (ExportFieldQueue.rowCount() == 0) {
        message(QStringLiteral("You must select one or more fields to export."),
                QStringLiteral("No Task Fields Selected for Export!"), MessageIcon::Information);
        focusList(kAllList, false);
        return;
    }
    window().update();
    if (!OpenExportFile(QString()))
        return; // cancelled or failed: still choosing
    // Each export row's column, found by name once for the whole run.
    lineColumns_.clear();
    for (const ExportFieldRow& r : ExportFieldQueue.rows) {
        // Stays -1 when no column has the row's name; if two columns share a name, the first one
        // wins.
        int found = -1;
        for (std::size_t c = 0; c < columns_.size() && found < 0; ++c)
            if (columns_[c].name == r.FIELD)
                found = static_cast<int>(c);
        lineColumns_.push_back(found);
    }
    {
        // The inner block destroys the run before the file is closed, so nothing of it is left
        // when CloseExportFile is called.
        ExportRun run(*this);
        run.run();
    }
    CloseExportFile();
    // Posted rather than done on the spot, so this handler returns before the window closes.
    post(EventCloseWindow);
}

// The two lists are dealt with first and never reach the base class: an accepted list row is just
// a possible mark, judged by the key held in keyCode. Buttons go through the base class, and act
// only if it answers GoOn.
Reply ExportChooser::takeAccepted() {
    Window& w = window();
    const int f = field();
    if (f == w.number(kAllList)) {
        markKey(AllFieldQueue, kAllList, keyCode());
        return Reply::GoOn;
    }
    if (f == w.number(kExportList)) {
        markKey(ExportFieldQueue, kExportList, keyCode());
        return Reply::GoOn;
    }
    if (Reply r = WindowProcedure::takeAccepted(); r != Reply::GoOn)
        return r;
    // Has to come before the handlers below, which take their row from current.
    readCurrentRows();
    if (f == w.number(QStringLiteral("?AddButton")))
        AddMarkedFields();
    else if (f == w.number(QStringLiteral("?RemoveButton")))
        RemoveMarkedFields();
    else if (f == w.number(QStringLiteral("?ShiftUpButton")))
        ShiftFieldUp();
    else if (f == w.number(QStringLiteral("?ShiftDownButton")))
        ShiftFieldDown();
    else if (f == w.number(QStringLiteral("?PictureButton")))
        EditFieldPicture();
    else if (f == w.number(QStringLiteral("?OkButton")))
        okPressed();
    return Reply::GoOn;
}

// Handles the space key alerted in init for whichever list has the event, then passes the event on
// to the base class in either case.
Reply ExportChooser::takeFieldEvent() {
    if (event().code == EventAlertKey && keyCode() == KeySpace) {
        const int f = field();
        if (f == window().number(kAllList))
            markKey(AllFieldQueue, kAllList, KeySpace);
        else if (f == window().number(kExportList))
            markKey(ExportFieldQueue, kExportList, KeySpace);
    }
    return WindowProcedure::takeFieldEvent();
}

// Moving through the export list changes the picture shown; the full list has no such display, so
// its selections go straight to the base class.
Reply ExportChooser::takeNewSelection() {
    if (field() == window().number(kExportList))
        ShowFieldPicture();
    return WindowProcedure::takeNewSelection();
}

} // namespace dlv
