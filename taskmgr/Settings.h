// The main program's settings globals: one copy seen by every thread, filled when the frame opens
// and changed by the alarm and options windows. Readers are never told of a change.
#pragma once

#include "platform/base/Fields.h"

// Section ConfigOptions of DLV22.INI.
extern dlv::FixedText<35>
    AlarmNameFilter; // key NameFilter: "All Staff", a staff name, "Alarms Off"
extern dlv::FixedText<35> UpdateDefaultName; // default staff member of new tasks and filters
extern dlv::FixedText<35> UpdateDefaultDept; // default department of new tasks and filters
extern dlv::FixedText<6> AlarmHideShow;      // "Hide" or "Show"

// Whether the desktop's full-window dragging was on when the program started (so switched off by
// us and to be switched on again at the end, on every way out).
extern bool FullDragWasOn;

// The settings file and its section, named without a folder.
inline constexpr const char* SettingsFileName = "DLV22.INI";
inline constexpr const char* ConfigSection = "ConfigOptions";
