/*
 * Writes a plain-text report of a loaded scene_player to a stdio stream, covering the frame range,
 * object counts by kind with one row per object, materials with the number of faces using each,
 * then cameras and lights. The helpers in the anonymous namespace turn an object kind into a
 * label, clamp track key counts at zero and shorten a texture to its file name and size.
 * print_scene walks the objects once, printing their rows while tallying faces per material, and
 * reads that tally when it lists the materials.
 */
#include "scene_report.h"

#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "engine3d/patch_object.h"
#include "engine3d/scene_player.h"

namespace {

// Labels for the object table and the per-kind summary; a kind outside the listed cases yields
// "?".
const char* kind_name(object_kind kind) {
    switch (kind) {
    case OBJECT_MESH: return "mesh";
    case OBJECT_DUMMY: return "dummy";
    case OBJECT_PATCH: return "patch";
    case OBJECT_PARTICLES: return "particles";
    case OBJECT_WIND: return "wind";
    case OBJECT_GRAVITY: return "gravity";
    case OBJECT_BONE: return "bone";
    }
    return "?";
}

template <class Track>
int32_t keys(const Track& track) {
    // A negative count prints as 0, so a track with count -1 shows 0 keys.
    return track.count > 0 ? track.count : 0;
}

// The file name when the reader kept one (PNG readers keep none), and the size.
std::string texture_name(const texture* t) {
    // "-" marks a material with no texture.
    if (!t) return "-";
    const std::string path = t->name;
    // Keeps only what follows the last '/', so "maps/wall.png" at 256x128 gives "wall.png
    // 256x128", and an empty name leaves just "256x128".
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return (name.empty() ? "" : name + " ") + std::to_string(t->width) + "x" + std::to_string(t->height);
}

}  // namespace

void print_scene(std::FILE* out, const scene_player& scene) {
    // Frame time runs from 0 to frame_count-1; with zero frames the upper bound prints as 0 rather
    // than -1.
    std::fprintf(out, "frames: %d (frame time 0 to %d)\n", scene.frame_count, scene.frame_count > 0 ? scene.frame_count - 1 : 0);

    // The map sorts kinds by label, so the summary reads alphabetically, for example "(2 dummy, 5
    // mesh)".
    std::map<std::string, int> kinds;
    for (const auto& o : scene.objects) ++kinds[kind_name(o->kind)];
    std::fprintf(out, "\nobjects: %zu", scene.objects.size());
    const char* separator = " (";
    for (const auto& [kind, count] : kinds) {
        std::fprintf(out, "%s%d %s", separator, count, kind.c_str());
        separator = ", ";
    }
    // The closing parenthesis is printed only when at least one kind was listed.
    std::fprintf(out, "%s\n", kinds.empty() ? "" : ")");
    if (!scene.objects.empty())
        std::fprintf(out, "  %-29s %-9s %8s %8s %4s  %-29s %s\n", "name", "kind", "vertices", "faces", "mods", "parent",
                     "track keys (position rotation scale)");
    std::map<const material*, int64_t> faces_of;
    for (const auto& o : scene.objects) {
        // Patch objects report their patch vertices and patches in place of the vertices and faces
        // vectors.
        const bool patch = o->kind == OBJECT_PATCH;
        const auto* p = patch ? static_cast<const patch_object*>(o.get()) : nullptr;
        const std::size_t vertices = patch ? p->patch_vertices.size() : o->vertices.size();
        const std::size_t faces = patch ? p->patches.size() : o->faces.size();
        std::fprintf(out, "  %-29s %-9s %8zu %8zu %4d  %-29s %d %d %d\n", o->name.c_str(), kind_name(o->kind), vertices,
                     faces, o->modifier_count, o->parent_name.empty() ? "-" : o->parent_name.c_str(), keys(o->pos_track),
                     keys(o->rot_track), keys(o->scale_track));
        // A face with no material of its own counts under the object's default_material; if that
        // is also null it counts under the null key reported after the material list.
        for (const face3D& f : o->faces) ++faces_of[f.mat ? f.mat : o->default_material];
    }

    std::fprintf(out, "\nmaterials: %d from the material script, then FLAT and RGB\n", scene.material_count);
    for (std::size_t i = 0; i < scene.materials.size(); ++i) {
        const material& m = scene.materials[i];
        // Lookup is by address, so only faces pointing at this exact entry of scene.materials
        // count, and an unused material prints 0.
        const auto used = faces_of.find(&m);
        std::fprintf(out, "  %-29s texture %-29s faces %lld%s%s\n", m.name.c_str(), texture_name(m.texture).c_str(),
                     static_cast<long long>(used == faces_of.end() ? 0 : used->second),
                     m.doubleface ? ", two-sided" : "", m.trasparency_type != 0 ? ", transparent" : "");
    }
    if (const auto none = faces_of.find(nullptr); none != faces_of.end())
        std::fprintf(out, "  (no material: %lld faces, drawn with FLAT or RGB)\n", static_cast<long long>(none->second));

    std::fprintf(out, "\ncameras: %zu\n", scene.cameras.size());
    for (const scene_camera& c : scene.cameras)
        std::fprintf(out,
                     "  %-29s position %g %g %g  target %g %g %g  field of view %.2f degrees  near %g far %g  "
                     "track keys %d %d %d %d (position target roll fov)\n",
                     c.name.c_str(), c.position.x, c.position.y, c.position.z, c.target.x, c.target.y, c.target.z,
                     2.0 * c.half_fov * 180.0 / std::numbers::pi, c.near_distance, c.far_distance, keys(c.position_track),
                     keys(c.target_track), keys(c.roll_track), keys(c.fov_track));

    std::fprintf(out, "\nlights: %zu\n", scene.lights.size());
    for (const omni_light& l : scene.lights)
        std::fprintf(out, "  %-29s colour %.3f %.3f %.3f  position %g %g %g  radii %g %g  track keys %d %d (colour position)\n",
                     l.name.c_str(), l.red / LIGHT_FULL, l.green / LIGHT_FULL, l.blue / LIGHT_FULL, l.position.x,
                     l.position.y, l.position.z, l.near_radius, l.far_radius, keys(l.colour_track), keys(l.position_track));
}
