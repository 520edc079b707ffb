// The 3D scene marelo: a night fair on a tiled plaza. A carousel turns in the middle with its horses
// riding up and down their poles, a ferris wheel turns behind it with gondolas that stay upright, a
// striped big top stands to the side, balloons and glass bubbles drift, two searchlights sweep the sky
// and three lamps with flares move over it all; sparks fountain from the big top, bubbles rise from the
// carousel and fireworks burst in the sky (scene_particles). Three cameras take turns, five seconds each.
//
// The scene lasts 450 frames (15 seconds at 30 frames a second); the show plays it six times a loop.
// Points are written in the file's z-up axes. bump2D later raises the picture by its red + green, so
// the design leans on bold luminance: striped cloth, bright chrome and lamp-lit pools on a dark plaza.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "assets.h"
#include "image_writers.h"
#include "formats/q3d_writer.h"
#include "scene_deform.h"
#include "scene_mesh.h"
#include "scene_particles.h"
#include "scene_textures.h"

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr int32_t last_frame = 449;

// Material ids of the texture faces; the names are the material script's blocks.
enum material_id : int32_t {
    FLOOR, STRIPES, SKIRT, HORSE, CHROME, STEEL, BALLOON, GLASS, BEAM, CABIN, PENNANT, MATERIAL_COUNT
};
const char* const material_names[MATERIAL_COUNT] = {"floor", "stripes", "skirt", "horse", "chrome", "steel",
                                                    "balloon", "glass", "beam", "cabin", "pennant"};

const char* const material_script =
    "// Materials of the fair. Most lit materials multiply their texture by the lamps (BLEND3DS); the\n"
    "// horses average it with them so they stay visible under the roof; lamps, chrome, balloons and\n"
    "// glowing things ignore the lights.\n"
    "material \"floor\" { texture = \"marelo_floor.png\"; lightmixtype = \"BLEND3DS\"; }\n"
    "material \"stripes\" { texture = \"marelo_stripes.png\"; lightmixtype = \"BLEND3DS\"; doubleface = \"ON\"; }\n"
    "material \"skirt\" { texture = \"marelo_bulbs.png\"; lightmixtype = \"NONE\"; }\n"
    "material \"horse\" { texture = \"marelo_horse.png\"; lightmixtype = \"BLEND50\"; }\n"
    "material \"chrome\" { envmap = \"marelo_chrome.png\"; lightmixtype = \"NONE\"; }\n"
    "material \"steel\" { lightmixtype = \"BLEND50\"; }\n"
    "material \"balloon\" {\n"
    "  texture = \"marelo_candy.png\"; envmap = \"marelo_chrome.png\";\n"
    "  mapsmixtype = \"ADD\"; lightmixtype = \"NONE\";\n"
    "}\n"
    "material \"glass\" {\n"
    "  texture = \"marelo_pearl.png\"; envmap = \"marelo_chrome.png\"; mapsmixtype = \"ADD\";\n"
    "  trasparency_type = \"ADD\"; trasparency_amount = \"150\"; lightmixtype = \"NONE\"; zsorting = \"ON\";\n"
    "}\n"
    "material \"beam\" { texture = \"marelo_beam.png\"; trasparency_type = \"ADD\"; lightmixtype = \"NONE\"; doubleface = \"ON\"; }\n"
    "material \"cabin\" { texture = \"marelo_candy.png\"; lightmixtype = \"BLEND3DS\"; }\n"
    "material \"pennant\" { texture = \"marelo_pennant.png\"; lightmixtype = \"NONE\"; doubleface = \"ON\"; }\n";

struct lamp {
    const char* name;
    float red, green, blue;
    float flare_scale;
};
// Dim enough that the lit fair stays below the scrollers' text that rises over it.
const lamp lamps[] = {{"lamp_warm", 0.6f, 0.49f, 0.33f, 240.0f},
                      {"lamp_cool", 0.33f, 0.41f, 0.6f, 200.0f},
                      {"lamp_rose", 0.6f, 0.27f, 0.42f, 160.0f}};

