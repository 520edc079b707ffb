// The scene's textures. The rasterizer maps a picture's bottom row to texture v = 0, so the lathe
// objects (v running up their profile) show these pictures the right way up. bump2D raises the
// scene by red + green, so patterns are made of strong luminance steps and kept below full white,
// leaving room for the light bump2D adds.
#include "scene_textures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "image_writers.h"
#include "paint.h"

namespace {

constexpr float pi = std::numbers::pi_v<float>;

const colour red = hex(0xC01030), cream = hex(0xE8D8B8), gold = hex(0xD8A040), night = hex(0x0C0A20);

float fx(int x) { return static_cast<float>(x) + 0.5f; }

// A hue in 0..1 at full saturation.
colour hue(float h) {
    const float r = std::clamp(std::fabs(h * 6.0f - 3.0f) - 1.0f, 0.0f, 1.0f);
    const float g = std::clamp(2.0f - std::fabs(h * 6.0f - 2.0f), 0.0f, 1.0f);
    const float b = std::clamp(2.0f - std::fabs(h * 6.0f - 4.0f), 0.0f, 1.0f);
    return {r, g, b};
}

void save(const std::string& folder, const char* name, const canvas& picture) { write_png(folder + "/" + name, picture); }

// Eight stripes across, each with a soft fold; a gold hem scalloped once per stripe at the bottom and
// a gold cap at the top.
canvas stripes() {
    canvas p(128, 128);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const int stripe = x / 16;
            const float across = fx(x % 16) / 16.0f;
            colour c = (stripe % 2 == 0 ? red : cream) * (0.78f + 0.22f * std::sin(pi * across));
            const float hem_depth = 104.0f + 10.0f * std::sin(pi * across);
            if (fx(y) > hem_depth) c = night;
            if (std::fabs(fx(y) - hem_depth) < 2.5f || (y >= 96 && y < 101)) c = gold * 0.9f;
            if (y < 10) c = gold * (0.55f + 0.04f * static_cast<float>(y));
            p.at(x, y) = c;
        }
    return p;
}

// A checker of violet and deep teal tiles with grey-green grout and sapphire inlays. bump2D raises the
// picture by red + green, and every colour here has the same red + green: the plaza shows its pattern
// in colour but lies flat in the relief, so the text that rises over it most of the time reads.
canvas floor_tiles() {
    canvas p(128, 128);
    const colour violet = hex(0x281048), teal = hex(0x102830), grout = hex(0x1C1C14), inlay = hex(0x142468);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const int tx = x / 32, ty = y / 32;
            const float grain = 0.97f + 0.03f * value_noise(fx(x), fx(y), 8.0f, 41);
            colour c = (tx + ty) % 2 == 0 ? violet : teal;
            // A diamond inlay in every teal tile.
            const float dx = std::fabs(fx(x % 32) - 16.0f), dy = std::fabs(fx(y % 32) - 16.0f);
            if ((tx + ty) % 2 != 0 && dx + dy < 7.0f) c = inlay;
            if (x % 32 < 2 || y % 32 < 2) c = grout;
            p.at(x, y) = c * grain;
        }
    return p;
}

// An environment seen as normals: the top rows face the ground, the bottom rows the sky. A bright
// warm horizon with three lamps across the middle gives chrome its glint.
canvas chrome() {
    canvas p(128, 128);
    const gradient_stop stops[] = {{0.0f, hex(0x100808)}, {0.40f, hex(0x402018)}, {0.50f, hex(0xFFC070)},
                                   {0.56f, hex(0xE06090)}, {0.75f, hex(0x302070)}, {1.0f, hex(0x080830)}};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) p.at(x, y) = gradient(stops, 6, fx(y) / 128.0f);
    for (int i = 0; i < 24; ++i) {
        const float sx = 128.0f * hash01(i, 1, 5), sy = 76.0f + 50.0f * hash01(i, 2, 5);
        fill_disc(p, sx, sy, 0.8f, hex(0xFFFFFF), 0.8f);
    }
    for (const float lx : {26.0f, 64.0f, 102.0f}) {
        add_glow(p, lx, 62.0f, 18.0f, hex(0xFFE0A0), 0.9f);
        fill_disc(p, lx, 62.0f, 3.5f, hex(0xFFFFF0), 1.0f);
    }
    return p;
}

