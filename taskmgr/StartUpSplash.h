// The start-up picture, shown on its own thread while the program comes up; it closes itself.
#pragma once

#include "common/PictureWindow.h"

class StartUpSplash : public PictureWindow {
public:
    StartUpSplash();
};

// The procedure's body, for starting it on a thread.
void StartUpSplashProc();
