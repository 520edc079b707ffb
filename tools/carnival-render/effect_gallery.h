#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "display/imagebuffer.h"

// The effects the show does not schedule, each set up to be seen on its own. The gallery schedules
// every effect over the whole 90-second loop, so demo time t = seconds / 90.

// One running instance: called for its frames in time order with the source picture (for effects that
// work on one) and the demo time; returns the picture of that frame, which stays valid until the next
// call.
using gallery_frame = std::function<const imagebuffer&(const imagebuffer& source, double t)>;

struct gallery_entry {
    const char* name;
    bool uses_source;    // works on a picture; otherwise draws from nothing
    bool carries_state;  // a frame depends on the frames before it (trails, phases)
    // A fresh instance, configured and initialised, drawing width x height frames.
    gallery_frame (*start)(int32_t width, int32_t height);
};

std::span<const gallery_entry> gallery_entries();
// Null when no entry has that name.
const gallery_entry* find_gallery_entry(std::string_view name);