q3d_vec v3(float x, float y, float z) { return {x, y, z}; }

q3d_vector_key vkey(int32_t frame, q3d_vec value, float tension = 0.0f, float continuity = 0.0f) {
    q3d_vector_key k;
    k.frame = frame;
    k.value = value;
    k.tcb.tension = tension;
    k.tcb.continuity = continuity;
    return k;
}

q3d_rotation_key rkey(int32_t frame, q3d_vec axis, float angle) {
    q3d_rotation_key k;
    k.frame = frame;
    k.axis = axis;
    k.angle = angle;
    return k;
}

// Frame of step i of n equal steps over the whole animation.
int32_t at_step(int i, int n) { return static_cast<int32_t>(std::lround(static_cast<double>(last_frame) * i / n)); }

// A steady turn of `turns` x 2 pi about the axis, one relative key per step.
std::vector<q3d_rotation_key> spin(q3d_vec axis, float turns, int steps) {
    std::vector<q3d_rotation_key> keys{rkey(0, axis, 0.0f)};
    for (int i = 1; i <= steps; ++i) keys.push_back(rkey(at_step(i, steps), axis, 2.0f * pi * turns / static_cast<float>(steps)));
    return keys;
}

void write_mesh(q3d_writer& w, const char* name, const char* parent, int32_t material, q3d_vec position,
                const scene_mesh& m) {
    w.mesh_object(name, parent, material_names[material], position, {});
    w.mesh_vertices(name, m.points);
    w.mesh_faces(name, m.faces);
    w.texture_vertices(name, m.uvs);
    w.texture_faces(name, m.mapping);
}

// A disc of rings from the rim inwards, mapped flat so the tiles keep their squares.
scene_mesh plaza() {
    const float radii[] = {460, 340, 250, 180, 125, 80, 40, 0};
    std::vector<profile_point> profile;
    for (float r : radii) profile.push_back({r, 0.0f, 0.0f});
    scene_mesh m = lathe(profile, 28, 1.0f, FLOOR);
    m.uvs.clear();
    for (const q3d_vec& p : m.points) m.add_uv(p.x / 120.0f, p.y / 120.0f);
    for (std::size_t i = 0; i < m.faces.size(); ++i) m.mapping[i] = {m.faces[i].a, m.faces[i].b, m.faces[i].c, FLOOR};
    return m;
}

// The turning part of the carousel: deck, lamp skirt, column, poles, roof with its hem and finial.
scene_mesh carousel() {
    scene_mesh m = lathe({{84, 2, 0}, {84, 13, 1}}, 32, 10.0f, SKIRT);
    m.append(lathe({{84, 13, 0.3f}, {0, 13, 0.85f}}, 32, 2.0f, STRIPES));
    m.append(lathe({{8, 13, 0}, {8, 96, 1}}, 10, 1.0f, CHROME));
    for (int i = 0; i < 8; ++i) {
        scene_mesh pole = lathe({{1.6f, 13, 0}, {1.6f, 94, 1}}, 4, 1.0f, CHROME);
        const float a = 2.0f * pi * static_cast<float>(i) / 8.0f;
        translate(pole, v3(62.0f * std::cos(a), 62.0f * std::sin(a), 0.0f));
        m.append(pole);
    }
    // Under the roof a ceiling of lamps, over it the striped cone.
    m.append(lathe({{0, 92, 0, 2}, {100, 92, 1, 2}}, 24, 6.0f, SKIRT));
    m.append(lathe({{100, 92, 0, 2}, {100, 106, 0.25f, 1}, {70, 118, 0.5f, 1}, {34, 134, 0.8f, 1}, {0, 146, 1, 1}},
                   24, 2.0f, STRIPES));
    scene_mesh rim = torus(100.0f, 2.5f, 24, 3, CHROME);
    translate(rim, v3(0, 0, 106));
    m.append(rim);
    scene_mesh finial = sphere(5.0f, 6, 5, 1.3f, BALLOON);
    translate(finial, v3(0, 0, 152));
    m.append(finial);
    return m;
}

