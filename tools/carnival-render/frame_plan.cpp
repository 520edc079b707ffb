#include "frame_plan.h"

#include <algorithm>

frame_plan plan_frames(const render_options& o) {
    frame_plan plan;
    if (o.ending_at) plan.ending_frame = first_frame_at(*o.ending_at, o.fps);
    if (o.at) {
        plan.first_written = plan.last_written = plan.last_drawn = first_frame_at(*o.at, o.fps);
        return plan;
    }
    plan.last_drawn = o.to ? last_frame_by(*o.to, o.fps) : no_frame;
    if (!o.out_dir.empty()) {
        plan.first_written = first_frame_at(*o.from, o.fps);
        plan.last_written = plan.last_drawn;
    }
    return plan;
}

int32_t frame_name_digits(const frame_plan& plan, const render_options& o) {
    // Without --to the run ends with the ending, which lasts 16 s of the clock plus a frame.
    int64_t last = plan.last_written;
    if (last == no_frame) last = plan.ending_frame + static_cast<int64_t>(17) * o.fps;
    int32_t digits = 1;
    for (int64_t n = last; n >= 10; n /= 10) ++digits;
    return std::max(digits, 6);
}
