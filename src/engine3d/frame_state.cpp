/*
 * Sizes a queue and empties it; a negative capacity gives zero slots.
 */
#include "engine3d/frame_state.h"

#include <cstddef>

void face_queue::allocate(int32_t capacity) {
    storage_.assign(capacity > 0 ? static_cast<size_t>(capacity) : 0, nullptr);
    used_ = 0;
}
