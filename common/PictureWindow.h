// A picture window without title (the start-up picture, the archive viewer's About): it closes
// itself at its first timer event, when it loses the focus, or on a click, double click or right
// click.
#pragma once

#include "platform/classlib/WindowProcedure.h"

class PictureWindow : public dlv::WindowProcedure {
public:
    // `timer` in hundredths of a second.
    PictureWindow(const QString& procedure, const QString& picture, int timer);
    dlv::Reply init() override;
    dlv::Reply takeEvent() override;
    dlv::Reply takeWindowEvent() override;

    static dlv::WindowDesc pictureWindow(const QString& picture);

private:
    QString picture_;
    int timer_;
};
