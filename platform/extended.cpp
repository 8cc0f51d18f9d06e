/*
 * Converts between the 10-byte extended format and double without relying on long double. Value
 * assembles the 64-bit significand and the sign-and-exponent word from the little-endian bytes. It
 * normalises the significand and rounds it to the bits a double keeps, using roundShift.
 * FromDouble splits a double with frexp into a significand that fills all 64 bits. SetValue
 * compares a new double with the decoded current value before re-encoding it.
 */
#include "platform/extended.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {
constexpr int kBias = 16383;

// m / 2^shift rounded to the nearest integer, ties to even.
uint64_t roundShift(uint64_t m, int shift) {
    // With a shift above 64, even the top bit is worth less than half, so the result is 0. At
    // exactly 64 the top bit is the half itself: it rounds up only when a lower bit is also set,
    // and a tie goes to the even quotient 0.
    if (shift <= 0) return m;
    if (shift > 64) return 0;
    if (shift == 64) return (m >> 63) && (m & ~(uint64_t{1} << 63)) ? 1 : 0;
    const uint64_t q = m >> shift;
    const uint64_t r = m & ((uint64_t{1} << shift) - 1);
    const uint64_t half = uint64_t{1} << (shift - 1);
    // For m = 0b1011 and shift 2, q is 2 and r is 3, above the half of 2, so the result is 3. For
    // m = 0b1010, r equals the half and q = 2 is even, so the result stays 2.
    return (r > half || (r == half && (q & 1))) ? q + 1 : q;
}
} // namespace

double TExtended::Value() const {
    uint64_t m = 0;
    for (int i = 7; i >= 0; --i) m = (m << 8) | Bytes[static_cast<size_t>(i)];
    const int se = Bytes[8] | (Bytes[9] << 8);
    const bool negative = (se & 0x8000) != 0;
    const int e = se & 0x7FFF;
    double v;
    if (e == 0x7FFF) {
        // the integer bit is not looked at: only the fraction tells infinity from NaN
        v = (m & ~(uint64_t{1} << 63)) == 0 ? std::numeric_limits<double>::infinity()
                                            : std::numeric_limits<double>::quiet_NaN();
    } else if (m == 0) {
        v = 0.0;
    } else {
        // value = m * 2^(exponent - 63), denormals with the smallest exponent
        int exponent = (e == 0 ? 1 : e) - kBias;
        while (!(m >> 63)) {  // normalise so the top bit is set
            m <<= 1;
            --exponent;
        }
        // 53 significant bits for a normal double, fewer below 2^-1022
        int shift = 11;
        // Below 2^-1022 a double loses one significand bit per binade. At exponent -1030 the shift
        // is 11 + 8 = 19, which leaves 45 bits.
        if (exponent < -1022) shift += -1022 - exponent;
        const uint64_t q = roundShift(m, shift);
        // When rounding carries q up to 2^53, ldexp takes it as the next power of two. An exponent
        // past the double range makes ldexp return infinity.
        v = std::ldexp(static_cast<double>(q), exponent - 63 + shift);
    }
    return negative ? -v : v;
}

TExtended TExtended::FromDouble(double v) {
    TExtended x;
    uint64_t m = 0;
    int e = 0;
    const bool negative = std::signbit(v);
    if (std::isnan(v)) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        e = 0x7FFF;
        // Both top significand bits are set so that the result reads as a NaN. The double's 52
        // fraction bits are kept just below them.
        m = (uint64_t{3} << 62) | ((bits & ((uint64_t{1} << 52) - 1)) << 11);
    } else if (std::isinf(v)) {
        e = 0x7FFF;
        m = uint64_t{1} << 63;
    } else if (v != 0.0) {
        int exp2 = 0;
        const double f = std::frexp(std::fabs(v), &exp2);  // f in [0.5, 1)
        // The product f x 2^64 is exact and lies in [2^63, 2^64), so the integer bit is always
        // set. For 1.0, frexp gives 0.5 with exp2 = 1, so m is 2^63 and e is the bias.
        m = static_cast<uint64_t>(std::ldexp(f, 64));
        e = exp2 - 1 + kBias;
    }
    for (int i = 0; i < 8; ++i) x.Bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(m >> (8 * i));
    const int se = e | (negative ? 0x8000 : 0);
    x.Bytes[8] = static_cast<uint8_t>(se);
    x.Bytes[9] = static_cast<uint8_t>(se >> 8);
    return x;
}

void TExtended::SetValue(double v) {
    // -0 and +0 count as different here, and any NaN counts as equal to any NaN. Writing a NaN
    // over a NaN therefore keeps the stored payload.
    const double now = Value();
    const bool same = (std::isnan(now) && std::isnan(v)) ||
                      (now == v && std::signbit(now) == std::signbit(v));
    if (!same) *this = FromDouble(v);
}
