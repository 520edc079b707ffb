// The bump light map: a warm spotlight over the middle of the band with cooler side lights high in the
// corners, so that a slope facing the centre catches the warm light and the edges of the scene pick up
// colour. The lower sides stay dark: the scrollers' darkest lines rise there. Where the scene is empty
// the map itself shows, so two faint searchlight beams cross behind it.
#include <cmath>

#include "assets.h"
#include "image_writers.h"
#include "paint.h"

namespace {

// The rows bump2D lights are 34 .. 172; the light is centred on them.
constexpr float centre_x = 160.0f, centre_y = 103.0f;

float falloff(float dx, float dy, float radius) {
    float d = std::hypot(dx, dy) / radius;
    return d >= 1.0f ? 0.0f : (1.0f - d * d) * (1.0f - d * d);
}

// A soft searchlight beam rising from (x0, y0) at the given angle from vertical.
float beam(float x, float y, float x0, float y0, float angle, float spread) {
    float dx = x - x0, dy = y0 - y;
    if (dy <= 0.0f) return 0.0f;
    float off = std::atan2(dx, dy) - angle;
    float across = off / spread;
    return std::exp(-across * across) * (0.4f + 0.6f * dy / y0);
}

}  // namespace

void make_light_map(const std::string& folder) {
    canvas light(frame_width, frame_height);
    for (int y = 0; y < frame_height; ++y)
        for (int x = 0; x < frame_width; ++x) {
            float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            float spot = falloff(fx - centre_x, (fy - centre_y) * 1.25f, 115.0f);
            float core = falloff(fx - centre_x + 18.0f, fy - centre_y + 20.0f, 55.0f);
            float left = falloff(fx - 20.0f, fy - 30.0f, 100.0f);
            float right = falloff(fx - 300.0f, fy - 30.0f, 100.0f);
            colour c = hex(0xB07A48) * (0.75f * spot) + hex(0xFFF0D0) * (0.45f * core) +
                       hex(0x8A2A9A) * (0.3f * left) + hex(0x1E7AA0) * (0.3f * right) +
                       hex(0x4060A0) * (0.22f * beam(fx, fy, 40.0f, 260.0f, 0.35f, 0.07f)) +
                       hex(0xA04080) * (0.22f * beam(fx, fy, 290.0f, 260.0f, -0.42f, 0.07f));
            light.at(x, y) = c;
        }
    write_jpeg(folder + "/light1.jpg", light, 95);
}
