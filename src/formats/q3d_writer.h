#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/q3d_chunks.h"

// Builds a Q3D scene file chunk by chunk. Values are written as the file holds them (z-up points,
// texture v as stored, the camera's full field of view): the loader does every conversion. A chunk's size is filled in when the next chunk begins or the bytes
// are taken, so payloads can also be built by hand with begin_chunk and the put_ functions.

struct q3d_vec {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct q3d_uv {
    float u = 0.0f, v = 0.0f;
};

struct q3d_face {
    int32_t a = 0, b = 0, c = 0;
    uint32_t smoothing = 0;
};

struct q3d_texture_face {
    int32_t a = 0, b = 0, c = 0;
    int32_t material_id = 0;
};

struct q3d_material_id {
    int32_t id = 0;
    std::string name;
};

struct q3d_tcb {
    float tension = 0.0f, continuity = 0.0f, bias = 0.0f, ease_to = 0.0f, ease_from = 0.0f;
};

struct q3d_vector_key {
    int32_t frame = 0;
    q3d_vec value;
    q3d_tcb tcb;              // key type 2
    q3d_vec in_tangent, out_tangent;  // key type 1
};

struct q3d_float_key {
    int32_t frame = 0;
    float value = 0.0f;
    q3d_tcb tcb;
    float in_tangent = 0.0f, out_tangent = 0.0f;
};

struct q3d_rotation_key {
    int32_t frame = 0;
    q3d_vec axis;
    float angle = 0.0f;  // radians
    q3d_tcb tcb;
};

struct q3d_camera {
    float near_distance = 2.0f;
    float far_distance = 2000.0f;
    float fov = 0.0f;
    float roll = 0.0f;
    q3d_vec position, target;
};

struct q3d_physique_vertex {
    q3d_vec offset;  // in the bone's space
    std::string bone;
};

struct q3d_skin_weight {
    int16_t bone = 0;
    float weight = 0.0f;
};

// Modifier and patch payloads: q3d_deform_records.h.
struct q3d_twist;
struct q3d_ripple;
struct q3d_bend;
struct q3d_taper;
struct q3d_melt;
struct q3d_noise;
struct q3d_stretch;
struct q3d_ffd;
struct q3d_patch;

class q3d_writer {
public:
    // Framing.
    void begin_chunk(int32_t type, std::string_view name);
    void put_u8(uint8_t v);
    void put_i16(int16_t v);
    void put_i32(int32_t v);
    void put_f32(float v);
    void put_str(std::string_view s);
    void put_vec(const q3d_vec& v);
    void put_uv(const q3d_uv& t);
    void put_bytes(std::span<const uint8_t> bytes);

    // One helper per chunk the loader reads.
    void frame_range(int32_t first, int32_t last);
    // An empty parent or material name writes the "has" flag 0.
    void mesh_object(std::string_view name, std::string_view parent, std::string_view material,
                     const q3d_vec& position, const q3d_vec& pivot);
    void mesh_vertices(std::string_view mesh, std::span<const q3d_vec> vertices);
    void mesh_faces(std::string_view mesh, std::span<const q3d_face> faces);
    void texture_vertices(std::string_view mesh, std::span<const q3d_uv> uvs);
    void texture_faces(std::string_view mesh, std::span<const q3d_texture_face> faces);
    // kind 0 makes a dummy, any other value a bone.
    void dummy_object(std::string_view name, int32_t kind, std::string_view parent, const q3d_vec& position,
                      const q3d_vec& pivot);
    void camera(std::string_view name, const q3d_camera& c);
    void light(std::string_view name, float red, float green, float blue, const q3d_vec& position);
    void material_ids(std::span<const q3d_material_id> ids);
    // Tracks: key types 0, 1 and 2 write their parameters, any other only frame and value.
    void vector_track(int32_t type, std::string_view name, uint8_t key_type, std::span<const q3d_vector_key> keys);
    void float_track(int32_t type, std::string_view name, uint8_t key_type, std::span<const q3d_float_key> keys);
    void rotation_track(int32_t type, std::string_view name, uint8_t key_type,
                        std::span<const q3d_rotation_key> keys);
    void physique(std::string_view mesh, int32_t deformation, std::span<const q3d_physique_vertex> vertices);
    void skin(std::string_view mesh, std::span<const std::string> bones,
              std::span<const std::vector<q3d_skin_weight>> weights);
    void end(int32_t stop_word = 1);

    // Modifier chunks append to the mesh's stack in file order (q3d_writer_deform.cpp).
    void twist(std::string_view mesh, const q3d_twist& m);
    void ripple(std::string_view mesh, const q3d_ripple& m);
    void bend(std::string_view mesh, const q3d_bend& m);
    void taper(std::string_view mesh, const q3d_taper& m);
    void melt(std::string_view mesh, const q3d_melt& m);
    void noise(std::string_view mesh, const q3d_noise& m);
    void stretch(std::string_view mesh, const q3d_stretch& m);
    void ffd(std::string_view mesh, const q3d_ffd& m);
    // Modifier tracks: the track of the chunk type, then the modifier's index in the mesh's stack.
    void modifier_float_track(int32_t type, std::string_view mesh, int8_t index, uint8_t key_type,
                              std::span<const q3d_float_key> keys);
    void modifier_vector_track(int32_t type, std::string_view mesh, int8_t index, uint8_t key_type,
                               std::span<const q3d_vector_key> keys);
    void modifier_rotation_track(int32_t type, std::string_view mesh, int8_t index, uint8_t key_type,
                                 std::span<const q3d_rotation_key> keys);
    void ffd_point_track(std::string_view mesh, int8_t index, int32_t point, uint8_t key_type,
                         std::span<const q3d_vector_key> keys);
    // An empty parent or material name writes the "has" flag 0.
    void patch_object(std::string_view name, std::string_view parent, std::string_view material, const q3d_patch& p);
    // type Q3D_PATCH_VERTEX_TRACK or Q3D_PATCH_HANDLE_TRACK: the point's index, then the short track
    // (frame and value, and the five parameters for TCB keys only).
    void patch_track(int32_t type, std::string_view patch, int32_t index, uint8_t key_type,
                     std::span<const q3d_vector_key> keys);

    // The file so far, the open chunk closed.
    const std::vector<uint8_t>& bytes();
    // Writes the file; false when it cannot be written.
    bool save(const char* path);

private:
    void close_chunk();
    void put_tcb(const q3d_tcb& tcb);
    void put_object_header(std::string_view parent, std::string_view material);

    std::vector<uint8_t> bytes_;
    std::size_t size_at_ = 0;  // where the open chunk's size field is
    bool open_ = false;
};
