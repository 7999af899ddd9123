// The report filter globals and the copy a report takes of them.
#include "common/ReportFilters.h"

namespace {
// Clears the text before returning it, so the globals below start out blank.
template <std::size_t N> dlv::FixedText<N> blank() {
    dlv::FixedText<N> t;
    t.clear();
    return t;
}
} // namespace

dlv::FixedText<40> VarAssigned = blank<40>();
dlv::FixedText<40> VarDepartment = blank<40>();
dlv::FixedText<20> VarStatusListBox1 = blank<20>();
dlv::FixedText<20> VarStatusListBox2 = blank<20>();
dlv::PackedDate VarDueDate1 = 0;
dlv::PackedDate VarDueDate2 = 0;

// Clears only the texts; the two dates get their zero from the member initialisers.
ReportFilterValues::ReportFilterValues() {
    assigned.clear();
    department.clear();
    status1.clear();
    status2.clear();
}

// Copies field by field, so later edits to the globals do not reach a report already running. A
// new filter must be added here too.
ReportFilterValues ReportFilterValues::current() {
    ReportFilterValues v;
    v.assigned = VarAssigned;
    v.department = VarDepartment;
    v.status1 = VarStatusListBox1;
    v.status2 = VarStatusListBox2;
    v.dueDate1 = VarDueDate1;
    v.dueDate2 = VarDueDate2;
    return v;
}
