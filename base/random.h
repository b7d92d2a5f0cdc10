// The one process-wide pseudo-random generator, the same sequence on every
// platform: x = x * 214013 + 2531011; value = (x >> 16) & 0x7fff.
#pragma once
#include <cstdint>

constexpr int RANDOM_MAX = 32767;

void RandomSeed(uint32_t seed);  // the system's srand
int RandomNext();                // the system's rand: 0 .. 32767
