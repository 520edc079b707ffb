#pragma once
#include <cstdint>

// Frames are counted from the start of the show; frame n begins at floor(n x 1000 / fps) ms of the clock.
// Times given in seconds map to frames the same way wherever they are asked for (carnival-render --at,
// the previewer's --at), so both show the same frame for the same time.

// The first frame that begins at or after the time, and the last that begins at or before it.
int64_t first_frame_at(double seconds, int32_t fps);
int64_t last_frame_by(double seconds, int32_t fps);
