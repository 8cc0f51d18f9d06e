#pragma once
// Shared by the benchmarks: a small deterministic generator (xorshift), so
// the generated data does not depend on the standard library's distributions,
// and the median of a set of timings.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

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

// The middle value, or the mean of the two middle ones; 0 for none.
inline double MedianOf(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}
