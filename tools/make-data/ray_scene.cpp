// The ray-traced scene juggler: three mirror balls juggled in a cascade over a striped circus floor,
// a gift box turning behind them and three coloured lamps circling above, seen by a camera that sways
// from side to side. Every surface of the ray tracer is a mirror, so the floor shows the balls and the
// balls show the stripes and the lamps' pools of light.
//
// The scene lasts 300 frames (10 seconds at 30 frames a second) and ends where it starts. Points are in
// the file's z-up axes: x across the stage, y into it, z up.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "assets.h"
#include "base/fatal_error.h"
#include "image_writers.h"
#include "raytrace/ray_writer.h"

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr int32_t last_frame = 299;

// The cascade: hands alternate every beat, each ball is thrown again three beats after its last throw
// and flies for all of them but the dwell, when the hand carries it from the catch to the next throw.
constexpr int32_t beat = 25;
constexpr int32_t dwell = 10;
constexpr int32_t flight = 3 * beat - dwell;
constexpr float hand_height = 52.0f;
constexpr float throw_x = 18.0f;   // throws leave from inside ...
constexpr float catch_x = 46.0f;   // ... and are caught outside
constexpr float rise = 96.0f;      // apex above the hands
constexpr float ball_radius = 13.0f;

const char* const material_script =
    "// Materials of the juggler's stage: colours 0..255, the highlight's weight and sharpness.\n"
    "material \"stripe_red\" {\n"
    "  diffuse_r = \"200\"; diffuse_g = \"24\"; diffuse_b = \"32\"; diffuse_kd = \"0.5\";\n"
    "  specular_r = \"255\"; specular_g = \"200\"; specular_b = \"170\"; specular_ks = \"0.25\"; glossiness = \"24\";\n"
    "}\n"
    "material \"stripe_cream\" {\n"
    "  diffuse_r = \"235\"; diffuse_g = \"214\"; diffuse_b = \"160\"; diffuse_kd = \"0.4\";\n"
    "  specular_r = \"255\"; specular_g = \"240\"; specular_b = \"210\"; specular_ks = \"0.25\"; glossiness = \"24\";\n"
    "}\n"
    "material \"ball_gold\" {\n"
    "  diffuse_r = \"120\"; diffuse_g = \"86\"; diffuse_b = \"20\"; diffuse_kd = \"0.45\";\n"
    "  specular_r = \"255\"; specular_g = \"236\"; specular_b = \"170\"; specular_ks = \"1\"; glossiness = \"60\";\n"
    "}\n"
    "material \"ball_teal\" {\n"
    "  diffuse_r = \"20\"; diffuse_g = \"110\"; diffuse_b = \"120\"; diffuse_kd = \"0.45\";\n"
    "  specular_r = \"190\"; specular_g = \"255\"; specular_b = \"250\"; specular_ks = \"1\"; glossiness = \"60\";\n"
    "}\n"
    "material \"ball_rose\" {\n"
    "  diffuse_r = \"130\"; diffuse_g = \"30\"; diffuse_b = \"90\"; diffuse_kd = \"0.45\";\n"
    "  specular_r = \"255\"; specular_g = \"190\"; specular_b = \"235\"; specular_ks = \"1\"; glossiness = \"60\";\n"
    "}\n"
    "material \"gift\" {\n"
    "  diffuse_r = \"40\"; diffuse_g = \"150\"; diffuse_b = \"70\"; diffuse_kd = \"0.7\";\n"
    "  specular_r = \"255\"; specular_g = \"255\"; specular_b = \"255\"; specular_ks = \"0.5\"; glossiness = \"30\";\n"
    "}\n";

q3d_vec v3(float x, float y, float z) { return {x, y, z}; }

q3d_vector_key tcb_key(int32_t frame, q3d_vec value) {
    q3d_vector_key k;
    k.frame = frame;
    k.value = value;
    return k;
}

// A key with the spline's tangents given: in for the segment ending here, out for the one starting here.
q3d_vector_key tangent_key(int32_t frame, q3d_vec value, q3d_vec in, q3d_vec out) {
    q3d_vector_key k;
    k.frame = frame;
    k.value = value;
    k.in_tangent = in;
    k.out_tangent = out;
    return k;
}

q3d_vec scaled(q3d_vec v, float s) { return {v.x * s, v.y * s, v.z * s}; }

void write_floor(ray_writer& w) {
    constexpr int stripes = 7;
    constexpr float stripe_width = 40.0f;
    constexpr float depth = 420.0f;
    for (int i = 0; i < stripes; ++i) {
        const std::string name = "stripe" + std::to_string(i);
        const float x = (static_cast<float>(i) - 0.5f * (stripes - 1)) * stripe_width;
        w.rectangle(name, {"", i % 2 == 0 ? "stripe_red" : "stripe_cream", v3(x, 60.0f, 0.0f), {}}, depth, stripe_width);
    }
}

