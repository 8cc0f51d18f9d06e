#pragma once
// Shared by the benchmarks: a small deterministic generator (xorshift), so
// the generated data does not depend on the standard library's distributions.

#include <array>
#include <cstddef>
#include <cstdint>

class TMix {
public:
    explicit TMix(uint32_t seed) : state_(seed) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // 0 .. n-1
    uint32_t Below(uint32_t n) { return Next() % n; }
    template <size_t N> const char* Pick(const std::array<const char*, N>& words) { return words[Below(N)]; }

private:
    uint32_t state_;
};
