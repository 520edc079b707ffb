#pragma once
#include <cstdint>

// The generator behind particle emission and wind turbulence: a linear congruence giving values
// 0..32767, as rand() does. Every particle system owns one, seeded when the scene starts, so the same
// show always draws the same frames and a system's whole changing state is one copyable record.
struct particle_random {
    static constexpr float MAX = 32767.0f;

    uint32_t state = 1;

    void seed(uint32_t s) { state = s; }
    int32_t next() {
        state = state * 214013u + 2531011u;
        return static_cast<int32_t>((state >> 16) & 0x7FFFu);
    }
};
