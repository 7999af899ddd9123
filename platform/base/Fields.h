// Field types for packed record structs: exact byte images with converting accessors, so a
// DATE field is read as a DayNumber and a TIME field as a ClockTime at every access.
#pragma once

#include "platform/base/Dates.h"
#include "platform/base/Decimal.h"
#include "platform/base/Text.h"

#include <QString>
#include <cstdint>
#include <cstring>

namespace dlv {

#pragma pack(push, 1)

template <std::size_t N> struct FixedText {
    char bytes[N];

    QString str() const { return readFixedText(bytes, N); }
    operator QString() const { return str(); }
    FixedText& operator=(const QString& s) {
        writeFixedText(bytes, N, s);
        return *this;
    }
    FixedText& operator=(const char* s) { return *this = QString::fromUtf8(s); }
    bool set(const QString& s) { return writeFixedText(bytes, N, s); }
    void clear() { std::memset(bytes, ' ', N); }
    bool isBlank() const { return str().isEmpty(); }
    static constexpr std::size_t capacity = N;
};

// DATE: PackedDate in the image, DayNumber to the program.
struct DateField {
    unsigned char bytes[4];

    DayNumber get() const {
        PackedDate p;
        std::memcpy(&p, bytes, 4);
        return unpackDate(p);
    }
    operator DayNumber() const { return get(); }
    DateField& operator=(DayNumber d) {
        const PackedDate p = packDate(d);
        std::memcpy(bytes, &p, 4);
        return *this;
    }
};

// TIME: PackedTime in the image, ClockTime to the program. Midnight reads back as no time.
struct TimeField {
    unsigned char bytes[4];

    ClockTime get() const {
        PackedTime p;
        std::memcpy(&p, bytes, 4);
        return unpackTime(p);
    }
    operator ClockTime() const { return get(); }
    TimeField& operator=(ClockTime t) {
        const PackedTime p = packTime(t);
        std::memcpy(bytes, &p, 4);
        return *this;
    }
};

// DECIMAL(digits, decimals) in `Bytes` bytes of BCD.
template <int Bytes, int Digits, int Scale> struct PackedDecimal {
    static_assert(Digits == Bytes * 2 - 1, "a packed decimal holds 2*bytes-1 digits");
    unsigned char bytes[Bytes];

    Decimal get() const { return readPackedDecimal(bytes, Bytes, Scale); }
    operator Decimal() const { return get(); }
    bool set(const Decimal& d) { return writePackedDecimal(bytes, Bytes, Scale, d); }
    PackedDecimal& operator=(const Decimal& d) {
        set(d);
        return *this;
    }
    static constexpr int scale = Scale;
};

// Little-endian integers that may sit at any offset.
template <typename T> struct Unaligned {
    unsigned char bytes[sizeof(T)];

    T get() const {
        T v;
        std::memcpy(&v, bytes, sizeof(T));
        return v;
    }
    operator T() const { return get(); }
    Unaligned& operator=(T v) {
        std::memcpy(bytes, &v, sizeof(T));
        return *this;
    }
};

using Long = Unaligned<std::int32_t>;
using Short = Unaligned<std::int16_t>;
using ULong = Unaligned<std::uint32_t>;

#pragma pack(pop)

} // namespace dlv
