/*
 * Builds the scene's material script and the PNG pictures its materials draw. export_materials
 * first reads every used material's look with look_of, so it can detect the case where all of them
 * are transparent before writing anything. It then names each material, up to
 * Q3D_MAX_MATERIAL_IDS, and gives it one picture. That is its texture, read by read_texture,
 * resized to power-of-two sides and tinted; failing that, a 4×4 swatch of its colour.
 * picture_files names and writes these files and remembers what each was made from, so materials
 * that share a texture and tint, or a colour, share one file.
 */
#include "material_export.h"

#include "material_opacity.h"

#include <assimp/GltfMaterial.h>
#include <assimp/material.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "base/whole_file.h"
#include "formats/q3d_chunks.h"
#include "model_picture.h"
#include "display/png_writer.h"
#include "scene_names.h"
#include "texture_lookup.h"

namespace {

constexpr int kMaxTextureSide = 1024;
constexpr int kColourSide = 4;
constexpr float kBlack = 0.02f;  // a diffuse colour no light makes visible
// opacity·255 rounds to 0 below this, so the script's transparency amount would be 0.
constexpr float kInvisible = 0.5f / 255.0f;  // an opacity the script's amount turns into 0

struct picture_files {
    import_context& context;
    std::map<std::string, std::string> written;  // what a picture was made from -> its file name
    int count = 0;

    // A new file name: the scene's name, a number and ".png", at most 29 characters.
    std::string next_name() {
        // For a scene stem "my scene" the first name is "my_scene_1.png". A long stem is cut so
        // that stem and ending together fit scene_names::max_length.
        std::string ending = "_";
        ending += std::to_string(++count) + ".png";
        std::string stem;
        for (char c : context.scene_stem) stem += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        stem.resize(std::min(stem.size(), scene_names::max_length - ending.size()));
        return stem + ending;
    }

    // Drops each pixel's alpha byte and writes RGB into the scene folder; write_png fills error on
    // failure.
    bool save(const rgba_picture& picture, const std::string& name, std::string& error) {
        std::vector<uint8_t> rgb;
        rgb.reserve(picture.rgba.size() / 4 * 3);
        for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
            rgb.insert(rgb.end(), picture.rgba.begin() + static_cast<std::ptrdiff_t>(i),
                       picture.rgba.begin() + static_cast<std::ptrdiff_t>(i) + 3);
        return write_png((context.scene_folder / name).string(), picture.width, picture.height, rgb.data(), error);
    }
};

std::string number_text(float value) {
    char text[16];
    // Four decimals. Tints that differ by less than this print the same, and so share a cached
    // picture.
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

// The picture a material's texture path names: embedded in the model ("*0", or a name the model
// carries) or a file, found where the path says or by its name near the model (found_at then names the
// file used).
bool read_texture(const import_context& context, const std::string& path, rgba_picture& picture,
                  std::filesystem::path& found_at, std::string& why) {
    // For an embedded texture, mHeight 0 means mWidth bytes of a compressed file, decoded like a
    // file on disk. Otherwise it holds mWidth×mHeight raw texels, copied by channel name into RGBA
    // order.
    if (const aiTexture* embedded = context.model.GetEmbeddedTexture(path.c_str())) {
        if (embedded->mHeight == 0) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(embedded->pcData);
            return decode_picture({bytes, embedded->mWidth}, picture, why);
        }
        picture.width = static_cast<int>(embedded->mWidth);
        picture.height = static_cast<int>(embedded->mHeight);
        picture.rgba.clear();
        for (unsigned i = 0; i < embedded->mWidth * embedded->mHeight; ++i) {
            const aiTexel& t = embedded->pcData[i];
            picture.rgba.insert(picture.rgba.end(), {t.r, t.g, t.b, t.a});
        }
        return true;
    }
    bool moved = false;
    const std::filesystem::path file = find_texture_file(context.model_folder, path, moved);
    if (file.empty()) {
        why = "no such file, nor one of its name beside the model or in its folders";
        return false;
    }
    // found_at is set only when find_texture_file had to look beyond the given path; the caller
    // warns about it.
    if (moved) found_at = file;
    std::vector<uint8_t> bytes;
    if (load_whole_file(file.string().c_str(), bytes) != file_read::ok) {
        why = "cannot read " + file.string();
        return false;
    }
    return decode_picture(bytes, picture, why);
}

bool has_see_through_pixels(const rgba_picture& picture) {
    // Starts at index 3, the first pixel's alpha byte, and steps one pixel at a time; any value
    // other than 255 counts.
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4)
        if (picture.rgba[i] != 255) return true;
    return false;
}

