// The archive viewer's start-up picture, on its own thread; it closes itself after one second.
#pragma once

#include "common/PictureWindow.h"

class StartUpSplash : public PictureWindow {
public:
    StartUpSplash();
};

void StartUpSplashProc();
