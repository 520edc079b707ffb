#pragma once
#include <bit>
#include <cstdint>

// A set of shape indices (0 .. 127, a scene holds at most 100), visited in increasing order, which is
// the scene's list order.
struct ray_shape_set {
    uint64_t words[2] = {0, 0};

    void insert(int32_t i) { words[i >> 6] |= uint64_t{1} << (i & 63); }
    void erase(int32_t i) { words[i >> 6] &= ~(uint64_t{1} << (i & 63)); }
    bool contains(int32_t i) const { return (words[i >> 6] >> (i & 63)) & 1u; }
    void clear() { words[0] = words[1] = 0; }
    bool empty() const { return (words[0] | words[1]) == 0; }
    ray_shape_set& operator|=(const ray_shape_set& o) {
        words[0] |= o.words[0];
        words[1] |= o.words[1];
        return *this;
    }
    ray_shape_set& operator&=(const ray_shape_set& o) {
        words[0] &= o.words[0];
        words[1] &= o.words[1];
        return *this;
    }

    // Calls visit(i) for each member in increasing order until it returns true; returns whether one did.
    template <class Visit>
    bool any_of(Visit visit) const {
        for (int32_t w = 0; w < 2; ++w) {
            for (uint64_t bits = words[w]; bits != 0; bits &= bits - 1) {
                if (visit(w * 64 + std::countr_zero(bits))) return true;
            }
        }
        return false;
    }
};
