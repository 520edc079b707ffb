/*
 * Loads a scene. load_scene runs the material script, adds two built-in materials, walks the Q3D
 * file's chunks through q3d_loader, then runs the light, dummy, patch and particle scripts.
 * q3d_loader::apply dispatches each chunk by type. Object, camera and light chunks add entries,
 * while geometry, track and modifier chunks look up by name what an earlier chunk created, and are
 * dropped when nothing matches. Lookups by name return the first match. Each failure inside the
 * walk becomes one message, and load_report collects the failures file by file while loading goes
 * on past them.
 */
#include "formats/q3d_loader.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "base/data_file.h"
#include "base/whole_file.h"
#include "engine3d/bone_object.h"
#include "engine3d/dummy_object.h"
#include "engine3d/mesh_object.h"
#include "engine3d/patch_object.h"
#include "engine3d/scene_player.h"
#include "formats/dummy_script.h"
#include "formats/light_script.h"
#include "formats/material_script.h"
#include "formats/particle_script.h"
#include "formats/patch_script.h"
#include "formats/q3d_camera_chunk.h"
#include "formats/q3d_chunk_walk.h"
#include "formats/q3d_chunks.h"
#include "formats/q3d_common_chunks.h"
#include "formats/q3d_modifier_chunks.h"
#include "formats/q3d_particle_chunks.h"
#include "formats/q3d_patch_chunks.h"
#include "formats/q3d_payload.h"
#include "formats/q3d_tracks.h"
#include "formats/scene_file_path.h"
#include "raster/rasterizer.h"

namespace {

constexpr float kLightScale = 16646144.0f;  // 254 * 65536: full intensity in 16.16
// Material track keys are multiplied by this, which turns radians into degrees.
constexpr float kDegreesPerRadian = 57.29578f;
// Weight of the entry that closes each vertex's skin weight list.
constexpr float kSkinEndWeight = -10000000000.0f;

// An entry of the material ids chunk: the id that texture faces carry and the material name it
// stands for.
struct material_id {
    int32_t id;
    std::string name;
};

// The loader's own state for one walk: the scene it fills and the material id table.
class q3d_loader {
public:
    explicit q3d_loader(scene_player& scene) : scene_(scene) {}

    // Returns true when the chunk ends the walk.
    bool apply(int32_t type, std::string_view name, q3d_payload& in);

private:
    int object_index(std::string_view name) const;
    scene_object* object(std::string_view name) const;
    scene_object* mesh(std::string_view name) const;
    patch_object* patch(std::string_view name) const;
    int material_index(std::string_view name) const;
    material* material_named(std::string_view name) const;
    std::string_view material_name(int32_t id) const;

    void add_object(std::unique_ptr<scene_object> object, std::string_view name);
    void read_parent_and_material(scene_object& o, q3d_payload& in);
    void read_mesh_object(std::string_view name, q3d_payload& in);
    void read_patch_object(std::string_view name, q3d_payload& in);
    void read_dummy_object(std::string_view name, q3d_payload& in);
    void read_vertices(scene_object& m, q3d_payload& in);
    void read_faces(scene_object& m, q3d_payload& in);
    void read_texture_vertices(scene_object& m, q3d_payload& in);
    void read_texture_faces(scene_object& m, q3d_payload& in);
    void read_camera(std::string_view name, q3d_payload& in);
    void read_light(std::string_view name, q3d_payload& in);
    void read_material_ids(q3d_payload& in);
    void read_physique(scene_object& m, q3d_payload& in);
    void read_skin(scene_object& m, q3d_payload& in);

