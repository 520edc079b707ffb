/*
 * Builds particle systems, wind and gravity objects from their chunks and hands each to the caller
 * as a scene_object. Every reader starts with the parent flag and optional parent name. It then
 * reads its kind's fields in file order and takes a position that also becomes the local position;
 * a particle system then reads its list of space warp names.
 */
#include "formats/q3d_particle_chunks.h"

#include <cstdint>
#include <string>

#include "engine3d/particle_system.h"
#include "engine3d/space_warp.h"

namespace {

// The "has parent" flag and, when it is set, the parent's name.
void read_parent(scene_object& o, q3d_payload& in) {
    // When the flag is 0 no name is read and parent_name is left as it was.
    if (in.i32() != 0) o.parent_name = in.str(SIZE_MAX, "parent name");
}

void read_position(scene_object& o, q3d_payload& in) {
    o.position = in.vec();
    // The local position starts equal to the position read.
    o.local_position = o.position;
}

void read_strength_decay_shape(space_warp& w, q3d_payload& in) {
    w.strength = in.f32();
    w.decay = in.f32();
    w.shape = in.i32();
}

}  // namespace

std::unique_ptr<scene_object> read_particle_chunk(q3d_payload& in) {
    auto p = std::make_unique<particle_system>();
    read_parent(*p, in);
    p->emitter_width = in.f32();
    p->emitter_length = in.f32();
    p->speed = in.f32();
    p->variation = in.f32();
    // Life and start time are integers in the file and are stored as floats.
    p->life = static_cast<float>(in.i32());
    p->start_time = static_cast<float>(in.i32());
    const int32_t max = in.i32();
    // Every particle is allocated when the scene starts: a maximum the scene cannot hold ends the load.
    if (max < 0 || max > MAX_SCENE_PARTICLES)
        q3d_fail(in.where() + ": maximum particles " + std::to_string(max) + " outside 0.." +
                 std::to_string(MAX_SCENE_PARTICLES));
    p->max_particles = max;
    read_position(*p, in);
    // The warp count is followed by that many names. Reserving first means the list is not
    // reallocated while the names are read.
    const int32_t warps = in.count(1);
    p->warp_names.reserve(static_cast<std::size_t>(warps));
    for (int32_t i = 0; i < warps; ++i) p->warp_names.emplace_back(in.str(SIZE_MAX, "space warp name"));
    return p;
}

std::unique_ptr<scene_object> read_wind_chunk(q3d_payload& in) {
    auto w = std::make_unique<wind_object>();
    read_parent(*w, in);
    read_strength_decay_shape(*w, in);
    w->turbulence = in.f32();
    w->frequency = in.f32();
    w->scale = in.f32();
    read_position(*w, in);
    return w;
}

std::unique_ptr<scene_object> read_gravity_chunk(q3d_payload& in) {
    auto g = std::make_unique<gravity_object>();
    read_parent(*g, in);
    read_strength_decay_shape(*g, in);
    read_position(*g, in);
    return g;
}
