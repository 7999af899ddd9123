// Edit in place: an entry laid over the list cell, saved through the table's handlers.
#include "platform/classlib/EditInPlace.h"

#include "platform/classlib/BrowseList.h"
#include "platform/classlib/data/FileHandler.h"
#include "platform/classlib/data/RelationHandler.h"
#include "platform/classlib/WindowProcedure.h"
#include "platform/records/RecordImage.h"
#include "platform/ui/ListWidget.h"
#include "platform/ui/Window.h"

#include <QHeaderView>
#include <QTableView>

namespace dlv {

namespace {

// Lays an entry control over one cell of a browse list and sends the typed text through the record
// buffer to the table's handlers. insert and change both end in open, which creates the entry and
// keeps its number in control_; a nonzero control_ marks an edit as running. takeEvent turns the
// entry's alert keys into save or cancel. The blank row of an insert exists only in the list's
// queue, so the list is read again when an insert is saved or given up.
const QString kEditorUse = QStringLiteral("?EditInPlace");

// The cell's rectangle in dialog units of the window's client area.
QRect cellRect(Window& w, Control& list, int row, int shownColumn) {
    const QRect at = list.position();
    auto* lw = dynamic_cast<ListWidget*>(list.widget());
    // Without a widget to measure, the place is estimated at 10 units a row: a list at y 30 and
    // 100 wide gives row 2 a y of 50 and a width of 50.
    if (!lw || !w.client())
        return QRect(at.x(), at.y() + 10 * row, std::max(20, at.width() / 2), 10);
    QTableView* v = lw->view();
    // Rows count from 1 here and from 0 in the model. visualRect answers in viewport coordinates,
    // so the corner is mapped to the client area before it is turned into units.
    const QRect cell = v->visualRect(lw->model()->index(row - 1, shownColumn));
    const QPoint topLeft = v->viewport()->mapTo(w.client(), cell.topLeft());
    return QRect(w.unitsX(topLeft.x()), w.unitsY(topLeft.y()), std::max(8, w.unitsX(cell.width())),
                 std::max(8, w.unitsY(cell.height())));
}

} // namespace

EditInPlace::EditInPlace(BrowseList& list, FileHandler* fileHandler, RelationHandler* relation)
    : list_(list), handler_(fileHandler), relation_(relation) {
    list_.setEditInPlace(this);
}

EditInPlace::~EditInPlace() {
    if (list_.editInPlace() == this)
        list_.setEditInPlace(nullptr);
}

QString EditInPlace::text() const {
    if (!control_)
        return {};
    return list_.procedure().window().control(control_).screenText();
}

void EditInPlace::setText(const QString& text) {
    if (control_)
        list_.procedure().window().control(control_).setScreenText(text);
}

void EditInPlace::insert() {
    if (active())
        return;
    auto& q = list_.queue();
    const int at = std::max(1, list_.selectedRow());
    BrowseList::Entry blank;
    // An empty list has no row to take the cell count from, so the blank gets just enough cells to
    // reach column_.
    blank.cells.assign(q.empty() ? std::size_t(column_ + 1) : q.front().cells.size(), ListCell{});
    // The blank goes in front of the selected row and takes its number: with row 3 selected it
    // lands at index 2 and becomes row 3.
    q.insert(q.begin() + std::min<std::size_t>(at - 1, q.size()), blank);
    list_.refresh();
    list_.select(std::min(at, list_.records()));
    open(std::min(at, list_.records()), true);
}

void EditInPlace::change(int designColumn) {
    if (active() || list_.records() == 0)
        return;
    if (designColumn >= 0)
        column_ = designColumn;
    const int row = std::max(1, list_.selectedRow());
    open(row, false);
}

void EditInPlace::open(int row, bool inserting) {
    Window& w = list_.procedure().window();
    Control& list = w.control(list_.listControl());
    // column_ is a design column, while the place on screen follows the display order: with order
    // {2, 0, 1}, design column 0 is shown at position 1. A column that is not found leaves
    // position 0.
    int shown = 0;
    const auto& order = list_.columnOrder();
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == column_)
            shown = int(i);
    ControlDesc d;
    d.use = kEditorUse;
    d.kind = ControlKind::Entry;
    d.at = cellRect(w, list, row, shown);
    if (shown < int(list.columns().size()))
        d.picture = list.columns()[shown].picture;
    d.parent = list.desc().parent;
    Control& ed = w.create(d);
    control_ = ed.number();
    row_ = row;
    inserting_ = inserting;
    const auto& q = list_.queue();
    const QString current =
        (!inserting && row >= 1 && row <= int(q.size()) && column_ < int(q[row - 1].cells.size()))
            ? q[row - 1].cells[column_].text
            : QString();
    ed.setScreenText(current);
    ed.setChanged(false);
    // Alerted keys reach takeEvent as EventAlertKey, the one event code it acts on; a key left out
    // here would neither save, cancel nor move.
    for (int key : {int(KeyUp), int(KeyDown), int(KeyEnter), int(KeyEsc), int(KeyTab)})
        w.alertOn(control_, key);
    w.select(control_);
}