    scene_player& scene_;
    // Filled by a material ids chunk and read by the texture-face chunks that follow it.
    std::vector<material_id> ids_;
};

// Returns the index in scene objects: -1 when no object has the name, and -2 for the no-object
// name.
int q3d_loader::object_index(std::string_view name) const {
    if (name == Q3D_NO_OBJECT) return -2;
    for (std::size_t i = 0; i < scene_.objects.size(); ++i)
        if (scene_.objects[i]->name == name) return static_cast<int>(i);
    return -1;
}

scene_object* q3d_loader::object(std::string_view name) const {
    int i = object_index(name);
    return i < 0 ? nullptr : scene_.objects[static_cast<std::size_t>(i)].get();
}

// Mesh chunks belong to meshes: other kinds keep geometry of their own (a dummy's billboard) or none.
scene_object* q3d_loader::mesh(std::string_view name) const {
    scene_object* o = object(name);
    return o && o->kind == OBJECT_MESH ? o : nullptr;
}

patch_object* q3d_loader::patch(std::string_view name) const {
    scene_object* o = object(name);
    return o && o->kind == OBJECT_PATCH ? static_cast<patch_object*>(o) : nullptr;
}

int q3d_loader::material_index(std::string_view name) const {
    // Only the first material_count materials are searched, so the built-ins appended after them
    // cannot be found by name.
    for (int i = 0; i < scene_.material_count; ++i)
        if (scene_.materials[static_cast<std::size_t>(i)].name == name) return i;
    return -1;
}

material* q3d_loader::material_named(std::string_view name) const {
    int i = material_index(name);
    return i < 0 ? nullptr : &scene_.materials[static_cast<std::size_t>(i)];
}

std::string_view q3d_loader::material_name(int32_t id) const {
    for (const material_id& e : ids_)
        if (e.id == id) return e.name;
    // An id missing from the table yields an empty view.
    return {};
}

void q3d_loader::add_object(std::unique_ptr<scene_object> o, std::string_view name) {
    // Names are not checked for duplicates; later lookups find the first object with a name.
    if (scene_.objects.size() >= static_cast<std::size_t>(MAX_OBJECTS))
        q3d_fail("Q3D loader: more than " + std::to_string(MAX_OBJECTS) + " objects");
    o->name = name;
    scene_.objects.push_back(std::move(o));
}

// The first fields of mesh and patch objects: a parent name and a material name, each after a flag.
void q3d_loader::read_parent_and_material(scene_object& o, q3d_payload& in) {
    // Each name follows only when its i32 flag is nonzero. A material name that no material
    // carries leaves default_material null.
    if (in.i32() != 0) o.parent_name = in.str(SIZE_MAX, "parent name");
    if (in.i32() != 0) o.default_material = material_named(in.str(SIZE_MAX, "material name"));
}

void q3d_loader::read_mesh_object(std::string_view name, q3d_payload& in) {
    auto m = std::make_unique<mesh_object>();
    read_parent_and_material(*m, in);
    in.skip(9 * 4);  // rotation rows: the tracks carry the orientation
    m->position = in.vec();
    m->local_position = m->position;
    m->pivot = in.vec();
    add_object(std::move(m), name);
}

void q3d_loader::read_patch_object(std::string_view name, q3d_payload& in) {
    auto p = std::make_unique<patch_object>();
    read_parent_and_material(*p, in);
    read_patch_body(*p, in);
    add_object(std::move(p), name);
}

void q3d_loader::read_dummy_object(std::string_view name, q3d_payload& in) {
    std::unique_ptr<scene_object> o;
    // A flag of 0 makes a dummy and any other value a bone. Unlike mesh and patch chunks, the
    // parent name is always present here.
    if (in.i32() == 0)
        o = std::make_unique<dummy_object>();
    else
        o = std::make_unique<bone_object>();
    o->parent_name = in.str(SIZE_MAX, "parent name");
    o->position = in.vec();
    o->local_position = o->position;
    o->pivot = in.vec();
    add_object(std::move(o), name);
}

// Faces, texture faces and bindings refer into the vertex list, so it comes once and first.
void q3d_loader::read_vertices(scene_object& m, q3d_payload& in) {
    if (!m.faces.empty() || m.has_skin())
        q3d_fail(in.where() + ": the vertices must come before the mesh's faces and bindings");
    int32_t n = in.count(12);
    m.vertices.assign(static_cast<std::size_t>(n), vertex3D{});
    for (vertex3D& v : m.vertices) {
        vector3D p = in.vec();
        // Vertices are kept relative to the pivot read by the mesh chunk: pivot (1, 0, 0) and file
        // point (3, 2, 0) store (2, 2, 0).
        vector_subtract(v.position, p, m.pivot);
    }
}

void q3d_loader::read_faces(scene_object& m, q3d_payload& in) {
    int32_t n = in.count(16);
    m.faces.assign(static_cast<std::size_t>(n), face3D{});
    m.smoothing_groups.assign(static_cast<std::size_t>(n), 0);
    const uint32_t vertex_count = static_cast<uint32_t>(m.vertices.size());
    for (int32_t i = 0; i < n; ++i) {
        face3D& f = m.faces[static_cast<std::size_t>(i)];
        for (vertex3D*& corner : f.vertices) {
            // The index is read as unsigned, so a negative one wraps above vertex_count and fails
            // the same test: -1 becomes 4294967295.
            uint32_t index = static_cast<uint32_t>(in.i32());
            if (index >= vertex_count) q3d_fail("Lod error, NULL vertex reference");
            // Corners point into m.vertices, and they stay valid only while that vector is not
            // reassigned.
            corner = &m.vertices[index];
        }
        m.smoothing_groups[static_cast<std::size_t>(i)] = static_cast<uint32_t>(in.i32());
    }
}

void q3d_loader::read_texture_vertices(scene_object& m, q3d_payload& in) {
    // A face whose first mapping index is non-negative already has texture coordinates, so a
    // texture vertex list that arrives after texture faces fails.
    for (const face3D& f : m.faces)
        if (f.mapping[0] >= 0)
            q3d_fail(in.where() + ": the texture vertices must come before the mesh's texture faces");
    int32_t n = in.count(8);
    m.mapping.assign(static_cast<std::size_t>(n), mapping_uv{});
    for (mapping_uv& t : m.mapping) {
        t.u = in.f32();
        t.v = -in.f32();
    }
}

void q3d_loader::read_texture_faces(scene_object& m, q3d_payload& in) {
    int32_t n = in.count(16);
    // There may be fewer texture faces than faces. They map the first n faces in order, and the
    // remaining faces keep their mapping.
    if (static_cast<std::size_t>(n) > m.faces.size())
        q3d_fail(in.where() + ": " + std::to_string(n) + " texture faces for " + std::to_string(m.faces.size()) +
                 " faces");
    const uint32_t uv_count = static_cast<uint32_t>(m.mapping.size());
    for (int32_t i = 0; i < n; ++i) {
        face3D& f = m.faces[static_cast<std::size_t>(i)];
        for (int32_t& index : f.mapping) {
            uint32_t t = static_cast<uint32_t>(in.i32());
            if (t >= uv_count) q3d_fail(in.where() + ": a texture face refers to a missing texture vertex");
            index = static_cast<int32_t>(t);
        }
        // The face's id goes through the ids table to a name and then to a material; a name that
        // no material carries leaves f.mat null.
        f.mat = material_named(material_name(in.i32()));
    }
}

void q3d_loader::read_camera(std::string_view name, q3d_payload& in) {
    if (scene_.cameras.size() >= static_cast<std::size_t>(MAX_CAMERAS))
        q3d_fail("Q3D loader: more than " + std::to_string(MAX_CAMERAS) + " cameras");
    scene_camera c;
    c.name = name;
    read_camera_chunk(in, c);
    scene_.cameras.push_back(std::move(c));
}

void q3d_loader::read_light(std::string_view name, q3d_payload& in) {
    if (scene_.lights.size() >= static_cast<std::size_t>(MAX_LIGHTS))
        q3d_fail("Q3D loader: more than " + std::to_string(MAX_LIGHTS) + " lights");
    omni_light& l = scene_.lights.emplace_back();
    l.name = name;
    l.red = in.f32() * kLightScale;
    l.green = in.f32() * kLightScale;
    l.blue = in.f32() * kLightScale;
    l.position = in.vec();
}

void q3d_loader::read_material_ids(q3d_payload& in) {
    // Each material ids chunk replaces the whole table, and a negative id ends the list.
    ids_.clear();
    for (;;) {
        int32_t id = in.i32();
        if (id < 0) return;
        if (ids_.size() >= static_cast<std::size_t>(Q3D_MAX_MATERIAL_IDS))
            q3d_fail(in.where() + ": more than " + std::to_string(Q3D_MAX_MATERIAL_IDS) + " material ids");
        ids_.push_back({id, std::string(in.str(Q3D_MAX_MATERIAL_ID_NAME, "material name"))});
    }
}

void q3d_loader::read_physique(scene_object& m, q3d_payload& in) {
    // Only rigid physique is read: a mode of 1 fails, and the vertex count in the chunk must equal
    // the mesh's.
    if (in.i32() == 1) q3d_fail("Physic load setting: BLEND deformation is not supported (only RIGID pls)");
    if (in.i32() != static_cast<int32_t>(m.vertices.size()))
        q3d_fail("Physic load setting: missmatch in vertex3D number");
    // Before allocating, this checks that the payload can hold that many records of at least 13
    // bytes each.
    in.check_room(static_cast<int64_t>(m.vertices.size()), 13);
    std::vector<rigid_link> links(m.vertices.size());
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        m.vertices[i].view = in.vec();
        // A bone name that matches no object leaves that vertex's link empty. Links point into the
        // bone object, which stays where it is as the objects vector grows, because the vector
        // holds unique_ptrs.
        if (scene_object* bone = object(in.str(Q3D_MAX_PHYSIQUE_BONE_NAME, "Physique bone name")))
            links[i] = {&bone->world, &bone->rotation};
    }
    m.rigid_links = std::move(links);
}

