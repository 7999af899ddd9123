// Storage of the main program's settings globals.
#include "taskmgr/Settings.h"

// Zero bytes read as blank text, so the globals start blank until the frame fills them.
dlv::FixedText<35> AlarmNameFilter{};
dlv::FixedText<35> UpdateDefaultName{};
dlv::FixedText<35> UpdateDefaultDept{};
dlv::FixedText<6> AlarmHideShow{};

bool FullDragWasOn = false;
