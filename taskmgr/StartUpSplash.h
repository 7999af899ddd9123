// The start-up picture, shown on its own thread while the program comes up; it closes itself.
#pragma once

#include "platform/classlib/WindowProcedure.h"

class StartUpSplash : public dlv::WindowProcedure {
public:
    StartUpSplash();
    dlv::Reply init() override;
    dlv::Reply takeEvent() override;
    dlv::Reply takeWindowEvent() override;

    static dlv::WindowDesc splashWindow();
};

// The procedure's body, for starting it on a thread.
void StartUpSplashProc();
