// The layouts of the earlier versions' task records, checked at compile time against the structs.
#include "upgrade/OldTaskLayouts.h"

#include <cstddef>
#include <iterator>

namespace dlv {
namespace {

// Turns the constant field tables of the two old task records into the layouts used at run time,
// after proving at compile time that the tables match the packed structs. The small helpers build
// fields, keys and notes for make15 and make20, and the two public functions build each layout
// once and share it. Field numbers are positions in the tables, so rows, enums and key parts have
// to stay in step.
constexpr bool sameText(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (*a != *b)
            return false;
    // At least one text has ended here, so equality means both have: "TOD:OTHER" against
    // "TOD:OTHER2" compares the terminator with '2' and fails.
    return *a == *b;
}

// One member name serves as struct member, as row index through the enum and as text after "TOD:",
// so swapped rows do not compile. For ASSIGNED in 1.5, row 1 must give offset 75, size 35 and
// "TOD:ASSIGNED". The type and decimals columns are not compared.
#define DLV_CHECK_FIELD(Struct, table, ns, member)                                                 \
    static_assert(offsetof(Struct, member) == table[ns::member].offset, #member " offset");        \
    static_assert(sizeof(Struct::member) == table[ns::member].size, #member " size");              \
    static_assert(sameText(table[ns::member].name, "TOD:" #member), #member " name")

DLV_CHECK_FIELD(TaskRecord15, kTask15Fields, In15, TASK);
DLV_CHECK_FIELD(TaskRecord15, kTask15Fields, In15, ASSIGNED);
DLV_CHECK_FIELD(TaskRecord15, kTask15Fields, In15, TASKDEPT);
DLV_CHECK_FIELD(TaskRecord15, kTask15Fields, In15, DATEENTERED);
DLV_CHECK_FIELD(TaskRecord15, kTask15Fields, In15, DUEDATE);
DLV_CHECK_FIELD(TaskRecord15, kTask15Fields, In15, PRIORITY);
DLV_CHECK_FIELD(TaskRecord15, kTask15Fields, In15, STATUS);
DLV_CHECK_FIELD(TaskRecord15, kTask15Fields, In15, SHOWOVERDUE);
DLV_CHECK_FIELD(TaskRecord15, kTask15Fields, In15, ALARMTIME);
DLV_CHECK_FIELD(TaskRecord15, kTask15Fields, In15, ACTIVEALARM);
DLV_CHECK_FIELD(TaskRecord15, kTask15Fields, In15, ALARMDATE);
DLV_CHECK_FIELD(TaskRecord15, kTask15Fields, In15, DATECOMPLETE);
DLV_CHECK_FIELD(TaskRecord15, kTask15Fields, In15, ESTIMATEDCOST);
DLV_CHECK_FIELD(TaskRecord15, kTask15Fields, In15, PERCENTCOMPLETE);
DLV_CHECK_FIELD(TaskRecord15, kTask15Fields, In15, ISNOTE);
DLV_CHECK_FIELD(TaskRecord15, kTask15Fields, In15, OTHER);
DLV_CHECK_FIELD(TaskRecord15, kTask15Fields, In15, OTHER2);
// The last field starts at 256 and is 30 bytes long, which gives 286 with no padding at the end.
static_assert(sizeof(TaskRecord15) == 286);
static_assert(std::size(kTask15Fields) == In15::FieldCount);

DLV_CHECK_FIELD(TaskRecord20, kTask20Fields, In20, TASK);
DLV_CHECK_FIELD(TaskRecord20, kTask20Fields, In20, ASSIGNED);
DLV_CHECK_FIELD(TaskRecord20, kTask20Fields, In20, TASKDEPT);
DLV_CHECK_FIELD(TaskRecord20, kTask20Fields, In20, DATEENTERED);
DLV_CHECK_FIELD(TaskRecord20, kTask20Fields, In20, DUEDATE);
DLV_CHECK_FIELD(TaskRecord20, kTask20Fields, In20, PRIORITY);
DLV_CHECK_FIELD(TaskRecord20, kTask20Fields, In20, STATUS);
DLV_CHECK_FIELD(TaskRecord20, kTask20Fields, In20, SHOWOVERDUE);
DLV_CHECK_FIELD(TaskRecord20, kTask20Fields, In20, ALARMTIME);
DLV_CHECK_FIELD(TaskRecord20, kTask20Fields, In20, ACTIVEALARM);
DLV_CHECK_FIELD(TaskRecord20, kTask20Fields, In20, ALARMDATE);
DLV_CHECK_FIELD(TaskRecord20, kTask20Fields, In20, DATECOMPLETE);
DLV_CHECK_FIELD(TaskRecord20, kTask20Fields, In20, ESTIMATEDCOST);
DLV_CHECK_FIELD(TaskRecord20, kTask20Fields, In20, PERCENTCOMPLETE);
DLV_CHECK_FIELD(TaskRecord20, kTask20Fields, In20, ISNOTE);
DLV_CHECK_FIELD(TaskRecord20, kTask20Fields, In20, OTHER);
DLV_CHECK_FIELD(TaskRecord20, kTask20Fields, In20, PRIORITY123);
DLV_CHECK_FIELD(TaskRecord20, kTask20Fields, In20, OTHER2);
// Two bytes more than 1.5: PRIORITY123 takes offset 256 and pushes OTHER2 to 258, and 258 + 30 =
// 288.
static_assert(sizeof(TaskRecord20) == 288);
static_assert(std::size(kTask20Fields) == In20::FieldCount);

#undef DLV_CHECK_FIELD

// The 2.0 record is the current one without its change stamp, field for field, so the current
// keys (which name fields by number) apply to it unchanged.
static_assert(int(In20::PRIORITY123) == int(Tod::PRIORITY123));
static_assert(int(In20::OTHER2) == int(Tod::OTHER2));
// The old record has fields 0 to 17, so the current one's first additional field, UpdateDate, must
// be number 18.
static_assert(int(In20::FieldCount) == int(Tod::UpdateDate));

// Keeps the row order, because key parts refer to fields by their position in this vector.
template <std::size_t N> std::vector<FieldDef> fieldsOf(const OldFieldRow (&rows)[N]) {
    std::vector<FieldDef> out;
    for (const auto& s : rows)
        out.push_back({QString::fromLatin1(s.name), s.type, s.offset, s.size, s.decimals});
    return out;
}

KeyDef key(const char* name, std::vector<KeyPart> parts, bool unique, bool optional) {
    KeyDef k;
    k.name = QString::fromLatin1(name);
    k.description = k.name;
    k.parts = std::move(parts);
    k.unique = unique;
    k.optional = optional;
    return k;
}

// The order must follow the Notes enums, whose MEMO and MEMO2 values are the numbers passed to
// notes and setNotes.
std::vector<NotesDef> taskNotes() {
    return {{QStringLiteral("TOD:MEMO"), kNotesChars}, {QStringLiteral("TOD:MEMO2"), kNotesChars}};
}

LayoutDef make15() {
    using namespace In15;
    LayoutDef l;
    l.table = QStringLiteral("TODO");
    l.prefix = QStringLiteral("TOD");
    l.recordSize = sizeof(TaskRecord15);
    l.fields = fieldsOf(kTask15Fields);
    l.notes = taskNotes();
    // Version 1.5 sorts on the priority text and has no alarm key.
    l.keys = {
        key("TOD:KEYTASK", {{TASK}}, true, false),
        key("TOD:KEYASSIGNED", {{ASSIGNED}, {TASKDEPT}, {STATUS}, {DUEDATE}}, false, false),
        key("TOD:KEYTASKDEPT", {{TASKDEPT}, {ASSIGNED}, {STATUS}, {DUEDATE}}, false, false),
        key("TOD:KEYDATEENTERED", {{DATEENTERED}, {TASKDEPT}, {ASSIGNED}, {DUEDATE}, {PRIORITY}},
            false, false),
        key("TOD:KEYDUEDATEDEPT", {{DUEDATE}, {TASKDEPT}, {ASSIGNED}, {PRIORITY}}, false, true),
        key("TOD:KEYSTATUS", {{STATUS}, {TASKDEPT}, {ASSIGNED}, {PRIORITY}}, false, false),
        key("TOD:KEYPRIORITY", {{PRIORITY}, {TASKDEPT}, {ASSIGNED}, {DUEDATE}}, false, true),
        key("TOD:KEYSTAFF", {{ASSIGNED}}, false, true),
        key("TOD:KEYDEPT", {{TASKDEPT}}, false, true),
        key("TOD:KEYDUEDATE", {{DUEDATE}, {PRIORITY}, {TASKDEPT}}, false, false),
    };
    // Indexed by the Key enum, so the list above must stay in that enum's order. KEYTASK is also
    // its only unique key.
    l.keys[KEYTASK].primary = true;
    return l;
}

LayoutDef make20() {
    LayoutDef l;
    l.table = QStringLiteral("TODO");
    l.prefix = QStringLiteral("TOD");
    l.recordSize = sizeof(TaskRecord20);
    l.fields = fieldsOf(kTask20Fields);
    l.notes = taskNotes();
    // Copying the current keys is valid only while the field numbers agree, which the assertions
    // above enforce.
    l.keys = todoLayout().keys;
    return l;
}

} // namespace

// Built on the first call and kept until the program ends, so a plan can hold the layout's
// address.
const LayoutDef& taskRecord15Layout() {
    static const LayoutDef l = make15();
    return l;
}

const LayoutDef& taskRecord20Layout() {
    static const LayoutDef l = make20();
    return l;
}

} // namespace dlv