void q3d_loader::read_skin(scene_object& m, q3d_payload& in) {
    int32_t bone_count = in.count16(1);
    std::vector<std::string> bones;
    for (int32_t i = 0; i < bone_count; ++i) bones.emplace_back(in.str(Q3D_MAX_SKIN_BONE_NAME, "Skin bone name"));
    if (in.i32() != static_cast<int32_t>(m.vertices.size()))
        q3d_fail("Skin load setting: missmatch in vertex3D number");
    // Room for at least 2 bytes per vertex is checked before the weight lists are allocated.
    in.check_room(static_cast<int64_t>(m.vertices.size()), 2);
    std::vector<std::vector<bone_weight>> weights(m.vertices.size());
    for (std::vector<bone_weight>& list : weights) {
        int32_t c = in.count16(6);
        // One extra place holds the closing entry.
        list.reserve(static_cast<std::size_t>(c) + 1);
        for (int32_t j = 0; j < c; ++j) {
            int32_t bone = in.i16();
            // Bone indices must lie in 0..bone_count-1, so with 3 bones an index of 3 fails.
            if (bone < 0 || bone >= bone_count) q3d_fail(in.where() + ": a weight names a bone outside the bone list");
            list.push_back({bone, in.f32()});
        }
        list.push_back({0, kSkinEndWeight});
    }
    // The skin is stored only after every list has been read, so a failure leaves the mesh's
    // previous skin.
    m.skin_bone_names = std::move(bones);
    m.skin_weights = std::move(weights);
}

