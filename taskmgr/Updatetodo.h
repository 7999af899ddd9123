// The task form: adds, changes or shows one task on the caller's thread, keeping the derived
// fields (note flag, completion and alarm, priority number, change stamp) right on every save.
#pragma once

#include "common/WindowTables.h"
#include "helptips/WindowHelp.h"
#include "platform/classlib/UpdateForm.h"

#include <memory>

class Updatetodo : public dlv::UpdateForm {
public:
    Updatetodo();
    ~Updatetodo() override;

    static dlv::WindowDesc formWindow();

    dlv::Reply init() override;
    dlv::Reply kill() override;
    dlv::Reply takeWindowEvent() override;
    dlv::Reply takeAccepted() override;
    dlv::Reply takeSelected() override;
    bool saveSteps() override;

    static const QString& dueDateMessage();

private:
    void setAlarmControls();
    void showImages();
    void lookupStaff(bool onlyWhenUnknown);
    void lookupDept(bool onlyWhenUnknown);
    void calendar(const char* caption, int field);

    std::unique_ptr<WindowHelp> help_;
    WindowTables tables_{WindowTables::TodoRelation};
};

void UpdatetodoProc();
