/*
 * Reads a ray-traced scene from up to three files beside a base path into a ray_scene.
 * load_ray_scene runs the material script, walks the binary .RAY chunks through walk_ray_chunks,
 * then runs the light script, gathering every failure into one report. walk_ray_chunks clears the
 * shape, camera and light lists and hands each chunk to a ray_loader, whose apply dispatches by
 * chunk type. Shape chunks look up materials the script has already made, and track chunks attach
 * by name to a shape, camera or light read earlier. A q3d_error thrown during the walk ends it and
 * becomes the returned message.
 */
#include "raytrace/ray_scene_file.h"

#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "base/whole_file.h"
#include "formats/q3d_camera_chunk.h"
#include "formats/q3d_chunk_walk.h"
#include "formats/q3d_chunks.h"
#include "formats/q3d_common_chunks.h"
#include "formats/q3d_payload.h"
#include "formats/scene_file_path.h"
#include "formats/script_reader.h"
#include "raytrace/ray_box.h"
#include "raytrace/ray_chunks.h"
#include "raytrace/ray_light_script.h"
#include "raytrace/ray_material_script.h"
#include "raytrace/ray_rectangle.h"
#include "raytrace/ray_scene.h"
#include "raytrace/ray_sphere.h"

namespace {

// The loader's view of the scene while one file is walked.
class ray_loader {
public:
    explicit ray_loader(ray_scene& scene) : scene_(scene) {}

    // Returns true when the chunk ends the walk.
    bool apply(int32_t type, std::string_view name, q3d_payload& in);

private:
    ray_object* object(std::string_view name) const;
    ray_material* material(std::string_view name) const;

    void read_shape(int32_t type, std::string_view name, q3d_payload& in);
    void read_camera(std::string_view name, q3d_payload& in);
    void read_light(std::string_view name, q3d_payload& in);
    void read_material_ids(q3d_payload& in);

