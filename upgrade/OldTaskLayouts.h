// The task records of earlier versions: version 1.5 (`TaskRecord15`) and versions 2.0 and 2.1
// (`TaskRecord20`), as packed images with their layouts, checked against the structs.
#pragma once

#include "common/data/Tables.h"
#include "platform/base/Fields.h"
#include "platform/records/Layout.h"

#include <cstddef>

namespace dlv {

#pragma pack(push, 1)

struct TaskRecord15 {
    FixedText<75> TASK;
    FixedText<35> ASSIGNED;
    FixedText<35> TASKDEPT;
    Long DATEENTERED; // DayNumber
    Long DUEDATE;     // DayNumber; 0 = none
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
    FixedText<30> OTHER2;
};

// The current task record without the change stamp.
struct TaskRecord20 {
    FixedText<75> TASK;
    FixedText<35> ASSIGNED;
    FixedText<35> TASKDEPT;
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

#pragma pack(pop)

namespace In15 {
enum Field : int {
    TASK,
    ASSIGNED,
    TASKDEPT,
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
    OTHER2,
    FieldCount
};
enum Notes : int { MEMO, MEMO2 };
enum Key : int {
    KEYTASK,
    KEYASSIGNED,
    KEYTASKDEPT,
    KEYDATEENTERED,
    KEYDUEDATEDEPT,
    KEYSTATUS,
    KEYPRIORITY,
    KEYSTAFF,
    KEYDEPT,
    KEYDUEDATE,
    KeyCount
};
} // namespace In15

namespace In20 {
enum Field : int {
    TASK,
    ASSIGNED,
    TASKDEPT,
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
enum Notes : int { MEMO, MEMO2 };
// The keys of the current task table, in its registration order.
using Key = Tod::Key;
} // namespace In20

// One row of an old field table as written here, so that the struct offsets can be checked
// against it at compile time.
struct OldFieldRow {
    const char* name;
    FieldType type;
    std::size_t offset;
    std::size_t size;
    int decimals;
};

// The stored identity of both old layouts is the task table's own (table TODO, prefix TOD), as
// the versions that wrote them declared it: the file `upgrade15` writes under TOD is the file
// `upgrade22` reads under IN, and a file of either layout opened with another fails with the
// layout error.
inline constexpr OldFieldRow kTask15Fields[] = {
    {"TOD:TASK", FieldType::Text, 0, 75, 0},
    {"TOD:ASSIGNED", FieldType::Text, 75, 35, 0},
    {"TOD:TASKDEPT", FieldType::Text, 110, 35, 0},
    {"TOD:DATEENTERED", FieldType::Long, 145, 4, 0},
    {"TOD:DUEDATE", FieldType::Long, 149, 4, 0},
    {"TOD:PRIORITY", FieldType::Text, 153, 12, 0},
    {"TOD:STATUS", FieldType::Text, 165, 12, 0},
    {"TOD:SHOWOVERDUE", FieldType::Text, 177, 10, 0},
    {"TOD:ALARMTIME", FieldType::Time, 187, 4, 0},
    {"TOD:ACTIVEALARM", FieldType::Text, 191, 10, 0},
    {"TOD:ALARMDATE", FieldType::Date, 201, 4, 0},
    {"TOD:DATECOMPLETE", FieldType::Date, 205, 4, 0},
    {"TOD:ESTIMATEDCOST", FieldType::Decimal, 209, 4, 0},
    {"TOD:PERCENTCOMPLETE", FieldType::Decimal, 213, 3, 2},
    {"TOD:ISNOTE", FieldType::Text, 216, 10, 0},
    {"TOD:OTHER", FieldType::Text, 226, 30, 0},
    {"TOD:OTHER2", FieldType::Text, 256, 30, 0},
};

inline constexpr OldFieldRow kTask20Fields[] = {
    {"TOD:TASK", FieldType::Text, 0, 75, 0},
    {"TOD:ASSIGNED", FieldType::Text, 75, 35, 0},
    {"TOD:TASKDEPT", FieldType::Text, 110, 35, 0},
    {"TOD:DATEENTERED", FieldType::Long, 145, 4, 0},
    {"TOD:DUEDATE", FieldType::Long, 149, 4, 0},
    {"TOD:PRIORITY", FieldType::Text, 153, 12, 0},
    {"TOD:STATUS", FieldType::Text, 165, 12, 0},
    {"TOD:SHOWOVERDUE", FieldType::Text, 177, 10, 0},
    {"TOD:ALARMTIME", FieldType::Time, 187, 4, 0},
    {"TOD:ACTIVEALARM", FieldType::Text, 191, 10, 0},
    {"TOD:ALARMDATE", FieldType::Date, 201, 4, 0},
    {"TOD:DATECOMPLETE", FieldType::Date, 205, 4, 0},
    {"TOD:ESTIMATEDCOST", FieldType::Decimal, 209, 4, 0},
    {"TOD:PERCENTCOMPLETE", FieldType::Decimal, 213, 3, 2},
    {"TOD:ISNOTE", FieldType::Text, 216, 10, 0},
    {"TOD:OTHER", FieldType::Text, 226, 30, 0},
    {"TOD:PRIORITY123", FieldType::Short, 256, 2, 0},
    {"TOD:OTHER2", FieldType::Text, 258, 30, 0},
};

const LayoutDef& taskRecord15Layout();
const LayoutDef& taskRecord20Layout();

} // namespace dlv
