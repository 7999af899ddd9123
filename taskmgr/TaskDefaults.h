// The staff member and department a new task starts with: set by the task browse's Insert,
// read by the task form when it primes a new task. Blank when the program starts.
#pragma once

#include "platform/base/Fields.h"

extern dlv::FixedText<35> NewTaskDefaultName;
extern dlv::FixedText<35> NewTaskDefaultDept;
