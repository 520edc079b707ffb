/*
 * Builds a ray scene's materials from a material script in two passes. count_material_blocks first
 * sizes the materials and the texture slots. Then each block fills the next material in order.
 * Texture settings go through texture_slots, which hands out the pre-sized slots in turn and
 * reuses a slot when a loaded name comes back. Reader errors become a failure naming the script
 * path, while a picture failure is returned as it came.
 */
#include "raytrace/ray_material_script.h"

#include <algorithm>
#include <vector>

#include "formats/material_blocks.h"
#include "formats/q3d_payload.h"
#include "formats/script_reader.h"
#include "raytrace/ray_scene.h"

namespace {

const script_token& whole(const script_token& token) {
    if (token.truncated) q3d_fail("QXM ray material script: a name or value is longer than 29 characters");
    return token;
}

float level(const script_token& value) {
    // Levels are whole numbers read after upper-casing and then clamped, so "300" gives 255 and
    // "-5" gives 0.
    return static_cast<float>(std::clamp(parse_integer(to_upper(value).view()), 0, 255));
}

// The script's texture slots: the names loaded so far, so that a name met again shares its picture.
class texture_slots {
public:
    texture_slots(ray_scene& scene, const ray_picture_loader& load) : scene_(scene), load_(load) {}

    texture* take(const script_token& value) {
        const std::string_view name = whole(value).view();
        // The search runs newest first. Only loaded JPG and PCX names are recorded, so any other
        // name takes a fresh slot each time.
        for (auto loaded = names_.rbegin(); loaded != names_.rend(); ++loaded)
            if (loaded->first == name) return loaded->second;
        // The first pass counted one slot per setting, so a slot is always there.
        texture& slot = scene_.textures[static_cast<std::size_t>(scene_.texture_count++)];
        const std::string extension = picture_extension(name);
        const char* missing = extension == "PCX" ? "PCX loader error: file not found!"
                              : extension == "JPG" ? "JPG loader error: file not found!"
                                                   : nullptr;
        if (missing == nullptr) return &slot;  // other pictures leave the slot empty
        if (load_failure failure = load_(slot, name, missing); failure.failed()) throw failure;
        // The name is recorded only after a successful load, so a failed name is never shared.
        names_.emplace_back(std::string(name), &slot);
        return &slot;
    }

private:
    ray_scene& scene_;
    const ray_picture_loader& load_;
    std::vector<std::pair<std::string, texture*>> names_;
};

void apply_setting(ray_material& m, const script_token& key, const script_token& value, texture_slots& slots) {
    if (key == "diffuse_r") m.diffuse.x = level(value);
    else if (key == "diffuse_g") m.diffuse.y = level(value);
    else if (key == "diffuse_b") m.diffuse.z = level(value);
    else if (key == "diffuse_kd") m.diffuse_kd = parse_number(value.view());
    else if (key == "specular_r") m.specular.x = level(value);
    else if (key == "specular_g") m.specular.y = level(value);
    else if (key == "specular_b") m.specular.z = level(value);
    else if (key == "specular_ks") m.specular_ks = parse_number(value.view());
    else if (key == "glossiness") m.glossiness = parse_number(value.view());
    else if (key == "refraction_index") m.refraction_index = parse_number(value.view());
    else if (key == "trasparency") {
        // Transparency uses the same 0 .. 255 clamp as the colours.
        m.trasparency = level(value);
        m.flags |= RAY_MATERIAL_TRANSPARENT;
    } else if (key == TEXTURE_KEY) {
        // A later texture setting in the same block replaces the map and takes or shares another
        // slot.
        m.map = slots.take(value);
        m.flags |= RAY_MATERIAL_TEXTURED;
    }
}

}  // namespace

load_failure apply_ray_material_script(ray_scene& scene, std::string_view text, const char* path,
                                       const ray_picture_loader& load_picture) {
    const material_block_count count = count_material_blocks(text);
    // Every material starts from the defaults of ray_material before its block applies.
    scene.materials.assign(count.materials, ray_material{});
    scene.textures.clear();
    scene.textures.resize(count.slots);
    // texture_count is the next free slot, and take() advances it.
    scene.texture_count = 0;

    try {
        texture_slots taken(scene, load_picture);
        std::size_t next = 0;
        for_each_material_block(text, [&](const script_token& name, int pos) {
            // This relies on the count pass and this walk finding the same blocks in the same
            // order.
            ray_material& m = scene.materials[next++];
            m.name = whole(name).view();
            for_each_material_setting(text, pos, [&](const script_token& key, const script_token& value) {
                apply_setting(m, key, value, taken);
            });
        });
    } catch (const q3d_error& e) {
        return failure_in(e.message, path);
    } catch (const load_failure& failure) {
        return failure;
    }
    return {};
}
