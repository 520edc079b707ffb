// The panels behind the scrollers: the show mixes each half and half over the embossed fair (picture2D's
// half blend), so the bright carousel and the red big top behind a box come through at half strength and
// the rows stay readable. Each is night dark in its scroller's hue, brighter at the top like the glass of
// a lit sign, with faint scan lines and a thin neon rim that the mix turns into a glow around the box.
#include <algorithm>
#include <cmath>

#include "assets.h"
#include "image_writers.h"
#include "paint.h"

namespace {

constexpr int panel_width = 164;
constexpr int panel_height = 120;

canvas panel(colour top, colour bottom, colour rim) {
    canvas c(panel_width, panel_height);
    for (int y = 0; y < panel_height; ++y) {
        const float k = (static_cast<float>(y) + 0.5f) / panel_height;
        const colour row = mix(top, bottom, smoothstep(0.0f, 0.7f, k)) * (y % 2 ? 0.8f : 1.0f);
        for (int x = 0; x < panel_width; ++x) {
            const int edge = std::min({x, y, panel_width - 1 - x, panel_height - 1 - y});
            c.at(x, y) = edge == 0 ? rim : edge == 1 ? mix(row, rim, 0.35f) : row;
        }
    }
    return c;
}

}  // namespace

void make_panels(const std::string& folder) {
    write_png(folder + "/panel1.png", panel(hex(0x1C2A5C), hex(0x02040E), hex(0x5A8CFF)));
    write_png(folder + "/panel2.png", panel(hex(0x4A1230), hex(0x0C0208), hex(0xFF5AA0)));
    write_png(folder + "/panel3.png", panel(hex(0x163E1C), hex(0x020C04), hex(0x6CE060)));
}
