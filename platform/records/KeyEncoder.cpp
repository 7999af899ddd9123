// Encoding of key parts into memcmp-ordered bytes.
#include "platform/records/KeyEncoder.h"

#include "platform/records/RecordImage.h"

#include <cstring>

namespace dlv {
namespace {

// Turns record fields into byte strings that compare with memcmp in key order. appendField copies
// a field out of the record image, passes it to the text or integer helper and inverts the bytes
// of a descending part. encode, encodePrefix and encodeParts join such fields one after another,
// and prefixEnd gives the upper bound for a search by prefix.
void appendBigEndian(QByteArray& out, std::uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Flipping the sign bit puts negative numbers below positive ones in unsigned order: in four bytes
// -1 becomes 7FFFFFFF and 0 becomes 80000000.
void appendSigned(QByteArray& out, std::int64_t v, int bytes) {
    const std::uint64_t flip = std::uint64_t{1} << (8 * bytes - 1);
    // Shifting a 64-bit value by 64 is undefined, so eight bytes need their own mask.
    const std::uint64_t mask =
        bytes == 8 ? ~std::uint64_t{0} : ((std::uint64_t{1} << (8 * bytes)) - 1);
    appendBigEndian(out, (static_cast<std::uint64_t>(v) ^ flip) & mask, bytes);
}

// Trailing blanks and NULs are dropped, so padding does not affect the key. The closing zero byte
// sorts "ab" before "abc" whatever part follows; a NUL inside the text becomes 1 so that it cannot
// pass for that end.
void appendText(QByteArray& out, const char* p, std::size_t size) {
    std::size_t n = size;
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0'))
        --n;
    bool ascii = true;
    for (std::size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        // Unicode case folding of ASCII is lower-casing.
        for (std::size_t i = 0; i < n; ++i) {
            char c = p[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            out.append(c == '\0' ? '\x01' : c);
        }
    } else {
        const QByteArray folded =
            QString::fromUtf8(p, static_cast<qsizetype>(n)).toCaseFolded().toUtf8();
        for (char c : folded)
            out.append(c == '\0' ? '\x01' : c);
    }
    out.append('\0');
}

} // namespace

void KeyEncoder::appendField(QByteArray& out, const FieldDef& f, const char* image,
                             bool descending) {
    const qsizetype start = out.size();
    const char* p = image + f.offset;
    switch (f.type) {
    case FieldType::Text:
        appendText(out, p, f.size);
        break;
    case FieldType::Long: {
        std::int32_t v;
        // Copied rather than read through a cast pointer, as the field's offset need not be
        // aligned.
        std::memcpy(&v, p, 4);
        appendSigned(out, v, 4);
        break;
    }
    case FieldType::ULong: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        appendBigEndian(out, v, 4);
        break;
    }
    case FieldType::Short: {
        std::int16_t v;
        std::memcpy(&v, p, 2);
        appendSigned(out, v, 2);
        break;
    }
    case FieldType::Byte:
        out.append(*p);
        break;
    case FieldType::Date: {
        PackedDate v;
        std::memcpy(&v, p, 4);
        appendSigned(out, unpackDate(v), 4);
        break;
    }
    case FieldType::Time: {
        PackedTime v;
        std::memcpy(&v, p, 4);
        appendSigned(out, unpackTime(v), 4);
        break;
    }
    case FieldType::Decimal: {
        const Decimal d = readPackedDecimal(reinterpret_cast<const unsigned char*>(p),
                                            static_cast<int>(f.size), f.decimals);
        // Units compare correctly only at one scale, so each value is brought to the field's
        // declared places.
        appendSigned(out, d.rescaled(f.decimals).units, 8);
        break;
    }
    }
    // Inverting reverses the order. Starting at start leaves the parts already in the key
    // untouched.
    if (descending) {
        char* d = out.data();
        for (qsizetype i = start; i < out.size(); ++i)
            d[i] = static_cast<char>(~d[i]);
    }
}

QByteArray KeyEncoder::encode(const LayoutDef& layout, const KeyDef& key, const char* image) {
    // An optional key whose parts are all blank or zero gives a null array; one part with content
    // is enough for a full key.
    if (key.optional) {
        bool any = false;
        for (const auto& part : key.parts)
            if (!RecordImage::isBlankOrZero(layout, image, part.field)) {
                any = true;
                break;
            }
        if (!any)
            return QByteArray();
    }
    return encodePrefix(layout, key, image, static_cast<int>(key.parts.size()));
}

QByteArray KeyEncoder::encodePrefix(const LayoutDef& layout, const KeyDef& key, const char* image,
                                    int parts) {
    QByteArray out;
    out.reserve(64);
    out.append("", 0);
    const int n = std::min<int>(parts, static_cast<int>(key.parts.size()));
    for (int i = 0; i < n; ++i)
        appendField(out, layout.fields[key.parts[i].field], image, key.parts[i].descending);
    // With no parts the result is empty but not null, which keeps it distinct from the null array
    // of encode.
    if (out.isNull())
        out = QByteArray("", 0);
    return out;
}

QByteArray KeyEncoder::encodeParts(const LayoutDef& layout, const std::vector<KeyPart>& parts,
                                   const char* image) {
    QByteArray out("", 0);
    out.reserve(64);
    for (const auto& p : parts)
        appendField(out, layout.fields[p.field], image, p.descending);
    return out;
}

// Finds the smallest byte string above everything that starts with prefix: trailing FF bytes are
// dropped and the last remaining byte is raised, so 61 FF gives 62. An empty or all-FF prefix has
// no such bound and gives a null array.
QByteArray KeyEncoder::prefixEnd(const QByteArray& prefix) {
    QByteArray r = prefix;
    while (!r.isEmpty()) {
        const auto last = static_cast<unsigned char>(r.back());
        if (last != 0xFF) {
            r.back() = static_cast<char>(last + 1);
            return r;
        }
        r.chop(1);
    }
    return QByteArray();
}

} // namespace dlv
