#include "engine3d/gradient_noise.h"

#include <cmath>
#include <cstdint>

#include "engine3d/vector3D.h"

namespace {

constexpr int CELLS = 256;
constexpr int MASK = CELLS - 1;
constexpr int TABLE = CELLS + CELLS + 2;  // the second half repeats the first, so sums of two indices stay inside

int32_t permutation[TABLE];
vector3D gradients[TABLE];

// The table generator: the classic C library recurrence (15-bit results), owned here so the noise
// field is the same on every build and every run.
class table_random {
public:
    explicit table_random(uint32_t seed) : state_(seed) {}
    int32_t next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int32_t>((state_ >> 16) & 0x7FFFu);
    }

private:
    uint32_t state_;
};

// The lattice cell of t + 4096 and the offset inside it.
inline void place(float v, int32_t& cell, float& offset) {
    float t = v + 4096.0f;
    if (!(std::fabs(t) < 1e9f)) t = 4096.0f;
    const auto whole = static_cast<int32_t>(t);
    cell = whole & MASK;
    offset = t - static_cast<float>(whole);
}

inline float curve(float t) { return t * t * (3.0f - 2.0f * t); }

inline float lerp(float t, float a, float b) { return a + t * (b - a); }

inline float at(int32_t index, float rx, float ry, float rz) {
    const vector3D& g = gradients[index];
    return rx * g.x + ry * g.y + rz * g.z;
}

}  // namespace

void build_noise_tables() {
    table_random random(1);
    for (int i = 0; i < CELLS; ++i) {
        permutation[i] = i;
        vector3D g;
        float length2;
        do {
            g = {static_cast<float>(random.next() % (CELLS + CELLS) - CELLS) / CELLS,
                 static_cast<float>(random.next() % (CELLS + CELLS) - CELLS) / CELLS,
                 static_cast<float>(random.next() % (CELLS + CELLS) - CELLS) / CELLS};
            length2 = vector_dot(g, g);
        } while (length2 > 1.0f || length2 == 0.0f);
        vector_scale(gradients[i], g, 1.0f / std::sqrt(length2));
    }
    // The shuffle visits every second entry from the top, starting with the first entry of the copy
    // area: clearing it keeps every build equal to the first.
    permutation[CELLS] = 0;
    for (int i = CELLS; i > 0; i -= 2) {
        const int j = random.next() % CELLS;
        const int32_t k = permutation[i];
        permutation[i] = permutation[j];
        permutation[j] = k;
    }
    for (int i = 0; i < CELLS + 2; ++i) {
        permutation[CELLS + i] = permutation[i];
        gradients[CELLS + i] = gradients[i];
    }
}

float noise3(float x, float y, float z) {
    int32_t bx0, by0, bz0;
    float rx0, ry0, rz0;
    place(x, bx0, rx0);
    place(y, by0, ry0);
    place(z, bz0, rz0);
    const int32_t bx1 = (bx0 + 1) & MASK;
    const int32_t by1 = (by0 + 1) & MASK;
    const int32_t bz1 = (bz0 + 1) & MASK;
    const float rx1 = rx0 - 1.0f;
    const float ry1 = ry0 - 1.0f;
    const float rz1 = rz0 - 1.0f;

    const int32_t i = permutation[bx0];
    const int32_t j = permutation[bx1];
    const int32_t b00 = permutation[i + by0];
    const int32_t b10 = permutation[j + by0];
    const int32_t b01 = permutation[i + by1];
    const int32_t b11 = permutation[j + by1];

    const float sx = curve(rx0);
    const float sy = curve(ry0);
    const float sz = curve(rz0);

    float a = lerp(sx, at(b00 + bz0, rx0, ry0, rz0), at(b10 + bz0, rx1, ry0, rz0));
    float b = lerp(sx, at(b01 + bz0, rx0, ry1, rz0), at(b11 + bz0, rx1, ry1, rz0));
    const float c = lerp(sy, a, b);
    a = lerp(sx, at(b00 + bz1, rx0, ry0, rz1), at(b10 + bz1, rx1, ry0, rz1));
    b = lerp(sx, at(b01 + bz1, rx0, ry1, rz1), at(b11 + bz1, rx1, ry1, rz1));
    const float d = lerp(sy, a, b);
    return 1.5f * lerp(sz, c, d);
}
