#pragma once
#include <cstdint>
#include <limits>

#include "app/frame_times.h"
#include "render_options.h"

// Frames are counted from the start of the show (app/frame_times.h).
inline constexpr int64_t no_frame = std::numeric_limits<int64_t>::max();

// Which frames a run draws and which it writes.
struct frame_plan {
    int64_t first_written = 0;  // inclusive range; empty when first > last
    int64_t last_written = -1;
    int64_t last_drawn = 0;          // the run stops after this frame, or at the close (no_frame)
    int64_t ending_frame = no_frame;  // the first frame of the ending, drawn by its first iteration
};

frame_plan plan_frames(const render_options& options);

// The last frame a run draws: the plan's, or a bound on where the 16-second ending closes.
int64_t last_frame_bound(const frame_plan& plan, int32_t fps);

// Digits of the zero-padded frame numbers in file names: enough for every frame of the run, at least 6.
int32_t frame_name_digits(const frame_plan& plan, const render_options& options);
