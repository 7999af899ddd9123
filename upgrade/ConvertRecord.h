// The record mappings of the two upgraders: version 1.5 to 2.0 and 2.0/2.1 to the current task.
#pragma once

#include "common/data/Tables.h"
#include "platform/base/Dates.h"
#include "upgrade/OldTaskLayouts.h"

namespace dlv {

// `out` is cleared first. `STATUS` exactly "Complete" without a completion date gets `today`;
// `PRIORITY123` is 1 for "High", 2 for "Medium", 3 for any other text (case counts). The notes
// fields are copied by the caller.
void ConvertRecord15(const TaskRecord15& in, TaskRecord20& out, DayNumber today);

// `out` is cleared first; fields 1 to 18 copied as they are (`PRIORITY123` as stored), the
// change date and time left 0.
void ConvertRecord22(const TaskRecord20& in, TodoRecord& out);

// The number the version-2.0 keys sort priorities by.
short priorityNumber(const QString& priority);

} // namespace dlv