// Returns true only for an end chunk whose stop word is nonzero; every other chunk is applied or
// skipped, and the walk goes on.
bool q3d_loader::apply(int32_t type, std::string_view name, q3d_payload& in) {
    switch (type) {
    case Q3D_FRAME_RANGE:
        scene_.frame_count = read_frame_range(in);
        return false;
    case Q3D_MESH:
        read_mesh_object(name, in);
        return false;
    case Q3D_DUMMY:
        read_dummy_object(name, in);
        return false;
    case Q3D_PATCH:
        read_patch_object(name, in);
        return false;
    case Q3D_CAMERA:
        read_camera(name, in);
        return false;
    case Q3D_LIGHT:
        read_light(name, in);
        return false;
    case Q3D_MATERIAL_IDS:
        read_material_ids(in);
        return false;
    case Q3D_PARTICLES:
        // Particle, wind and gravity chunks also become objects, and they count against
        // MAX_OBJECTS.
        add_object(read_particle_chunk(in), name);
        return false;
    case Q3D_WIND:
        add_object(read_wind_chunk(in), name);
        return false;
    case Q3D_GRAVITY:
        add_object(read_gravity_chunk(in), name);
        return false;
    case Q3D_END:
        // A stop word of zero lets the walk continue past the end chunk.
        return in.i32() != 0;
    default:
        break;
    }

    // Vertex, face, texture, physique and skin chunks apply only to a mesh of that name; for any
    // other name they are dropped.
    if (scene_object* m = (type >= Q3D_MESH_VERTICES && type <= Q3D_TEXTURE_FACES) || type == Q3D_PHYSIQUE ||
                                  type == Q3D_SKIN
                              ? mesh(name)
                              : nullptr) {
        switch (type) {
        case Q3D_MESH_VERTICES: read_vertices(*m, in); break;
        case Q3D_MESH_FACES: read_faces(*m, in); break;
        case Q3D_TEXTURE_VERTICES: read_texture_vertices(*m, in); break;
        case Q3D_TEXTURE_FACES: read_texture_faces(*m, in); break;
        case Q3D_PHYSIQUE: read_physique(*m, in); break;
        case Q3D_SKIN: read_skin(*m, in); break;
        }
        return false;
    }

    // Modifier chunks and their tracks go to an object of any kind.
    if (is_modifier_chunk(type) || is_modifier_track_chunk(type)) {
        if (scene_object* o = object(name)) {
            if (is_modifier_chunk(type))
                read_modifier(type, *o, in);
            else
                read_modifier_track(type, *o, in);
        }
        return false;
    }

    if (is_node_track_chunk(type)) {
        // Bones get rotation flags of 1, and every other object gets TRACK_RELATIVE.
        if (scene_object* o = object(name)) read_node_track(type, *o, o->kind == OBJECT_BONE ? 1 : TRACK_RELATIVE, in);
        return false;
    }
    if (is_camera_track_chunk(type)) {
        // Cameras and lights are found by name, and the first match wins.
        if (scene_camera* c = find_named(scene_.cameras, name)) read_camera_track(type, *c, in);
        return false;
    }
    if (is_light_track_chunk(type)) {
        if (omni_light* l = find_named(scene_.lights, name)) read_light_track(type, *l, in);
        return false;
    }

    switch (type) {
    case Q3D_PATCH_VERTEX_TRACK:
    case Q3D_PATCH_HANDLE_TRACK:
        if (patch_object* p = patch(name)) read_patch_point_track(type, *p, in);
        break;
    case Q3D_MATERIAL_TRACK: {
        int i = material_index(name);
        // The bound check drops the chunk when the material has no track entry.
        if (i >= 0 && static_cast<std::size_t>(i) < scene_.material_tracks.size())
            read_float_track(in, scene_.material_tracks[static_cast<std::size_t>(i)], kDegreesPerRadian);
        break;
    }
    default:
        break;  // unknown types: skipped by their size
    }
    return false;
}

}  // namespace

