#include "scene_particles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "formats/q3d_particle_writer.h"
#include "image_writers.h"
#include "paint.h"

namespace {

float fx(int x) { return static_cast<float>(x) + 0.5f; }

// A round glow with a hot centre and four short rays; black at the borders so the added quad leaves
// no edge.
canvas star(colour tint, float rays) {
    canvas p(16, 16);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const float dx = (fx(x) - 8.0f) / 8.0f, dy = (fx(y) - 8.0f) / 8.0f;
            const float d = std::hypot(dx, dy);
            const float fade = std::clamp(1.0f - d, 0.0f, 1.0f);
            const float core = std::exp(-d * d * 18.0f);
            const float glow = std::exp(-d * d * 5.0f) * fade;
            const float cross = (std::exp(-dx * dx * 120.0f) + std::exp(-dy * dy * 120.0f)) * fade * fade * rays;
            p.at(x, y) = hex(0xFFFFFF) * core + tint * (0.9f * glow + cross);
        }
    return p;
}

// A thin bright ring with a glint at the upper left, the inside left dark so the bubble reads as glass.
canvas bubble() {
    canvas p(16, 16);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const float dx = (fx(x) - 8.0f) / 8.0f, dy = (fx(y) - 8.0f) / 8.0f;
            const float d = std::hypot(dx, dy);
            const float ring = std::exp(-(d - 0.72f) * (d - 0.72f) * 90.0f) * (d < 0.97f ? 1.0f : 0.0f);
            const float glint = std::exp(-((dx + 0.32f) * (dx + 0.32f) + (dy + 0.32f) * (dy + 0.32f)) * 60.0f);
            const float tint = 0.5f + 0.5f * std::sin(6.0f * dx + 4.0f * dy);
            p.at(x, y) = mix(hex(0x60D8FF), hex(0xF080FF), tint) * (0.8f * ring) + hex(0xFFFFFF) * glint;
        }
    return p;
}

void save(const std::string& folder, const char* name, const canvas& picture) {
    write_jpeg(folder + "/" + name, picture, 95);
}

q3d_vec v3(float x, float y, float z) { return {x, y, z}; }

// The fireworks: where each bursts (file axes, z up), the frame it bursts at and its colour. Each has
// a spherical wind of its own at the burst that throws the stars outwards, so the burst is round.
struct firework {
    const char* name;
    const char* wind;
    q3d_vec at;
    int32_t frame;
    const char* texture;
};
// Placed in the sky of the camera that looks on when they burst; the crane shot looks down and sees none.
const firework fireworks[] = {
    {"firework1", "blast1", v3(-70, 190, 185), 20, "marelo_rose.jpg"},
    {"firework2", "blast2", v3(-420, 200, 215), 80, "marelo_aqua.jpg"},
    {"firework3", "blast3", v3(-462, 40, 215), 125, "marelo_spark.jpg"},
    {"firework4", "blast4", v3(-182, 257, 210), 175, "marelo_lime.jpg"},
    {"firework5", "blast5", v3(105, 308, 200), 225, "marelo_rose.jpg"},
    {"firework6", "blast6", v3(-23, 271, 195), 270, "marelo_aqua.jpg"},
};
constexpr int32_t firework_life = 50;
constexpr int32_t firework_stars_per_frame = 16;
constexpr float firework_burst_frames = 8.0f;

}  // namespace

void make_particle_textures(const std::string& folder) {
    save(folder, "marelo_spark.jpg", star(hex(0xFFB040), 1.0f));
    save(folder, "marelo_bubble.jpg", bubble());
    save(folder, "marelo_rose.jpg", star(hex(0xFF4090), 0.6f));
    save(folder, "marelo_aqua.jpg", star(hex(0x40C0FF), 0.6f));
    save(folder, "marelo_lime.jpg", star(hex(0x90FF40), 0.6f));
}

void write_particles(q3d_writer& w) {
    // Gravity pulls down the file's z axis, which the engine turns into its y axis: a planar warp
    // pulls along its own y axis, so the strength is negative.
    q3d_space_warp fall;
    fall.strength = -10.0f;
    write_gravity_chunk(w, "fall", fall);
    q3d_space_warp sink;
    sink.strength = -3.0f;
    write_gravity_chunk(w, "sink", sink);
    // The breeze blows from behind the wheel, away from its centre, across the plaza.
    q3d_space_warp breeze;
    breeze.strength = 2.5f;
    breeze.shape = 1;
    breeze.turbulence = 0.5f;
    breeze.frequency = 0.2f;
    breeze.scale = 0.001f;
    breeze.position = v3(-420, 160, 120);
    write_wind_chunk(w, "breeze", breeze);
    for (const firework& f : fireworks) {
        q3d_space_warp blast;
        blast.strength = 60.0f;
        blast.decay = 0.08f;
        blast.shape = 1;
        blast.position = f.at;
        write_wind_chunk(w, f.wind, blast);
    }

    q3d_particle_system sparks;
    sparks.emitter_width = 3.0f;
    sparks.emitter_length = 3.0f;
    sparks.speed = -20.0f;  // 3 units a frame up
    sparks.variation = 8.0f;
    sparks.life = 60;
    sparks.max_particles = 200;
    sparks.position = v3(215, 235, 184);
    sparks.warps = {"fall"};
    write_particle_chunk(w, "sparks", sparks);

    q3d_particle_system bubbles;
    bubbles.emitter_width = 12.0f;
    bubbles.emitter_length = 12.0f;
    bubbles.speed = -5.0f;
    bubbles.variation = 3.0f;
    bubbles.life = 200;
    bubbles.max_particles = 120;
    bubbles.position = v3(0, 0, 160);
    bubbles.warps = {"breeze"};
    write_particle_chunk(w, "bubbles", bubbles);

    for (const firework& f : fireworks) {
        q3d_particle_system p;
        p.variation = 10.0f;
        p.life = firework_life;
        p.start = f.frame;
        p.max_particles = firework_life * firework_stars_per_frame;
        p.position = f.at;
        p.warps = {f.wind, "sink"};
        write_particle_chunk(w, f.name, p);
    }
}

std::string particle_script() {
    std::string text =
        "// Sprites of the fair's particles. The size of a sprite falls with the square of its distance,\n"
        "// so the scales are large: the camera stands hundreds of units away.\n"
        "particle \"sparks\" { texture = \"marelo_spark.jpg\"; scale_x = \"110000\"; scale_y = \"110000\"; }\n"
        "particle \"bubbles\" { texture = \"marelo_bubble.jpg\"; scale_x = \"70000\"; scale_y = \"70000\"; }\n"
        "gravityWSM \"sink\" { strength = \"-2,5\"; }\n";
    for (const firework& f : fireworks) {
        char block[200];
        std::snprintf(block, sizeof block,
                      "particle \"%s\" { texture = \"%s\"; end_time = \"%.0f\"; scale_x = \"240000\"; scale_y = \"240000\"; }\n",
                      f.name, f.texture, static_cast<float>(f.frame) + firework_burst_frames);
        text += block;
    }
    return text;
}