// The path of one ball: the Hermite tangents of a parabola make every flight exact, and the same
// velocities at the hands make each carry a smooth scoop.
void write_ball(ray_writer& w, int index, const char* name) {
    // Hand h throws on the beats of its parity (right on even beats); the ball's throws are 3 beats apart.
    std::vector<q3d_vector_key> keys;
    for (int32_t b = index - 6; b <= last_frame / beat + 6; b += 3) {
        const float side = b % 2 == 0 ? 1.0f : -1.0f;  // +1: thrown by the right hand
        const q3d_vec from = v3(side * throw_x, 0.0f, hand_height);
        const q3d_vec to = v3(-side * catch_x, 0.0f, hand_height);
        const float dx = to.x - from.x;
        const q3d_vec up = v3(dx, 0.0f, 4.0f * rise);     // per flight, leaving the hand
        const q3d_vec down = v3(dx, 0.0f, -4.0f * rise);  // per flight, arriving
        const float carry = static_cast<float>(dwell) / static_cast<float>(flight);
        const int32_t thrown = b * beat;
        keys.push_back(tangent_key(thrown, from, scaled(up, carry), up));
        keys.push_back(tangent_key(thrown + flight, to, down, scaled(down, carry)));
    }
    w.sphere(name, {"", name, keys.front().value, {}}, ball_radius);
    w.vector_track(Q3D_OBJECT_POSITION_TRACK, name, Q3D_KEYS_TANGENTS, keys);
}

void write_gift(ray_writer& w) {
    w.box("gift", {"", "gift", v3(0.0f, 130.0f, 24.0f), {}}, 48.0f, 48.0f, 48.0f);
    // A quarter turn about the vertical every 75 frames: relative keys add up to whole turns.
    std::vector<q3d_rotation_key> keys;
    for (int32_t f = 0; f <= last_frame + 1; f += 75) {
        q3d_rotation_key k;
        k.frame = f;
        k.axis = v3(0.0f, 0.0f, 1.0f);
        k.angle = f == 0 ? 0.0f : 0.5f * pi;
        keys.push_back(k);
    }
    w.rotation_track(Q3D_OBJECT_ROTATION_TRACK, "gift", Q3D_KEYS_TCB, keys);
}

struct lamp {
    const char* name;
    float red, green, blue;
    float phase;   // where on its circle it starts, in turns
    float turns;   // circles in the scene
    float radius, height;
};
const lamp lamps[] = {{"lamp_red", 0.95f, 0.25f, 0.2f, 0.0f, 1.0f, 150.0f, 210.0f},
                      {"lamp_blue", 0.25f, 0.4f, 0.95f, 0.5f, 1.0f, 150.0f, 210.0f},
                      {"lamp_white", 0.6f, 0.56f, 0.46f, 0.25f, -1.0f, 90.0f, 260.0f}};

void write_lamps(ray_writer& w) {
    for (const lamp& l : lamps) {
        std::vector<q3d_vector_key> path;
        for (int32_t f = 0; f <= last_frame + 1; f += 25) {
            const float a = 2.0f * pi * (l.phase + l.turns * static_cast<float>(f) / (last_frame + 1));
            path.push_back(tcb_key(f, v3(l.radius * std::cos(a), 40.0f + l.radius * std::sin(a), l.height)));
        }
        w.light(l.name, l.red, l.green, l.blue, path.front().value);
        w.vector_track(Q3D_LIGHT_POSITION_TRACK, l.name, Q3D_KEYS_TCB, path);
    }
    // The white lamp breathes. Colour keys are written 254 times smaller than the colour they give.
    std::vector<q3d_vector_key> glow;
    for (int32_t f = 0; f <= last_frame + 1; f += 50) {
        const float k = (f / 50 % 2 == 0 ? 0.6f : 0.3f) / 254.0f;
        glow.push_back(tcb_key(f, v3(k, k * 0.56f / 0.6f, k * 0.46f / 0.6f)));
    }
    w.vector_track(Q3D_LIGHT_COLOUR_TRACK, "lamp_white", Q3D_KEYS_TCB, glow);
}

void write_camera(ray_writer& w) {
    q3d_camera c;
    c.near_distance = 4.0f;
    c.far_distance = 2000.0f;
    c.fov = 1.0f;
    std::vector<q3d_vector_key> position, target;
    for (int32_t f = 0; f <= last_frame + 1; f += 50) {
        const float a = 0.45f * std::sin(2.0f * pi * static_cast<float>(f) / (last_frame + 1));
        position.push_back(tcb_key(f, v3(230.0f * std::sin(a), -210.0f * std::cos(a) + 40.0f, 105.0f)));
        target.push_back(tcb_key(f, v3(0.0f, 30.0f, 88.0f)));
    }
    c.position = position.front().value;
    c.target = target.front().value;
    w.camera("cam", c);
    w.vector_track(Q3D_CAMERA_POSITION_TRACK, "cam", Q3D_KEYS_TCB, position);
    w.vector_track(Q3D_CAMERA_TARGET_TRACK, "cam", Q3D_KEYS_TCB, target);
}

}  // namespace

void make_ray_scene(const std::string& folder) {
    write_text(folder + "/juggler.QXM", material_script);
    ray_writer w;
    w.frame_range(0, last_frame);
    write_floor(w);
    write_ball(w, 0, "ball_gold");
    write_ball(w, 1, "ball_teal");
    write_ball(w, 2, "ball_rose");
    write_gift(w);
    write_lamps(w);
    write_camera(w);
    w.end();
    const std::string path = folder + "/juggler.RAY";
    if (!w.save(path.c_str())) fatal_error(nullptr, ("make-data: cannot write " + path).c_str());
}
