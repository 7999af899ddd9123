// Changing tips, where the facility's edit mode allows it: the edit tab (Alt+E) for the markup
// and names of the tip, and the formatting mode (Alt+C), where a piece is picked with the mouse
// and its settings (tooltip, font, button call, link target) are set.
#pragma once

#include "helptips/TipLayout.h"
#include "helptips/TipState.h"

#include <functional>

namespace dlv {
class Window;
}

class TipEditing {
public:
    TipEditing(dlv::Window& window, TipState& state, TipLayout& layout)
        : w_(window), s_(state), layout_(layout) {}

    // Places the window again (and its arrows); hides the arrows.
    std::function<void()> placeWindow;
    std::function<void()> hideArrows;

    // EditMode 0 always, 1 only with /EditTips on the command line, 2 never.
    bool allowed() const;

    void enterEditMode();
    void editOk();
    void editCancel();
    void ShowTipView();

    void enterFormatting();
    // A left click (select the piece under the mouse) or right click (the formatting menu) on
    // the tip while formatting.
    void formattingClick(bool right);
    // A click on a piece's own control while formatting selects it.
    void selectPiece(int control);
    void EndControlFormatting();

private:
    void SelectControlAtMouse();
    void MarkSelectedControl();
    void FormattingPopup();
    void reportSaveError(const QString& text);
    void takeCopies();
    void placeFrames();

    dlv::Window& w_;
    TipState& s_;
    TipLayout& layout_;
};
