// The end picture: the carnival at night (sky, fireworks, a Ferris wheel, the big top, strings of
// bulbs and a farewell line), painted whole and cut into twelve 80 x 80 tiles, rows of four.
// The upper half stays dark because the ending adds its words there.
#include <algorithm>
#include <cmath>
#include <string>

#include "assets.h"
#include "image_writers.h"
#include "lettering.h"
#include "paint.h"

namespace {

// 320 / 80 gives four columns and 240 / 80 gives three rows, which is twelve tiles.
constexpr int tile = 80;
constexpr float pi = 3.14159265f;
// The sky gradient is spread over rows 0 to ground. The ground band is painted from this row down.
constexpr int ground = 214;

void sky(canvas& c) {
    const gradient_stop stops[] = {{0.0f, hex(0x03020E)}, {0.45f, hex(0x120A30)}, {0.8f, hex(0x3A1450)}, {1.0f, hex(0x6A2458)}};
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            c.at(x, y) = gradient(stops, 4, static_cast<float>(y) / ground);
    for (int i = 0; i < 140; ++i) {
        int x = static_cast<int>(hash01(i, 0, 41) * c.width);
        // A product of two 0..1 values is never larger than either one, which pulls stars toward
        // the top. Brightness also fades as y nears the ground.
        int y = static_cast<int>(hash01(i, 1, 41) * hash01(i, 2, 41) * ground);
        float b = 0.25f + 0.75f * hash01(i, 3, 41) * (1.0f - static_cast<float>(y) / ground);
        c.add(x, y, mix(hex(0xFFFFFF), hex(0xA0C8FF), hash01(i, 4, 41)), b);
        // Only stars brighter than 0.8 get a faint pixel on each of their four sides.
        if (b > 0.8f) {
            c.add(x - 1, y, hex(0xA0C8FF), 0.3f);
            c.add(x + 1, y, hex(0xA0C8FF), 0.3f);
            c.add(x, y - 1, hex(0xA0C8FF), 0.3f);
            c.add(x, y + 1, hex(0xA0C8FF), 0.3f);
        }
    }
    // A crescent moon in the top-right corner, clear of the words.
    add_glow(c, 292.0f, 26.0f, 40.0f, hex(0x6070A0), 0.35f);
    for (int y = 10; y < 42; ++y)
        for (int x = 276; x < 308; ++x) {
            float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            // Both discs get a one-pixel soft edge from the clamp. The shadow disc is offset by
            // (+6, −5) and cuts the lit disc down to a crescent. At the moon's centre, lit is 1,
            // but the shadow centre is about 7.8 px away, so shadow is 1 and the centre stays
            // dark.
            float lit = std::clamp(13.5f - std::hypot(fx - 292.0f, fy - 26.0f), 0.0f, 1.0f);
            float shadow = std::clamp(12.5f - std::hypot(fx - 298.0f, fy - 21.0f), 0.0f, 1.0f);
            c.blend(x, y, hex(0xFFF4D8), lit * (1.0f - shadow));
        }
}

void firework(canvas& c, float cx, float cy, float radius, colour col, uint32_t seed) {
    add_glow(c, cx, cy, radius * 1.2f, col, 0.18f);
    const int rays = 22;
    for (int i = 0; i < rays; ++i) {
        // Each of the 22 rays is turned by up to half a step and given a length between 75% and
        // 100% of the radius.
        float a = (static_cast<float>(i) + hash01(i, 0, seed) * 0.5f) / rays * 2.0f * pi;
        float len = radius * (0.75f + 0.25f * hash01(i, 1, seed));
        for (int k = 3; k <= 9; ++k) {
            float r = len * static_cast<float>(k) / 9.0f;
            // The r × r × 0.004 term makes the sparks droop: at r = 34 the tip sits about 4.6 px
            // lower. Dots k = 3..9 run from a third of the way out to the tip and get brighter
            // outward.
            float x = cx + std::cos(a) * r, y = cy + std::sin(a) * r + r * r * 0.004f;
            c.add(static_cast<int>(x), static_cast<int>(y), col, 0.25f + 0.08f * static_cast<float>(k));
        }
        float x = cx + std::cos(a) * len, y = cy + std::sin(a) * len + len * len * 0.004f;
        fill_disc(c, x, y, 1.0f, mix(col, hex(0xFFFFFF), 0.6f), 0.9f);
    }
}

void hills(canvas& c) {
    for (int x = 0; x < c.width; ++x) {
        float fx = static_cast<float>(x);
        // Fills each column from its noisy hilltop down to the bottom. The ground rows below are
        // then repainted by the next loop.
        float top = 196.0f - 10.0f * value_noise(fx, 0.0f, 40.0f, 51) - 6.0f * value_noise(fx, 3.0f, 13.0f, 52);
        for (int y = static_cast<int>(top); y < c.height; ++y) c.at(x, y) = hex(0x0C0818);
    }
    for (int y = ground; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            // k runs from 0 at the ground row toward 1 at the bottom edge, which is 26 rows
            // further down.
            float k = static_cast<float>(y - ground) / (c.height - ground);
            c.at(x, y) = mix(hex(0x1A0E1E), hex(0x08040A), k);
        }
}

// Later parts cover earlier ones, so the drawing order is legs, spokes, rims, cars, bulbs and then
// the hub.
void ferris_wheel(canvas& c, float cx, float cy, float r) {
    const colour steel = hex(0x8A7AA8);
    // Legs to the ground.
    draw_line(c, cx, cy, cx - r * 0.55f, ground + 4.0f, 2.5f, hex(0x4A3A60), 1.0f);
    draw_line(c, cx, cy, cx + r * 0.55f, ground + 4.0f, 2.5f, hex(0x4A3A60), 1.0f);
    const int spokes = 12;
    for (int i = 0; i < spokes; ++i) {
        // Spokes and cars share the 0.13 rad offset, so each car hangs from the end of a spoke.
        float a = static_cast<float>(i) / spokes * 2.0f * pi + 0.13f;
        draw_line(c, cx, cy, cx + std::cos(a) * r, cy + std::sin(a) * r, 1.0f, steel, 0.8f);
    }
    // Each rim is drawn as 360 short segments: the outer one at r and the inner one at 0.62 r.
    for (int i = 0; i < 360; ++i) {
        float a = static_cast<float>(i) / 360.0f * 2.0f * pi, a2 = static_cast<float>(i + 1) / 360.0f * 2.0f * pi;
        draw_line(c, cx + std::cos(a) * r, cy + std::sin(a) * r, cx + std::cos(a2) * r, cy + std::sin(a2) * r, 2.0f, steel, 1.0f);
        draw_line(c, cx + std::cos(a) * r * 0.62f, cy + std::sin(a) * r * 0.62f, cx + std::cos(a2) * r * 0.62f,
                  cy + std::sin(a2) * r * 0.62f, 1.0f, steel, 0.7f);
    }
    const colour cars[] = {hex(0xFF4060), hex(0xFFC040), hex(0x40D0FF), hex(0x9CFF6A)};
    for (int i = 0; i < spokes; ++i) {
        float a = static_cast<float>(i) / spokes * 2.0f * pi + 0.13f;
        float x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
        // Each car is a 7 × 7 block starting 2 px below the spoke end. The two adds give it lit
        // windows.
        for (int dy = 2; dy < 9; ++dy)
            for (int dx = -3; dx <= 3; ++dx) c.blend(static_cast<int>(x) + dx, static_cast<int>(y) + dy, cars[i % 4] * 0.85f, 1.0f);
        c.add(static_cast<int>(x) - 1, static_cast<int>(y) + 4, hex(0xFFF2C0), 0.8f);
        c.add(static_cast<int>(x) + 1, static_cast<int>(y) + 4, hex(0xFFF2C0), 0.8f);
    }
    for (int i = 0; i < 36; ++i) {
        float a = static_cast<float>(i) / 36.0f * 2.0f * pi;
        draw_bulb(c, cx + std::cos(a) * r, cy + std::sin(a) * r, 1.2f, i % 2 ? hex(0xFFF2B0) : hex(0xFF70C0));
    }
    draw_bulb(c, cx, cy, 3.0f, hex(0xFFD060));
}

void big_top(canvas& c, float cx, float half, float height) {
    // With height 78, the base is row 216, the eave about 180.9 and the peak 138.
    const float base = ground + 2.0f, eave = base - height * 0.45f, peak = base - height;
    add_glow(c, cx, base - 10.0f, half * 1.5f, hex(0xFF9040), 0.3f);
    for (int y = static_cast<int>(peak); y < static_cast<int>(base); ++y)
        for (int x = static_cast<int>(cx - half - 2); x <= static_cast<int>(cx + half + 2); ++x) {
            float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f, dx = fx - cx;
            float roof_t = (fy - peak) / (eave - peak);
            // Adding 1000 keeps the fmod argument positive, so the sawtooth repeats every 12 px on
            // both sides of the centre. The hem reaches eave + 4 at each tooth's middle and about
            // eave at its ends.
            float scallop = eave + 4.0f - std::abs(std::fmod(dx + 1000.0f, 12.0f) - 6.0f) * 0.66f;
            // roof_t runs from 0 at the peak to 1 at the eave. The half-width half × (0.6 t² + 0.4
            // t) curves the roof and meets the full half-width at the eave.
            bool in_roof = fy < eave && std::abs(dx) < half * roof_t * roof_t * 0.6f + half * roof_t * 0.4f;
            bool in_eave = fy >= eave && fy < scallop && std::abs(dx) < half;
            bool in_wall = fy >= eave && std::abs(dx) < half * 0.86f;
            if (!(in_roof || in_eave || in_wall)) continue;
            float u = in_roof ? dx / std::max(1.0f, half * roof_t) : dx / half;
            // u spans about −1..1, so u × 5 gives ten stripes. Adding 100 keeps the floor
            // positive, because % of a negative int would give −1 and break the alternation.
            int stripe = static_cast<int>(std::floor(u * 5.0f + 100.0f));
            colour col = stripe % 2 ? hex(0xF0DCC0) : hex(0xC01830);
            float shade = 0.55f + 0.45f * std::cos(u * pi * 0.5f);
            if (in_wall && !in_eave) shade *= 0.8f;
            // The entrance is the part of the wall within 9 px of the centre and more than 8 px
            // below the eave.
            if (in_wall && !in_eave && std::abs(dx) < 9.0f && fy > eave + 8.0f) {
                col = mix(hex(0xFFB050), hex(0xFFE8A0), (fy - eave) / (base - eave));  // the lit entrance
                shade = 1.0f;
            }
            c.at(x, y) = col * shade;
        }
    draw_line(c, cx, peak, cx, peak - 12.0f, 1.2f, hex(0xC8A060), 1.0f);
    // The flag's rows are 10 − 3 × |y − 3| + 1 pixels wide, which is 2, 5, 8, 11, 8, 5 and 2. This
    // makes a pennant pointing right from the top of the pole.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x <= 10 - 3 * std::abs(y - 3); ++x)
            c.blend(static_cast<int>(cx) + 1 + x, static_cast<int>(peak) - 12 + y, hex(0xFFD23C), 1.0f);
}

// Bulbs hanging on a sagging wire between two points.
void bulb_string(canvas& c, float x0, float y0, float x1, float y1, float sag, int bulbs) {
    float px = x0, py = y0;
    for (int i = 1; i <= 64; ++i) {
        float t = static_cast<float>(i) / 64.0f;
        // sag × 4t(1 − t) is zero at both ends and equals sag at the midpoint, t = 0.5.
        float x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t + sag * 4.0f * t * (1.0f - t);
        draw_line(c, px, py, x, y, 0.8f, hex(0x2A2030), 1.0f);
        px = x;
        py = y;
    }
    const colour colours[] = {hex(0xFFF2B0), hex(0xFF5FA8), hex(0x7CF0FF), hex(0xFFB040)};
    // Starting at 1 and stopping before `bulbs` leaves the two end points without a bulb. Each
    // bulb hangs 1.5 px below the wire.
    for (int i = 1; i < bulbs; ++i) {
        float t = static_cast<float>(i) / bulbs;
        draw_bulb(c, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + sag * 4.0f * t * (1.0f - t) + 1.5f, 1.3f, colours[i % 4]);
    }
}

canvas end_picture() {
    canvas c(frame_width, frame_height);
    // hills() covers the lower sky and any low fireworks. The wheel, tent and strings are painted
    // over the hills.
    sky(c);
    firework(c, 248.0f, 62.0f, 34.0f, hex(0xFF5FA8), 61);
    firework(c, 196.0f, 30.0f, 20.0f, hex(0x7CF0FF), 62);
    firework(c, 92.0f, 18.0f, 16.0f, hex(0xFFD23C), 63);
    hills(c);
    ferris_wheel(c, 66.0f, 156.0f, 52.0f);
    big_top(c, 196.0f, 62.0f, 78.0f);
    // The two strings meet at (196, 140), just below the tent's peak.
    bulb_string(c, 66.0f, 104.0f, 196.0f, 140.0f, 14.0f, 12);
    bulb_string(c, 196.0f, 140.0f, 320.0f, 150.0f, 12.0f, 10);
    lettering_style caption;
    caption.cell = 2;
    caption.top = hex(0xFFF4B0);
    caption.bottom = hex(0xFFA040);
    caption.bevel = 0.0f;
    caption.outline = hex(0x200808);
    caption.outline_px = 1;
    const char* line = "SEE YOU AT THE CARNIVAL!";
    // The caption is centred across the width and sits in the ground band starting at row 223.
    draw_lettering(c, line, (c.width - lettering_width(line, caption)) / 2, 223, caption);
    return c;
}

}  // namespace

void make_end_picture(const std::string& folder) {
    const canvas whole = end_picture();
    // Tile i is taken from column i % 4 and row i / 4. For example, i = 5 is cut at (80, 80) and
    // written as vorla6.png.
    for (int i = 0; i < 12; ++i)
        write_png(folder + "/vorla" + std::to_string(i + 1) + ".png", whole.crop((i % 4) * tile, (i / 4) * tile, tile, tile));
}
