// The view form "View Archived Task": one archived task with all its fields on two tabs, read
// only, with a Print Task button. It runs on the caller's thread and never writes ARCHIVE.
#pragma once

#include "platform/base/Fields.h"
#include "platform/classlib/UpdateForm.h"

class Updatetodo : public dlv::UpdateForm {
public:
    Updatetodo();
    ~Updatetodo() override;

    static dlv::WindowDesc formWindow();

    dlv::Reply init() override;
    dlv::Reply kill() override;
    dlv::Reply takeWindowEvent() override;
    dlv::Reply takeAccepted() override;

    // ARC:TASK as it was when the window opened: the text Print Task prints.
    dlv::FixedText<75> savedTask{};

private:
    bool archiveOpen_ = false;
};

void UpdatetodoProc();
