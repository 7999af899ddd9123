// The four table layouts, checked at compile time against the record structs.
#include "common/data/Tables.h"

#include <cstddef>
#include <iterator>

namespace dlv {
namespace {

// Compares at compile time, where strcmp cannot be relied on. The loop stops at the end of the
// shorter text, and the last comparison settles the length: "AB" against "ABC" ends with the
// terminator against 'C' and fails. Case counts.
constexpr bool sameText(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (*a != *b)
            return false;
    return *a == *b;
}

// Each member sits where the field table says, has its size, and is named as the field's label.
#define DLV_CHECK_FIELD(Struct, table, ns, prefix, member)                                         \
    static_assert(offsetof(Struct, member) == table[ns::member].offset, #member " offset");        \
    static_assert(sizeof(Struct::member) == table[ns::member].size, #member " size");              \
    static_assert(sameText(table[ns::member].name, prefix ":" #member), #member " name")

// Each field constant in Tod is an index into kTodoFields, so a row out of order stops the build
// here instead of reading the wrong bytes at run time. This line expects the label "TOD:Task",
// joined from the prefix, a colon and the member's name.
DLV_CHECK_FIELD(TodoRecord, kTodoFields, Tod, "TOD", Task);
DLV_CHECK_FIELD(TodoRecord, kTodoFields, Tod, "TOD", Assigned);
DLV_CHECK_FIELD(TodoRecord, kTodoFields, Tod, "TOD", TaskDept);
DLV_CHECK_FIELD(TodoRecord, kTodoFields, Tod, "TOD", DateEntered);
DLV_CHECK_FIELD(TodoRecord, kTodoFields, Tod, "TOD", DueDate);
DLV_CHECK_FIELD(TodoRecord, kTodoFields, Tod, "TOD", Priority);
DLV_CHECK_FIELD(TodoRecord, kTodoFields, Tod, "TOD", Status);
DLV_CHECK_FIELD(TodoRecord, kTodoFields, Tod, "TOD", ShowOverDue);
DLV_CHECK_FIELD(TodoRecord, kTodoFields, Tod, "TOD", AlarmTime);
DLV_CHECK_FIELD(TodoRecord, kTodoFields, Tod, "TOD", ActiveAlarm);
DLV_CHECK_FIELD(TodoRecord, kTodoFields, Tod, "TOD", AlarmDate);
DLV_CHECK_FIELD(TodoRecord, kTodoFields, Tod, "TOD", DateComplete);
DLV_CHECK_FIELD(TodoRecord, kTodoFields, Tod, "TOD", ESTIMATEDCOST);
DLV_CHECK_FIELD(TodoRecord, kTodoFields, Tod, "TOD", PERCENTCOMPLETE);
DLV_CHECK_FIELD(TodoRecord, kTodoFields, Tod, "TOD", ISNOTE);
DLV_CHECK_FIELD(TodoRecord, kTodoFields, Tod, "TOD", OTHER);
DLV_CHECK_FIELD(TodoRecord, kTodoFields, Tod, "TOD", PRIORITY123);
DLV_CHECK_FIELD(TodoRecord, kTodoFields, Tod, "TOD", OTHER2);
DLV_CHECK_FIELD(TodoRecord, kTodoFields, Tod, "TOD", UpdateDate);
DLV_CHECK_FIELD(TodoRecord, kTodoFields, Tod, "TOD", UpdateTime);
// The total catches what the checks by member miss: padding at the end, or a member added to the
// struct without a line above.
static_assert(sizeof(TodoRecord) == 296);
static_assert(std::size(kTodoFields) == Tod::FieldCount);

// The archive adds AUTONUMBER, has no check for an UpdateDate or UpdateTime, and its records are
// 292 bytes against the task's 296. A task therefore cannot be archived by copying the buffer
// whole; its fields have to be carried over one by one.
DLV_CHECK_FIELD(ArchiveRecord, kArchiveFields, Arc, "ARC", AUTONUMBER);
DLV_CHECK_FIELD(ArchiveRecord, kArchiveFields, Arc, "ARC", TASK);
DLV_CHECK_FIELD(ArchiveRecord, kArchiveFields, Arc, "ARC", Assigned);
DLV_CHECK_FIELD(ArchiveRecord, kArchiveFields, Arc, "ARC", TaskDept);
DLV_CHECK_FIELD(ArchiveRecord, kArchiveFields, Arc, "ARC", DATEENTERED);
DLV_CHECK_FIELD(ArchiveRecord, kArchiveFields, Arc, "ARC", DUEDATE);
DLV_CHECK_FIELD(ArchiveRecord, kArchiveFields, Arc, "ARC", PRIORITY);
DLV_CHECK_FIELD(ArchiveRecord, kArchiveFields, Arc, "ARC", STATUS);
DLV_CHECK_FIELD(ArchiveRecord, kArchiveFields, Arc, "ARC", SHOWOVERDUE);
DLV_CHECK_FIELD(ArchiveRecord, kArchiveFields, Arc, "ARC", ALARMTIME);
DLV_CHECK_FIELD(ArchiveRecord, kArchiveFields, Arc, "ARC", ACTIVEALARM);
DLV_CHECK_FIELD(ArchiveRecord, kArchiveFields, Arc, "ARC", ALARMDATE);
DLV_CHECK_FIELD(ArchiveRecord, kArchiveFields, Arc, "ARC", DATECOMPLETE);
DLV_CHECK_FIELD(ArchiveRecord, kArchiveFields, Arc, "ARC", ESTIMATEDCOST);
DLV_CHECK_FIELD(ArchiveRecord, kArchiveFields, Arc, "ARC", PERCENTCOMPLETE);
DLV_CHECK_FIELD(ArchiveRecord, kArchiveFields, Arc, "ARC", ISNOTE);
DLV_CHECK_FIELD(ArchiveRecord, kArchiveFields, Arc, "ARC", OTHER);
DLV_CHECK_FIELD(ArchiveRecord, kArchiveFields, Arc, "ARC", PRIORITY123);
DLV_CHECK_FIELD(ArchiveRecord, kArchiveFields, Arc, "ARC", OTHER2);
static_assert(sizeof(ArchiveRecord) == 292);
static_assert(std::size(kArchiveFields) == Arc::FieldCount);

// A longer name means changing the struct, the field table and the total below together; changing
// one alone stops the build.
DLV_CHECK_FIELD(StaffRecord, kStaffFields, Sta, "STA", STAFFNAME);
DLV_CHECK_FIELD(StaffRecord, kStaffFields, Sta, "STA", DEPARTMENT);
static_assert(sizeof(StaffRecord) == 70);
static_assert(std::size(kStaffFields) == Sta::FieldCount);

DLV_CHECK_FIELD(DeptRecord, kDeptFields, Dep, "DEP", DEPTNAME);
DLV_CHECK_FIELD(DeptRecord, kDeptFields, Dep, "DEP", COSTCENTER);
static_assert(sizeof(DeptRecord) == 38);
static_assert(std::size(kDeptFields) == Dep::FieldCount);

#undef DLV_CHECK_FIELD

// Turns a compile-time table into the run-time list, row by row in the same order, so that the
// same constants index both. N is deduced from the array, which leaves no count to keep in step.
template <std::size_t N> std::vector<FieldDef> fieldsOf(const FieldSpec (&specs)[N]) {
    std::vector<FieldDef> out;
    for (const auto& s : specs)
        out.push_back({QString::fromLatin1(s.name), s.type, s.offset, s.size, s.decimals});
    return out;
}

// The two flags that end each call below are unique, then optional: "true, false" is a unique key
// that is not optional. Primary and auto-number are not parameters; the makers set them afterwards
// on the key concerned.
KeyDef key(const char* name, const char* description, std::vector<KeyPart> parts, bool unique,
           bool optional) {
    KeyDef k;
    k.name = QString::fromLatin1(name);
    k.description = QString::fromLatin1(description);
    k.parts = std::move(parts);
    k.unique = unique;
    k.optional = optional;
    return k;
}

LayoutDef makeTodo() {
    using namespace Tod;
    LayoutDef l;
    l.table = QStringLiteral("TODO");
    l.prefix = QStringLiteral("TOD");
    l.recordSize = sizeof(TodoRecord);
    l.fields = fieldsOf(kTodoFields);
    // Notes are declared apart from the fields, which is what lets bindNotes drop the fields and
    // keep these.
    l.notes = {{QStringLiteral("TOD:memo"), kNotesChars},
               {QStringLiteral("TOD:memo2"), kNotesChars}};
    // Positions matter: the handlers number the keys by their place here, so a key inserted in the
    // middle shifts those after it, and Tod's key constants must follow. KEYALARM can be unique
    // although tasks may share an alarm time, because it ends in Task, which KEYTASK already keeps
    // unique.
    l.keys = {
        key("TOD:KEYTASK", "Task sorted - no sub-sorts", {{Task}}, true, false),
        key("TOD:KEYASSIGNED", "Staff - Dept - Status - Due",
            {{Assigned}, {TaskDept}, {Status}, {DueDate}}, false, false),
        key("TOD:KEYTASKDEPT", "Dept - Assigned - Status - Priority - Due",
            {{TaskDept}, {Assigned}, {Status}, {DueDate}}, false, false),
        key("TOD:KEYDATEENTERED", "Date Entered - Dept - Staff - Due - Priority",
            {{DateEntered}, {TaskDept}, {Assigned}, {DueDate}, {PRIORITY123}}, false, false),
        key("TOD:KEYDUEDATEDEPT", "Due Date - Dept - Staff - Priority",
            {{DueDate}, {TaskDept}, {Assigned}, {PRIORITY123}}, false, true),
        key("TOD:KEYSTATUS", "Status - Dept - Staff - Priority",
            {{Status}, {TaskDept}, {Assigned}, {PRIORITY123}}, false, false),
        key("TOD:KEYALARM", "Sort By Alarm Date & Time",
            {{ActiveAlarm, true}, {AlarmDate}, {AlarmTime}, {PRIORITY123}, {Status}, {Task}}, true,
            true),
        key("TOD:KEYPRIORITY", "Priority Key - Dept - Staff - Due",
            {{PRIORITY123}, {TaskDept}, {Assigned}, {DueDate}}, false, true),
        key("TOD:KeyStaff", "TOD:KeyStaff", {{Assigned}}, false, true),
        key("TOD:KeyDept", "TOD:KeyDept", {{TaskDept}}, false, true),
        key("TOD:KeyDueDate", "TOD:KeyDueDate", {{DueDate}, {PRIORITY123}, {TaskDept}}, false,
            false),
    };
    l.keys[KEYTASK].primary = true;
    return l;
}

LayoutDef makeArchive() {
    using namespace Arc;
    LayoutDef l;
    l.table = QStringLiteral("ARCHIVE");
    l.prefix = QStringLiteral("ARC");
    l.recordSize = sizeof(ArchiveRecord);
    l.fields = fieldsOf(kArchiveFields);
    l.notes = {{QStringLiteral("ARC:memo"), kNotesChars},
               {QStringLiteral("ARC:memo2"), kNotesChars}};
    l.keys = {
        key("ARC:KEY_AUTONUMBER", "Primary Key for Archive", {{AUTONUMBER}}, true, true),
        key("ARC:KEYTASK", "Task sorted - no sub-sorts", {{TASK}}, false, false),
        key("ARC:KEYDATECOMPLETED", "Sort by date completed, then staff, and priority",
            {{DATECOMPLETE}, {Assigned}, {PRIORITY}, {TASK}}, false, true),
        key("ARC:KEYASSIGNED", "Staff - Dept - Status - Due",
            {{Assigned}, {TaskDept}, {STATUS}, {DUEDATE}}, false, false),
        key("ARC:KEYTASKDEPT", "Dept - Assigned - Status - Priority - Due",
            {{TaskDept}, {Assigned}, {STATUS}, {DUEDATE}}, false, false),
        key("ARC:KEYDATEENTERED", "Date Entered - Dept - Staff - Due - Priority",
            {{DATEENTERED}, {TaskDept}, {Assigned}, {DUEDATE}, {PRIORITY123}}, false, false),
        key("ARC:KEYDUEDATEDEPT", "Due Date - Dept - Staff - Priority",
            {{DUEDATE}, {TaskDept}, {Assigned}, {PRIORITY123}}, false, true),
        key("ARC:KEYPRIORITY", "Priority Key - Dept - Staff - Due",
            {{PRIORITY123}, {TaskDept}, {Assigned}, {DUEDATE}}, false, true),
        key("ARC:KeyStaff", "ARC:KeyStaff", {{Assigned}}, false, true),
        key("ARC:KeyDept", "ARC:KeyDept", {{TaskDept}}, false, true),
    };
    l.keys[KEY_AUTONUMBER].primary = true;
    // setUp passes this flag to the file handler with the key; of the four tables only this one
    // sets it.
    l.keys[KEY_AUTONUMBER].autoNumber = true;
    return l;
}

LayoutDef makeStaff() {
    using namespace Sta;
    LayoutDef l;
    l.table = QStringLiteral("STAFF");
    l.prefix = QStringLiteral("STA");
    l.recordSize = sizeof(StaffRecord);
    l.fields = fieldsOf(kStaffFields);
    // The name key is unique and the department key is not, so many staff may share a department.
    // Neither this table nor DEPT marks a primary key.
    l.keys = {
        key("STA:KeyStaffname", "STA:KeyStaffname", {{STAFFNAME}}, true, true),
        key("STA:Keydepartment", "STA:Keydepartment", {{DEPARTMENT}}, false, false),
    };
    return l;
}

LayoutDef makeDept() {
    using namespace Dep;
    LayoutDef l;
    l.table = QStringLiteral("DEPT");
    l.prefix = QStringLiteral("DEP");
    l.recordSize = sizeof(DeptRecord);
    l.fields = fieldsOf(kDeptFields);
    // The name key allows duplicates, so code that looks a department up by name cannot count on a
    // single match.
    l.keys = {key("DEP:KeyDept", "DEP:KeyDept", {{DEPTNAME}}, false, true)};
    return l;
}

} // namespace

// Built on the first call and const from then on; the language runs this once even when threads
// arrive together. Being made on demand, it is ready whenever a record file is first declared.
const LayoutDef& todoLayout() {
    static const LayoutDef l = makeTodo();
    return l;
}

const LayoutDef& archiveLayout() {
    static const LayoutDef l = makeArchive();
    return l;
}

const LayoutDef& staffLayout() {
    static const LayoutDef l = makeStaff();
    return l;
}

const LayoutDef& deptLayout() {
    static const LayoutDef l = makeDept();
    return l;
}

} // namespace dlv
