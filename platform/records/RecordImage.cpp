// Field reads and writes on record images by layout, shared by every generic user of records.
#include "platform/records/RecordImage.h"

#include "platform/base/Text.h"

#include <cstring>
#include <limits>

namespace dlv {
namespace {

// Turns the raw bytes of one record into typed values and back, finding each field by its offset,
// type and size in the layout. Two helpers carry the whole-number types through 64-bit integers;
// the text, integer, decimal and variant accessors branch on Text and Decimal before handing the
// rest to them. Date and time accessors are thin casts over the integer ones. The caller owns the
// image, which must span the layout's record size, and passes a valid field index.
std::int64_t readInt(const FieldDef& f, const char* image) {
    const char* p = image + f.offset;
    switch (f.type) {
    case FieldType::Long: {
        std::int32_t v;
        // Copied with memcpy because a field may start at an offset that is not aligned for its
        // type.
        std::memcpy(&v, p, 4);
        return v;
    }
    case FieldType::ULong: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    case FieldType::Short: {
        std::int16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    case FieldType::Byte:
        // Going through unsigned char gives 0 to 255 even where plain char is signed.
        return static_cast<unsigned char>(*p);
    case FieldType::Date: {
        PackedDate v;
        std::memcpy(&v, p, 4);
        return unpackDate(v);
    }
    case FieldType::Time: {
        PackedTime v;
        std::memcpy(&v, p, 4);
        return unpackTime(v);
    }
    // Text and Decimal fields land here and read as 0; callers branch on those two types first.
    default:
        return 0;
    }
}

// Range checks come before the copy, so a false return leaves the image as it was: 32768 for a
// Short is refused, not wrapped to -32768. Types without an integer form are refused too.
bool writeInt(const FieldDef& f, char* image, std::int64_t value) {
    char* p = image + f.offset;
    switch (f.type) {
    case FieldType::Long:
    case FieldType::Date:
    case FieldType::Time: {
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max())
            return false;
        if (f.type == FieldType::Date) {
            // Day 0 stands for no date and is stored as zero bytes, matching a cleared field,
            // without passing through packDate.
            const PackedDate v = value == 0 ? 0 : packDate(static_cast<DayNumber>(value));
            std::memcpy(p, &v, 4);
        } else if (f.type == FieldType::Time) {
            const PackedTime v = packTime(static_cast<ClockTime>(value));
            std::memcpy(p, &v, 4);
        } else {
            const auto v = static_cast<std::int32_t>(value);
            std::memcpy(p, &v, 4);
        }
        return true;
    }
    case FieldType::ULong: {
        if (value < 0 || value > std::numeric_limits<std::uint32_t>::max())
            return false;
        const auto v = static_cast<std::uint32_t>(value);
        std::memcpy(p, &v, 4);
        return true;
    }
    case FieldType::Short: {
        if (value < std::numeric_limits<std::int16_t>::min() ||
            value > std::numeric_limits<std::int16_t>::max())
            return false;
        const auto v = static_cast<std::int16_t>(value);
        std::memcpy(p, &v, 2);
        return true;
    }
    case FieldType::Byte:
        if (value < 0 || value > 255)
            return false;
        *p = static_cast<char>(value);
        return true;
    default:
        return false;
    }
}

// Also true for Date and Time, so setValue rounds a double for them just as it does for a Short.
bool isIntegerType(FieldType t) {
    return t != FieldType::Text && t != FieldType::Decimal;
}

} // namespace

// The zero fill comes first and covers bytes between fields as well; the text fields are then
// blanked over it.
void RecordImage::clear(const LayoutDef& layout, char* image) {
    std::memset(image, 0, layout.recordSize);
    for (const auto& f : layout.fields)
        if (f.type == FieldType::Text)
            std::memset(image + f.offset, ' ', f.size);
}

void RecordImage::clearField(const LayoutDef& layout, char* image, int field) {
    const auto& f = layout.fields[field];
    std::memset(image + f.offset, f.type == FieldType::Text ? ' ' : 0, f.size);
}

QString RecordImage::text(const LayoutDef& layout, const char* image, int field) {
    const auto& f = layout.fields[field];
    switch (f.type) {
    case FieldType::Text:
        return readFixedText(image + f.offset, f.size);
    case FieldType::Decimal:
        return decimal(layout, image, field).toString();
    default:
        return QString::number(readInt(f, image));
    }
}

// An empty or blank value counts as zero for number, date and time fields. Integer fields accept
// whole numbers only, so "12.5" for a Long returns false with nothing written, while a text field
// may return false after storing a shortened value.
bool RecordImage::setText(const LayoutDef& layout, char* image, int field, const QString& value) {
    const auto& f = layout.fields[field];
    if (f.type == FieldType::Text)
        return writeFixedText(image + f.offset, f.size, value);
    if (f.type == FieldType::Decimal) {
        const auto d =
            Decimal::parse(value.trimmed().isEmpty() ? QStringLiteral("0") : value, f.decimals);
        return d && setDecimal(layout, image, field, *d);
    }
    const QString t = value.trimmed();
    if (t.isEmpty())
        return writeInt(f, image, 0);
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    return ok && writeInt(f, image, v);
}

std::int64_t RecordImage::integer(const LayoutDef& layout, const char* image, int field) {
    const auto& f = layout.fields[field];
    // toLongLong gives 0 for text that is not a whole number, "12.5" included.
    if (f.type == FieldType::Text)
        return text(layout, image, field).trimmed().toLongLong();
    if (f.type == FieldType::Decimal) {
        const Decimal d = decimal(layout, image, field);
        // Dropping one digit per decimal place truncates toward zero: -19.99 is held as units
        // -1999 at scale 2, which goes to -199 and then -19.
        std::int64_t u = d.units;
        for (int i = 0; i < d.scale; ++i)
            u /= 10;
        return u;
    }
    return readInt(f, image);
}

bool RecordImage::setInteger(const LayoutDef& layout, char* image, int field, std::int64_t value) {
    const auto& f = layout.fields[field];
    if (f.type == FieldType::Text)
        return writeFixedText(image + f.offset, f.size, QString::number(value));
    if (f.type == FieldType::Decimal)
        return setDecimal(layout, image, field, Decimal::fromInt(value, 0));
    return writeInt(f, image, value);
}

DayNumber RecordImage::date(const LayoutDef& layout, const char* image, int field) {
    return static_cast<DayNumber>(integer(layout, image, field));
}

bool RecordImage::setDate(const LayoutDef& layout, char* image, int field, DayNumber value) {
    return setInteger(layout, image, field, value);
}

ClockTime RecordImage::time(const LayoutDef& layout, const char* image, int field) {
    return static_cast<ClockTime>(integer(layout, image, field));
}

bool RecordImage::setTime(const LayoutDef& layout, char* image, int field, ClockTime value) {
    return setInteger(layout, image, field, value);
}

Decimal RecordImage::decimal(const LayoutDef& layout, const char* image, int field) {
    const auto& f = layout.fields[field];
    if (f.type == FieldType::Decimal)
        return readPackedDecimal(reinterpret_cast<const unsigned char*>(image + f.offset),
                                 static_cast<int>(f.size), f.decimals);
    // Text is parsed with 2 decimals, and text that does not parse gives a default Decimal instead
    // of an error.
    if (f.type == FieldType::Text)
        return Decimal::parse(text(layout, image, field).trimmed(), 2).value_or(Decimal{});
    return Decimal::fromInt(readInt(f, image), 0);
}

bool RecordImage::setDecimal(const LayoutDef& layout, char* image, int field,
                             const Decimal& value) {
    const auto& f = layout.fields[field];
    if (f.type == FieldType::Decimal)
        return writePackedDecimal(reinterpret_cast<unsigned char*>(image + f.offset),
                                  static_cast<int>(f.size), f.decimals, value);
    if (f.type == FieldType::Text)
        return writeFixedText(image + f.offset, f.size, value.toString());
    // An integer field cannot hold a fraction, so the value is brought to scale 0 first, where
    // units is the whole number itself.
    const Decimal whole = value.rescaled(0);
    return writeInt(f, image, whole.units);
}

QVariant RecordImage::value(const LayoutDef& layout, const char* image, int field) {
    const auto& f = layout.fields[field];
    if (f.type == FieldType::Text || f.type == FieldType::Decimal)
        return text(layout, image, field);
    return QVariant(static_cast<qlonglong>(readInt(f, image)));
}

bool RecordImage::setValue(const LayoutDef& layout, char* image, int field, const QVariant& value) {
    const auto& f = layout.fields[field];
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return setInteger(layout, image, field, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // Adding half before the cast rounds to the nearest number with halves away from zero, as
        // the cast alone truncates: 2.5 becomes 3, -2.5 becomes -3 and 2.4 becomes 2.
        if (isIntegerType(f.type)) {
            const double d = value.toDouble();
            return setInteger(layout, image, field,
                              static_cast<std::int64_t>(d < 0 ? d - 0.5 : d + 0.5));
        }
        // Fixed notation keeps an exponent out of the text: 0.000001 arrives as 0.0000010000
        // rather than 1e-06.
        return setText(layout, image, field, QString::number(value.toDouble(), 'f', 10));
    default:
        // A null or invalid variant empties the field and counts as success.
        if (!value.isValid() || value.isNull()) {
            clearField(layout, image, field);
            return true;
        }
        return setText(layout, image, field, value.toString());
    }
}

bool RecordImage::isBlankOrZero(const LayoutDef& layout, const char* image, int field) {
    const auto& f = layout.fields[field];
    const char* p = image + f.offset;
    // Zero bytes count as blank too, so a text field that was zero-filled rather than blanked
    // still passes.
    if (f.type == FieldType::Text) {
        for (std::size_t i = 0; i < f.size; ++i)
            if (p[i] != ' ' && p[i] != '\0')
                return false;
        return true;
    }
    if (f.type == FieldType::Decimal)
        return decimal(layout, image, field).isZero();
    return readInt(f, image) == 0;
}

int RecordImage::compareField(const LayoutDef& layout, const char* a, const char* b, int field) {
    const auto& f = layout.fields[field];
    if (f.type == FieldType::Text) {
        const int c = compareNoCase(text(layout, a, field), text(layout, b, field));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (f.type == FieldType::Decimal)
        return decimal(layout, a, field).compare(decimal(layout, b, field));
    // Dates and times are compared as unpacked numbers, so the order does not depend on how their
    // bytes are packed.
    const auto x = readInt(f, a), y = readInt(f, b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace dlv
