#include "app/frame_times.h"

#include <cmath>

namespace {

// Option times are decimal seconds: a tolerance keeps 22.5 s at 60 fps from becoming frame 1349.99999...
constexpr double frame_slack = 1e-6;

}  // namespace

int64_t first_frame_at(double seconds, int32_t fps) {
    return static_cast<int64_t>(std::ceil(seconds * fps - frame_slack));  // smallest n with n / fps >= seconds
}

int64_t last_frame_by(double seconds, int32_t fps) {
    return static_cast<int64_t>(std::floor(seconds * fps + frame_slack));  // largest n with n / fps <= seconds
}
