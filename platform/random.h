#pragma once
// The random generator of a designed application (the Random method kind,
// the sample points of a new chart series): one per thread, because web
// sessions call methods on the web server's worker threads. Each thread's
// generator is seeded once, on its first draw, from the clock and the
// system's entropy source.

#include <cstdint>

// A number from 0 to range - 1, uniformly drawn; 0 for range 0; for a
// negative range a number from range + 1 to 0.
int32_t DrawRandomInteger(int32_t range);
// A number from 0 inclusive to 1 exclusive, uniformly drawn.
double DrawRandomFloat();
// Seeds the calling thread's generator, so that the draws after it repeat.
void SetRandomSeed(uint64_t seed);
