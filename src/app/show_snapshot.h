#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/intro_show.h"
#include "engine3d/scene_player.h"

// Everything of a loaded show that one frame leaves to the next: the clocks' times and the demo time, the
// ending's state, the frame and layer pictures (effects read and add to what is there), the scene's depth
// scheme and particles, and the music's volume. Saved after a frame and restored later into a show loaded
// from the same data, with its platform's clock put back to the same moment, it makes the next frame
// exactly the one that followed the save. The platform's clock is not part of it.
struct show_snapshot {
    double demo_time = 0.0;
    demo_timer_times main;
    demo_timer_times ending;
    double ending_time = 0.0;
    float ending_start_volume = 0.0f;
    int master_volume = 0;
    std::vector<uint32_t> frame;
    std::vector<uint32_t> layer;
    scene_snapshot scene;

    // The bytes the snapshot holds (its pictures, depth values and particles).
    std::size_t bytes() const;
};

// Both reuse the snapshot's storage once it has the show's sizes.
void save_show(const intro_show& show, show_snapshot& into);
void restore_show(intro_show& show, const show_snapshot& from);
