// The system's four tables: the record structs (packed images of the stored records), their
// layouts with field, notes and key tables, and index constants for fields and keys.
#pragma once

#include "platform/base/Fields.h"
#include "platform/records/Layout.h"

#include <cstddef>

namespace dlv {

// One row of a field table as written in the source, so that the struct offsets can be checked
// against it at compile time.
struct FieldSpec {
    // The source spelling of the field with its table prefix, such as "TOD:Task".
    const char* name;
    FieldType type;
    // Bytes from the start of the packed record, not from an aligned struct.
    std::size_t offset;
    std::size_t size;
    // Digits after the decimal point; it matters for Decimal fields and is 0 in the rows of other
    // types.
    int decimals;
};

#pragma pack(push, 1)

// 296 bytes without gaps. Members, kTodoFields and Tod::Field must keep the same order and sizes.
// One-byte packing is essential: DateEntered begins at 145, right after three texts of 75, 35 and
// 35 bytes, and padding for a four-byte boundary would push it to 148 and shift what follows.
struct TodoRecord {
    FixedText<75> Task;
    FixedText<35> Assigned;
    FixedText<35> TaskDept;
    Long DateEntered; // DayNumber
    Long DueDate;     // DayNumber; 0 = none
    FixedText<12> Priority;
    FixedText<12> Status;
    FixedText<10> ShowOverDue;
    TimeField AlarmTime;
    FixedText<10> ActiveAlarm;
    DateField AlarmDate;
    DateField DateComplete;
    // Packed decimal holds two digits a byte, less a half byte for the sign: 4 bytes give 7
    // digits, here without decimals.
    PackedDecimal<4, 7, 0> ESTIMATEDCOST;
    // 3 bytes give 5 digits, two of them after the point, so the largest value is 999.99.
    PackedDecimal<3, 5, 2> PERCENTCOMPLETE;
    FixedText<10> ISNOTE;
    FixedText<30> OTHER;
    Short PRIORITY123;
    FixedText<30> OTHER2;
    DateField UpdateDate;
    TimeField UpdateTime;
};

struct ArchiveRecord {
    ULong AUTONUMBER;
    FixedText<75> TASK;
    FixedText<35> Assigned;
    FixedText<35> TaskDept;
    Long DATEENTERED;
    Long DUEDATE;
    FixedText<12> PRIORITY;
    FixedText<12> STATUS;
    FixedText<10> SHOWOVERDUE;
    TimeField ALARMTIME;
    FixedText<10> ACTIVEALARM;
    DateField ALARMDATE;
    DateField DATECOMPLETE;
    PackedDecimal<4, 7, 0> ESTIMATEDCOST;
    PackedDecimal<3, 5, 2> PERCENTCOMPLETE;
    FixedText<10> ISNOTE;
    FixedText<30> OTHER;
    Short PRIORITY123;
    FixedText<30> OTHER2;
};

struct StaffRecord {
    FixedText<35> STAFFNAME;
    FixedText<35> DEPARTMENT;
};

// 38 bytes: 35 of text and a three-byte decimal of 5 digits.
struct DeptRecord {
    FixedText<35> DEPTNAME;
    PackedDecimal<3, 5, 0> COSTCENTER;
};

#pragma pack(pop)

// Field, notes and key numbers of each layout (indexes into its tables).
namespace Tod {
// Values count from 0 and must follow the rows of kTodoFields: DueDate is 4, and row 4 is
// "TOD:DueDate". A field added in the middle renumbers those after it, so the struct, the table
// and this list change together. FieldCount stays last and gives 20.
enum Field : int {
    Task,
    Assigned,
    TaskDept,
    DateEntered,
    DueDate,
    Priority,
    Status,
    ShowOverDue,
    AlarmTime,
    ActiveAlarm,
    AlarmDate,
    DateComplete,
    ESTIMATEDCOST,
    PERCENTCOMPLETE,
    ISNOTE,
    OTHER,
    PRIORITY123,
    OTHER2,
    UpdateDate,
    UpdateTime,
    FieldCount
};
// Notes are numbered apart from the fields, again from 0; they have no member in the record struct
// and no row in the field table.
enum Notes : int { memo, memo2 };
// The position in this list is the key's number, so it has to agree with the order in which the
// layout registers its keys. KeyCount stays last and gives 11.
enum Key : int {
    KEYTASK,
    KEYASSIGNED,
    KEYTASKDEPT,
    KEYDATEENTERED,
    KEYDUEDATEDEPT,
    KEYSTATUS,
    KEYALARM,
    KEYPRIORITY,
    KeyStaff,
    KeyDept,
    KeyDueDate,
    KeyCount
};
} // namespace Tod

namespace Arc {
// One higher than the Tod number for the shared fields, because AUTONUMBER takes 0: Tod::Task is
// 0, Arc::TASK is 1. Never use one table's numbers on the other.
enum Field : int {
    AUTONUMBER,
    TASK,
    Assigned,
    TaskDept,
    DATEENTERED,
    DUEDATE,
    PRIORITY,
    STATUS,
    SHOWOVERDUE,
    ALARMTIME,
    ACTIVEALARM,
    ALARMDATE,
    DATECOMPLETE,
    ESTIMATEDCOST,
    PERCENTCOMPLETE,
    ISNOTE,
    OTHER,
    PRIORITY123,
    OTHER2,
    FieldCount
};
enum Notes : int { memo, memo2 };
// Not the Tod key order: KEYTASK is 1 here and 0 there, and KEYASSIGNED is 3 against 1. There is
// no key on status, alarm or due date alone.
enum Key : int {
    KEY_AUTONUMBER,
    KEYTASK,
    KEYDATECOMPLETED,
    KEYASSIGNED,
    KEYTASKDEPT,
    KEYDATEENTERED,
    KEYDUEDATEDEPT,
    KEYPRIORITY,
    KeyStaff,
    KeyDept,
    KeyCount
};
} // namespace Arc

namespace Sta {
enum Field : int { STAFFNAME, DEPARTMENT, FieldCount };
enum Key : int { KeyStaffname, Keydepartment, KeyCount };
} // namespace Sta

namespace Dep {
enum Field : int { DEPTNAME, COSTCENTER, FieldCount };
enum Key : int { KeyDept, KeyCount };
} // namespace Dep

inline constexpr std::size_t kNotesChars = 7000;

// Columns are name, type, offset, size and decimals. Each offset is the previous offset plus the
// previous size, as in 75 + 35 = 110, and the last row ends at 292 + 4 = 296, the record's length.
inline constexpr FieldSpec kTodoFields[] = {
    {"TOD:Task", FieldType::Text, 0, 75, 0},
    {"TOD:Assigned", FieldType::Text, 75, 35, 0},
    {"TOD:TaskDept", FieldType::Text, 110, 35, 0},
    {"TOD:DateEntered", FieldType::Long, 145, 4, 0},
    {"TOD:DueDate", FieldType::Long, 149, 4, 0},
    {"TOD:Priority", FieldType::Text, 153, 12, 0},
    {"TOD:Status", FieldType::Text, 165, 12, 0},
    {"TOD:ShowOverDue", FieldType::Text, 177, 10, 0},
    {"TOD:AlarmTime", FieldType::Time, 187, 4, 0},
    {"TOD:ActiveAlarm", FieldType::Text, 191, 10, 0},
    {"TOD:AlarmDate", FieldType::Date, 201, 4, 0},
    {"TOD:DateComplete", FieldType::Date, 205, 4, 0},
    {"TOD:ESTIMATEDCOST", FieldType::Decimal, 209, 4, 0},
    {"TOD:PERCENTCOMPLETE", FieldType::Decimal, 213, 3, 2},
    {"TOD:ISNOTE", FieldType::Text, 216, 10, 0},
    {"TOD:OTHER", FieldType::Text, 226, 30, 0},
    {"TOD:PRIORITY123", FieldType::Short, 256, 2, 0},
    {"TOD:OTHER2", FieldType::Text, 258, 30, 0},
    {"TOD:UpdateDate", FieldType::Date, 288, 4, 0},
    {"TOD:UpdateTime", FieldType::Time, 292, 4, 0},
};

// Same running sum as for kTodoFields, starting after the four bytes of AUTONUMBER; the last row
// ends at 262 + 30 = 292.
inline constexpr FieldSpec kArchiveFields[] = {
    {"ARC:AUTONUMBER", FieldType::ULong, 0, 4, 0},
    {"ARC:TASK", FieldType::Text, 4, 75, 0},
    {"ARC:Assigned", FieldType::Text, 79, 35, 0},
    {"ARC:TaskDept", FieldType::Text, 114, 35, 0},
    {"ARC:DATEENTERED", FieldType::Long, 149, 4, 0},
    {"ARC:DUEDATE", FieldType::Long, 153, 4, 0},
    {"ARC:PRIORITY", FieldType::Text, 157, 12, 0},
    {"ARC:STATUS", FieldType::Text, 169, 12, 0},
    {"ARC:SHOWOVERDUE", FieldType::Text, 181, 10, 0},
    {"ARC:ALARMTIME", FieldType::Time, 191, 4, 0},
    {"ARC:ACTIVEALARM", FieldType::Text, 195, 10, 0},
    {"ARC:ALARMDATE", FieldType::Date, 205, 4, 0},
    {"ARC:DATECOMPLETE", FieldType::Date, 209, 4, 0},
    {"ARC:ESTIMATEDCOST", FieldType::Decimal, 213, 4, 0},
    {"ARC:PERCENTCOMPLETE", FieldType::Decimal, 217, 3, 2},
    {"ARC:ISNOTE", FieldType::Text, 220, 10, 0},
    {"ARC:OTHER", FieldType::Text, 230, 30, 0},
    {"ARC:PRIORITY123", FieldType::Short, 260, 2, 0},
    {"ARC:OTHER2", FieldType::Text, 262, 30, 0},
};

inline constexpr FieldSpec kStaffFields[] = {
    {"STA:STAFFNAME", FieldType::Text, 0, 35, 0},
    {"STA:DEPARTMENT", FieldType::Text, 35, 35, 0},
};

inline constexpr FieldSpec kDeptFields[] = {
    {"DEP:DEPTNAME", FieldType::Text, 0, 35, 0},
    {"DEP:COSTCENTER", FieldType::Decimal, 35, 3, 0},
};

// The layouts (built once). Their keys stand in registration order, which decides the key a
// duplicate-key message names.
const LayoutDef& todoLayout();
const LayoutDef& archiveLayout();
const LayoutDef& staffLayout();
const LayoutDef& deptLayout();

} // namespace dlv
