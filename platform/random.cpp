/*
 * Draws uniform integers and fractions from a per-thread 64-bit Mersenne Twister, built and
 * clock-seeded on that thread's first use; SetRandomSeed reseeds only the calling thread's
 * generator.
 */
#include "platform/random.h"

#include <chrono>
#include <functional>
#include <random>
#include <thread>

namespace {
uint64_t ClockSeed() {
    std::random_device device;
    const auto ticks = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    const auto thread = static_cast<uint64_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    // The thread-id hash is multiplied in so that threads starting in the same clock tick still
    // get different seeds.
    return ticks ^ (uint64_t{device()} << 32 | device()) ^ (thread * 0x9E3779B97F4A7C15ull);
}

std::mt19937_64& Generator() {
    thread_local std::mt19937_64 generator(ClockSeed());
    return generator;
}
} // namespace

int32_t DrawRandomInteger(int32_t range) {
    if (range == 0) return 0;
    // The span is 64-bit because negating INT32_MIN overflows int32_t; range -5 draws 0..4 and
    // returns its negation.
    const int64_t span = range < 0 ? -int64_t{range} : int64_t{range};
    const int64_t value = std::uniform_int_distribution<int64_t>(0, span - 1)(Generator());
    return static_cast<int32_t>(range < 0 ? -value : value);
}

double DrawRandomFloat() {
    // the top 53 bits as the fraction: never 1, whatever the rounding
    return static_cast<double>(Generator()() >> 11) * 0x1.0p-53;
}

void SetRandomSeed(uint64_t seed) { Generator().seed(seed); }
