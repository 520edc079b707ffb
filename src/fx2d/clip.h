#pragma once
#include <algorithm>
#include <cstdint>

// The part of a run of `length` pixels placed at `position` that lies inside 0 ... limit - 1:
// the first `skip` source pixels fall before 0, the visible ones start at `start` and number `count`.
struct clipped_run {
    int32_t skip;
    int32_t start;
    int32_t count;
};

inline clipped_run clip_run(int64_t position, int64_t length, int64_t limit) {
    const int64_t skip = position < 0 ? -position : 0;
    const int64_t start = position + skip;
    const int64_t end = std::min(position + length, limit);
    if (end <= start) return {0, 0, 0};
    return {int32_t(skip), int32_t(start), int32_t(end - start)};
}
