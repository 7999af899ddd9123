// The "What's This?" item that a list's own right-click menu ends with.
#pragma once

#include "helptips/WindowHelp.h"

#include <QString>

#include <memory>

namespace dlv {
class BrowseList;
}

// Ends the right-click menu of `list` with a separator and "&What's This?"; choosing it shows the
// tip of the list control `use` through `help`, while the window has one.
void addListTipItem(dlv::BrowseList& list, const std::unique_ptr<WindowHelp>& help,
                    const QString& use);
