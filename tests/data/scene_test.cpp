// The show's 3D scene: its files load with the project's own loader and scripts, and the scene has
// what the show asks of it (cameras that take turns, lamps with flares, thousands of textured, lit,
// mirrored and see-through faces, a hierarchy, TCB keys) and draws pictures with relief to emboss.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <numeric>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../support/failure_text.h"
#include "display/imagebuffer.h"
#include "display/jpeg_reader.h"
#include "display/texture.h"
#include "engine3d/frame_state.h"
#include "engine3d/math_init.h"
#include "engine3d/modifier_kinds.h"
#include "engine3d/particle_system.h"
#include "engine3d/patch_object.h"
#include "engine3d/scene_player.h"
#include "engine3d/track_key.h"
#include "formats/q3d_loader.h"
#include "formats/script_reader.h"
#include "raster/raster_state.h"
#include "raster/rasterizer.h"

namespace fs = std::filesystem;

namespace {

const fs::path data_folder = fs::absolute(DATA_FOLDER);
// The scene lasts 15 seconds; its time unit is the frame, at 30 frames a second.
constexpr int32_t scene_frames = 15 * 30;

// The scripts name their pictures relative to the scene's folder, so the scene loads from any
// working directory: the tests run from one that holds no picture.
void enter_other_folder() { fs::current_path(fs::temp_directory_path()); }

int32_t face_count(const scene_object& o) {
    return static_cast<int32_t>(o.faces.size() + o.lit_env_faces.size() + o.lit_faces.size() + o.env_faces.size());
}

// A loaded and initialised scene drawing into its own frame.
struct loaded_scene {
    imagebuffer frame{320, 240};
    depthbuffer depth{320, 240};
    draw_context context;
    scene_player scene;

