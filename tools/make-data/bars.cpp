// The letterbox bars: a striped big-top awning above the band, a harlequin marquee with bulbs and the
// party's name board below. The bottom bar is 68 rows so that the band it leaves (rows 34..171) is exactly
// what bump2D rewrites every frame: no row of the layer keeps old text or flash light.
#include <algorithm>
#include <cmath>

#include "assets.h"
#include "image_writers.h"
#include "lettering.h"
#include "paint.h"

namespace {

constexpr int top_rows = 34;
constexpr int bottom_rows = 68;
constexpr int stripe = 20;  // awning stripe width; one scallop per stripe

const colour red = hex(0xC8102E), cream = hex(0xF4E6C8), gold = hex(0xE8B04A), night = hex(0x0A0618);

// A gold rail with highlights along rows y0..y0+rows-1.
void draw_rail(canvas& bar, int y0, int rows) {
    for (int y = y0; y < y0 + rows; ++y) {
        float k = (static_cast<float>(y - y0) + 0.5f) / static_cast<float>(rows);
        float shine = 0.55f + 0.6f * std::sin(k * 3.14159265f) - 0.25f * k;
        for (int x = 0; x < bar.width; ++x) {
            float grain = 0.92f + 0.08f * value_noise(static_cast<float>(x), static_cast<float>(y), 6.0f, 7);
            bar.at(x, y) = gold * (shine * grain);
        }
    }
}

canvas top_bar() {
    canvas bar(frame_width, top_rows);
    for (int y = 0; y < top_rows; ++y)
        for (int x = 0; x < frame_width; ++x) bar.at(x, y) = night * (1.0f - static_cast<float>(y) / top_rows);
    // Fabric: alternating stripes, each shaded like a soft fold, hanging down to a scalloped hem.
    const int hem = 22;
    const float lobe = stripe * 0.5f;
    for (int y = 6; y < top_rows; ++y)
        for (int x = 0; x < frame_width; ++x) {
            int s = x / stripe;
            float local = (static_cast<float>(x % stripe) + 0.5f) / stripe;
            float dx = (local - 0.5f) * stripe, dy = static_cast<float>(y) + 0.5f - hem;
            float inside = y < hem ? 1.0f : std::clamp(lobe + 0.5f - std::hypot(dx, dy), 0.0f, 1.0f);
            if (inside <= 0) continue;
            float fold = 0.62f + 0.38f * std::sin(local * 3.14159265f);
            float sag = 1.0f - 0.25f * smoothstep(8, top_rows, static_cast<float>(y));
            colour c = (s % 2 ? cream : red) * (fold * sag);
            bar.blend(x, y, c, inside);
        }
    // A thin gold piping just inside the hem.
    for (int x = 0; x < frame_width; ++x) {
        float dx = (static_cast<float>(x % stripe) + 0.5f) - stripe * 0.5f;
        float edge = hem + std::sqrt(std::max(0.0f, lobe * lobe - dx * dx)) - 2.0f;
        int y = static_cast<int>(edge);
        bar.blend(x, y, gold, 0.7f * (1.0f - (edge - static_cast<float>(y))));
        bar.blend(x, y + 1, gold, 0.7f * (edge - static_cast<float>(y)));
    }
    draw_rail(bar, 0, 6);
    const colour bulbs[] = {hex(0xFFF2B0), hex(0xFF8A3C), hex(0xFFF2B0), hex(0xFF5FA8)};
    for (int i = 0; i < frame_width / stripe; ++i)
        draw_bulb(bar, (static_cast<float>(i) + 0.5f) * stripe, 3.0f, 1.8f, bulbs[i % 4]);
    return bar;
}

canvas bottom_bar() {
    canvas bar(frame_width, bottom_rows);
    const int panel_top = 4, panel_bottom = 28;
    // Harlequin diamonds on velvet, lit from the middle of the screen.
    const float dw = 20.0f, dh = static_cast<float>(panel_bottom - panel_top);
    for (int y = 0; y < bottom_rows; ++y)
        for (int x = 0; x < frame_width; ++x) {
            float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y - panel_top) + 0.5f;
            float u = fx / dw + fy / dh, v = fx / dw - fy / dh;
            int cell = static_cast<int>(std::floor(u)) + static_cast<int>(std::floor(v));
            float du = u - std::floor(u), dv = v - std::floor(v);
            float seam = std::min({du, 1 - du, dv, 1 - dv});
            colour diamond = (cell & 1) ? hex(0x6A0D2A) : hex(0x2A0B45);
            float light = 0.55f + 0.45f * (1.0f - std::abs(fx - frame_width * 0.5f) / (frame_width * 0.5f));
            colour c = diamond * light + gold * (0.35f * (1.0f - smoothstep(0.0f, 0.06f, seam)));
            bar.at(x, y) = c;
        }
    draw_rail(bar, 0, panel_top);
    draw_rail(bar, panel_bottom, 3);
    // Below the trim, a velvet name board with gold letters, then a last rail at the frame's edge.
    const int board_top = panel_bottom + 3, board_bottom = bottom_rows - 4;
    for (int y = board_top; y < board_bottom; ++y)
        for (int x = 0; x < frame_width; ++x) {
            float k = static_cast<float>(y - board_top) / static_cast<float>(board_bottom - board_top);
            float light = 0.5f + 0.5f * (1.0f - std::abs(static_cast<float>(x) - frame_width * 0.5f) / (frame_width * 0.5f));
            float grain = 0.9f + 0.1f * value_noise(static_cast<float>(x), static_cast<float>(y), 3.0f, 11);
            bar.at(x, y) = hex(0x3A0A24) * ((0.55f + 0.45f * std::sin(k * 3.14159265f)) * light * grain);
        }
    lettering_style name;
    name.cell = 2;
    name.top = hex(0xFFF4A0);
    name.bottom = hex(0xE08A1C);
    name.outline = hex(0x1A0408);
    name.outline_px = 1;
    name.shadow = hex(0x000000);
    name.shadow_dx = 1;
    name.shadow_dy = 2;
    const char* title = "PIXEL CARNIVAL 2027";
    draw_lettering(bar, title, (frame_width - lettering_width(title, name)) / 2,
                   (board_top + board_bottom - lettering_height(name)) / 2, name);
    draw_rail(bar, board_bottom, bottom_rows - board_bottom);
    const colour bulbs[] = {hex(0xFFF2B0), hex(0x7CF0FF), hex(0xFFF2B0), hex(0xFFB040)};
    for (int i = 0; i < frame_width / 20; ++i)
        draw_bulb(bar, static_cast<float>(i) * 20.0f + 10.0f, (panel_top + panel_bottom) * 0.5f, 2.2f, bulbs[i % 4]);
    return bar;
}

}  // namespace

void make_bars(const std::string& folder) {
    write_jpeg(folder + "/barra1.jpg", top_bar(), 95);
    write_jpeg(folder + "/barra2.jpg", bottom_bar(), 95);
}
