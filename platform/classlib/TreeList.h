// The tree list: a list control that draws the program's flat queue of rows as a tree. Each
// row has a level (0 the heading, 1 a node, 2 what lies beneath it; a negative level is a
// contracted node that shows its expand box before any row beneath it exists), a text, four
// colours, an icon and whether its rows are loaded. The program fills and edits the queue and
// calls refresh(); the runtime posts EventExpanded and EventContracted to the list when the user
// clicks an expand box (the row selected first); Ctrl+Right, Ctrl+Left and the double click
// are alert keys of the list.
//
//   TreeList tree;
//   tree.init(*this, "?RelTree");
//   tree.queue().push_back({.text = "Active Task Tree", .icon = 2, .level = 0});
//   tree.refresh();
//   int row = tree.selectedRow();          // 1-based, 0 none
#pragma once

#include "platform/classlib/WindowComponent.h"
#include "platform/records/RecordFile.h"
#include "platform/ui/ListSource.h"

#include <QString>
#include <vector>

namespace dlv {

class Window;
class WindowProcedure;

class TreeList : public WindowComponent, public ListSource {
public:
    struct Row {
        QString text;
        int normalFg = -1; // 0x00BBGGRR, -1 the list's default
        int normalBg = -1;
        int selectedFg = -1;
        int selectedBg = -1;
        int icon = 0;  // number in the list's icon list, 0 none
        int level = 0; // 0 heading, 1 node, 2 below; negative: contracted with rows beneath
        bool loaded = false;
        RecordPosition position = 0; // the row's record, 0 for none
    };

    TreeList();
    ~TreeList() override;

    // Binds the list control and sets its alert keys.
    void init(WindowProcedure& proc, const QString& listUse);
    int listControl() const { return list_; }

    std::vector<Row>& queue() { return rows_; }
    const std::vector<Row>& queue() const { return rows_; }
    int records() const { return int(rows_.size()); }
    // The list's current choice, 1-based; 0 when nothing valid is selected.
    int selectedRow() const;
    Row* selectedEntry();
    void select(int row); // 0 selects nothing
    // Shows the queue again after the program changed it; the selection stays on its row
    // number, within the rows there are.
    void refresh();

    // --- ListSource / WindowComponent --------------------------------------------------------
    int rowCount() const override { return records(); }
    ListCell cell(int row, int column) const override;
    // The list draws its top rows at level 1: the heading is 1, nodes 2, rows beneath 3.
    int level(int row) const override;
    void kill() override;

private:
    Window& window() const;

    WindowProcedure* proc_ = nullptr;
    int list_ = 0;
    std::vector<Row> rows_;
};

} // namespace dlv
