// Exact decimal arithmetic for the packed-decimal fields.
#include "platform/base/Decimal.h"

#include <cstdlib>

namespace dlv {
namespace {

// Keeps decimals as a 64-bit count of units plus a scale, so 12.34 is 1234 at scale 2, and
// converts them to and from text and packed-decimal bytes. Parsing, comparing and writing all go
// through rescaled, which multiplies to gain places and rounds to lose them. Powers of ten and
// products are plain 64-bit values, so scales and digit counts must keep results within about 18
// digits.
std::int64_t pow10(int n) {
    std::int64_t r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

} // namespace

Decimal Decimal::fromInt(std::int64_t v, int scale) {
    return Decimal{v * pow10(scale), scale};
}

Decimal Decimal::rescaled(int newScale) const {
    if (newScale == scale)
        return *this;
    if (newScale > scale)
        return Decimal{units * pow10(newScale - scale), newScale};
    const std::int64_t div = pow10(scale - newScale);
    std::int64_t q = units / div;
    const std::int64_t r = units % div;
    // Rounds half away from zero: 125 at scale 2 becomes 13 at scale 1, and -125 becomes -13.
    if (std::llabs(r) * 2 >= div)
        q += units < 0 ? -1 : 1;
    return Decimal{q, newScale};
}

std::optional<Decimal> Decimal::parse(const QString& textIn, int scale) {
    const QString text = textIn.trimmed();
    // Blank text counts as zero, not as a failure.
    if (text.isEmpty())
        return Decimal{0, scale};
    int i = 0;
    bool neg = false;
    if (text[0] == u'-' || text[0] == u'+') {
        neg = text[0] == u'-';
        ++i;
    }
    std::int64_t whole = 0;
    std::int64_t frac = 0;
    int fracDigits = 0;
    bool seenDigit = false;
    bool seenPoint = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.' && !seenPoint) {
            seenPoint = true;
            continue;
        }
        // isDigit also accepts digits of other scripts, which the second test rejects. A second
        // point ends here too.
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
        seenDigit = true;
        const int d = c.unicode() - '0';
        if (!seenPoint) {
            // Tested before the digit is added, so the whole part can grow to 15 digits.
            if (whole > 99999999999999LL)
                return std::nullopt;
            // Decimals after the fifteenth are checked but dropped.
            whole = whole * 10 + d;
        } else if (fracDigits < 15) {
            frac = frac * 10 + d;
            ++fracDigits;
        }
    }
    if (!seenDigit)
        return std::nullopt;
    Decimal exact{whole * pow10(fracDigits) + frac, fracDigits};
    if (neg)
        exact.units = -exact.units;
    // The text is rounded only here: "-12.345" at scale 2 goes from -12345 to -1235.
    return exact.rescaled(scale);
}

QString Decimal::toString() const {
    const bool neg = units < 0;
    const std::uint64_t mag = neg ? static_cast<std::uint64_t>(-units)
                                  : static_cast<std::uint64_t>(units);
    QString digits = QString::number(mag);
    if (scale > 0) {
        // Pads until a digit stands before the point: 5 at scale 2 becomes 005, then 0.05.
        while (digits.size() <= scale)
            digits.prepend(u'0');
        digits.insert(digits.size() - scale, u'.');
    }
    if (neg)
        digits.prepend(u'-');
    return digits;
}

int Decimal::compare(const Decimal& other) const {
    // The larger scale is used so that neither side is rounded: 1.5 and 1.50 compare equal.
    const int s = scale > other.scale ? scale : other.scale;
    const std::int64_t a = rescaled(s).units;
    const std::int64_t b = other.rescaled(s).units;
    return a < b ? -1 : (a > b ? 1 : 0);
}

Decimal readPackedDecimal(const unsigned char* p, int bytes, int scale) {
    std::int64_t v = 0;
    const int nibbles = bytes * 2;
    // The first half-byte holds the sign, and only 0xD means negative. The rest are digits: D1 23
    // at scale 2 reads as -1.23.
    const bool neg = (p[0] >> 4) == 0xD;
    for (int n = 1; n < nibbles; ++n) {
        const unsigned char b = p[n / 2];
        const int d = (n % 2 == 0) ? (b >> 4) : (b & 0x0F);
        // A half-byte above 9 counts as the digit 0.
        v = v * 10 + (d <= 9 ? d : 0);
    }
    return Decimal{neg ? -v : v, scale};
}

bool writePackedDecimal(unsigned char* p, int bytes, int scale, const Decimal& value) {
    const Decimal d = value.rescaled(scale);
    std::int64_t mag = d.units < 0 ? -d.units : d.units;
    const int digits = bytes * 2 - 1;
    // Tested after rounding and before p is touched, so a refused value leaves the field as it
    // was. Two bytes hold three digits: 9.995 at scale 2 rounds to 1000 and is refused.
    if (mag >= pow10(digits))
        return false;
    unsigned char out[16] = {};
    // Fills from the last half-byte backwards, lowest digit first, leaving leading zeros and
    // half-byte 0 for the sign.
    for (int n = bytes * 2 - 1; n >= 1; --n) {
        const int dig = static_cast<int>(mag % 10);
        mag /= 10;
        if (n % 2 == 0)
            out[n / 2] |= static_cast<unsigned char>(dig << 4);
        else
            out[n / 2] |= static_cast<unsigned char>(dig);
    }
    if (d.units < 0)
        out[0] |= 0xD0;
    for (int i = 0; i < bytes; ++i)
        p[i] = out[i];
    return true;
}

} // namespace dlv