// A stylised horse along +x, its origin at the pole: body, raised head and neck, legs, tail.
scene_mesh horse() {
    scene_mesh m = sphere(7.0f, 8, 5, 0.8f, HORSE);
    scale(m, v3(2.0f, 1.0f, 1.0f));
    scene_mesh head = sphere(4.5f, 6, 4, 1.0f, HORSE);
    scale(head, v3(1.8f, 0.8f, 1.0f));
    rotate_y(head, -1.0f);
    translate(head, v3(13.0f, 0.0f, 9.0f));
    m.append(head);
    for (float x : {-8.0f, 8.0f}) {
        scene_mesh legs = box(v3(-1.6f, -4.0f, -17.0f), v3(1.6f, 4.0f, -3.0f), HORSE);
        rotate_y(legs, x < 0 ? 0.5f : -0.5f);
        translate(legs, v3(x, 0.0f, 0.0f));
        m.append(legs);
    }
    scene_mesh tail = lathe({{2.2f, 0, 0}, {0, 12, 1}}, 5, 1.0f, CHROME);
    rotate_y(tail, -2.2f);
    translate(tail, v3(-13.0f, 0.0f, 2.0f));
    m.append(tail);
    return m;
}

// The ferris wheel's A-frames and axle, standing on the plaza under the hub 140 units up.
scene_mesh wheel_stand() {
    scene_mesh m;
    const float lean = std::atan2(44.0f, 140.0f), length = std::hypot(44.0f, 140.0f);
    for (float y : {-22.0f, 22.0f})
        for (float side : {-1.0f, 1.0f}) {
            scene_mesh leg = box(v3(-2.5f, -2.5f, 0.0f), v3(2.5f, 2.5f, length), STEEL);
            rotate_y(leg, side * lean);
            translate(leg, v3(-side * 44.0f, y, 0.0f));
            m.append(leg);
        }
    scene_mesh axle = lathe({{0, -24, 0}, {3, -24, 0}, {3, 24, 1}, {0, 24, 1}}, 8, 1.0f, STEEL);
    rotate_x(axle, -pi / 2);
    translate(axle, v3(0, 0, 140));
    m.append(axle);
    return m;
}

constexpr float wheel_radius = 110.0f;
constexpr int gondolas = 8;

// The turning wheel around its hub: two rims joined by spokes. The axle runs along y.
scene_mesh wheel() {
    scene_mesh m;
    for (float y : {-12.0f, 12.0f}) {
        scene_mesh rim = torus(wheel_radius, 2.5f, 24, 3, CHROME);
        rotate_x(rim, pi / 2);
        translate(rim, v3(0, y, 0));
        m.append(rim);
        for (int i = 0; i < gondolas; ++i) {
            scene_mesh spoke = box(v3(0, -1.0f, -1.0f), v3(wheel_radius, 1.0f, 1.0f), STEEL);
            rotate_y(spoke, 2.0f * pi * (static_cast<float>(i) + 0.5f) / gondolas);
            translate(spoke, v3(0, y, 0));
            m.append(spoke);
        }
    }
    scene_mesh hub = lathe({{0, -16, 0}, {10, -16, 0}, {10, 16, 1}, {0, 16, 1}}, 10, 1.0f, CHROME);
    rotate_x(hub, pi / 2);
    m.append(hub);
    return m;
}

// A cabin hanging below its hook, with a striped roof.
scene_mesh gondola() {
    scene_mesh m = box(v3(-0.8f, -0.8f, -10.0f), v3(0.8f, 0.8f, 0.0f), STEEL);
    m.append(lathe({{0, -30, 0, 2}, {9, -30, 0.1f, 1}, {12, -22, 0.4f, 1}, {11, -16, 0.6f, 4}, {0, -16, 0.7f, 4}},
                   6, 1.0f, CABIN));
    m.append(lathe({{0, -11, 0.3f, 2}, {14, -11, 0, 1}, {0, -3, 0.9f, 1}}, 6, 2.0f, STRIPES));
    return m;
}

