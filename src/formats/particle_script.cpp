#include "formats/particle_script.h"

#include <string>
#include <string_view>

#include "base/fatal_error.h"
#include "display/decoded_picture.h"
#include "display/jpeg_reader.h"
#include "engine3d/particle_system.h"
#include "engine3d/scene_player.h"
#include "engine3d/space_warp.h"
#include "formats/q3d_chunks.h"
#include "formats/scene_picture_path.h"
#include "formats/script_reader.h"
#include "formats/script_textures.h"

namespace {

constexpr const char* kOwner = "QXP script loader error";

// The first object of that name, when it is of the kind the block sets: the settings mean nothing to
// other kinds.
template <class Kind>
Kind* object_named(scene_player& scene, std::string_view name) {
    if (name == Q3D_NO_OBJECT) return nullptr;
    for (const auto& o : scene.objects)
        if (o->name == name) return dynamic_cast<Kind*>(o.get());
    return nullptr;
}

texture* particle_texture(scene_player& scene, const char* path, const script_token& value) {
    const std::string_view name = whole_token(value, kOwner).view();
    if (texture* shared = dummy_texture_named(scene, name)) return shared;
    texture& loaded = new_script_texture();
    if (read_jpeg(loaded, scene_picture_path(path, name).c_str(), 2) != 0)
        fatal_error(error_owner(), "QXP script loader error: texture(particle) file not found!");
    set_texture_name(loaded, value.text);
    return &loaded;
}

int32_t particle_maximum(const script_token& value) {
    const int n = parse_integer(value.view());
    if (n < 0 || n > MAX_SCENE_PARTICLES) {
        const std::string text = std::string(kOwner) + ": max_particles " + std::to_string(n) + " outside 0.." +
                                 std::to_string(MAX_SCENE_PARTICLES);
        fatal_error(error_owner(), text.c_str());
    }
    return n;
}

void apply_particle(scene_player& scene, particle_system& p, const char* path, const script_token& key,
                    const script_token& value) {
    if (key == "max_particles") {
        p.max_particles = particle_maximum(value);
    } else if (key == "start_time") {
        p.start_time = parse_number(value.view());
    } else if (key == "end_time") {
        p.end_time = parse_number(value.view());
    } else if (key == "life") {
        p.life = parse_number(value.view());
    } else if (key == "speed") {
        p.speed = parse_number(value.view());
    } else if (key == "variation") {
        p.variation = parse_number(value.view());
    } else if (key == "scale_x") {
        p.flare_scale_x = parse_number(value.view());
    } else if (key == "scale_y") {
        p.flare_scale_y = parse_number(value.view());
    } else if (key == "texture") {
        if (value == "NONE") return;
        p.flare_texture = particle_texture(scene, path, value);
    }
}

// Strength and decay, which both kinds of space warp have; false for any other key.
bool apply_warp(space_warp& w, const script_token& key, const script_token& value) {
    if (key == "strength") {
        w.strength = parse_number(value.view());
    } else if (key == "decay") {
        w.decay = parse_number(value.view());
    } else {
        return false;
    }
    return true;
}

void apply_wind(wind_object& w, const script_token& key, const script_token& value) {
    if (apply_warp(w, key, value)) return;
    if (key == "turbolence") {
        w.turbulence = parse_number(value.view());
    } else if (key == "frequency") {
        w.frequency = parse_number(value.view());
    } else if (key == "scale") {
        w.scale = parse_number(value.view());
    }
}

}  // namespace

void load_particle_script(const char* path, scene_player& scene) {
    const std::string text = allocQXM(path);
    for_each_block(text, [&](const script_token& word, int pos) {
        const bool particles = word == "particle", wind = word == "windWSM", gravity = word == "gravityWSM";
        if (!particles && !wind && !gravity) return;
        const script_token quoted = read_quoted(text, pos);
        const std::string_view name = whole_token(quoted, kOwner).view();
        auto settings = [&](auto apply) {
            for_each_setting(text, pos, [&](const script_token& key, int at) { apply(key, read_quoted(text, at)); });
        };
        if (particles) {
            if (auto* p = object_named<particle_system>(scene, name))
                settings([&](const script_token& key, const script_token& value) { apply_particle(scene, *p, path, key, value); });
        } else if (wind) {
            if (auto* w = object_named<wind_object>(scene, name))
                settings([&](const script_token& key, const script_token& value) { apply_wind(*w, key, value); });
        } else if (auto* g = object_named<gravity_object>(scene, name)) {
            settings([&](const script_token& key, const script_token& value) { apply_warp(*g, key, value); });
        }
    });
}