    ray_scene& scene_;
};

// Null for the no-object name or an unknown name; between shapes of one name, the first in list
// order wins.
ray_object* ray_loader::object(std::string_view name) const {
    if (name == Q3D_NO_OBJECT) return nullptr;
    for (const std::unique_ptr<ray_object>& o : scene_.objects)
        if (o->name == name) return o.get();
    return nullptr;
}

ray_material* ray_loader::material(std::string_view name) const { return find_named(scene_.materials, name); }

// Reads the payload in order: parent flag and name, material flag and name, nine rotation floats,
// position, pivot, then a sphere's radius, a box's three sizes or a rectangle's two.
void ray_loader::read_shape(int32_t type, std::string_view name, q3d_payload& in) {
    if (scene_.objects.size() >= static_cast<std::size_t>(RAY_MAX_OBJECTS))
        q3d_fail(in.where() + ": more than " + std::to_string(RAY_MAX_OBJECTS) + " shapes");
    std::string parent_name;
    ray_material* shape_material = nullptr;
    if (in.i32() != 0) parent_name = in.str(SIZE_MAX, "parent name");
    // A 0 flag leaves the material null, so the shape is shaded with the scene's default_material.
    if (in.i32() != 0) shape_material = material(in.str(SIZE_MAX, "material name"));
    in.skip(9 * 4);  // rotation rows: the tracks carry the orientation
    const vector3D position = in.vec();
    const vector3D pivot = in.vec();

    std::unique_ptr<ray_object> shape;
    if (type == RAY_SPHERE) {
        shape = std::make_unique<ray_sphere>(in.f32());
    } else if (type == RAY_BOX) {
        const float length = in.f32(), width = in.f32(), height = in.f32();
        shape = std::make_unique<ray_box>(length, width, height);
    } else {
        const float length = in.f32(), width = in.f32();
        shape = std::make_unique<ray_rectangle>(length, width);
    }
    shape->name = name;
    shape->parent_name = std::move(parent_name);
    shape->material = shape_material;
    shape->local_position = position;
    shape->position = position;
    shape->pivot = pivot;
    scene_.objects.push_back(std::move(shape));
}

void ray_loader::read_camera(std::string_view name, q3d_payload& in) {
    if (scene_.cameras.size() >= static_cast<std::size_t>(RAY_MAX_CAMERAS))
        q3d_fail(in.where() + ": more than " + std::to_string(RAY_MAX_CAMERAS) + " cameras");
    scene_camera c;
    c.name = name;
    read_camera_chunk(in, c);
    scene_.cameras.push_back(std::move(c));
}

void ray_loader::read_light(std::string_view name, q3d_payload& in) {
    if (scene_.lights.size() >= static_cast<std::size_t>(RAY_MAX_LIGHTS))
        q3d_fail(in.where() + ": more than " + std::to_string(RAY_MAX_LIGHTS) + " lights");
    // The colour is kept as the file gives it: the materials' colours carry the 0 .. 255 scale.
    const float red = in.f32(), green = in.f32(), blue = in.f32();
    const vector3D position = in.vec();
    // The check above keeps the list within the capacity the scene reserves, so appending does not
    // move lights already read.
    omni_light& l = scene_.lights.emplace_back();
    l.name = name;
    l.red = red;
    l.green = green;
    l.blue = blue;
    l.position = position;
}

// No shape uses the table, but it is read so that a malformed one is reported as in a Q3D file.
void ray_loader::read_material_ids(q3d_payload& in) {
    // Reads names until a negative word; the count is checked after that end test, so exactly
    // Q3D_MAX_MATERIAL_IDS names and a terminator pass. Words 0, 3, -1 read two names.
    for (int32_t entries = 0;; ++entries) {
        if (in.i32() < 0) return;
        if (entries >= Q3D_MAX_MATERIAL_IDS)
            q3d_fail(in.where() + ": more than " + std::to_string(Q3D_MAX_MATERIAL_IDS) + " material ids");
        in.str(Q3D_MAX_MATERIAL_ID_NAME, "material name");
    }
}

bool ray_loader::apply(int32_t type, std::string_view name, q3d_payload& in) {
    switch (type) {
    case Q3D_FRAME_RANGE: scene_.frame_count = read_frame_range(in); break;
    case RAY_SPHERE:
    case RAY_BOX:
    case RAY_RECTANGLE: read_shape(type, name, in); break;
    case Q3D_CAMERA: read_camera(name, in); break;
    case Q3D_LIGHT: read_light(name, in); break;
    case Q3D_MATERIAL_IDS: read_material_ids(in); break;
    // A stop word of 0 lets the walk go on past this end chunk.
    case Q3D_END: return in.i32() != 0;
    default:
        // A track whose owner has not been read yet, or never is, is dropped without a failure.
        if (is_node_track_chunk(type)) {
            if (ray_object* o = object(name)) read_node_track(type, *o, TRACK_RELATIVE, in);
        } else if (is_camera_track_chunk(type)) {
            if (scene_camera* c = find_named(scene_.cameras, name)) read_camera_track(type, *c, in);
        } else if (is_light_track_chunk(type)) {
            if (omni_light* l = find_named(scene_.lights, name)) read_light_track(type, *l, in);
        }
        break;  // every other type is skipped by its size
    }
    return false;
}

// A file that exists but cannot be opened counts as absent, so its script is skipped without a
// report.
bool file_exists(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

// Reads a script beside the scene and runs it.
template <class Apply>
load_failure run_script(ray_scene& scene, const std::string& path, Apply apply) {
    std::string text;
    if (load_failure failure = allocQXM(path.c_str(), text); failure.failed()) return failure;
    return apply(scene, text, path.c_str(), picture_files_beside(path));
}

}  // namespace

std::string walk_ray_chunks(ray_scene& scene, std::span<const uint8_t> data) {
    // Materials and textures are kept, because the material script has filled them before the
    // walk.
    scene.objects.clear();
    scene.cameras.clear();
    scene.lights.clear();
    ray_loader loader(scene);
    // Chunks applied before a failure stay in the scene.
    try {
        walk_q3d_chunks(data, "RAY loader", [&](int32_t type, std::string_view name, q3d_payload& in) {
            return loader.apply(type, name, in);
        });
    } catch (const q3d_error& e) {
        return e.message;
    }
    return {};
}

load_report load_ray_scene(ray_scene& scene, const char* base_path) {
    load_report report;
    // An empty path means the base plus the extension did not fit, and it stops the load before
    // any file is read.
    const std::string qxm = scene_file_path(base_path, ".QXM");
    const std::string ray = scene_file_path(base_path, ".RAY");
    const std::string qxl = scene_file_path(base_path, ".QXL");
    if (qxm.empty() || ray.empty() || qxl.empty()) {
        report.add({"load_ray_scene: path too long (at most " + std::to_string(SCENE_PATH_CAPACITY - 1) +
                    " characters): " + base_path});
        return report;
    }

    if (file_exists(qxm)) report.add(run_script(scene, qxm, apply_ray_material_script));

    std::vector<uint8_t> data;
    // A missing .RAY is reported, yet the light script is still tried, so the report can hold
    // several failures.
    if (load_whole_file(ray.c_str(), data) != file_read::ok) {
        report.add(failure_in("File .RAY not present/found!", ray));
    } else if (const std::string failure = walk_ray_chunks(scene, data); !failure.empty()) {
        report.add({ray + ": " + failure});
    }

    // The light script names lights, so it follows the binary file.
    if (file_exists(qxl)) report.add(run_script(scene, qxl, apply_ray_light_script));
    return report;
}
