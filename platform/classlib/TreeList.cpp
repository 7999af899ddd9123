// The tree list: the queue shown through the list control, its selection and alert keys.
#include "platform/classlib/TreeList.h"

#include "platform/classlib/WindowProcedure.h"
#include "platform/threads/Event.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace dlv {

TreeList::TreeList() = default;
TreeList::~TreeList() = default;

// Call this once the window is open: without a window or a matching control, list_ stays 0 and the
// other methods treat the tree as having no list. The component is registered either way.
void TreeList::init(WindowProcedure& proc, const QString& listUse) {
    proc_ = &proc;
    if (proc.hasWindow()) {
        list_ = window().number(listUse);
        if (list_) {
            window().control(list_).setSource(this);
            for (int key : {int(KeyCtrlRight), int(KeyCtrlLeft), int(MouseLeft2)})
                window().alertOn(list_, key);
        }
    }
    proc.addItem(this);
}

Window& TreeList::window() const {
    return proc_->window();
}

int TreeList::selectedRow() const {
    if (!proc_ || !proc_->hasWindow() || !list_)
        return 0;
    const int s = window().control(list_).selected();
    // Selection is 1-based while rows_, cell() and level() count from 0: with 3 rows, choice 3 is
    // rows_[2] and choice 4 reads as nothing selected.
    return (s >= 1 && s <= records()) ? s : 0;
}

TreeList::Row* TreeList::selectedEntry() {
    const int s = selectedRow();
    return s ? &rows_[s - 1] : nullptr;
}

void TreeList::select(int row) {
    if (proc_ && proc_->hasWindow() && list_)
        window().control(list_).setSelected(row >= 1 && row <= records() ? row : 0);
}

void TreeList::refresh() {
    if (!proc_ || !proc_->hasWindow() || !list_)
        return;
    Control& c = window().control(list_);
    const int s = c.selected();
    c.reset();
    // Choice 5 with 3 rows left becomes 3, and no choice (0) becomes 1. An empty queue is skipped
    // because clamp needs an upper bound of at least 1.
    if (!rows_.empty())
        c.setSelected(std::clamp(s, 1, records()));
}

ListCell TreeList::cell(int row, int column) const {
    if (row < 0 || row >= records() || column != 0)
        return {};
    const Row& r = rows_[row];
    ListCell c;
    c.text = r.text;
    c.textColor = r.normalFg;
    c.backColor = r.normalBg;
    c.selectedTextColor = r.selectedFg;
    c.selectedBackColor = r.selectedBg;
    c.icon = r.icon;
    return c;
}

int TreeList::level(int row) const {
    if (row < 0 || row >= records())
        return 1;
    const int l = rows_[row].level;
    // The sign marks a contracted node and must survive the shift: 0 gives 1, 2 gives 3, -1 gives
    // -2.
    return l < 0 ? l - 1 : l + 1;
}

void TreeList::kill() {
    // The control lets go of this source before the rows are cleared.
    if (proc_ && proc_->hasWindow() && list_ && window().find(list_))
        window().control(list_).setSource(nullptr);
    rows_.clear();
}

} // namespace dlv
