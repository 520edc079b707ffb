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
#include <set>
#include <string>
#include <vector>

#include "display/imagebuffer.h"
#include "display/texture.h"
#include "engine3d/math_init.h"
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
    scene_player scene;

    loaded_scene() {
        enter_other_folder();
        set_target(frame, depth);
        scene.set_imagebuffer(&frame);
        load_scene(scene, (data_folder / "marelo").string().c_str());
        scene.set_time(0, 1);
        scene.init();
        math_init();
    }
};

// Every picture a script names through the given keys, in order.
std::vector<std::string> pictures_named(const fs::path& script, const char* word) {
    const std::string text = allocQXM(script.string().c_str());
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
        ASSERT_EQ(p.load((data_folder / name).string().c_str(), 2), 0);
        EXPECT_TRUE(std::has_single_bit(static_cast<unsigned>(p.width)) && std::has_single_bit(static_cast<unsigned>(p.height)));
        EXPECT_LE(std::max(p.width, p.height), 256) << "textures stay small so the show loads quickly";
    }
}

TEST(scene_files, light_script_gives_every_lamp_a_flare) {
    loaded_scene s;
    const std::string text = allocQXM((data_folder / "marelo.QXL").string().c_str());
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

TEST(scene, loads_with_thousands_of_faces_in_several_meshes) {
    loaded_scene s;
    EXPECT_EQ(s.scene.frame_count, scene_frames);
    int32_t faces = 0, meshes = 0;
    for (const auto& o : s.scene.objects) {
        faces += face_count(*o);
        if (o->kind == OBJECT_MESH && face_count(*o) > 0) ++meshes;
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
    // Every face has one of the script's materials: none falls back to a built-in.
    for (const auto& o : s.scene.objects)
        for (const auto* list : {&o->faces, &o->lit_env_faces, &o->lit_faces, &o->env_faces})
            for (const face3D& f : *list) {
                ASSERT_NE(f.mat, nullptr) << o->name;
                EXPECT_LT(f.mat - s.scene.materials.data(), s.scene.material_count) << o->name;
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
        s.scene.render(f);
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
        s.scene.render(static_cast<double>(k) / frames_per_pass);
        return std::vector<uint32_t>(s.frame.pixels, s.frame.pixels + s.frame.count);
    };
    std::vector<std::vector<uint32_t>> first;
    std::vector<uint32_t> last;
    for (int32_t k = 0; k < frames_per_pass; ++k) {
        std::vector<uint32_t> picture = draw(k);
        if (std::find(std::begin(moments), std::end(moments), k) != std::end(moments)) first.push_back(std::move(picture));
        if (k == frames_per_pass - 1) last = picture;
    }

    raster.depth_offset = 10.0f * 3600.0f * 60.0f / s.scene.camera->near_distance;
    ASSERT_GE(depth_offset(), scene_player::depth_renew_offset);
    // Within the pass, the moment drawn again with that offset shows the fault.
    const std::vector<uint32_t> late = draw(frames_per_pass - 1);
    EXPECT_GT(std::inner_product(late.begin(), late.end(), last.begin(), size_t(0), std::plus<>(), std::not_equal_to<>()),
              late.size() / 20);
    size_t m = 0;
    for (int32_t k = 0; k < frames_per_pass; ++k) {
        std::vector<uint32_t> picture = draw(k);
        if (m < first.size() && k == moments[m]) {
            EXPECT_TRUE(picture == first[m]) << "frame " << k << " of the pass";
            ++m;
        }
    }
    EXPECT_LT(depth_offset(), 100.0f);
}

}  // namespace