struct material_look {
    aiColor3D colour{0.8f, 0.8f, 0.8f};
    aiColor3D tint{1.0f, 1.0f, 1.0f};  // glTF's base colour factor multiplies its texture
    std::string texture_path;
    float opacity = 1.0f;
    bool two_sided = false;
    bool blended_alpha = true;  // false when the model says its alpha is to be ignored
    const char* stand_in = nullptr;  // the kind of texture used for want of a diffuse one
};

// Textures that stand in for the diffuse one of a black material without one, in this order: what such
// a material shows in the modeller's own renderer comes from them.
constexpr std::pair<aiTextureType, const char*> kStandIns[] = {
    {aiTextureType_EMISSIVE, "emissive"}, {aiTextureType_AMBIENT, "ambient"}, {aiTextureType_SPECULAR, "specular"}};

// A glTF base colour sets both colour and tint. A diffuse colour sets only the colour, and the
// tint stays white. With neither, the default grey 0.8 stays.
material_look look_of(const aiMaterial& m, const opacity_convention& convention) {
    material_look look;
    // Assimp clears the colour it is given when the key is missing: read into a copy.
    aiColor4D base;
    aiColor3D diffuse;
    if (m.Get(AI_MATKEY_BASE_COLOR, base) == AI_SUCCESS) {
        look.colour = look.tint = aiColor3D(base.r, base.g, base.b);
    } else if (m.Get(AI_MATKEY_COLOR_DIFFUSE, diffuse) == AI_SUCCESS) {
        look.colour = diffuse;
    }
    aiString path;
    if (m.GetTexture(aiTextureType_DIFFUSE, 0, &path) == AI_SUCCESS ||
        m.GetTexture(aiTextureType_BASE_COLOR, 0, &path) == AI_SUCCESS) {
        look.texture_path = path.C_Str();
    } else if (std::max({look.colour.r, look.colour.g, look.colour.b}) < kBlack) {
        for (const auto& [type, kind] : kStandIns) {
            if (m.GetTexture(type, 0, &path) != AI_SUCCESS) continue;
            look.texture_path = path.C_Str();
            look.stand_in = kind;
            break;
        }
    }
    look.opacity = material_opacity(m, convention);
    int two_sided = 0;
    if (m.Get(AI_MATKEY_TWOSIDED, two_sided) == AI_SUCCESS) look.two_sided = two_sided != 0;
    aiString alpha_mode;
    // Only the glTF alpha mode "OPAQUE" turns blending off; any other mode, or none, keeps it.
    if (m.Get(AI_MATKEY_GLTF_ALPHAMODE, alpha_mode) == AI_SUCCESS && std::string(alpha_mode.C_Str()) == "OPAQUE")
        look.blended_alpha = false;
    return look;
}

}  // namespace

