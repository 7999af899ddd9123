// The archive viewer's settings globals, one copy seen by every thread, and its settings files.
#pragma once

#include "platform/base/Fields.h"

// Read once when the frame opens from section ConfigOptions of Dolvan.INI; blank when missing.
extern dlv::FixedText<35> UpdateDefaultName;
extern dlv::FixedText<35> UpdateDefaultDept;
// The text of the task the view form last printed; blanked by the print when it starts.
extern dlv::FixedText<75> VarGlobalCurrentTask;

// Whether the desktop's full-window dragging was on when the program started.
extern bool FullDragWasOn;

// The defaults file (never written by the archive viewer) and the window-position file.
inline constexpr const char* DefaultsFileName = "Dolvan.INI";
inline constexpr const char* PositionsFileName = "DLV-Arc.INI";
inline constexpr const char* ConfigSection = "ConfigOptions";
