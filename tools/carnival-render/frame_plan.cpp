/*
 * Turns the parsed options into frame ranges. With --at, a single frame is both drawn and written.
 * Otherwise the run draws up to --to, or on to the close, and writes frames only when they go to a
 * folder or a capture. last_frame_bound and frame_name_digits take that plan and size the frame
 * file names from it.
 */
#include "frame_plan.h"

#include <algorithm>

#include "app/intro_schedule.h"

frame_plan plan_frames(const render_options& o) {
    frame_plan plan;
    if (o.ending_at) plan.ending_frame = first_frame_at(*o.ending_at, o.fps);
    if (o.at) {
        plan.first_written = plan.last_written = plan.last_drawn = first_frame_at(*o.at, o.fps);
        return plan;
    }
    plan.last_drawn = o.to ? last_frame_by(*o.to, o.fps) : no_frame;
    if (!o.out_dir.empty() || capturing(o)) {
        plan.first_written = first_frame_at(o.from.value_or(0.0), o.fps);
        plan.last_written = plan.last_drawn;
    }
    return plan;
}

int64_t last_frame_bound(const frame_plan& plan, int32_t fps) {
    // Without --to the run ends with the ending: its length on its clock and a frame, within a second more.
    return plan.last_drawn != no_frame ? plan.last_drawn
                                       : plan.ending_frame + static_cast<int64_t>(ending_seconds + 1) * fps;
}

int32_t frame_name_digits(const frame_plan& plan, const render_options& o) {
    const int64_t last = last_frame_bound(plan, o.fps);
    int32_t digits = 1;
    // Counts the decimal digits of last: 1620 gives 4, which is then raised to 6.
    for (int64_t n = last; n >= 10; n /= 10) ++digits;
    return std::max(digits, 6);
}
