#include "app/frame_times.h"

#include <cmath>

namespace {

// Option times are decimal seconds; the clock counts whole ms. A tolerance keeps 22.5 from becoming
// 22499.999... ms.
constexpr double ms_slack = 1e-6;

}  // namespace

int64_t first_frame_at(double seconds, int32_t fps) {
    const auto ms = static_cast<int64_t>(std::ceil(seconds * 1000.0 - ms_slack));
    return (ms * fps + 999) / 1000;  // smallest n with n x 1000 / fps >= ms
}

int64_t last_frame_by(double seconds, int32_t fps) {
    const auto ms = static_cast<int64_t>(std::floor(seconds * 1000.0 + ms_slack));
    return ((ms + 1) * fps + 999) / 1000 - 1;  // largest n with n x 1000 / fps < ms + 1
}