    loaded_scene() {
        enter_other_folder();
        set_target(context.raster, frame, depth);
        scene.set_imagebuffer(&frame);
        EXPECT_EQ(failure_text(load_scene(scene, (data_folder / "marelo").string().c_str())), "");
        scene.set_time(0, 1);
        EXPECT_EQ(failure_text(scene.init(context)), "");
        math_init();
    }
};

// Every picture a script names through the given keys, in order.
std::vector<std::string> pictures_named(const fs::path& script, const char* word) {
    std::string text;
    EXPECT_EQ(failure_text(allocQXM(script.string().c_str(), text)), "");
    std::vector<std::string> names;
    for_each_block(text, [&](const script_token& w, int pos) {
        if (!(w == word)) return;
        for_each_setting(text, pos, [&](const script_token& key, int at) {
            if (key == "texture" || key == "envmap") names.emplace_back(read_quoted(text, at).view());
        });
    });
    return names;
}

TEST(scene_files, scripts_name_power_of_two_pictures_inside_the_data_folder) {
    ASSERT_TRUE(fs::exists(data_folder / "marelo.Q3D"));
    const std::vector<std::string> materials = pictures_named(data_folder / "marelo.QXM", "material");
    const std::vector<std::string> flares = pictures_named(data_folder / "marelo.QXL", "light");
    EXPECT_GE(materials.size(), 5u);
    EXPECT_GE(flares.size(), 2u);
    std::vector<std::string> all = materials;
    all.insert(all.end(), flares.begin(), flares.end());
    for (const std::string& name : all) {
        SCOPED_TRACE(name);
        // A script token holds at most 29 characters.
        EXPECT_LE(name.size(), script_token::capacity);
        EXPECT_EQ(name.find('/'), std::string::npos) << "pictures lie beside the scene";
        texture p;
        ASSERT_EQ(p.load((data_folder / name).string().c_str(), 2, "missing").message, "");
        EXPECT_TRUE(std::has_single_bit(static_cast<unsigned>(p.width)) && std::has_single_bit(static_cast<unsigned>(p.height)));
        EXPECT_LE(std::max(p.width, p.height), 256) << "textures stay small so the show loads quickly";
    }
}

TEST(scene_files, light_script_gives_every_lamp_a_flare) {
    loaded_scene s;
    std::string text;
    ASSERT_EQ(failure_text(allocQXM((data_folder / "marelo.QXL").string().c_str(), text)), "");
    std::set<std::string> flared;
    for_each_block(text, [&](const script_token& w, int pos) {
        if (!(w == "light")) return;
        const std::string name(read_quoted(text, pos).view());
        for_each_setting(text, pos, [&](const script_token& key, int) {
            if (key == "texture") flared.insert(name);
        });
    });
    ASSERT_GE(s.scene.lights.size(), 2u);
    for (const omni_light& l : s.scene.lights) {
        EXPECT_EQ(flared.count(l.name), 1u) << l.name;
        EXPECT_NE(l.flare_texture, nullptr) << l.name << ": the loader runs the light script";
    }
}

// Particle sprites are read as JPEG pictures whatever their names say; they are added to the picture.
TEST(scene_files, particle_script_names_small_colour_jpeg_sprites) {
    const std::vector<std::string> sprites = pictures_named(data_folder / "marelo.QXP", "particle");
    EXPECT_GE(sprites.size(), 3u);
    for (const std::string& name : sprites) {
        SCOPED_TRACE(name);
        EXPECT_LE(name.size(), script_token::capacity);
        texture p;
        ASSERT_EQ(failure_text(read_jpeg(p, (data_folder / name).string().c_str(), 2, "missing")), "");
        EXPECT_EQ(p.format, 2) << "colour, so the rasterizer can add it";
        EXPECT_TRUE(std::has_single_bit(static_cast<unsigned>(p.width)) && std::has_single_bit(static_cast<unsigned>(p.height)));
        EXPECT_LE(std::max(p.width, p.height), 32);
        EXPECT_EQ(p.pixels[0] & 0xE0E0E0, 0u) << "black corners leave no edge when added";
    }
}

// The sprites a system filed in the frame just drawn.
int sprites_on_screen(draw_context& context, const scene_object& o) {
    int faces = 0;
    for (face3D* f : context.deferred_list)
        faces += !o.faces.empty() && f >= o.faces.data() && f < o.faces.data() + o.faces.size();
    return faces / 2;
}

// A pass of the scene as the show draws it at 60 frames a second: every particle system is seen, bound
// to its warps, with enough sprites at once to be noticed.
TEST(scene, particle_systems_show_sparks_bubbles_and_fireworks) {
    loaded_scene s;
    std::vector<const particle_system*> systems;
    for (const auto& o : s.scene.objects)
        if (const auto* p = dynamic_cast<const particle_system*>(o.get())) systems.push_back(p);
    ASSERT_GE(systems.size(), 3u);
    std::vector<int> most(systems.size(), 0);
    for (int frame = 0; frame < 900; ++frame) {
        s.frame.clear(0);
        s.scene.render(s.context, frame / 900.0);
        for (size_t i = 0; i < systems.size(); ++i) most[i] = std::max(most[i], sprites_on_screen(s.context, *systems[i]));
    }
    int crowds = 0;
    for (size_t i = 0; i < systems.size(); ++i) {
        SCOPED_TRACE(systems[i]->name);
        EXPECT_FALSE(systems[i]->warps.empty()) << "every system moves under a wind or gravity";
        EXPECT_EQ(systems[i]->warps.size(), systems[i]->warp_names.size()) << "every name binds";
        EXPECT_NE(systems[i]->flare_texture, nullptr);
        EXPECT_GE(most[i], 10) << "seen on screen";
        crowds += most[i] >= 60;
    }
    EXPECT_GE(crowds, 2) << "some systems fill the sky";
}

TEST(scene, loads_with_thousands_of_faces_in_several_meshes) {
    loaded_scene s;
    EXPECT_EQ(s.scene.frame_count, scene_frames);
    int32_t faces = 0, meshes = 0;
    for (const auto& o : s.scene.objects) {
        if (o->kind != OBJECT_MESH) continue;  // particle systems own two sprite faces per particle
        faces += face_count(*o);
        if (face_count(*o) > 0) ++meshes;
    }
    EXPECT_GE(meshes, 5);
    EXPECT_GE(faces, 2000);
    EXPECT_LE(faces, 6000) << "low thousands keep the load and the frames quick";
}

TEST(scene, materials_are_textured_mirrored_lit_and_see_through_and_all_draw) {
    loaded_scene s;
    int textured = 0, mirrored = 0, lit = 0, see_through = 0;
    for (int32_t i = 0; i < s.scene.material_count; ++i) {
        const material& m = s.scene.materials[static_cast<size_t>(i)];
        SCOPED_TRACE(m.name);
        textured += (m.flags & MATERIAL_TEXTURED) != 0;
        mirrored += (m.flags & MATERIAL_ENVMAPPED) != 0;
        lit += (m.flags & MATERIAL_LIT) != 0;
        see_through += (m.flags & MATERIAL_TRANSPARENT) != 0;
        // A combination the rasterizer has no routine for would silently draw nothing.
        EXPECT_NE(m.triangle, &draw_nothing);
    }
    EXPECT_GT(textured, 0);
    EXPECT_GT(mirrored, 0);
    EXPECT_GT(lit, 0);
    EXPECT_GT(see_through, 0);
    // Every mesh face has one of the script's materials: none falls back to a built-in.
    for (const auto& o : s.scene.objects) {
        if (o->kind != OBJECT_MESH) continue;
        for (const auto* list : {&o->faces, &o->lit_env_faces, &o->lit_faces, &o->env_faces})
            for (const face3D& f : *list) {
                ASSERT_NE(f.mat, nullptr) << o->name;
                EXPECT_LT(f.mat - s.scene.materials.data(), s.scene.material_count) << o->name;
            }
    }
}

TEST(scene, at_least_two_cameras_take_turns_through_the_animation) {
    loaded_scene s;
    ASSERT_GE(s.scene.cameras.size(), 2u);
    // Which camera films each frame, and for how long each one stays.
    std::vector<int> frames_of(s.scene.cameras.size());
    for (int32_t t = 0; t < s.scene.frame_count; ++t) {
        const scene_camera* c = s.scene.select_camera(static_cast<float>(t));
        ++frames_of[static_cast<size_t>(c - s.scene.cameras.data())];
    }
    for (size_t i = 0; i < frames_of.size(); ++i)
        EXPECT_GE(frames_of[i], 2 * 30) << s.scene.cameras[i].name << " films at least two seconds";
    // The last camera is animated to the scene's last frame.
    EXPECT_EQ(s.scene.cameras.back().end_frame, s.scene.frame_count - 1);
}

TEST(scene, lamps_and_objects_move_on_tcb_keys) {
    loaded_scene s;
    int tcb_objects = 0, moving_lamps = 0;
    for (const auto& o : s.scene.objects)
        tcb_objects += (o->pos_track.flags & TRACK_TCB) != 0 || (o->rot_track.flags & TRACK_TCB) != 0;
    for (const omni_light& l : s.scene.lights) moving_lamps += l.position_track.count > 1 || l.colour_track.count > 1;
    EXPECT_GE(tcb_objects, 10);
    EXPECT_GE(moving_lamps, 2);
}

TEST(scene, children_turn_with_their_parents) {
    loaded_scene s;
    int children = 0;
    for (const auto& o : s.scene.objects) {
        if (o->parent == nullptr) continue;
        ++children;
        SCOPED_TRACE(o->name);
        scene_object& parent = *o->parent;
        ASSERT_GT(parent.rot_track.count, 1) << "the parent turns";
        // Seen from the parent's centre, the child's direction follows the parent's turn.
        vector3D offset[2];
        const float times[2] = {0.0f, 40.0f};
        for (int k = 0; k < 2; ++k) {
            parent.update_transform(times[k]);
            o->update_transform(times[k]);
            offset[k] = {o->position.x - parent.position.x, 0.0f, o->position.z - parent.position.z};
            if (std::fabs(offset[k].x) + std::fabs(offset[k].z) < 1e-3f)
                offset[k] = {o->position.x - parent.position.x, o->position.y - parent.position.y, 0.0f};
        }
        const float moved = std::fabs(offset[1].x - offset[0].x) + std::fabs(offset[1].y - offset[0].y) +
                            std::fabs(offset[1].z - offset[0].z);
        EXPECT_GT(moved, 1.0f);
    }
    EXPECT_GE(children, 8);
}

// The height bump2D reads: red + green.
int height_of(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF) + static_cast<int>((p >> 8) & 0xFF); }

