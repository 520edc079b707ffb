// The three logos beside the scrollers: the party (a circus poster), its organisers (a neon sign) and
// the crew that made the invitation (a popcorn stand). All are 144 x 128: at their centres they stay
// inside the frame's band and clear of the 168-pixel-wide scroller column beside them.
#include <algorithm>
#include <cmath>

#include "assets.h"
#include "image_writers.h"
#include "lettering.h"
#include "paint.h"

namespace {

constexpr int logo_width = 144;
constexpr int logo_height = 128;
constexpr float pi = 3.14159265f;

void centred(canvas& c, const char* text, int y, const lettering_style& style) {
    // Integer division puts an odd leftover pixel on the right; a word wider than the canvas gets
    // a negative x and is clipped by draw_lettering.
    draw_lettering(c, text, (c.width - lettering_width(text, style)) / 2, y, style);
}

// A gold frame with a chase of bulbs, shared by the poster and the popcorn stand.
void marquee_frame(canvas& c, int thickness, colour bulb_a, colour bulb_b) {
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            // d is the distance to the nearest edge; inside the band brightness follows sin across
            // it: with thickness 6, d 0 gives k ≈ 0.083 and factor ≈ 0.68, while d 2 and d 3 both
            // give about 1.03.
            int d = std::min({x, y, c.width - 1 - x, c.height - 1 - y});
            if (d >= thickness) continue;
            float k = (static_cast<float>(d) + 0.5f) / static_cast<float>(thickness);
            c.at(x, y) = hex(0xE8B04A) * (0.55f + 0.5f * std::sin(k * pi));
        }
    float mid = static_cast<float>(thickness) * 0.5f;
    int i = 0;
    // i keeps counting into the side loop so the bulb colours keep alternating around the frame;
    // each opposite row takes the other colour of its pair so facing bulbs differ.
    for (int x = 8; x < c.width - 4; x += 12, ++i) {
        draw_bulb(c, static_cast<float>(x), mid, 1.6f, i % 2 ? bulb_a : bulb_b);
        draw_bulb(c, static_cast<float>(x), static_cast<float>(c.height) - mid, 1.6f, i % 2 ? bulb_b : bulb_a);
    }
    // Side bulbs start at 20 and stop before height−12, leaving the corners to the top and bottom
    // rows.
    for (int y = 20; y < c.height - 12; y += 12, ++i) {
        draw_bulb(c, mid, static_cast<float>(y), 1.6f, i % 2 ? bulb_a : bulb_b);
        draw_bulb(c, static_cast<float>(c.width) - mid, static_cast<float>(y), 1.6f, i % 2 ? bulb_b : bulb_a);
    }
}

// A small striped big top: cone roof, scalloped eaves, walls and a pennant.
void big_top(canvas& c, float cx, float base, float half_width, float height) {
    const float roof = height * 0.45f, eave = base - height * 0.55f;
    for (int y = static_cast<int>(base - height - 8); y < static_cast<int>(base); ++y)
        for (int x = static_cast<int>(cx - half_width - 2); x <= static_cast<int>(cx + half_width + 2); ++x) {
            float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            float dx = fx - cx;
            bool in_roof = fy >= eave - roof && fy < eave && std::abs(dx) < half_width * (fy - (eave - roof)) / roof;
            bool in_wall = fy >= eave && std::abs(dx) < half_width * 0.82f;
            // A triangle wave of period 8 along dx, from eave+3 to eave; the +800 keeps fmod's
            // argument positive so the teeth don't flip at the centre.
            float scallop = eave + 3.0f - std::abs(std::fmod(dx + 100.0f * 8.0f, 8.0f) - 4.0f) * 0.75f;
            bool in_eave = fy >= eave && fy < scallop && std::abs(dx) < half_width;
            if (!(in_roof || in_wall || in_eave)) continue;
            // On the roof, dx over depth below the apex tracks the angle, so stripes fan from the
            // apex; max(1, …) avoids dividing by zero at the tip. On walls stripes are vertical,
            // 0.16·half_width wide (6.4 px at half_width 40).
            float angle = in_roof ? dx / std::max(1.0f, fy - (eave - roof)) : dx / (half_width * 0.16f) / 6.0f;
            // The +100 keeps band non-negative for negative dx, so % 2 alternates evenly across
            // the centre line.
            int band = static_cast<int>(std::floor(angle * 6.0f + 100.0f));
            colour stripe = band % 2 ? hex(0xF4E6C8) : hex(0xD01C36);
            float shade = 0.75f + 0.25f * std::cos(dx / half_width * pi * 0.5f);
            if (in_wall && !in_eave && std::abs(dx) < half_width * 0.14f) stripe = hex(0x1A0A10);  // the doorway
            c.at(x, y) = stripe * shade;
        }
    draw_line(c, cx, eave - roof, cx, eave - roof - 9.0f, 1.2f, hex(0xC8A060), 1.0f);
    // Pennant rows have widths 5, 7, 9, 7, 5, starting one pixel right of the pole's top.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x <= 8 - 2 * std::abs(y - 2); ++x)
            c.blend(static_cast<int>(cx) + 1 + x, static_cast<int>(eave - roof) - 9 + y, hex(0xFFD23C), 1.0f);
}

