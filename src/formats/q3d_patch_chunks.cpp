/*
 * Reads a patch object's geometry and per-point animation from chunk payloads. read_patch_body
 * fills the pivot, vertices, handles, texture vertices and patch records, and sizes vertex_tracks
 * and handle_tracks to the point counts with empty tracks. read_patch_point_track later replaces
 * one of those tracks by index, so it relies on the body having been read first and refuses any
 * index beyond those sizes.
 */
#include "formats/q3d_patch_chunks.h"

#include <string>

#include "engine3d/patch_object.h"
#include "formats/q3d_chunks.h"
#include "formats/q3d_payload.h"
#include "formats/q3d_tracks.h"

namespace {

// Reads count indices, each below limit.
void read_indices(q3d_payload& in, int32_t* out, int count, int32_t limit, std::size_t patch, const char* what) {
    for (int i = 0; i < count; ++i) {
        const int32_t index = in.i32();
        // The index is checked before it is stored, so a refused index never reaches the record;
        // the message gives the patch's position in the chunk, counted from 0.
        if (index < 0 || index >= limit)
            q3d_fail(in.where() + ": patch " + std::to_string(patch) + " names " + what + " " + std::to_string(index) +
                     " of " + std::to_string(limit));
        out[i] = index;
    }
}

}  // namespace

void read_patch_body(patch_object& patch, q3d_payload& in) {
    const float px = in.f32();
    const float py = in.f32();
    const float pz = in.f32();
    patch.pivot = {px, py, pz};

    const int32_t nv = in.count(12);
    patch.patch_vertices.resize(static_cast<std::size_t>(nv));
    for (vector3D& v : patch.patch_vertices) v = in.vec();
    patch.vertex_tracks.assign(static_cast<std::size_t>(nv), vector_track{});

    const int32_t nh = in.count(12);
    patch.handles.resize(static_cast<std::size_t>(nh));
    for (vector3D& h : patch.handles) h = in.vec();
    patch.handle_tracks.assign(static_cast<std::size_t>(nh), vector_track{});

    const int32_t nt = in.count(8);
    patch.texture_vertices.resize(static_cast<std::size_t>(nt));
    for (mapping_uv& t : patch.texture_vertices) {
        t.u = in.f32();
        // Texture v is negated on reading, while the writer stores it as given.
        t.v = -in.f32();
    }

    // A record is kind plus 4 corner, 8 edge and 4 interior indices, 17 values or 68 bytes. With
    // texture vertices it holds 4 texture indices more, 21 values or 84 bytes, so 10 textured
    // records need 840 bytes left.
    const int32_t np = in.count(nt > 0 ? 21 * 4 : 17 * 4);
    patch.patches.resize(static_cast<std::size_t>(np));
    for (std::size_t p = 0; p < patch.patches.size(); ++p) {
        patch_record& r = patch.patches[p];
        r.kind = in.i32();
        if (r.kind != 0) q3d_fail("Load Q3D error: trovata una patch non quadrata");
        read_indices(in, r.corners, 4, nv, p, "vertex");
        read_indices(in, r.edges, 8, nh, p, "handle");
        read_indices(in, r.interior, 4, nh, p, "handle");
        if (nt > 0) read_indices(in, r.texture, 4, nt, p, "texture vertex");
    }
}

void read_patch_point_track(int32_t type, patch_object& patch, q3d_payload& in) {
    std::vector<vector_track>& tracks = type == Q3D_PATCH_VERTEX_TRACK ? patch.vertex_tracks : patch.handle_tracks;
    const int32_t index = in.i32();
    if (index < 0 || index >= static_cast<int32_t>(tracks.size()))
        q3d_fail(in.where() + ": " + (type == Q3D_PATCH_VERTEX_TRACK ? "vertex " : "handle ") + std::to_string(index) +
                 " of a patch object with " + std::to_string(tracks.size()));
    read_patch_track(in, tracks[static_cast<std::size_t>(index)]);
}
