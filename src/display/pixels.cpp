#include "display/pixels.h"

#include <cstring>

void fill_pixels(uint32_t* destination, uint32_t value, uint32_t count) {
    // Pairs of words per step, as the buffers are filled by whole even rows; the compiler vectorises it.
    const uint64_t pair = (uint64_t(value) << 32) | value;
    uint32_t pairs = count / 2;
    for (uint32_t i = 0; i < pairs; ++i) std::memcpy(destination + 2 * i, &pair, sizeof pair);
    if (count & 1) destination[count - 1] = value;
}

void copy_pixels(uint32_t* destination, const uint32_t* source, int32_t count) {
    if (count > 0) std::memcpy(destination, source, std::size_t(count) * sizeof(uint32_t));
}
