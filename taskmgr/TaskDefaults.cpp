// Storage of the new-task defaults.
#include "taskmgr/TaskDefaults.h"

// Zero bytes read as blank text.
dlv::FixedText<35> NewTaskDefaultName{};
dlv::FixedText<35> NewTaskDefaultDept{};