scene_mesh big_top() {
    scene_mesh m = lathe({{96, 0, 0.3f}, {96, 46, 0.7f}}, 24, 2.0f, STRIPES);
    m.append(lathe({{0, 46, 0.3f, 2}, {106, 46, 0, 2}, {106, 52, 0.22f, 1}, {64, 84, 0.5f, 1}, {26, 128, 0.8f, 1},
                    {0, 154, 1, 1}},
                   24, 2.0f, STRIPES));
    scene_mesh pole = lathe({{1.5f, 150, 0}, {1.5f, 178, 1}, {0, 182, 1}}, 5, 1.0f, CHROME);
    m.append(pole);
    return m;
}

void write_carousel(q3d_writer& w) {
    write_mesh(w, "carousel", "", STRIPES, {}, carousel());
    const std::vector<q3d_rotation_key> turn = spin(v3(0, 0, 1), 2.0f, 8);
    w.rotation_track(Q3D_OBJECT_ROTATION_TRACK, "carousel", Q3D_KEYS_TCB, turn);
    for (int i = 0; i < 8; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "horse%d", i + 1);
        const float a = 2.0f * pi * static_cast<float>(i) / 8.0f;
        scene_mesh h = horse();
        // Nose along the way the carousel carries it.
        rotate_z(h, a - pi / 2);
        const float x = 62.0f * std::cos(a), y = 62.0f * std::sin(a);
        write_mesh(w, name, "carousel", HORSE, v3(x, y, 42), h);
        // Up and down their poles twice a revolution, neighbours in opposite phase.
        std::vector<q3d_vector_key> ride;
        for (int k = 0; k <= 14; ++k) {
            const bool up = (k + i) % 2 == 0;
            ride.push_back(vkey(at_step(k, 14), v3(x, y, up ? 52.0f : 36.0f)));
        }
        w.vector_track(Q3D_OBJECT_POSITION_TRACK, name, Q3D_KEYS_TCB, ride);
    }
}

void write_ferris_wheel(q3d_writer& w) {
    const q3d_vec base = v3(-215, 175, 0), hub = v3(-215, 175, 140);
    write_mesh(w, "wheel_stand", "", STEEL, base, wheel_stand());
    write_mesh(w, "wheel", "", CHROME, hub, wheel());
    // A quarter turn per pass; with eight gondolas the end matches the start.
    const std::vector<q3d_rotation_key> turn = spin(v3(0, 1, 0), 0.25f, 3);
    w.rotation_track(Q3D_OBJECT_ROTATION_TRACK, "wheel", Q3D_KEYS_TCB, turn);
    std::vector<q3d_rotation_key> upright = turn;
    for (q3d_rotation_key& k : upright) k.angle = -k.angle;
    for (int i = 0; i < gondolas; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "gondola%d", i + 1);
        const float a = 2.0f * pi * static_cast<float>(i) / gondolas;
        write_mesh(w, name, "wheel", CABIN, v3(wheel_radius * std::cos(a), 0, wheel_radius * std::sin(a)), gondola());
        w.rotation_track(Q3D_OBJECT_ROTATION_TRACK, name, Q3D_KEYS_TCB, upright);
    }
}