TEST(scene, every_camera_draws_a_full_contrasted_picture_where_bump2D_shows_it) {
    loaded_scene s;
    std::set<const scene_camera*> seen;
    std::vector<uint32_t> previous;
    for (double f = 0.02; f < 1.0; f += 0.08) {
        s.frame.clear(0);
        s.scene.render(s.context, f);
        seen.insert(s.scene.camera);
        // The rows bump2D embosses are 34 to 173 of the frame.
        int64_t covered = 0, sum = 0, sum2 = 0, n = 0;
        for (int y = 34; y <= 173; ++y)
            for (int x = 0; x < 320; ++x) {
                const int h = height_of(s.frame.pixels[y * 320 + x]);
                covered += h > 0;
                sum += h;
                sum2 += static_cast<int64_t>(h) * h;
                ++n;
            }
        const double mean = static_cast<double>(sum) / static_cast<double>(n);
        const double spread = std::sqrt(static_cast<double>(sum2) / static_cast<double>(n) - mean * mean);
        SCOPED_TRACE(f);
        EXPECT_GT(static_cast<double>(covered) / static_cast<double>(n), 0.33) << "the scene fills a good part of the band, the sky shows the light map";
        EXPECT_GT(spread, 60.0) << "strong luminance steps make the relief";
        EXPECT_LT(mean, 380.0) << "room is left for bump2D's light";
        const std::vector<uint32_t> now(s.frame.pixels, s.frame.pixels + s.frame.count);
        EXPECT_NE(now, previous) << "the picture moves";
        previous = now;
    }
    EXPECT_EQ(seen.size(), s.scene.cameras.size());
}

