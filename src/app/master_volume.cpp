/*
 * Clamps a requested music volume to its range and scales samples by it; at full volume the
 * samples are left untouched.
 */
#include "app/master_volume.h"

int clamp_master_volume(int volume) {
    return volume < 0 ? 0 : volume > full_master_volume ? full_master_volume : volume;
}

void apply_master_volume(int16_t* samples, size_t count, int volume) {
    if (volume == full_master_volume) return;
    // The product is computed in int, so no 16-bit overflow: sample 1000 at volume 128 gives
    // 1000*128/256 = 500.
    for (size_t i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(samples[i] * volume / full_master_volume);
}