// Balloons and bubbles drift on loops that close at the last frame.
void write_floaters(q3d_writer& w) {
    struct floater {
        const char* name;
        int32_t material;
        float radius, x, y, z, sway;
    };
    const floater floaters[] = {{"balloon1", BALLOON, 13, -95, -60, 175, 30},  {"balloon2", BALLOON, 11, 110, 20, 205, 25},
                                {"balloon3", BALLOON, 12, -20, 120, 235, 35},  {"bubble1", GLASS, 8, 70, -110, 70, 25},
                                {"bubble2", GLASS, 6, -60, -120, 95, 20},      {"bubble3", GLASS, 9, 125, -40, 120, 30},
                                {"bubble4", GLASS, 7, -120, 30, 60, 22}};
    int n = 0;
    for (const floater& f : floaters) {
        const bool balloon = f.material == BALLOON;
        const scene_mesh m = balloon ? sphere(f.radius, 10, 7, 1.2f, BALLOON) : sphere(f.radius, 8, 5, 1.0f, GLASS);
        write_mesh(w, f.name, "", f.material, v3(f.x, f.y, f.z), m);
        std::vector<q3d_vector_key> path;
        for (int k = 0; k <= 6; ++k) {
            const float a = 2.0f * pi * static_cast<float>(k) / 6.0f + static_cast<float>(n);
            const float s = k == 6 ? 0.0f : std::sin(a) - std::sin(static_cast<float>(n));
            const float c = k == 6 ? 0.0f : std::cos(a) - std::cos(static_cast<float>(n));
            path.push_back(vkey(at_step(k, 6), v3(f.x + f.sway * c, f.y + f.sway * s, f.z + 0.4f * f.sway * s)));
        }
        w.vector_track(Q3D_OBJECT_POSITION_TRACK, f.name, Q3D_KEYS_TCB, path);
        ++n;
    }
}

// Two searchlight cones behind the fair, rocking from side to side out of step.
void write_searchlights(q3d_writer& w) {
    const q3d_vec spots[] = {v3(120, 420, 0), v3(-70, 470, 0)};
    for (int i = 0; i < 2; ++i) {
        const std::string name = "beam" + std::to_string(i + 1);
        write_mesh(w, name.c_str(), "", BEAM, spots[i], lathe({{0, 0, 0}, {30, 340, 1}}, 16, 1.0f, BEAM));
        const float lean = i == 0 ? 0.35f : -0.35f;
        const q3d_vec axis = v3(0.958f, 0.287f, 0.0f);  // unit length, mostly across the view
        std::vector<q3d_rotation_key> rock{rkey(0, axis, lean)};
        for (int k = 1; k <= 4; ++k) rock.push_back(rkey(at_step(k, 4), axis, k % 2 ? -2.0f * lean : 2.0f * lean));
        w.rotation_track(Q3D_OBJECT_ROTATION_TRACK, name, Q3D_KEYS_TCB, rock);
    }
}

void write_lamps(q3d_writer& w) {
    // The warm lamp circles the carousel once; the cool one drifts between the wheel and the big top;
    // the rose one hangs over the big top and breathes.
    std::vector<q3d_vector_key> warm;
    for (int k = 0; k <= 8; ++k) {
        const float a = 2.0f * pi * static_cast<float>(k % 8) / 8.0f - 0.6f;
        warm.push_back(vkey(at_step(k, 8), v3(150.0f * std::cos(a), 150.0f * std::sin(a), 185.0f + 25.0f * std::sin(2.0f * a))));
    }
    const std::vector<q3d_vector_key> cool = {
        vkey(0, v3(-130, 20, 220)), vkey(at_step(1, 4), v3(-40, 260, 260)), vkey(at_step(2, 4), v3(80, 180, 230)),
        vkey(at_step(3, 4), v3(-10, -120, 200)), vkey(last_frame, v3(-130, 20, 220))};
    const std::vector<q3d_vector_key> rose_colour = {
        vkey(0, v3(0.6f, 0.27f, 0.42f)), vkey(at_step(1, 4), v3(0.36f, 0.15f, 0.27f)), vkey(at_step(2, 4), v3(0.6f, 0.27f, 0.42f)),
        vkey(at_step(3, 4), v3(0.36f, 0.15f, 0.27f)), vkey(last_frame, v3(0.6f, 0.27f, 0.42f))};
    const q3d_vec start[] = {warm.front().value, cool.front().value, v3(170, 140, 240)};
    for (int i = 0; i < 3; ++i) w.light(lamps[i].name, lamps[i].red, lamps[i].green, lamps[i].blue, start[i]);
    w.vector_track(Q3D_LIGHT_POSITION_TRACK, "lamp_warm", Q3D_KEYS_TCB, warm);
    w.vector_track(Q3D_LIGHT_POSITION_TRACK, "lamp_cool", Q3D_KEYS_TCB, cool);
    w.vector_track(Q3D_LIGHT_COLOUR_TRACK, "lamp_rose", Q3D_KEYS_TCB, rose_colour);
}