// Clears objects, cameras and lights but keeps the materials the material script filled earlier.
// Any q3d_error from the walk is returned as its message, and success returns an empty string.
std::string walk_chunks(scene_player& scene, std::span<const uint8_t> data, const q3d_chunk_observer& observer) {
    scene.objects.clear();
    scene.cameras.clear();
    scene.lights.clear();
    scene.cameras.reserve(MAX_CAMERAS);
    // Reserving the caps up front, together with the count checks in read_camera and read_light,
    // means adding an entry never reallocates, so camera and light addresses stay fixed.
    scene.lights.reserve(MAX_LIGHTS);
    q3d_loader loader(scene);
    try {
        // Chunks come in file order, so each one's offset follows from the frames before it.
        std::size_t offset = 0;
        walk_q3d_chunks(data, "Q3D loader", [&](int32_t type, std::string_view name, q3d_payload& in) {
            // This is read before apply consumes the reader, so it is the whole payload size.
            const std::size_t payload = in.remaining();
            if (observer) observer({offset, type, name, static_cast<int32_t>(payload)});
            // The frame adds 9 bytes to the name and payload: a 4-byte type, the name's NUL and a
            // 4-byte size. Name "Box" with 40 payload bytes moves the offset by 52.
            offset += 9 + name.size() + payload;
            return loader.apply(type, name, in);
        });
    } catch (const q3d_error& e) {
        return e.message;
    }
    return {};
}