// Pastel harlequin diamonds with gold seams under a red saddle cap.
canvas horse() {
    canvas p(128, 128);
    const colour pink = hex(0xE07898), sky = hex(0x5898D8);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const float u = fx(x) / 32.0f, v = fx(y) / 32.0f;
            const float a = u + v, b = u - v;
            const int da = static_cast<int>(std::floor(a)), db = static_cast<int>(std::floor(b));
            const float ea = std::min(a - std::floor(a), std::ceil(a) - a);
            const float eb = std::min(b - std::floor(b), std::ceil(b) - b);
            colour c = (da + db) % 2 == 0 ? cream : ((da & 2) ? pink : sky);
            if (std::min(ea, eb) < 0.05f) c = gold;
            if (y < 30) c = y < 4 || y > 25 ? gold : red * (0.8f + 0.2f * std::sin(pi * fx(y - 4) / 22.0f));
            p.at(x, y) = c;
        }
    return p;
}

// A dark red band between gold rails, with a lamp every 16 pixels.
canvas bulbs() {
    canvas p(128, 32);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.at(x, y) = (y < 4 || y >= 28) ? gold * (y % 4 == 1 ? 1.0f : 0.7f) : hex(0x500818);
    for (int i = 0; i < 8; ++i) draw_bulb(p, 8.0f + 16.0f * static_cast<float>(i), 16.0f, 4.0f, hex(0xFFD070));
    return p;
}

// Eight bright gores, each lighter along its middle.
canvas candy() {
    canvas p(128, 128);
    const uint32_t gores[] = {0xD02030, 0xF0C020, 0x2050D0, 0x20A050, 0xF07010, 0xC020A0, 0x20B0C0, 0xE0E0E0};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const float across = fx(x % 16) / 16.0f;
            p.at(x, y) = hex(gores[x / 16]) * (0.6f + 0.35f * std::sin(pi * across));
        }
    return p;
}

// Thin-film swirls: hues that drift with two crossing waves, dim enough to see through.
canvas pearl() {
    canvas p(128, 128);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const float u = fx(x) / 128.0f, v = fx(y) / 128.0f;
            const float h = 0.5f + 0.25f * std::sin(2.0f * pi * (2.0f * u + v)) + 0.25f * std::sin(2.0f * pi * (3.0f * v - u));
            const float bright = 0.45f + 0.35f * value_noise(fx(x), fx(y), 16.0f, 77);
            p.at(x, y) = mix(hue(h - std::floor(h)), hex(0xFFFFFF), 0.25f) * bright;
        }
    return p;
}

// Brightest at the lamp (bottom rows), fading to nothing at the top.
canvas beam() {
    canvas p(64, 64);
    for (int y = 0; y < p.height; ++y) {
        const float up = 1.0f - fx(y) / 64.0f;
        const float k = 0.55f * (1.0f - up) * (1.0f - up);
        for (int x = 0; x < p.width; ++x) p.at(x, y) = hex(0xFFF0C8) * k;
    }
    return p;
}

// A round glow with four rays and a faint ring; black at the borders so the added quad leaves no edge.
canvas flare() {
    canvas p(64, 64);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const float dx = (fx(x) - 32.0f) / 32.0f, dy = (fx(y) - 32.0f) / 32.0f;
            const float d = std::hypot(dx, dy);
            const float fade = std::clamp(1.0f - d, 0.0f, 1.0f);
            const float glow = std::exp(-d * d * 14.0f);
            const float rays = (std::exp(-dx * dx * 900.0f) + std::exp(-dy * dy * 900.0f)) * fade * fade;
            const float ring = std::exp(-(d - 0.62f) * (d - 0.62f) * 600.0f) * 0.25f;
            p.at(x, y) = hex(0xFFFFFF) * glow + hex(0xFFE8B0) * (0.8f * rays) + hex(0x90B0FF) * ring;
        }
    return p;
}

// Chevrons pointing along the streamer in gold, red and a deep blue, with cream edges.
canvas pennant() {
    canvas p(64, 32);
    const colour blue = hex(0x2030A0);
    const colour bands[3] = {gold, red, blue};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const float across = std::fabs(fx(y) - 16.0f);
            const int band = static_cast<int>(std::floor((fx(x) + across) / 8.0f));
            colour c = bands[band % 3];
            if (across > 13.0f) c = cream * 0.9f;
            p.at(x, y) = c;
        }
    return p;
}

}  // namespace

void make_scene_textures(const std::string& folder) {
    save(folder, "marelo_stripes.png", stripes());
    save(folder, "marelo_floor.png", floor_tiles());
    save(folder, "marelo_chrome.png", chrome());
    save(folder, "marelo_horse.png", horse());
    save(folder, "marelo_bulbs.png", bulbs());
    save(folder, "marelo_candy.png", candy());
    save(folder, "marelo_pearl.png", pearl());
    save(folder, "marelo_beam.png", beam());
    save(folder, "marelo_flare.png", flare());
    save(folder, "marelo_pennant.png", pennant());
}
