// The options window: edits the alarm scope, the alarm window's hide setting and the default
// staff member and department on local copies; OK writes them into the settings globals and the
// settings file, Cancel drops them.
#pragma once

#include "common/WindowTables.h"
#include "helptips/WindowHelp.h"
#include "platform/base/Fields.h"
#include "platform/classlib/WindowProcedure.h"

#include <memory>

class ConfigOptions : public dlv::WindowProcedure {
public:
    ConfigOptions();
    ~ConfigOptions() override;

    static dlv::WindowDesc optionsWindow();

    dlv::Reply init() override;
    dlv::Reply kill() override;
    dlv::Reply takeWindowEvent() override;
    dlv::Reply takeAccepted() override;
    dlv::Reply takeSelected() override;

    // The settings being edited.
    dlv::FixedText<35> AlarmConfigMEM{};
    dlv::FixedText<35> DefaultNameMEM{};
    dlv::FixedText<35> DefaultDeptMEM{};
    dlv::FixedText<6> DefaultAlarmMEM{};

private:
    void save();
    // Offers the staff list for `name`; with `onlyWhenUnknown` only when no staff member has it.
    void chooseStaff(dlv::FixedText<35>& name, bool onlyWhenUnknown);
    void chooseDept(bool onlyWhenUnknown);
    void closeCancelled();

    std::unique_ptr<WindowHelp> help_;
    WindowTables tables_{WindowTables::DeptRelation};
};

void ConfigOptionsProc();