canvas party_poster() {
    canvas c(logo_width, logo_height);
    // Sunburst rays from behind the tent, darkening toward the corners.
    for (int y = 0; y < logo_height; ++y)
        for (int x = 0; x < logo_width; ++x) {
            // Rays radiate from (72, 112) inside the tent; cos(18a) gives 18 bright rays around
            // the circle.
            float dx = static_cast<float>(x) + 0.5f - 72.0f, dy = static_cast<float>(y) + 0.5f - 112.0f;
            float a = std::atan2(dy, dx);
            float ray = 0.5f + 0.5f * std::cos(a * 18.0f);
            colour base = mix(hex(0x4A0820), hex(0x8E1430), smoothstep(0.35f, 0.65f, ray));
            // Full brightness within 40 pixels of that centre, falling to 0.45 by 130.
            float vignette = 1.0f - 0.55f * smoothstep(40.0f, 130.0f, std::hypot(dx, dy));
            c.at(x, y) = base * vignette;
        }
    add_glow(c, 72.0f, 96.0f, 70.0f, hex(0xFFB040), 0.35f);
    big_top(c, 72.0f, 118.0f, 40.0f, 42.0f);

    lettering_style big;
    big.cell = 4;
    big.top = hex(0xFFF4A0);
    big.bottom = hex(0xF08A1C);
    big.outline = hex(0x2A0A08);
    big.outline_px = 2;
    big.shadow = hex(0x000000);
    big.shadow_dx = 2;
    big.shadow_dy = 3;
    centred(c, "PIXEL", 11, big);

    // A ribbon banner carrying the second word.
    const int ribbon_top = 46, ribbon_bottom = 66;
    for (int y = ribbon_top; y < ribbon_bottom; ++y)
        for (int x = 10; x < logo_width - 10; ++x) {
            float k = static_cast<float>(y - ribbon_top) / static_cast<float>(ribbon_bottom - ribbon_top);
            bool tail = x < 22 || x >= logo_width - 22;
            // Tails taper to a point at the ribbon's ends: at x 10 only the exact middle row
            // survives, at x 13 the middle half, and from x 16 the full height.
            if (tail && std::abs(k - 0.5f) * 12.0f > static_cast<float>(std::min(x - 10, logo_width - 11 - x))) continue;
            // Top and bottom rows fall to 0.65 of the middle's brightness.
            float curve = 1.0f - 0.35f * (k - 0.5f) * (k - 0.5f) * 4.0f;
            c.at(x, y) = (tail ? hex(0x0E4C8A) : hex(0x1A6FC4)) * curve;
        }
    lettering_style small;
    small.cell = 2;
    small.top = hex(0xFFFFFF);
    small.bottom = hex(0xBFE4FF);
    small.bevel = 0.0f;
    small.outline = hex(0x062040);
    small.outline_px = 1;
    centred(c, "CARNIVAL", 49, small);
    // Drawn last, so its band and bulbs overlap the sunburst, tent and text edges.
    marquee_frame(c, 6, hex(0xFFF2B0), hex(0xFF5FA8));
    return c;
}

