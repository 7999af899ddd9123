// A small record layout covering every field and key kind, for the record layer's tests.
#pragma once

#include "platform/base/Fields.h"
#include "platform/records/Layout.h"

#include <cstddef>

namespace dlvtest {

#pragma pack(push, 1)
// Packing to one byte puts each field directly after the one before, so the struct matches the
// byte offsets listed in itemLayout(). Rank, for example, starts at the odd offset 45, after the
// three bytes of Pct.
struct ItemRecord {
    dlv::FixedText<20> Name;
    dlv::FixedText<10> Group;
    dlv::Long Amount;
    dlv::DateField Due;
    dlv::TimeField At;
    dlv::PackedDecimal<3, 5, 2> Pct;
    dlv::Short Rank;
    dlv::ULong Number;
};
#pragma pack(pop)
// The sizes add up as 20+10+4+4+4+3+2+4 = 51. These checks stop the build when a field changes
// size or place while the literal offsets in itemLayout() stay as they were.
static_assert(sizeof(ItemRecord) == 51);
static_assert(offsetof(ItemRecord, Group) == 20);
static_assert(offsetof(ItemRecord, Amount) == 30);
static_assert(offsetof(ItemRecord, Due) == 34);
static_assert(offsetof(ItemRecord, At) == 38);
static_assert(offsetof(ItemRecord, Pct) == 42);
static_assert(offsetof(ItemRecord, Rank) == 45);
static_assert(offsetof(ItemRecord, Number) == 47);

// The values serve as indexes into l.fields and are what the key parts refer to, so both lists
// have to keep the same order.
enum Field { fName, fGroup, fAmount, fDue, fAt, fPct, fRank, fNumber };
// Follows the order of l.keys in the same way; a key inserted in one place has to be inserted in
// the other.
enum Key { kNumber, kName, kGroup, kAmount, kDue, kPct, kRankGroup, kRankDesc };

inline dlv::LayoutDef itemLayout(const QString& table = QStringLiteral("ITEMS")) {
    using dlv::FieldType;
    dlv::LayoutDef l;
    l.table = table;
    l.prefix = QStringLiteral("ITM");
    l.recordSize = sizeof(ItemRecord);
    // Each entry gives name, type, offset and size, and each offset is the previous offset plus
    // size: Pct at 42 with 3 bytes puts Rank at 45. Pct alone adds its 2 decimals.
    l.fields = {
        {QStringLiteral("ITM:Name"), FieldType::Text, 0, 20},
        {QStringLiteral("ITM:Group"), FieldType::Text, 20, 10},
        {QStringLiteral("ITM:Amount"), FieldType::Long, 30, 4},
        {QStringLiteral("ITM:Due"), FieldType::Date, 34, 4},
        {QStringLiteral("ITM:At"), FieldType::Time, 38, 4},
        {QStringLiteral("ITM:Pct"), FieldType::Decimal, 42, 3, 2},
        {QStringLiteral("ITM:Rank"), FieldType::Short, 45, 2},
        {QStringLiteral("ITM:Number"), FieldType::ULong, 47, 4},
    };
    // Notes have no offset and take no part in the 51 record bytes.
    l.notes = {{QStringLiteral("ITM:Memo"), 100}, {QStringLiteral("ITM:Memo2"), 50}};
    auto key = [](const char* name, const char* desc, std::vector<dlv::KeyPart> parts, bool unique,
                  bool optional, bool autoNumber = false) {
        dlv::KeyDef k;
        k.name = QString::fromLatin1(name);
        k.description = QString::fromLatin1(desc);
        k.parts = std::move(parts);
        k.unique = unique;
        k.optional = optional;
        k.autoNumber = autoNumber;
        return k;
    };
    // The first four keys cover all four combinations of unique and optional. Only the number key
    // is auto-numbered, and only the last key sets the second member of a part, on fRank.
    l.keys = {
        key("ITM:KeyNumber", "Number key", {{fNumber}}, true, true, true),
        key("ITM:KeyName", "Name key", {{fName}}, true, false),
        key("ITM:KeyGroup", "Group key", {{fGroup}, {fName}}, false, true),
        key("ITM:KeyAmount", "Amount key", {{fAmount}}, false, false),
        key("ITM:KeyDue", "Due key", {{fDue}, {fAt}}, false, false),
        key("ITM:KeyPct", "Pct key", {{fPct}}, false, false),
        key("ITM:KeyRankGroup", "Rank and group key", {{fRank}, {fGroup}}, true, true),
        key("ITM:KeyRankDesc", "Rank descending key", {{fRank, true}, {fName}}, false, false),
    };
    return l;
}

} // namespace dlvtest
