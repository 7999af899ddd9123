// The alarm window and, through its timer, the program's alarm clock: lists the due alarms of the
// alarm scope, asks the user to review them with four snooze periods, and when closed by the user
// hands its pending snooze over to a fresh alarm window; only the frame's close-down ends it.
#pragma once

#include "common/WindowTables.h"
#include "helptips/WindowHelp.h"
#include "platform/base/Fields.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/WindowProcedure.h"
#include "platform/ui/Dialogs.h"

#include <cstdint>
#include <memory>

// Shared by every alarm window (one copy; blank or 0 at program start; written only by them).
extern dlv::FixedText<5> AlarmSnoozeState;       // "on" while a snooze is pending, "off" when not
extern dlv::ClockTime SavedSnoozeTime;           // hand-over from a closing window to its successor
extern dlv::DayNumber SavedSnoozeDate;           //
extern dlv::FixedText<10> SavedAlarmWindowState; // "Hide" or "Show"
extern std::int16_t AlarmMinimizeOnOpen;         // 1: successors open minimised

class AlarmStatus : public dlv::WindowProcedure {
public:
    AlarmStatus();
    ~AlarmStatus() override;

    static dlv::WindowDesc alarmWindow();
    static const QString& designFormat();
    // The texts of the alarm question and of the message at an ordinary close.
    static dlv::CustomMessage alarmQuestion();
    static dlv::CustomMessage closeMessage();

    dlv::Reply init() override;
    dlv::Reply kill() override;
    dlv::Reply takeWindowEvent() override;
    dlv::Reply takeAccepted() override;

    // Procedure state.
    std::int32_t VarCountAlarms = 0;
    dlv::ClockTime VarSnooze10 = 1;
    dlv::DayNumber VarSnoozeDate = 0;
    dlv::FixedText<10> AlarmWindowState{};

    dlv::BrowseList& list() { return list_; }

private:
    void applyScope();
    void showSnooze(bool on);
    void openWindow();
    void tick();
    void askQuestion();
    dlv::Reply userClose();

    dlv::BrowseList list_;
    std::unique_ptr<WindowHelp> help_;
    WindowTables tables_{WindowTables::DeptRelation};
};

void AlarmStatusProc();