// Neon tube lettering: a bright core with a wide coloured halo, drawn additively.
void neon_word(canvas& c, const char* text, int y, int cell, colour tube) {
    lettering_style shape;
    shape.cell = cell;
    shape.top = shape.bottom = hex(0xFFFFFF);
    shape.bevel = 0.0f;
    shape.rounded = false;  // square joints keep each tube one unbroken outline
    shape.outline_px = 0;
    // The word is drawn into a separate canvas used only as a mask, tested through its red channel
    // above 0.5.
    canvas mask(c.width, c.height);
    draw_lettering(mask, text, (c.width - lettering_width(text, shape)) / 2, y, shape);
    // Tubes run along the letter strokes' edges; the halo spreads from the whole stroke.
    for (int py = 0; py < c.height; ++py)
        for (int px = 0; px < c.width; ++px) {
            // near is the strongest falloff to any mask pixel in a 9×9 window: 1 on the stroke,
            // 0.8 one pixel away, 0.2 four away; starting at 0 keeps far corners from going
            // negative.
            float near = 0.0f;
            for (int dy = -4; dy <= 4; ++dy)
                for (int dx = -4; dx <= 4; ++dx)
                    if (mask.inside(px + dx, py + dy) && mask.at(px + dx, py + dy).r > 0.5f)
                        near = std::max(near, 1.0f - std::hypot(static_cast<float>(dx), static_cast<float>(dy)) / 5.0f);
            bool in = mask.at(px, py).r > 0.5f;
            // An edge pixel has some 4-neighbour outside the mask or canvas; edges get a whitened
            // tube colour at 0.9, stroke interiors the plain colour at 0.35.
            bool edge = in && !(mask.inside(px - 1, py) && mask.at(px - 1, py).r > 0.5f &&
                                mask.inside(px + 1, py) && mask.at(px + 1, py).r > 0.5f &&
                                mask.inside(px, py - 1) && mask.at(px, py - 1).r > 0.5f &&
                                mask.inside(px, py + 1) && mask.at(px, py + 1).r > 0.5f);
            // Squaring sharpens the halo: one pixel out adds 0.55·0.64 ≈ 0.35; additive, so halos
            // of both words sum where they meet.
            c.add(px, py, tube, 0.55f * near * near);
            if (in) c.add(px, py, edge ? mix(tube, hex(0xFFFFFF), 0.7f) : tube, edge ? 0.9f : 0.35f);
        }
}

canvas organisers_sign() {
    canvas c(logo_width, logo_height);
    // Dark brick wall behind the sign.
    for (int y = 0; y < logo_height; ++y)
        for (int x = 0; x < logo_width; ++x) {
            int row = y / 8;
            // Odd rows shift by half a 16-pixel brick; the hash uses the same shifted brick index
            // so each brick keeps one tone.
            int bx = (x + (row % 2) * 8) % 16, by = y % 8;
            bool mortar = bx == 0 || by == 0;
            float tone = 0.75f + 0.25f * hash01((x + (row % 2) * 8) / 16, row, 3);
            c.at(x, y) = mortar ? hex(0x0C0A12) : hex(0x2A1A2E) * tone;
        }
    // The sign's frame: a thin rounded cyan tube.
    for (int i = 0; i < 4; ++i) {
        float x0 = 6.0f, y0 = 6.0f, x1 = logo_width - 7.0f, y1 = logo_height - 7.0f;
        const float xs[] = {x0, x1, x1, x0}, ys[] = {y0, y0, y1, y1};
        draw_line(c, xs[i], ys[i], xs[(i + 1) % 4], ys[(i + 1) % 4], 1.5f, hex(0x9CF6FF), 1.0f);
    }
    for (int y = 0; y < logo_height; ++y)
        for (int x = 0; x < logo_width; ++x) {
            // Signed distance to the tube's rectangle; within 4 on either side a glow fades
            // linearly from 0.18 at the tube.
            int d = std::min({x - 6, y - 6, logo_width - 7 - x, logo_height - 7 - y});
            if (d > -5 && d < 5) c.add(x, y, hex(0x1EA8D0), 0.18f * (1.0f - std::abs(static_cast<float>(d)) / 5.0f));
        }
    neon_word(c, "NEON", 18, 5, hex(0xFF3CA8));
    neon_word(c, "JESTERS", 70, 3, hex(0x3CE0FF));
    // Confetti scattered over the wall.
    const colour confetti[] = {hex(0xFFD23C), hex(0xFF5FA8), hex(0x7CF0FF), hex(0x9CFF6A)};
    for (int i = 0; i < 26; ++i) {
        int x = 10 + static_cast<int>(hash01(i, 1, 11) * (logo_width - 20));
        int y = 10 + static_cast<int>(hash01(i, 2, 11) * (logo_height - 20));
        // Rows 15–59 and 67–95 stay free of confetti, around the words drawn at y 18 and 70.
        if (y > 14 && y < 60) continue;
        if (y > 66 && y < 96) continue;
        c.blend(x, y, confetti[i % 4], 1.0f);
        // A second dot one pixel right, and one down for odd i, makes each piece two pixels with
        // alternating slant.
        c.blend(x + 1, y + (i % 2), confetti[i % 4], 0.8f);
    }
    return c;
}

