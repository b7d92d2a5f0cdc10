/*
 * Advances one shared state; seed 1 yields 41 first.
 */
#include "base/random.h"

namespace {
uint32_t state = 1;
}

void RandomSeed(uint32_t seed) { state = seed; }

int RandomNext() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fff);
}
