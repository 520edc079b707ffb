// The writer's modifier and patch chunks.
#include "formats/q3d_deform_records.h"
#include "formats/q3d_writer.h"

// Every modifier chunk takes the mesh's name as its own name and starts with begin_chunk, which
// closes and sizes whatever chunk came before.
void q3d_writer::twist(std::string_view mesh, const q3d_twist& m) {
    begin_chunk(Q3D_TWIST, mesh);
    put_f32(m.angle);
    put_f32(m.bias);
    put_i32(m.axis);
    put_f32(m.upper_limit);
    put_f32(m.lower_limit);
    put_i32(m.limit_on);
    put_vec(m.centre);
}

void q3d_writer::ripple(std::string_view mesh, const q3d_ripple& m) {
    begin_chunk(Q3D_RIPPLE, mesh);
    put_f32(m.amplitude1);
    put_f32(m.amplitude2);
    put_f32(m.wave_length);
    put_f32(m.phase);
    put_f32(m.decay);
    put_vec(m.centre);
}

void q3d_writer::bend(std::string_view mesh, const q3d_bend& m) {
    begin_chunk(Q3D_BEND, mesh);
    put_f32(m.angle);
    put_f32(m.direction);
    put_i32(m.axis);
    put_f32(m.upper_limit);
    put_f32(m.lower_limit);
    put_i32(m.limit_on);
    put_vec(m.centre);
}

void q3d_writer::taper(std::string_view mesh, const q3d_taper& m) {
    begin_chunk(Q3D_TAPER, mesh);
    put_f32(m.amount);
    put_f32(m.curve);
    put_i32(m.primary_axis);
    put_i32(m.effect_axis);
    put_i32(m.symmetry);
    put_f32(m.upper_limit);
    put_f32(m.lower_limit);
    put_i32(m.limit_on);
    put_vec(m.centre);
}

void q3d_writer::melt(std::string_view mesh, const q3d_melt& m) {
    begin_chunk(Q3D_MELT, mesh);
    put_f32(m.amount);
    put_f32(m.spread);
    put_f32(m.solidity);
    put_i32(m.axis);
    put_i32(m.negative_axis);
    put_i32(0);  // eight bytes the loader skips
    put_i32(0);
    put_vec(m.centre);
}

void q3d_writer::noise(std::string_view mesh, const q3d_noise& m) {
    begin_chunk(Q3D_NOISE, mesh);
    put_i32(m.seed);
    put_f32(m.scale);
    put_i32(m.fractal);
    put_f32(m.roughness);
    put_f32(m.iterations);
    put_i32(m.animate);
    put_f32(m.frequency);
    put_i32(m.phase);
    put_vec(m.strength);
    put_vec(m.centre);
}

void q3d_writer::stretch(std::string_view mesh, const q3d_stretch& m) {
    begin_chunk(Q3D_STRETCH, mesh);
    put_f32(m.stretch);
    put_f32(m.amplify);
    put_i32(m.axis);
    put_f32(m.upper_limit);
    put_f32(m.lower_limit);
    put_i32(m.limit_on);
    put_vec(m.centre);
}

void q3d_writer::ffd(std::string_view mesh, const q3d_ffd& m) {
    begin_chunk(Q3D_FFD, mesh);
    put_i32(m.points_x);
    put_i32(m.points_y);
    put_i32(m.points_z);
    put_i32(m.inside_only);
    // The control point list carries its own count, taken from control_points rather than from the
    // three point counts.
    put_i32(static_cast<int32_t>(m.control_points.size()));
    for (const q3d_vec& p : m.control_points) put_vec(p);
}

void q3d_writer::modifier_float_track(int32_t type, std::string_view mesh, int8_t index, uint8_t key_type,
                                      std::span<const q3d_float_key> keys) {
    // float_track opens and fills the chunk and leaves it open, so the index byte lands at the end
    // of the same payload, after the keys, and the chunk size includes it.
    float_track(type, mesh, key_type, keys);
    put_u8(static_cast<uint8_t>(index));
}

void q3d_writer::modifier_vector_track(int32_t type, std::string_view mesh, int8_t index, uint8_t key_type,
                                       std::span<const q3d_vector_key> keys) {
    vector_track(type, mesh, key_type, keys);
    put_u8(static_cast<uint8_t>(index));
}

void q3d_writer::modifier_rotation_track(int32_t type, std::string_view mesh, int8_t index, uint8_t key_type,
                                         std::span<const q3d_rotation_key> keys) {
    rotation_track(type, mesh, key_type, keys);
    put_u8(static_cast<uint8_t>(index));
}

void q3d_writer::ffd_point_track(std::string_view mesh, int8_t index, int32_t point, uint8_t key_type,
                                 std::span<const q3d_vector_key> keys) {
    vector_track(Q3D_FFD_POINT_TRACK, mesh, key_type, keys);
    put_u8(static_cast<uint8_t>(index));
    // After the index byte comes the point number as four bytes.
    put_i32(point);
}

void q3d_writer::patch_object(std::string_view name, std::string_view parent, std::string_view material,
                              const q3d_patch& p) {
    begin_chunk(Q3D_PATCH, name);
    // Parent and material use the same flag-then-name header as mesh_object.
    put_object_header(parent, material);
    // put_vec writes x, y, z as given, and read_patch_body reads the pivot as three plain floats,
    // so it arrives without the y/z exchange.
    put_vec(p.pivot);
    put_i32(static_cast<int32_t>(p.vertices.size()));
    for (const q3d_vec& v : p.vertices) put_vec(v);
    put_i32(static_cast<int32_t>(p.handles.size()));
    for (const q3d_vec& h : p.handles) put_vec(h);
    put_i32(static_cast<int32_t>(p.texture_vertices.size()));
    for (const q3d_uv& t : p.texture_vertices) put_uv(t);
    put_i32(static_cast<int32_t>(p.patches.size()));
    for (const q3d_patch_record& r : p.patches) {
        // Records go out as read_patch_body reads them: kind, then 4 corners, 8 edges and 4
        // interior indices, 17 values; read_patch_body ends the load on any kind but 0.
        put_i32(r.kind);
        for (int32_t i : r.corners) put_i32(i);
        for (int32_t i : r.edges) put_i32(i);
        for (int32_t i : r.interior) put_i32(i);
        // Texture indices are written only when the object has texture vertices. read_patch_body
        // uses the same test to expect 21 values per record instead of 17; otherwise each record's
        // texture indices are dropped.
        if (!p.texture_vertices.empty())
            for (int32_t i : r.texture) put_i32(i);
    }
}

void q3d_writer::patch_track(int32_t type, std::string_view patch, int32_t index, uint8_t key_type,
                             std::span<const q3d_vector_key> keys) {
    begin_chunk(type, patch);
    // The point index comes before the key type, the order in which read_patch_point_track reads
    // it before handing over to read_patch_track.
    put_i32(index);
    put_u8(key_type);
    put_i32(static_cast<int32_t>(keys.size()));
    for (const q3d_vector_key& k : keys) {
        put_i32(k.frame);
        put_vec(k.value);
        // Only TCB keys add parameters; tangent keys write no tangents, matching read_patch_track.
        if (key_type == Q3D_KEYS_TCB) put_tcb(k.tcb);
    }
}
