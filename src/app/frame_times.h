#pragma once
#include <cstdint>

// Frames are counted from the start of the show; frame n is the show at n / fps seconds. Times given in
// seconds map to frames the same way wherever they are asked for (carnival-render --at, the previewer's
// --at), so both show the same frame for the same time.

// The first frame at or after the time, and the last at or before it.
int64_t first_frame_at(double seconds, int32_t fps);
int64_t last_frame_by(double seconds, int32_t fps);
