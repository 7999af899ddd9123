// The marks of the export chooser's lists, by the key code of the click or key.
#include "common/ExportQueue.h"

#include "platform/threads/Event.h"

#include <algorithm>

namespace dlv {

namespace {

// Turns a click or key on a list into a change of its row marks. takeMarkKey() maps the key code
// to an action, then applies it from the current row and the anchor, the row where a range starts;
// cell() shows the outcome in the row's colours. Rows are counted from 1 in these marks and in
// find(), but from 0 in cell() and in the vector itself.
constexpr int kShiftKey = 0x10;
constexpr int kCtrlKey = 0x11;
// Marked rows show as a selection does.
constexpr int kMarkText = 0xFFFFFF;
constexpr int kMarkBack = 0x800000;

enum class MarkAction { None, Single, Toggle, Range };

// Ctrl or Shift pressed alone has an entry too, so Ctrl by itself toggles the current row and
// Shift by itself marks a range.
MarkAction actionOf(int keyCode) {
    switch (keyCode) {
    case MouseLeft:
        return MarkAction::Single;
    case KeySpace:
    case KeyCtrl | MouseLeft:
    case KeyCtrl | kCtrlKey:
        return MarkAction::Toggle;
    case KeyShift | MouseLeft:
    case KeyShift | kShiftKey:
    case KeyShift | KeyPageUp:
    case KeyShift | KeyPageDown:
    case KeyShift | KeyEnd:
    case KeyShift | KeyHome:
    case KeyShift | KeyUp:
    case KeyShift | KeyDown:
    case KeyCtrl | KeyShift | KeyEnd:
    case KeyCtrl | KeyShift | KeyHome:
        return MarkAction::Range;
    default:
        return MarkAction::None;
    }
}

} // namespace

ListCell ExportQueue::cell(int row, int column) const {
    ListCell c;
    // Anything outside the rows or the one column gives a default cell.
    if (row < 0 || row >= rowCount() || column != 0)
        return c;
    const ExportFieldRow& r = rows[std::size_t(row)];
    c.text = r.FIELD;
    if (r.FAKEMARK) {
        // The selected colours are set alike, so a marked row looks the same under the selection.
        c.textColor = c.selectedTextColor = kMarkText;
        c.backColor = c.selectedBackColor = kMarkBack;
    }
    return c;
}

// The row is not checked here: it must lie between 1 and rowCount().
void ExportQueue::setMark(int row, bool on) {
    ExportFieldRow& r = rows[std::size_t(row - 1)];
    r.FAKEMARK = r.MARK = on ? 1 : 0;
}

int ExportQueue::find(const QString& field) const {
    for (int i = 0; i < rowCount(); ++i)
        if (rows[std::size_t(i)].FIELD == field)
            return i + 1;
    return 0;
}

bool ExportQueue::takeMarkKey(int keyCode) {
    if (current < 1 || current > rowCount())
        return false;
    MarkAction a = actionOf(keyCode);
    // Without a usable anchor there is no range to span, so the current row alone is marked and
    // becomes the anchor.
    if (a == MarkAction::Range && (anchor < 1 || anchor > rowCount()))
        a = MarkAction::Single;
    switch (a) {
    case MarkAction::None:
        return false;
    case MarkAction::Single:
        for (int i = 1; i <= rowCount(); ++i)
            setMark(i, i == current);
        anchor = current;
        return true;
    case MarkAction::Toggle:
        setMark(current, !marked(current));
        anchor = current;
        return true;
    // The anchor stays put, so further range keys grow or shrink from the same row: with anchor 3,
    // row 6 marks 3 to 6, and then row 1 marks 1 to 3 and clears 4 to 6.
    case MarkAction::Range: {
        const int low = std::min(anchor, current);
        const int high = std::max(anchor, current);
        for (int i = 1; i <= rowCount(); ++i)
            setMark(i, i >= low && i <= high);
        return true;
    }
    }
    return false;
}

void ExportQueue::clear() {
    rows.clear();
    current = 0;
    anchor = 0;
}

} // namespace dlv
