/*
 * Writes the particle system, wind and gravity chunks into a q3d_writer. Each one opens its chunk
 * with begin_chunk, which closes and sizes the previous chunk, then appends a parent block, the
 * shared warp fields where they apply, and the object's own values in file order.
 */
#include "formats/q3d_particle_writer.h"

namespace {

// The flag is 1 only for a non-empty name, and the name follows only then, so an object without a
// parent costs four bytes here.
void put_parent(q3d_writer& w, const std::string& parent) {
    w.put_i32(parent.empty() ? 0 : 1);
    if (!parent.empty()) w.put_str(parent);
}

void put_strength_decay_shape(q3d_writer& w, const q3d_space_warp& s) {
    w.put_f32(s.strength);
    w.put_f32(s.decay);
    w.put_i32(s.shape);
}

}  // namespace

void write_particle_chunk(q3d_writer& w, std::string_view name, const q3d_particle_system& p) {
    w.begin_chunk(Q3D_PARTICLES, name);
    put_parent(w, p.parent);
    w.put_f32(p.emitter_width);
    w.put_f32(p.emitter_length);
    w.put_f32(p.speed);
    w.put_f32(p.variation);
    w.put_i32(p.life);
    w.put_i32(p.start);
    w.put_i32(p.max_particles);
    w.put_vec(p.position);
    // The count comes before the NUL-terminated names, one for each entry of warps.
    w.put_i32(static_cast<int32_t>(p.warps.size()));
    for (const std::string& warp : p.warps) w.put_str(warp);
}

void write_wind_chunk(q3d_writer& w, std::string_view name, const q3d_space_warp& wind) {
    w.begin_chunk(Q3D_WIND, name);
    put_parent(w, wind.parent);
    put_strength_decay_shape(w, wind);
    w.put_f32(wind.turbulence);
    w.put_f32(wind.frequency);
    w.put_f32(wind.scale);
    w.put_vec(wind.position);
}

void write_gravity_chunk(q3d_writer& w, std::string_view name, const q3d_space_warp& gravity) {
    w.begin_chunk(Q3D_GRAVITY, name);
    put_parent(w, gravity.parent);
    put_strength_decay_shape(w, gravity);
    w.put_vec(gravity.position);
}
