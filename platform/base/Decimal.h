// Exact decimal values and the packed-decimal (BCD) field format: no floating point anywhere.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace dlv {

// value = units / 10^scale
struct Decimal {
    std::int64_t units = 0;
    int scale = 0;

    static Decimal fromInt(std::int64_t v, int scale = 0);
    // Parses "-12.5", "100", "0.01"; rounds half away from zero to `scale` places.
    static std::optional<Decimal> parse(const QString& text, int scale);
    Decimal rescaled(int newScale) const; // rounds half away from zero
    // "12.50" with exactly `scale` decimals; "-0.01".
    QString toString() const;
    int compare(const Decimal& other) const; // -1, 0, 1
    bool isZero() const { return units == 0; }
    friend bool operator==(const Decimal& a, const Decimal& b) { return a.compare(b) == 0; }
    friend bool operator<(const Decimal& a, const Decimal& b) { return a.compare(b) < 0; }
};

// A packed decimal of `bytes` bytes holds 2*bytes-1 digits: the first nibble is the sign
// (0 positive, 0xD negative), then the digits, most significant first.
Decimal readPackedDecimal(const unsigned char* p, int bytes, int scale);
// Returns false (and writes nothing) when the value has more digits than the field holds.
bool writePackedDecimal(unsigned char* p, int bytes, int scale, const Decimal& value);

} // namespace dlv
