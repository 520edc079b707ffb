#include "engine3d/particle_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine3d/flare_quad.h"
#include "engine3d/draw_context.h"
#include "engine3d/scene_camera.h"
#include "engine3d/scene_player.h"
#include "engine3d/space_warp.h"

namespace {

constexpr float SPEED_SCALE = -0.15f;  // file speed to units per frame along the emitter's y axis
constexpr float VARIATION_SCALE = 0.15f;

// A seed of the system's own, from its name: two systems of one scene draw different patterns, and
// the patterns do not change when other objects are added to the scene.
uint32_t name_seed(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

// -1 .. 1 from one draw of the generator.
float signed_unit(particle_random& r) { return 2.0f * static_cast<float>(r.next()) / particle_random::MAX - 1.0f; }

}  // namespace

particle_system::particle_system() : scene_object(OBJECT_PARTICLES) {}

void particle_system::restart() {
    state.particles.assign(static_cast<std::size_t>(std::max(max_particles, 0)), particle{});
    state.live = 0;
    state.last_time = start_time;
    state.carry = 0.0f;
    state.fraction = 0.0f;
    state.random.seed(name_seed(name));
}

load_failure particle_system::prepare() {
    prepare_tracks();
    emit_speed_ = SPEED_SCALE * speed;
    emit_variation_ = VARIATION_SCALE * variation;
    restart();

    const std::size_t count = state.particles.size();
    vertices.assign(1, vertex3D{});  // shared by every sprite; stamp 0, so never near-clipped
    corners.assign(4 * count, corner3D{});
    faces.assign(2 * count, face3D{});
    corner3D quad[4];
    if (flare_texture != nullptr) {
        flare_width = static_cast<float>(flare_texture->width);
        flare_height = static_cast<float>(flare_texture->height);
        if (load_failure failure = setup_flare_material(flare_material, flare_texture, quad); failure.failed())
            return failure;
    }
    static constexpr int corner_of_face[2][3] = {{0, 2, 3}, {3, 1, 0}};
    for (std::size_t i = 0; i < count; ++i) {
        corner3D* c = &corners[4 * i];
        for (int k = 0; k < 4; ++k) {
            c[k].u = quad[k].u;
            c[k].v = quad[k].v;
        }
        for (int f = 0; f < 2; ++f) {
            face3D& face = faces[2 * i + static_cast<std::size_t>(f)];
            for (int k = 0; k < 3; ++k) {
                face.vertices[k] = &vertices[0];
                face.corners[k] = &c[corner_of_face[f][k]];
            }
            face.mat = &flare_material;
        }
    }
    return {};
}

load_failure particle_system::link(scene_player& scene) {
    warps.clear();
    for (const std::string& warp_name : warp_names) {
        if (auto* warp = dynamic_cast<space_warp*>(scene.find_object(warp_name.c_str()))) warps.push_back(warp);
    }
    if (max_particles < 0 || max_particles > MAX_SCENE_PARTICLES - scene.particle_reserve) {
        const std::string text = "scene_player: init() error: particle system \"" + name + "\" asks for " +
                                 std::to_string(max_particles) + " particles; a scene holds 0 to " +
                                 std::to_string(MAX_SCENE_PARTICLES) + " in all";
        return {text};
    }
    scene.particle_reserve += max_particles;
    scene.deferred_reserve += 2 * max_particles;
    return {};
}

// How many particles this step emits. Emission waits until a whole frame of time has gathered; a
// longer step emits no more than one frame's worth, and systems emitting less than one particle a
// frame collect the fractions.
float particle_system::emission_count(float t, float dt) {
    if (t > end_time) return 0.0f;
    const float c = dt + state.carry;
    if (c < 1.0f) {
        state.carry = c;
        return 0.0f;
    }
    state.carry = 0.0f;
    // Particles younger than a life of 0 frames or less would die before they are drawn.
    if (!(life > 0.0f)) return 0.0f;
    const float per_frame = static_cast<float>(max_particles) / life;
    if (per_frame >= 1.0f) {
        state.fraction = 0.0f;
        return std::nearbyint(per_frame);
    }
    state.fraction += per_frame;
    const float n = std::nearbyint(state.fraction);
    if (n >= 1.0f) state.fraction = 0.0f;
    return n;
}

void particle_system::emit(particle& p) {
    particle_random& r = state.random;
    vector3D v{0.0f, emit_speed_, 0.0f};
    if (emit_variation_ != 0.0f) {
        v.x = signed_unit(r) * emit_variation_;
        v.z = signed_unit(r) * emit_variation_;
        v.y = emit_speed_ + signed_unit(r) * emit_variation_;
    }
    p.age = 0.0f;
    matrix_rotate_vector(p.velocity, rotation, v);
    const float across = static_cast<float>(r.next()) / particle_random::MAX - 0.5f;
    const float along = static_cast<float>(r.next()) / particle_random::MAX - 0.5f;
    matrix_transform_point(p.position, world, {across * emitter_width, 0.0f, along * emitter_length});
}

// The sprite shrinks with the square of the distance and never grows past twice its texture.
void particle_system::file_sprite(draw_context& context, int32_t index, const vector3D& view, const scene_camera& camera) {
    const float z = view.z;
    if (!(z > camera.near_distance && z < camera.far_distance)) return;
    const float spread = z * z + 1.0f;
    const float w = std::min(flare_scale_x * flare_width / spread, 2.0f * flare_width);
    const float h = std::min(flare_scale_y * flare_height / spread, 2.0f * flare_height);
    const float k = 1.0f / z;
    const float left = camera.half_width + camera.px * k * view.x - 0.5f * w;
    const float top = camera.half_height - camera.py * k * view.y - 0.5f * h;
    // A sprite wholly off the screen would only be clipped away: it costs the sort and the rasterizer
    // nothing when it is not filed, and the sprites add, so the picture is the same.
    if (!(left < 2.0f * camera.half_width && top < 2.0f * camera.half_height && left + w > 0.0f && top + h > 0.0f))
        return;

    corner3D* c = &corners[4 * static_cast<std::size_t>(index)];
    c[0].x = left;
    c[0].y = top;
    c[1].x = left + w;
    c[1].y = top;
    c[2].x = left;
    c[2].y = top + h;
    c[3].x = left + w;
    c[3].y = top + h;
    for (int i = 0; i < 4; ++i) {
        c[i].z = z;
        c[i].depth = k;
    }
    face3D* f = &faces[2 * static_cast<std::size_t>(index)];
    f[0].depth = z;
    f[1].depth = z;
    context.deferred_list.push(&f[0]);
    context.deferred_list.push(&f[1]);
}

void particle_system::draw(draw_context& context, float t, const scene_camera& camera, omni_light* /*lights*/) {
    update_transform(t);
    if (t < start_time) return;
    // When the scene loops the frame time falls back: that frame is a pause, not a step backwards.
    const float dt = std::max(t - state.last_time, 0.0f);
    float emit_left = emission_count(t, dt);
    state.last_time = t;
    // Between bursts a system has nothing to age, emit or move.
    if (state.live == 0 && emit_left < 1.0f) return;

    // Age, free, then refill free slots in index order: a slot freed this frame is reused at once.
    for (particle& p : state.particles) {
        if (p.age >= 0.0f) {
            p.age += dt;
            if (p.age >= life) {
                p.age = PARTICLE_FREE;
                --state.live;
            }
        }
        if (emit_left >= 1.0f && p.age < 0.0f) {
            emit(p);
            ++state.live;
            emit_left -= 1.0f;
        }
    }

    // Particles emitted in this step start moving with the next.
    const bool drawn = flare_texture != nullptr;
    const int32_t count = static_cast<int32_t>(state.particles.size());
    for (int32_t i = 0; i < count; ++i) {
        particle& p = state.particles[static_cast<std::size_t>(i)];
        if (!(p.age > 0.0f)) continue;
        for (const space_warp* warp : warps) {
            const vector3D f = warp->force_at(t, p.position, state.random);
            p.velocity.x += dt * f.x;
            p.velocity.y += dt * f.y;
            p.velocity.z += dt * f.z;
        }
        p.position.x += dt * p.velocity.x;
        p.position.y += dt * p.velocity.y;
        p.position.z += dt * p.velocity.z;
        if (!drawn) continue;
        vector3D view;
        matrix_transform_point(view, camera.view, p.position);
        file_sprite(context, i, view, camera);
    }
}
