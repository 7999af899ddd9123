// The report filter globals, one copy per program: edited by its custom-report window, read
// by its reports. A report works from a copy taken when its walk starts.
#pragma once

#include "platform/base/Dates.h"
#include "platform/base/Fields.h"

extern dlv::FixedText<40> VarAssigned;
extern dlv::FixedText<40> VarDepartment;
extern dlv::FixedText<20> VarStatusListBox1;
extern dlv::FixedText<20> VarStatusListBox2;
extern dlv::PackedDate VarDueDate1;
extern dlv::PackedDate VarDueDate2;

// The values of the globals as one report sees them for its whole run.
struct ReportFilterValues {
    dlv::FixedText<40> assigned;
    dlv::FixedText<40> department;
    dlv::FixedText<20> status1;
    dlv::FixedText<20> status2;
    dlv::PackedDate dueDate1 = 0;
    dlv::PackedDate dueDate2 = 0;

    ReportFilterValues();
    // A copy of the globals as they stand now.
    static ReportFilterValues current();
    dlv::DayNumber day1() const { return dlv::unpackDate(dueDate1); }
    dlv::DayNumber day2() const { return dlv::unpackDate(dueDate2); }
};
