// The About window: the program's picture with a Close button and a link to the maker's site.
#pragma once

#include "platform/classlib/WindowProcedure.h"

class AboutDolvan : public dlv::WindowProcedure {
public:
    AboutDolvan();
    dlv::Reply init() override;
    dlv::Reply takeAccepted() override;
    dlv::Reply takeWindowEvent() override;

    static dlv::WindowDesc aboutWindow();
};

// The maker's web address that the link opens (a setting of the build: DOLVAN_WEB_ADDRESS).
QString MakerWebAddress();

void AboutDolvanProc();