void append_builtin_materials(scene_player& scene) {
    // Cuts the table down to the materials actually filled, dropping entries a failed script left.
    // The flat and RGB built-ins then go at material_count and material_count + 1, outside the
    // count that name lookups search.
    scene.materials.resize(static_cast<std::size_t>(scene.material_count));
    scene.materials.push_back(flat_material());
    scene.materials.push_back(rgb_material());
    // The built-ins have no maps, so preparing them cannot fail.
    (void)prepare_material(scene.materials[static_cast<std::size_t>(scene.material_count)]);
    (void)prepare_material(scene.materials[static_cast<std::size_t>(scene.material_count) + 1]);
}

namespace {

bool file_exists(const char* path) {
    // Tests for a file by opening the resolved data path for reading.
    std::FILE* file = std::fopen(find_data_file(path).c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

}  // namespace

load_report load_scene(scene_player& scene, const char* base_path) {
    load_report report;
    const std::string qxm = scene_file_path(base_path, ".QXM");
    const std::string q3d = scene_file_path(base_path, ".Q3D");
    const std::string qxl = scene_file_path(base_path, ".QXL");
    const std::string qxd = scene_file_path(base_path, ".QXD");
    const std::string qxo = scene_file_path(base_path, ".QXO");
    const std::string qxp = scene_file_path(base_path, ".QXP");
    // scene_file_path gives an empty string when the result does not fit, and then nothing is
    // loaded.
    if (qxm.empty() || q3d.empty() || qxl.empty() || qxd.empty() || qxo.empty() || qxp.empty()) {
        report.add({"load_scene: path too long (at most " + std::to_string(SCENE_PATH_CAPACITY - 1) +
                    " characters): " + base_path});
        return report;
    }
    // The material script runs first because mesh, patch and texture-face chunks look materials up
    // by name; a missing script file is not a failure.
    if (file_exists(qxm.c_str())) report.add(load_material_script(qxm.c_str(), scene));
    append_builtin_materials(scene);

    std::vector<uint8_t> data;
    // A missing or unreadable Q3D file is reported, and the scripts still run on whatever the
    // scene holds.
    if (load_whole_file(q3d.c_str(), data) != file_read::ok) {
        report.add(failure_in("File .Q3D not present!", q3d));
    } else if (const std::string failure = walk_chunks(scene, data); !failure.empty()) {
        report.add(failure_in(failure, q3d));
    }

    // The scripts name lights and objects, so they follow the binary file. Each runs even when a file
    // before it failed, so that one load names every broken file.
    if (file_exists(qxl.c_str())) report.add(load_light_script(qxl.c_str(), scene));
    if (file_exists(qxd.c_str())) report.add(load_dummy_script(qxd.c_str(), scene));
    if (file_exists(qxo.c_str())) report.add(load_patch_script(qxo.c_str(), scene));
    if (file_exists(qxp.c_str())) report.add(load_particle_script(qxp.c_str(), scene));
    // The report holds one failure for each file that failed.
    return report;
}
