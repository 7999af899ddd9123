// The custom-report window "Select Custom Reports": a completed-date range and a staff name for
// the two range reports, which it starts; it stays open for several reports and stores nothing.
#pragma once

#include "archview/ViewerTables.h"
#include "platform/classlib/UpdateForm.h"

class Filtered_Rept_Window : public dlv::UpdateForm {
public:
    Filtered_Rept_Window();
    ~Filtered_Rept_Window() override;

    static dlv::WindowDesc reportWindow();

    dlv::Reply init() override;
    dlv::Reply kill() override;
    dlv::Reply takeWindowEvent() override;
    dlv::Reply takeAccepted() override;
    dlv::Reply takeSelected() override;
    int run(int number, int request) override;
    using dlv::UpdateForm::run;

private:
    void selectStaff(bool onlyWhenUnknown);
    void calendar(bool first);

    ViewerTables tables_;
};

void Filtered_Rept_WindowProc();