// Hours of looping: the depth offset grows by 1/near a frame, and only the first pass after init clears
// the buffer, so far on a float cannot hold 1/z beside the offset and the floor shows through the
// carousel. A pass that begins with the offset as ten hours at 60 frames a second would leave it starts
// the depth scheme afresh and draws exactly what the first pass drew.
TEST(scene, a_pass_after_hours_of_looping_draws_as_the_first) {
    loaded_scene s;
    constexpr int32_t frames_per_pass = 150;
    const int32_t moments[] = {20, 75, 130};
    auto draw = [&](int32_t k) {
        s.frame.clear(0);
        s.scene.render(s.context, static_cast<double>(k) / frames_per_pass);
        return std::vector<uint32_t>(s.frame.pixels, s.frame.pixels + s.frame.count);
    };
    std::vector<std::vector<uint32_t>> first;
    std::vector<uint32_t> last;
    for (int32_t k = 0; k < frames_per_pass; ++k) {
        std::vector<uint32_t> picture = draw(k);
        if (std::find(std::begin(moments), std::end(moments), k) != std::end(moments)) first.push_back(std::move(picture));
        if (k == frames_per_pass - 1) last = picture;
    }

    s.context.raster.depth_offset = 10.0f * 3600.0f * 60.0f / s.scene.camera->near_distance;
    ASSERT_GE(depth_offset(s.context.raster), scene_player::depth_renew_offset);
    // Within the pass, the moment drawn again with that offset shows the fault (the particles pause:
    // no time passes for them).
    const std::vector<uint32_t> late = draw(frames_per_pass - 1);
    EXPECT_GT(std::inner_product(late.begin(), late.end(), last.begin(), size_t(0), std::plus<>(), std::not_equal_to<>()),
              late.size() / 20);
    // The particles start afresh as at init, so that only the depth scheme can tell the passes apart.
    for (const auto& o : s.scene.objects)
        if (o->kind == OBJECT_PARTICLES) static_cast<particle_system*>(o.get())->restart();
    size_t m = 0;
    for (int32_t k = 0; k < frames_per_pass; ++k) {
        std::vector<uint32_t> picture = draw(k);
        if (m < first.size() && k == moments[m]) {
            EXPECT_TRUE(picture == first[m]) << "frame " << k << " of the pass";
            ++m;
        }
    }
    EXPECT_LT(depth_offset(s.context.raster), 100.0f);
}

// The fair deforms things a viewer sees: three or more kinds of modifier and a patch object whose
// control points move, each on screen, in the band bump2D shows, in some of the frames.
TEST(scene, modifiers_and_a_patch_object_move_things_in_view) {
    loaded_scene s;
    std::set<std::string> kinds;
    std::vector<const scene_object*> deformed;
    const patch_object* patch = nullptr;
    for (const auto& o : s.scene.objects) {
        for (int32_t i = 0; i < o->modifier_count; ++i) {
            const modifier* m = o->modifiers[i];
            kinds.insert(dynamic_cast<const Twist*>(m)     ? "Twist"
                         : dynamic_cast<const Ripple*>(m)  ? "Ripple"
                         : dynamic_cast<const Bend*>(m)    ? "Bend"
                         : dynamic_cast<const Taper*>(m)   ? "Taper"
                         : dynamic_cast<const Melt*>(m)    ? "Melt"
                         : dynamic_cast<const Noise*>(m)   ? "Noise"
                         : dynamic_cast<const Stretch*>(m) ? "Stretch"
                                                           : "FFD");
        }
        if (o->modifier_count > 0) deformed.push_back(o.get());
        if (o->kind == OBJECT_PATCH) patch = static_cast<const patch_object*>(o.get());
    }
    EXPECT_GE(kinds.size(), 3u);
    ASSERT_NE(patch, nullptr);
    bool animated = false;
    for (const vector_track& t : patch->handle_tracks) animated = animated || t.count > 1;
    EXPECT_TRUE(animated) << "the patch's control points move";

    // An object is seen in a frame when one of its vertices lands inside the embossed band.
    auto in_view = [&s](const scene_object& o) {
        for (const vertex3D& v : o.vertices) {
            if (v.stamp != s.context.frame_stamp) continue;
            if (v.screen_x >= 0 && v.screen_x < 320 && v.screen_y >= 34 && v.screen_y <= 173) return true;
        }
        return false;
    };
    std::map<const scene_object*, int> frames_seen;
    for (double f = 0.01; f < 1.0; f += 0.02) {
        s.scene.render(s.context, f);
        for (const scene_object* o : deformed) frames_seen[o] += in_view(*o);
        frames_seen[patch] += in_view(*patch);
    }
    for (const auto& [o, n] : frames_seen) EXPECT_GE(n, 5) << o->name << " is seen in too few frames";
}

}  // namespace
