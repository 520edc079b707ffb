/*
 * Serializes a scene into one growing byte buffer. Every chunk is a type, a NUL-terminated name
 * and a four-byte size placeholder, followed by its payload. begin_chunk closes the open chunk by
 * patching that placeholder, so a chunk is finished only when the next one begins or bytes is
 * called. Each chunk helper is begin_chunk plus put_ calls in a fixed order, and save writes out
 * the buffer that bytes returns.
 */
#include "formats/q3d_writer.h"

#include <bit>
#include <cstdio>

void q3d_writer::close_chunk() {
    // When nothing is open, repeated calls to bytes and the first begin_chunk leave the buffer
    // untouched.
    if (!open_) return;
    // The size counts only the payload after the size field. A first chunk with a 5-character name
    // puts its size field at 10; after 8 payload bytes the buffer holds 22, so the size is 22 - 10
    // - 4 = 8.
    uint32_t size = static_cast<uint32_t>(bytes_.size() - size_at_ - 4);
    for (int i = 0; i < 4; ++i) bytes_[size_at_ + i] = static_cast<uint8_t>(size >> (8 * i));
    open_ = false;
}

void q3d_writer::begin_chunk(int32_t type, std::string_view name) {
    // Closing first keeps each chunk's size covering only its own payload.
    close_chunk();
    put_i32(type);
    put_str(name);
    size_at_ = bytes_.size();
    put_i32(0);
    open_ = true;
}

void q3d_writer::put_u8(uint8_t v) { bytes_.push_back(v); }

void q3d_writer::put_i16(int16_t v) {
    uint16_t u = static_cast<uint16_t>(v);
    bytes_.push_back(static_cast<uint8_t>(u));
    bytes_.push_back(static_cast<uint8_t>(u >> 8));
}

