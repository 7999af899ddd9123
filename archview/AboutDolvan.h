// The archive viewer's About window: its picture for 30 seconds, closed sooner by a click or by
// moving the focus away.
#pragma once

#include "common/PictureWindow.h"

class AboutDolvan : public PictureWindow {
public:
    AboutDolvan();
};

void AboutDolvanProc();