canvas crew_stand() {
    canvas c(logo_width, logo_height);
    // Teal checkered floor under a starry sky.
    for (int y = 0; y < logo_height; ++y)
        for (int x = 0; x < logo_width; ++x) {
            float k = static_cast<float>(y) / logo_height;
            colour sky = mix(hex(0x04202C), hex(0x0A4A5A), k);
            // 12×6 checker tiles replace the sky gradient from row 96 down; stars below stay above
            // row 90.
            if (y >= 96) sky = (((x / 12) + ((y - 96) / 6)) % 2) ? hex(0x0E5A5A) : hex(0x062E34);
            c.at(x, y) = sky;
        }
    for (int i = 0; i < 30; ++i)
        c.add(static_cast<int>(hash01(i, 5, 23) * logo_width), static_cast<int>(hash01(i, 6, 23) * 90),
              hex(0xFFFFFF), 0.3f + 0.6f * hash01(i, 7, 23));
    // The popcorn box: red and white stripes narrowing to the bottom, heaped with puffs.
    const float top = 62.0f, bottom = 118.0f, top_half = 34.0f, bottom_half = 24.0f;
    for (int y = static_cast<int>(top); y < static_cast<int>(bottom); ++y) {
        float k = (static_cast<float>(y) - top) / (bottom - top);
        // Half width tapers linearly from 34 at the top to 24 at the bottom.
        float half = top_half + (bottom_half - top_half) * k;
        for (int x = static_cast<int>(72 - half); x < static_cast<int>(72 + half); ++x) {
            float u = (static_cast<float>(x) + 0.5f - 72.0f) / half;
            // u runs −1..1 on every row, so the seven stripes (0..6) follow the taper; even
            // stripes, including both outer ones, take the second colour.
            int stripe = static_cast<int>(std::floor((u + 1.0f) * 3.5f));
            colour base = stripe % 2 ? hex(0xF4EEE0) : hex(0xD8202E);
            c.at(x, y) = base * (0.7f + 0.3f * std::cos(u * pi * 0.5f));
        }
    }
    for (int i = 0; i < 40; ++i) {
        float px = 72.0f + (hash01(i, 1, 31) - 0.5f) * 70.0f;
        // The heap peaks at the centre: the rise above y 60 scales by 1 − |px−72|/40, up to 18
        // pixels in the middle and about 2.25 at |px−72| = 35.
        float py = 60.0f - hash01(i, 2, 31) * 18.0f * (1.0f - std::abs(px - 72.0f) / 40.0f);
        float r = 3.0f + 2.0f * hash01(i, 3, 31);
        fill_disc(c, px, py, r, hex(0xC89A40), 1.0f);
        // A smaller lighter disc shifted up-left over a darker one gives each puff a lit side.
        fill_disc(c, px - 0.8f, py - 0.8f, r - 0.8f, hex(0xFFF2C8), 1.0f);
    }
    lettering_style word;
    word.cell = 3;
    word.top = hex(0xFFFFFF);
    word.bottom = hex(0xFFE070);
    word.outline = hex(0xA00A1E);
    word.outline_px = 2;
    word.shadow = hex(0x000000);
    word.shadow_dx = 2;
    word.shadow_dy = 2;
    centred(c, "POPCORN", 8, word);
    // The style is reused, so outline, shadow and bevel carry over; only scale and gradient
    // change.
    word.cell = 2;
    word.top = hex(0xFFE070);
    word.bottom = hex(0xFF9A20);
    centred(c, "CODE", 34, word);
    return c;
}

}  // namespace

void make_logos(const std::string& folder) {
    // Any failed write stops the tool before the later logos are written.
    write_png(folder + "/logo_marelo.png", party_poster());
    write_png(folder + "/logo_pz.png", organisers_sign());
    write_png(folder + "/logo_qx.png", crew_stand());
}
