// The staff member and department of a task browse's two limited tabs, picked through the
// select lists that the browse runs as its update procedures.
#pragma once

#include "platform/base/Fields.h"

namespace dlv {
class WindowProcedure;
}

// Runs update procedure `number` (the staff select list) for `name`; with `onlyWhenUnknown`
// only when no staff member has that name. A completed choice becomes the name.
void selectBrowseStaff(dlv::WindowProcedure& browse, int number, dlv::FixedText<35>& name,
                       bool onlyWhenUnknown);
// The same with the department list.
void selectBrowseDept(dlv::WindowProcedure& browse, int number, dlv::FixedText<35>& name,
                      bool onlyWhenUnknown);
