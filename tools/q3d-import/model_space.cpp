#include "model_space.h"

#include <algorithm>
#include <cmath>

void axis_angle(const quaternion& q, q3d_vec& file_axis, float& angle) {
    // q and -q are the same turn: take the one whose angle is at most pi.
    const double sign = q.w < 0 ? -1.0 : 1.0;
    const double x = sign * q.x, y = sign * q.y, z = sign * q.z, w = sign * q.w;
    const double s = std::sqrt(x * x + y * y + z * z);
    angle = static_cast<float>(2.0 * std::atan2(s, w));
    if (s < 1e-12) {
        file_axis = {0.0f, 0.0f, 1.0f};
        angle = 0.0f;
        return;
    }
    file_axis = file_vec({static_cast<float>(x / s), static_cast<float>(y / s), static_cast<float>(z / s)});
}