bool export_materials(import_context& context, const std::vector<bool>& used, exported_materials& out,
                      std::string& error) {
    scene_names names;
    picture_files files{context, {}, 0};
    // One entry per model material. Unused materials, and those past the id table, keep an empty
    // name.
    out.names.assign(context.model.mNumMaterials, {});
    const opacity_convention convention = convention_of(context.model, context.options.model);
    std::vector<material_look> looks(context.model.mNumMaterials);
    int64_t used_count = 0, invisible = 0;
    for (unsigned i = 0; i < context.model.mNumMaterials; ++i) {
        if (!used[i]) continue;
        looks[i] = look_of(*context.model.mMaterials[i], convention);
        ++used_count;
        if (looks[i].blended_alpha && looks[i].opacity < kInvisible) ++invisible;
    }
    // Nothing would show: the exporter surely meant the opposite of what its numbers say.
    if (used_count > 0 && invisible == used_count) {
        context.warn("every material of the model is fully transparent (opacity 0), so nothing would show; "
                     "they are carried opaque");
        for (material_look& look : looks) look.opacity = 1.0f;
    }
    int64_t beyond_table = 0;
    for (unsigned i = 0; i < context.model.mNumMaterials; ++i) {
        if (!used[i]) continue;
        // Materials past the table are only counted here and reported in one warning at the end.
        if (out.count == Q3D_MAX_MATERIAL_IDS) {
            ++beyond_table;
            continue;
        }
        const aiMaterial& m = *context.model.mMaterials[i];
        const std::string name = names.add(m.GetName().C_Str(), "material");
        out.names[i] = name;
        const material_look& look = looks[i];
        const std::string owner = "material \"" + std::string(m.GetName().C_Str()) + "\": ";

        std::string picture_name;
        if (look.stand_in)
            context.warn(owner + "black, without a diffuse texture: its " + look.stand_in + " texture " +
                         look.texture_path + " stands in");
        if (!look.texture_path.empty()) {
            // The cache key holds the tint because the tint is baked into the pixels. The same
            // texture with two base-colour factors makes two files.
            const std::string source = look.texture_path + " " + number_text(look.tint.r) + number_text(look.tint.g) + number_text(look.tint.b);
            if (const auto found = files.written.find(source); found != files.written.end()) {
                picture_name = found->second;
            } else {
                rgba_picture picture;
                std::string why;
                std::filesystem::path found_at;
                const bool read = read_texture(context, look.texture_path, picture, found_at, why);
                // Warned before the read result is checked, so a moved file that then fails to
                // decode gets both warnings.
                if (!found_at.empty())
                    context.warn(owner + "texture " + look.texture_path + " is not where the model says; " +
                                 found_at.string() + " is used");
                if (read) {
                    if (look.blended_alpha && has_see_through_pixels(picture))
                        context.warn(owner + "the texture's alpha is not carried (the engine draws a texture opaque or at one opacity)");
                    // The picture is resampled only if a side must change. Tinting comes after, on
                    // the final pixels.
                    const int width = power_of_two_side(picture.width, kMaxTextureSide);
                    const int height = power_of_two_side(picture.height, kMaxTextureSide);
                    if (width != picture.width || height != picture.height) picture = resample(picture, width, height);
                    tint(picture, look.tint.r, look.tint.g, look.tint.b);
                    picture_name = files.next_name();
                    // A failed write ends the whole export with error set; files already written
                    // stay.
                    if (!files.save(picture, picture_name, error)) return false;
                    files.written[source] = picture_name;
                } else {
                    context.warn(owner + "texture " + look.texture_path + " is not carried (" + why +
                                 "); the material keeps its colour");
                }
            }
        }
        if (picture_name.empty()) {
            // Rounds a 0–1 channel to a byte, so 0.8 becomes 204 and anything outside the range
            // clamps to 0 or 255.
            const auto channel = [](float c) { return static_cast<uint8_t>(std::clamp(std::lround(c * 255.0f), 0L, 255L)); };
            const uint8_t r = channel(look.colour.r), g = channel(look.colour.g), b = channel(look.colour.b);
            const std::string source = "colour " + std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b);
            if (const auto found = files.written.find(source); found != files.written.end()) {
                picture_name = found->second;
            } else {
                rgba_picture picture{kColourSide, kColourSide, {}};
                for (int p = 0; p < kColourSide * kColourSide; ++p) picture.rgba.insert(picture.rgba.end(), {r, g, b, 255});
                picture_name = files.next_name();
                if (!files.save(picture, picture_name, error)) return false;
                files.written[source] = picture_name;
            }
        }

        out.script += "material \"" + name + "\" {\n";
        out.script += "    texture = \"" + picture_name + "\";\n";
        out.script += "    lightmixtype = \"BLEND3DS\";\n";
        if (look.two_sided) out.script += "    doubleface = \"ON\";\n";
        // Opacity 0.5 gives amount 128, since 127.5 rounds up. Without blended alpha no
        // transparency is written, whatever the opacity.
        if (look.blended_alpha && look.opacity < 0.998f) {
            const long amount = std::clamp(std::lround(look.opacity * 255.0f), 0L, 255L);
            out.script += "    trasparency_type = \"ALPHA\";\n";
            out.script += "    trasparency_amount = \"" + std::to_string(amount) + "\";\n";
        }
        out.script += "}\n";
        ++out.count;
    }
    if (beyond_table > 0)
        context.warn(std::to_string(beyond_table) + " materials are not carried: a scene's material id table holds at most " +
                     std::to_string(Q3D_MAX_MATERIAL_IDS) + "; their faces fall back to their object's material");
    // Counts every PNG written, colour swatches included.
    out.textures = files.count;
    return true;
}
