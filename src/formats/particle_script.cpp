/*
 * Applies a particle script to objects the scene already holds. for_each_block finds "particle",
 * "windWSM" and "gravityWSM" blocks, and object_named finds the object of the block's kind. The
 * block's settings then go to apply_particle, apply_wind or apply_warp. Only a cut name and
 * particle settings can fail, through an out-of-range max_particles or a picture that cannot be
 * loaded. The first failure stops all further settings and blocks and is returned.
 */
#include "formats/particle_script.h"

#include <string>
#include <string_view>

#include "display/decoded_picture.h"
#include "display/jpeg_reader.h"
#include "engine3d/particle_system.h"
#include "engine3d/scene_player.h"
#include "engine3d/space_warp.h"
#include "formats/q3d_chunks.h"
#include "formats/script_reader.h"
#include "formats/script_textures.h"

namespace {

constexpr const char* kOwner = "QXP script loader error";

// The first object of that name, when it is of the kind the block sets: the settings mean nothing to
// other kinds.
template <class Kind>
Kind* object_named(scene_player& scene, std::string_view name) {
    // The no-object name never matches, even if an object carries it.
    if (name == Q3D_NO_OBJECT) return nullptr;
    // Only the first object with the name counts: if it is of another kind the cast gives null,
    // and later objects of that name are not tried.
    for (const auto& o : scene.objects)
        if (o->name == name) return dynamic_cast<Kind*>(o.get());
    return nullptr;
}

// Sprites are JPEG pictures whatever their extension.
load_failure set_particle_texture(scene_player& scene, particle_system& p, const char* path, const script_token& value) {
    if (value.truncated) return cut_token_failure(kOwner, path);
    // A dummy texture already named like this picture is shared instead of loading the picture
    // again.
    if (texture* shared = dummy_texture_named(scene, value.view())) {
        p.flare_texture = shared;
        return {};
    }
    texture& loaded = new_script_texture(scene);
    // Passing jpeg_decoder makes the picture read as JPEG whatever its file extension.
    const load_failure failure = load_script_picture(
        loaded, path, value, kOwner, "QXP script loader error: texture(particle) file not found!", &jpeg_decoder);
    if (failure.failed()) return failure;
    set_texture_name(loaded, value.text);
    p.flare_texture = &loaded;
    return {};
}

load_failure apply_particle(scene_player& scene, particle_system& p, const char* path, const script_token& key,
                            const script_token& value) {
    if (key == "max_particles") {
        const int n = parse_integer(value.view());
        // Both ends are allowed: 0 and MAX_SCENE_PARTICLES pass, while -1 fails with a message
        // naming the value and the range.
        if (n < 0 || n > MAX_SCENE_PARTICLES)
            return {std::string(kOwner) + ": max_particles " + std::to_string(n) + " outside 0.." +
                    std::to_string(MAX_SCENE_PARTICLES)};
        p.max_particles = n;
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
    } else if (key == "texture" && !(value == "NONE")) {
        return set_particle_texture(scene, p, path, value);
    }
    return {};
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
    // Strength and decay are tried first; any key apply_warp refuses is then tried as a wind key.
    if (apply_warp(w, key, value)) return;
    // The script key is spelled "turbolence"; it sets the turbulence field.
    if (key == "turbolence") {
        w.turbulence = parse_number(value.view());
    } else if (key == "frequency") {
        w.frequency = parse_number(value.view());
    } else if (key == "scale") {
        w.scale = parse_number(value.view());
    }
}

}  // namespace

load_failure run_particle_script(std::string_view text, const char* path, scene_player& scene) {
    load_failure failure;
    for_each_block(text, [&](const script_token& word, int pos) {
        // Blocks with any other word are ignored, as are all blocks after a failure.
        const bool particles = word == "particle", wind = word == "windWSM", gravity = word == "gravityWSM";
        if (failure.failed() || (!particles && !wind && !gravity)) return;
        // A quoted name that was cut short fails the load instead of being matched as a shortened
        // name.
        const script_token quoted = read_quoted(text, pos);
        if (quoted.truncated) {
            failure = cut_token_failure(kOwner, path);
            return;
        }
        const std::string_view name = quoted.view();
        // Reads each setting's quoted value and hands it to apply, skipping the remaining settings
        // once a failure is recorded.
        auto settings = [&](auto apply) {
            for_each_setting(text, pos, [&](const script_token& key, int at) {
                if (!failure.failed()) apply(key, read_quoted(text, at));
            });
        };
        if (particles) {
            if (auto* p = object_named<particle_system>(scene, name))
                settings([&](const script_token& key, const script_token& value) {
                    // Each call overwrites failure, but the check in settings stops the calls
                    // after the first failure.
                    failure = apply_particle(scene, *p, path, key, value);
                });
        } else if (wind) {
            // Wind and gravity settings never fail; their unknown keys are dropped.
            if (auto* w = object_named<wind_object>(scene, name))
                settings([&](const script_token& key, const script_token& value) { apply_wind(*w, key, value); });
        } else if (auto* g = object_named<gravity_object>(scene, name)) {
            settings([&](const script_token& key, const script_token& value) { apply_warp(*g, key, value); });
        }
    });
    return failure;
}

load_failure load_particle_script(const char* path, scene_player& scene) {
    std::string text;
    // A script that cannot be read is returned before any object is touched.
    if (load_failure failure = allocQXM(path, text); failure.failed()) return failure;
    return run_particle_script(text, path, scene);
}
