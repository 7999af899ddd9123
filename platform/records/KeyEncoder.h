// Order-preserving key bytes (compared with memcmp) built from record images: the same bytes are
// stored in a file's key columns, used for positioning, ranges and ad-hoc view orders.
#pragma once

#include "platform/records/Layout.h"

#include <QByteArray>
#include <vector>

namespace dlv {

// Each part encodes to a self-delimiting string, so the parts of a prefix encode to a prefix:
//   text     case-folded (Unicode), trailing blanks cut, UTF-8, then 0x00 (0x00 inside -> 0x01)
//   numbers  big-endian with the sign bit flipped (Long/Short/ULong/Byte at their width)
//   dates    by DayNumber, times by ClockTime (as signed 32-bit)
//   decimals the exact value in units of the field's scale, 64-bit, sign-flipped big-endian
// A descending part has every byte inverted (its terminator included).
class KeyEncoder {
public:
    // All parts of `key`; for an optional key whose fields are all blank or zero the result
    // is a null QByteArray (the record has no entry in that key).
    static QByteArray encode(const LayoutDef& layout, const KeyDef& key, const char* image);
    // The first `parts` parts only (no optional rule): for positioning and ranges.
    static QByteArray encodePrefix(const LayoutDef& layout, const KeyDef& key, const char* image,
                                   int parts);
    // Ad-hoc parts (any fields, any direction), never null.
    static QByteArray encodeParts(const LayoutDef& layout, const std::vector<KeyPart>& parts,
                                  const char* image);
    // The smallest byte string greater than every string starting with `prefix` (empty when
    // there is none: the prefix is all 0xFF).
    static QByteArray prefixEnd(const QByteArray& prefix);
    // Appends one field's encoding.
    static void appendField(QByteArray& out, const FieldDef& field, const char* image,
                            bool descending);
};

} // namespace dlv
