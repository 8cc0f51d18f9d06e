#pragma once
// The 10-byte extended-precision floating-point value (80 bits, little-endian:
// a 64-bit significand with an explicit integer bit, then a 15-bit exponent
// and the sign) that some stored blocks hold. Converted to and from double
// without relying on the compiler's long double, which is not 80 bits on
// every target.

#include <array>
#include <cstdint>

struct TExtended {
    std::array<uint8_t, 10> Bytes{};

    // The nearest double (ties to even); denormals, infinities and NaN keep
    // their sign, values beyond the double range become infinite. An
    // unnormal (exponent set, integer bit clear) reads as the value its bits
    // spell out.
    double Value() const;
    // The exact extended form of v.
    static TExtended FromDouble(double v);
    // Replaces the bytes only when v differs from the value they hold, so a
    // value written back unchanged keeps the precision it was stored with.
    void SetValue(double v);

    bool operator==(const TExtended&) const = default;
};
