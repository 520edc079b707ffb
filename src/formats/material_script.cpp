/*
 * Loads a material script in two passes over the same text. count_material_blocks sizes the
 * scene's materials, material tracks and texture slots; then each "material" block fills the next
 * material in order through apply_setting. Texture and envmap settings take slots in the order the
 * first pass counted them, tracked by textures_used, so both passes must walk the text the same
 * way. A failure stops all later settings and blocks, and the first one is returned.
 */
#include "formats/material_script.h"

#include <algorithm>
#include <string>

#include "engine3d/scene_player.h"
#include "raster/material.h"
#include "formats/material_blocks.h"
#include "formats/script_reader.h"
#include "formats/script_textures.h"

namespace {

constexpr const char* kOwner = "QXM script loader error";

// Whole-number levels are clamped, so "300" gives 255 and "-4" gives 0.
int clamp_level(const script_token& value) { return std::clamp(parse_integer(value.view()), 0, 255); }

// The match ignores letter case: "on" and "On" give 1, and any other word gives 0.
int on_off(const script_token& value) { return to_upper(value) == "ON" ? 1 : 0; }

// Sets field to the code of the keyword that matches value in upper case; an unknown word leaves
// field as it was.
void set_mix(int32_t& field, const script_token& value, std::initializer_list<std::pair<const char*, int32_t>> codes) {
    const script_token upper = to_upper(value);
    for (const auto& [keyword, code] : codes)
        if (upper == keyword) field = code;
}

texture& next_slot(scene_player& scene, int& used) {
    // The first pass counted every slot; the second cannot ask for more.
    return scene.textures[static_cast<std::size_t>(used++)];
}

load_failure apply_setting(scene_player& scene, const char* path, material& m, const script_token& key,
                           const script_token& value, int& textures_used) {
    if (key == "zsorting") {
        m.zsorting = on_off(value);
    } else if (key == "u_tile") {
        m.u_tile = parse_number(value.view());
    } else if (key == "v_tile") {
        m.v_tile = parse_number(value.view());
    } else if (key == "doubleface") {
        m.doubleface = on_off(value);
    } else if (key == "trasparency_type") {
        const script_token upper = to_upper(value);
        if (upper == "NONE") {
            m.trasparency_type = MIX_NONE;
            return {};
        }
        // Every value but NONE marks the material transparent, alpha map names included; NONE
        // returns early and does not touch the flag.
        m.flags |= MATERIAL_TRANSPARENT;
        if (upper == "BLEND50") {
            m.trasparency_type = MIX_BLEND50;
        } else if (upper == "ADD") {
            m.trasparency_type = MIX_ADD;
        } else if (upper == "ALPHA") {
            m.trasparency_type = MIX_ALPHA;
        } else {
            // The alpha map's name is taken in upper case; the file is found whatever its letter case.
            texture& map = new_script_texture(scene);
            m.alpha_map = &map;
            m.trasparency_type = MIX_ALPHAMAP;
            return load_script_picture(map, path, upper, kOwner, "QXM script loader error: Alpha map file not found!");
        }
    } else if (key == "trasparency_amount") {
        m.trasparency_amount = clamp_level(value);
    } else if (key == "alphamixfactor") {
        m.alphamixfactor = clamp_level(value);
    } else if (key == "mapsmixtype") {
        set_mix(m.mapsmixtype, value,
                {{"ADD", MIX_ADD}, {"TEXSUBENV", MIX_TEXSUBENV}, {"ENVSUBTEX", MIX_ENVSUBTEX},
                 {"BLEND50", MIX_BLEND50}, {"ALPHABLEND", MIX_ALPHABLEND}});
    } else if (key == "lightmixtype") {
        set_mix(m.lightmixtype, value,
                {{"ADD", MIX_ADD}, {"SUB", MIX_SUB}, {"BLEND50", MIX_BLEND50}, {"NONE", MIX_LIGHT_NONE},
                 {"BLEND3DS", MIX_BLEND3DS}});
    } else if (key == TEXTURE_KEY) {
        texture& slot = next_slot(scene, textures_used);
        m.texture = &slot;
        m.flags |= MATERIAL_TEXTURED;
        return load_script_picture(slot, path, value, kOwner, "QXM script loader error: Texture file not found!");
    } else if (key == ENVMAP_KEY) {
        texture& slot = next_slot(scene, textures_used);
        m.envmap = &slot;
        m.flags |= MATERIAL_ENVMAPPED;
        return load_script_picture(slot, path, value, kOwner, "QXM script loader error: Envmap file not found!");
    }
    return {};
}

}  // namespace

load_failure run_material_script(std::string_view text, const char* path, scene_player& scene) {
    const material_block_count count = count_material_blocks(text);
    // Assigning replaces any earlier materials, and material tracks are sized to match so the Q3D
    // loader can index them by material index.
    scene.materials.assign(count.materials, material{});
    scene.material_tracks.clear();
    scene.material_tracks.resize(count.materials);
    scene.textures.clear();
    scene.textures.resize(count.slots);
    // material_count counts the filled materials and indexes the next one in the second pass.
    scene.material_count = 0;

    int textures_used = 0;
    load_failure failure;
    for_each_material_block(text, [&](const script_token& name, int pos) {
        // After the first failure the remaining blocks are skipped; their entries stay default and
        // outside material_count.
        if (failure.failed()) return;
        if (name.truncated) {
            failure = cut_token_failure(kOwner, path);
            return;
        }
        // Blocks come in the order the first pass counted them, so material_count stays below
        // count.materials.
        material& m = scene.materials[static_cast<std::size_t>(scene.material_count)];
        m.name = name.view();
        for_each_material_setting(text, pos, [&](const script_token& key, const script_token& value) {
            if (!failure.failed()) failure = apply_setting(scene, path, m, key, value, textures_used);
        });
        // A block whose settings failed is still counted. It keeps its name and the settings
        // applied before the failure.
        ++scene.material_count;
    });
    return failure;
}

load_failure load_material_script(const char* path, scene_player& scene) {
    std::string text;
    // A script that cannot be read fails before any scene table is changed.
    if (load_failure failure = allocQXM(path, text); failure.failed()) return failure;
    return run_material_script(text, path, scene);
}