void EditInPlace::close() {
    if (!control_)
        return;
    Window& w = list_.procedure().window();
    const int n = control_;
    // Cleared before the control goes, so active() is already false during destroy and select.
    control_ = 0;
    w.destroy(n);
    w.select(list_.listControl());
}

void EditInPlace::cancel() {
    const bool wasInsert = inserting_;
    close();
    inserting_ = false;
    if (wasInsert)
        list_.resetSort(true);
}

bool EditInPlace::save() {
    if (!control_)
        return false;
    const QString typed = text().trimmed().isEmpty() ? QString() : text();
    // A blank name makes no record worth keeping: the edit ends without a save.
    if (typed.isEmpty()) {
        cancel();
        return true;
    }
    RecordFile& file = list_.file();
    const LayoutDef& l = file.layout();
    const int field = list_.fieldOf(column_);
    if (field < 0) {
        cancel();
        return false;
    }
    ErrorLevel result;
    // The buffer is prepared before the typed text goes in; clearing it afterwards would wipe the
    // text.
    if (inserting_) {
        if (handler_)
            handler_->primeRecord();
        else
            file.clearBuffer();
        RecordImage::setText(l, file.buffer(), field, typed);
        result = handler_ ? handler_->insert() : ErrorLevel::Program;
    } else {
        // The row was read for the page; the change is checked against the record as it is now.
        if (int e = list_.loadSelected(); e != 0) {
            close();
            list_.resetSort(true);
            return false;
        }
        RecordImage::setText(l, file.buffer(), field, typed);
        result =
            relation_ ? relation_->update() : (handler_ ? handler_->update() : ErrorLevel::Program);
    }
    if (result != ErrorLevel::Benign)
        return false; // the message has been shown; the typed text stays for another try
    close();
    inserting_ = false;
    // The anchor is taken while the buffer still holds the saved record, so this has to come
    // before the list is read again.
    list_.anchorAtBuffer();
    list_.resetSort(true);
    return true;
}

Reply EditInPlace::takeEvent(WindowProcedure& proc, const Event& e) {
    (void)proc;
    if (!control_ || e.control != control_)
        return Reply::GoOn;
    if (e.code != EventAlertKey)
        return Reply::Cycle;
    switch (e.keyCode) {
    case KeyEsc:
        cancel();
        break;
    case KeyEnter:
    case KeyTab:
        save();
        break;
    case KeyUp:
    case KeyDown: {
        const int column = column_;
        // save also answers true for a blank text, so the move goes on then too. It has cleared
        // control_ by that time, without which change would return at once.
        if (!save())
            break;
        if (arrow_ == Arrow::SaveAndMove) {
            list_.scroll(e.keyCode == KeyUp ? EventScrollUp : EventScrollDown);
            change(column);
        }
        break;
    }
    default:
        break;
    }
    return Reply::Cycle;
}

} // namespace dlv