struct camera_path {
    const char* name;
    float fov;
    std::vector<q3d_vector_key> position, target;
};

// Each camera's keys end where the next one takes over: the scene player uses a camera until its
// last key. The targets sit below the subject because bump2D shows the upper middle of the frame.
void write_cameras(q3d_writer& w) {
    const camera_path paths[] = {
        {"cam_carousel", 1.05f,
         {vkey(0, v3(-300, -250, 50)), vkey(50, v3(-60, -390, 65)), vkey(100, v3(200, -330, 85)), vkey(150, v3(370, -120, 105))},
         {vkey(0, v3(0, 0, 62)), vkey(75, v3(0, 0, 58)), vkey(150, v3(0, 20, 55))}},
        {"cam_fair", 1.0f,
         {vkey(150, v3(-10, -400, 95)), vkey(225, v3(60, -370, 130)), vkey(300, v3(150, -320, 165))},
         {vkey(150, v3(-60, 150, 75)), vkey(225, v3(10, 170, 80)), vkey(300, v3(80, 190, 70))}},
        {"cam_crane", 1.1f,
         {vkey(300, v3(-340, -170, 330)), vkey(380, v3(-280, -230, 200)), vkey(last_frame, v3(-210, -240, 85))},
         {vkey(300, v3(-60, 60, 20)), vkey(380, v3(-20, 20, 30)), vkey(last_frame, v3(0, 0, 50))}},
    };
    for (const camera_path& p : paths) {
        q3d_camera c;
        c.near_distance = 4.0f;
        c.far_distance = 3000.0f;
        c.fov = p.fov;
        c.position = p.position.front().value;
        c.target = p.target.front().value;
        w.camera(p.name, c);
        w.vector_track(Q3D_CAMERA_POSITION_TRACK, p.name, Q3D_KEYS_TCB, p.position);
        w.vector_track(Q3D_CAMERA_TARGET_TRACK, p.name, Q3D_KEYS_TCB, p.target);
    }
}

std::string light_script() {
    std::string text = "// Lamp flares and how far each lamp reaches.\n";
    for (const lamp& l : lamps) {
        char block[256];
        std::snprintf(block, sizeof block,
                      "light \"%s\" {\n  texture = \"marelo_flare.png\";\n  scale_x = \"%.0f\"; scale_y = \"%.0f\";\n"
                      "  near_radius = \"220\"; far_radius = \"900\";\n}\n",
                      l.name, l.flare_scale, l.flare_scale);
        text += block;
    }
    return text;
}

}  // namespace

void make_scene(const std::string& folder) {
    make_scene_textures(folder);
    write_text(folder + "/marelo.QXM", material_script);
    write_text(folder + "/marelo.QXL", light_script());
    write_text(folder + "/marelo.QXO", sail_script());
    make_particle_textures(folder);
    write_text(folder + "/marelo.QXP", particle_script());

    q3d_writer w;
    w.frame_range(0, last_frame);
    std::vector<q3d_material_id> ids;
    for (int32_t i = 0; i < MATERIAL_COUNT; ++i) ids.push_back({i, material_names[i]});
    w.material_ids(ids);
    write_mesh(w, "plaza", "", FLOOR, {}, plaza());
    write_carousel(w);
    write_ferris_wheel(w);
    write_mesh(w, "big_top", "", STRIPES, v3(215, 235, 0), big_top());
    write_floaters(w);
    write_searchlights(w);
    write_fair_deformers(w, {{PENNANT, material_names[PENNANT]}, {BALLOON, material_names[BALLOON]},
                             {STRIPES, material_names[STRIPES]}, {CHROME, material_names[CHROME]}},
                         last_frame);
    write_lamps(w);
    write_cameras(w);
    write_particles(w);
    w.end();
    const std::string path = folder + "/marelo.Q3D";
    if (!w.save(path.c_str())) {
        std::fprintf(stderr, "make-data: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}
