// Storage of the archive viewer's settings globals.
#include "archview/Settings.h"

// Zero bytes read as blank text.
dlv::FixedText<35> UpdateDefaultName{};
dlv::FixedText<35> UpdateDefaultDept{};
dlv::FixedText<75> VarGlobalCurrentTask{};

bool FullDragWasOn = false;
