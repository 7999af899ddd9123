// Building a tip on its window: the markup read from the text control's display lines, the
// settings read and re-linked, one control per piece placed line by line, the window sized.
#pragma once

#include "helptips/TipState.h"

#include <functional>

namespace dlv {
class Window;
}

class TipLayout {
public:
    TipLayout(dlv::Window& window, TipState& state) : w_(window), s_(state) {}

    // Places the window and updates its arrows; called after every layout.
    std::function<void()> placeWindow;

    // Builds the tip once: false when the markup gave no piece (nothing is created then).
    bool BuildTip();
    // Writes the settings into the record's memo and the record into the file (no message).
    void SaveTipSettings();
    // Empties the pieces and settings and takes their controls and the click region down.
    void ClearTipControls();
    // Takes only the pieces' controls down (the lists stay).
    void destroyPieceControls();
    // The click region over the whole tip: a left click there closes the tip.
    void CreateFormattingRegion();
    // The frame, the sheet and the text control follow the tip width.
    void ApplyTipWidth();
    void LoadTipWidth();
    // The lines of the markup as the text control shows them.
    QStringList markupLines();

private:
    void LayoutTipControls();
    int createPiece(const TipPiece& piece, int x, int y, QString* lastLink, int* linkWidth);

    dlv::Window& w_;
    TipState& s_;
};
