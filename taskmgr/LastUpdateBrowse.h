// The last-change browse: the active tasks by the date and time of their last change, newest
// first, the change date and time coloured by age.
#pragma once

#include "common/WindowTables.h"
#include "helptips/WindowHelp.h"
#include "platform/base/Dates.h"
#include "platform/classlib/BrowseList.h"
#include "platform/classlib/WindowProcedure.h"

#include <memory>

class LastUpdateBrowse : public dlv::WindowProcedure {
public:
    LastUpdateBrowse();
    ~LastUpdateBrowse() override;

    static dlv::WindowDesc browseWindow();
    // The design-time list format (also the stored layout's default).
    static const QString& designFormat();
    // The text colour of the date and time cells for a change on `changed` (0: none): green
    // today, blue when more than 30 days old or never, else the list's default (-1).
    static int ageColour(dlv::DayNumber changed, dlv::DayNumber today);

    dlv::Reply init() override;
    dlv::Reply kill() override;
    dlv::Reply takeCloseEvent() override;

    dlv::BrowseList& list() { return list_; }

private:
    void fillRow(const char* image, dlv::BrowseList::Entry& e);

    dlv::BrowseList list_;
    std::unique_ptr<WindowHelp> help_;
    WindowTables tables_{WindowTables::TodoRelation};
};

void LastUpdateBrowseProc();
