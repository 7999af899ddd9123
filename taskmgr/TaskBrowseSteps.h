// Steps the task browses share: the end of their init, the count of the rows a list shows and the
// list's layout kept in the settings file.
#pragma once

#include "helptips/WindowHelp.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace dlv {
class BrowseList;
class WindowProcedure;
} // namespace dlv

// The end of a task browse's init: the staff and department select lists and the task form as
// update procedures 1, 2 and 3, the list's hidden insert, change and delete buttons, its tip item
// through `help`, the close button "?Close" and the layout kept in `section`.
void finishTaskBrowseInit(dlv::WindowProcedure& browse, dlv::BrowseList& list,
                          const std::unique_ptr<WindowHelp>& help, const QString& insertUse,
                          const QString& changeUse, const QString& deleteUse,
                          const QString& section);
// Counts the rows of the list's view into `count` and shows it in the entry `counterUse`;
// returns the walk's error, and on one `count` keeps what it showed.
int countListed(dlv::WindowProcedure& browse, dlv::BrowseList& list, std::int32_t& count,
                const char* counterUse);
// The list's layout as last kept in section `section` of the settings file.
void restoreListLayout(dlv::BrowseList& list, const QString& section);
// At the close event: keeps the list's layout in `section` when the user closed the window (the
// close-down at program end keeps nothing).
void keepListLayoutOnClose(const dlv::WindowProcedure& browse, dlv::BrowseList& list,
                           const QString& section);
