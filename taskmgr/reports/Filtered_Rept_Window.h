// The custom-report window: sets the shared report filters (staff member, department, date
// range, one or two statuses) and starts eight reports with them; it stays open for more.
#pragma once

#include "common/WindowTables.h"
#include "helptips/WindowHelp.h"
#include "platform/classlib/WindowProcedure.h"

#include <memory>

class Filtered_Rept_Window : public dlv::WindowProcedure {
public:
    Filtered_Rept_Window();
    ~Filtered_Rept_Window() override;

    static dlv::WindowDesc reportWindow();

    dlv::Reply init() override;
    dlv::Reply kill() override;
    dlv::Reply takeWindowEvent() override;
    dlv::Reply takeAccepted() override;
    dlv::Reply takeSelected() override;

private:
    // The name check on entering the staff (department) entry: an unknown name opens the
    // select list; a list cancelled for a text is not offered again for that same text.
    void checkStaff();
    void checkDept();
    void chooseStaff();
    void chooseDept();

    std::unique_ptr<WindowHelp> help_;
    WindowTables tables_{WindowTables::DeptRelation};
    QString staffRefused_;
    QString deptRefused_;
    bool staffHasRefusal_ = false;
    bool deptHasRefusal_ = false;
};

void Filtered_Rept_WindowProc();