// Least significant byte first, the order q3d_payload reads.
void q3d_writer::put_i32(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void q3d_writer::put_f32(float v) { put_i32(std::bit_cast<int32_t>(v)); }

void q3d_writer::put_str(std::string_view s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    // A NUL follows every string, empty ones included, so an empty name costs one byte.
    bytes_.push_back(0);
}

void q3d_writer::put_vec(const q3d_vec& v) {
    put_f32(v.x);
    put_f32(v.y);
    put_f32(v.z);
}

void q3d_writer::put_uv(const q3d_uv& t) {
    put_f32(t.u);
    put_f32(t.v);
}

void q3d_writer::put_bytes(std::span<const uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

void q3d_writer::put_tcb(const q3d_tcb& tcb) {
    put_f32(tcb.tension);
    put_f32(tcb.continuity);
    put_f32(tcb.bias);
    put_f32(tcb.ease_to);
    put_f32(tcb.ease_from);
}

void q3d_writer::put_object_header(std::string_view parent, std::string_view material) {
    // The same flag-then-name pattern serves the parent and then the material, each name written
    // only when non-empty.
    put_i32(parent.empty() ? 0 : 1);
    if (!parent.empty()) put_str(parent);
    put_i32(material.empty() ? 0 : 1);
    if (!material.empty()) put_str(material);
}

void q3d_writer::frame_range(int32_t first, int32_t last) {
    begin_chunk(Q3D_FRAME_RANGE, "");
    put_i32(first);
    put_i32(last);
}

void q3d_writer::mesh_object(std::string_view name, std::string_view parent, std::string_view material,
                             const q3d_vec& position, const q3d_vec& pivot) {
    begin_chunk(Q3D_MESH, name);
    put_object_header(parent, material);
    // i % 4 == 0 holds for 0, 4 and 8, so the nine floats are the rows of the identity matrix.
    for (int i = 0; i < 9; ++i) put_f32(i % 4 == 0 ? 1.0f : 0.0f);  // rotation rows, unread
    put_vec(position);
    put_vec(pivot);
}

void q3d_writer::mesh_vertices(std::string_view mesh, std::span<const q3d_vec> vertices) {
    begin_chunk(Q3D_MESH_VERTICES, mesh);
    put_i32(static_cast<int32_t>(vertices.size()));
    for (const q3d_vec& v : vertices) put_vec(v);
}

void q3d_writer::mesh_faces(std::string_view mesh, std::span<const q3d_face> faces) {
    begin_chunk(Q3D_MESH_FACES, mesh);
    put_i32(static_cast<int32_t>(faces.size()));
    for (const q3d_face& f : faces) {
        put_i32(f.a);
        put_i32(f.b);
        put_i32(f.c);
        put_i32(static_cast<int32_t>(f.smoothing));
    }
}

void q3d_writer::texture_vertices(std::string_view mesh, std::span<const q3d_uv> uvs) {
    begin_chunk(Q3D_TEXTURE_VERTICES, mesh);
    put_i32(static_cast<int32_t>(uvs.size()));
    for (const q3d_uv& t : uvs) put_uv(t);
}

void q3d_writer::texture_faces(std::string_view mesh, std::span<const q3d_texture_face> faces) {
    begin_chunk(Q3D_TEXTURE_FACES, mesh);
    put_i32(static_cast<int32_t>(faces.size()));
    for (const q3d_texture_face& f : faces) {
        put_i32(f.a);
        put_i32(f.b);
        put_i32(f.c);
        put_i32(f.material_id);
    }
}

void q3d_writer::dummy_object(std::string_view name, int32_t kind, std::string_view parent,
                              const q3d_vec& position, const q3d_vec& pivot) {
    begin_chunk(Q3D_DUMMY, name);
    put_i32(kind);
    // Unlike mesh_object, the parent goes out as a string with no flag, so an empty parent is a
    // lone NUL.
    put_str(parent);
    put_vec(position);
    put_vec(pivot);
}

void q3d_writer::camera(std::string_view name, const q3d_camera& c) {
    begin_chunk(Q3D_CAMERA, name);
    put_f32(c.near_distance);
    put_f32(c.far_distance);
    put_f32(c.fov);
    put_f32(c.roll);
    put_vec(c.position);
    put_vec(c.target);
}

void q3d_writer::light(std::string_view name, float red, float green, float blue, const q3d_vec& position) {
    begin_chunk(Q3D_LIGHT, name);
    put_f32(red);
    put_f32(green);
    put_f32(blue);
    put_vec(position);
}

void q3d_writer::material_ids(std::span<const q3d_material_id> ids) {
    begin_chunk(Q3D_MATERIAL_IDS, "");
    for (const q3d_material_id& e : ids) {
        put_i32(e.id);
        put_str(e.name);
    }
    // An id of -1 ends the list, so no entry can use -1 as its id.
    put_i32(-1);
}

void q3d_writer::vector_track(int32_t type, std::string_view name, uint8_t key_type,
                              std::span<const q3d_vector_key> keys) {
    begin_chunk(type, name);
    put_u8(key_type);
    put_i32(static_cast<int32_t>(keys.size()));
    for (const q3d_vector_key& k : keys) {
        put_i32(k.frame);
        put_vec(k.value);
        // TCB keys add five floats and tangent keys two vectors; other key types write frame and
        // value only, the layout read_vector_track expects.
        if (key_type == Q3D_KEYS_TCB) put_tcb(k.tcb);
        if (key_type == Q3D_KEYS_TANGENTS) {
            put_vec(k.in_tangent);
            put_vec(k.out_tangent);
        }
    }
}

void q3d_writer::float_track(int32_t type, std::string_view name, uint8_t key_type,
                             std::span<const q3d_float_key> keys) {
    begin_chunk(type, name);
    put_u8(key_type);
    put_i32(static_cast<int32_t>(keys.size()));
    for (const q3d_float_key& k : keys) {
        put_i32(k.frame);
        put_f32(k.value);
        if (key_type == Q3D_KEYS_TCB) put_tcb(k.tcb);
        if (key_type == Q3D_KEYS_TANGENTS) {
            put_f32(k.in_tangent);
            put_f32(k.out_tangent);
        }
    }
}

void q3d_writer::rotation_track(int32_t type, std::string_view name, uint8_t key_type,
                                std::span<const q3d_rotation_key> keys) {
    begin_chunk(type, name);
    put_u8(key_type);
    put_i32(static_cast<int32_t>(keys.size()));
    for (const q3d_rotation_key& k : keys) {
        put_i32(k.frame);
        put_vec(k.axis);
        put_f32(k.angle);
        // Only TCB keys add parameters; tangent-type rotation keys stay 20 bytes, as
        // read_rotation_track counts them.
        if (key_type == Q3D_KEYS_TCB) put_tcb(k.tcb);
    }
}

void q3d_writer::physique(std::string_view mesh, int32_t deformation, std::span<const q3d_physique_vertex> vertices) {
    begin_chunk(Q3D_PHYSIQUE, mesh);
    put_i32(deformation);
    put_i32(static_cast<int32_t>(vertices.size()));
    for (const q3d_physique_vertex& v : vertices) {
        put_vec(v.offset);
        put_str(v.bone);
    }
}

void q3d_writer::skin(std::string_view mesh, std::span<const std::string> bones,
                      std::span<const std::vector<q3d_skin_weight>> weights) {
    begin_chunk(Q3D_SKIN, mesh);
    // The bone count is 16 bits, the weight-list count 32 bits, and each vertex's list count 16
    // bits again, followed by pairs of bone index and weight.
    put_i16(static_cast<int16_t>(bones.size()));
    for (const std::string& b : bones) put_str(b);
    put_i32(static_cast<int32_t>(weights.size()));
    for (const std::vector<q3d_skin_weight>& list : weights) {
        put_i16(static_cast<int16_t>(list.size()));
        for (const q3d_skin_weight& w : list) {
            put_i16(w.bone);
            put_f32(w.weight);
        }
    }
}

void q3d_writer::end(int32_t stop_word) {
    begin_chunk(Q3D_END, "");
    // The end marker is itself a chunk, closed like any other by bytes or save.
    put_i32(stop_word);
}

const std::vector<uint8_t>& q3d_writer::bytes() {
    close_chunk();
    return bytes_;
}

bool q3d_writer::save(const char* path) {
    const std::vector<uint8_t>& data = bytes();
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    // The file is closed even when the write falls short, and both the write and the close must
    // succeed for true; a failed open returns false before anything is written.
    return std::fclose(file) == 0 && written;
}
