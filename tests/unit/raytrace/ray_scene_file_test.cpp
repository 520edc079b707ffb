// RAY files and their scripts: what the writer writes the loader reads back, the scripts' keys and
// defaults, shared textures, and malformed files refused with a message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/failure_text.h"
#include "display/texture.h"
#include "formats/script_reader.h"
#include "raytrace/ray_box.h"
#include "raytrace/ray_chunks.h"
#include "raytrace/ray_light_script.h"
#include "raytrace/ray_material_script.h"
#include "raytrace/ray_rectangle.h"
#include "raytrace/ray_scene.h"
#include "raytrace/ray_scene_file.h"
#include "raytrace/ray_sphere.h"
#include "raytrace/ray_writer.h"
#include "unit/display/picture_files.h"
#include "unit/formats/scene_files.h"

namespace {

// EXPECT_FLOAT_EQ allows a few ulps, so values the loader computes, such as half a field of view,
// still compare equal.
void expect_vec(const vector3D& got, float x, float y, float z) {
    EXPECT_FLOAT_EQ(got.x, x);
    EXPECT_FLOAT_EQ(got.y, y);
    EXPECT_FLOAT_EQ(got.z, z);
}

// A picture loader that loads nothing and answers ok, for scripts read without files.
load_failure pretend_loaded(texture&, std::string_view, const char*) { return {}; }

// Every chunk kind a RAY file holds.
ray_writer full_scene() {
    // Frames 10 through 109, counting both ends, make 100 frames.
    ray_writer w;
    w.frame_range(10, 109);
    // This material-id chunk names an id no shape uses; the walk must still return no message.
    w.material_ids(std::vector<q3d_material_id>{{1, "unused"}});
    // Vectors are written as x, y, z and read back with y and z swapped. Position {1, 2, 3}
    // becomes (1, 3, 2), and pivot {4, 5, 6} becomes (4, 6, 5).
    w.sphere("ball", {"", "gold", {1, 2, 3}, {4, 5, 6}}, 7.5f);
    // The empty material name leaves the crate with a null material.
    w.box("crate", {"ball", "", {0, 0, 0}, {}}, 10, 20, 30);
    w.rectangle("floor", {"", "missing", {0, 0, -5}, {}}, 400, 300);
    q3d_vector_key v;
    v.frame = 4;
    v.value = {1, 2, 3};
    w.vector_track(Q3D_OBJECT_POSITION_TRACK, "ball", Q3D_KEYS_TCB, std::vector<q3d_vector_key>{v});
    w.vector_track(Q3D_OBJECT_SCALE_TRACK, "crate", Q3D_KEYS_PLAIN, std::vector<q3d_vector_key>{v});
    q3d_rotation_key r;
    r.axis = {0, 0, 1};
    r.angle = 0.5f;
    // These are three relative keys of 0.5 each. The loader adds them up, so the third key reads
    // 0.5 + 0.5 + 0.5 = 1.5.
    w.rotation_track(Q3D_OBJECT_ROTATION_TRACK, "crate", Q3D_KEYS_PLAIN, std::vector<q3d_rotation_key>{r, r, r});
    // This track names no object, and the walk still succeeds.
    w.rotation_track(Q3D_OBJECT_ROTATION_TRACK, "$$$DUMMY", Q3D_KEYS_PLAIN, std::vector<q3d_rotation_key>{r});
    q3d_camera c;
    c.near_distance = 3;
    c.fov = 1.2f;
    c.roll = 0.1f;
    c.position = {0, -100, 20};
    c.target = {0, 0, 10};
    w.camera("cam", c);
    q3d_float_key f;
    f.value = 0.25f;
    // The roll is read back negated: 0.25 becomes -0.25.
    w.float_track(Q3D_CAMERA_ROLL_TRACK, "cam", Q3D_KEYS_PLAIN, std::vector<q3d_float_key>{f});
    w.float_track(Q3D_CAMERA_FOV_TRACK, "cam", Q3D_KEYS_PLAIN, std::vector<q3d_float_key>{f, f});
    w.vector_track(Q3D_CAMERA_POSITION_TRACK, "cam", Q3D_KEYS_PLAIN, std::vector<q3d_vector_key>{v});
    // This track names no camera, so cam's target track stays at count -1.
    w.vector_track(Q3D_CAMERA_TARGET_TRACK, "nobody", Q3D_KEYS_PLAIN, std::vector<q3d_vector_key>{v});
    w.light("lamp", 200, 100, 50, {1, 2, 3});
    w.vector_track(Q3D_LIGHT_COLOUR_TRACK, "lamp", Q3D_KEYS_PLAIN, std::vector<q3d_vector_key>{v});
    w.vector_track(Q3D_LIGHT_POSITION_TRACK, "lamp", Q3D_KEYS_PLAIN, std::vector<q3d_vector_key>{v, v});
    // A mesh chunk adds no shape, and neither does the sphere written after w.end(1), so objects
    // stays at three.
    w.begin_chunk(Q3D_MESH, "a mesh chunk is not a shape");
    w.put_i32(1);
    w.end(1);
    w.sphere("after the end", {}, 1.0f);
    return w;
}

}  // namespace

// The scene holds a material named gold before the walk, so ball links to it by name. An empty
// string back means the walk succeeded.
TEST(ray_scene_file, TheLoaderReadsWhatTheWriterWrote) {
    ray_scene scene;
    scene.materials.resize(1);
    scene.materials[0].name = "gold";
    ray_writer w = full_scene();
    ASSERT_EQ(walk_ray_chunks(scene, w.bytes()), "");

    EXPECT_EQ(scene.frame_count, 100);
    // This ASSERT guards the indexes 0..2 below.
    ASSERT_EQ(scene.objects.size(), 3u);
    const auto* ball = dynamic_cast<const ray_sphere*>(scene.objects[0].get());
    const auto* crate = dynamic_cast<const ray_box*>(scene.objects[1].get());
    const auto* floor = dynamic_cast<const ray_rectangle*>(scene.objects[2].get());
    // Stopping here keeps a failed cast's null pointer from being dereferenced below.
    ASSERT_TRUE(ball && crate && floor);
    EXPECT_EQ(ball->name, "ball");
    EXPECT_FLOAT_EQ(ball->radius, 7.5f);
    expect_vec(ball->local_position, 1, 3, 2);
    expect_vec(ball->pivot, 4, 6, 5);
    EXPECT_EQ(ball->material, &scene.materials[0]);
    EXPECT_EQ(ball->pos_track.count, 1);
    expect_vec(ball->pos_track.keys[0].value, 1, 3, 2);

    EXPECT_EQ(crate->parent_name, "ball");
    EXPECT_EQ(crate->material, nullptr);
    // The box's three sizes land in z, x, y order: box(10, 20, 30) gives extent_z 10, extent_x 20,
    // extent_y 30.
    EXPECT_FLOAT_EQ(crate->extent_z, 10);
    EXPECT_FLOAT_EQ(crate->extent_x, 20);
    EXPECT_FLOAT_EQ(crate->extent_y, 30);
    EXPECT_EQ(crate->scale_track.count, 1);
    // Rotation tracks are always relative: the angles add up.
    EXPECT_EQ(crate->rot_track.flags & TRACK_RELATIVE, TRACK_RELATIVE);
    // Asserting the count first means keys[2] is read only when three keys exist.
    ASSERT_EQ(crate->rot_track.count, 3);
    EXPECT_FLOAT_EQ(crate->rot_track.keys[2].angle, 1.5f);

    EXPECT_EQ(floor->material, nullptr);  // names a material the scene does not have
    // In the same way, the rectangle's first size goes to extent_z and its second to extent_x.
    EXPECT_FLOAT_EQ(floor->extent_z, 400);
    EXPECT_FLOAT_EQ(floor->extent_x, 300);

    ASSERT_EQ(scene.cameras.size(), 1u);
    const scene_camera& cam = scene.cameras[0];
    EXPECT_FLOAT_EQ(cam.near_distance, 3);
    // The written fov of 1.2 is stored halved, as 0.6.
    EXPECT_FLOAT_EQ(cam.half_fov, 0.6f);
    expect_vec(cam.position, 0, 20, -100);
    EXPECT_FLOAT_EQ(cam.roll_track.keys[0].value, -0.25f);
    EXPECT_EQ(cam.fov_track.count, 2);
    EXPECT_EQ(cam.position_track.count, 1);
    // A count of -1 marks a track that no chunk filled.
    EXPECT_EQ(cam.target_track.count, -1);

    ASSERT_EQ(scene.lights.size(), 1u);
    const omni_light& lamp = scene.lights[0];
    EXPECT_FLOAT_EQ(lamp.red, 200);  // as stored, not scaled
    EXPECT_FLOAT_EQ(lamp.green, 100);
    EXPECT_FLOAT_EQ(lamp.blue, 50);
    expect_vec(lamp.position, 1, 3, 2);
    EXPECT_EQ(lamp.colour_track.count, 1);
    EXPECT_EQ(lamp.position_track.count, 2);
}

// The image buffer is set before init. After init, parents are linked by name, and each render
// places children and sets light colours from keys.
TEST(ray_scene_file, InitLinksParentsAndScalesColourKeys) {
    ray_scene scene;
    ray_writer w;
    w.frame_range(0, 10);
    w.camera("cam", {});
    w.sphere("hub", {"", "", {10, 0, 0}, {}}, 1.0f);
    w.sphere("moon", {"hub", "", {5, 0, 0}, {}}, 1.0f);
    // A shape naming itself as parent ends up with a null parent.
    w.sphere("self", {"self", "", {0, 0, 0}, {}}, 1.0f);
    w.light("lamp", 0.5f, 0.5f, 0.5f, {});
    q3d_vector_key k;
    k.frame = 3;
    k.value = {1.0f, 0.5f, 0.25f};  // red, green, blue
    w.vector_track(Q3D_LIGHT_COLOUR_TRACK, "lamp", Q3D_KEYS_PLAIN, std::vector<q3d_vector_key>{k});
    w.end();
    ASSERT_EQ(walk_ray_chunks(scene, w.bytes()), "");
    imagebuffer target(4, 4);
    scene.set_imagebuffer(&target);
    EXPECT_EQ(failure_text(scene.init()), "");

    EXPECT_EQ(scene.objects[1]->parent, scene.objects[0].get());
    // The count is 1 because only the moon names hub as parent.
    EXPECT_EQ(scene.objects[0]->child_count, 1);
    EXPECT_EQ(scene.objects[2]->parent, nullptr);  // not its own parent
    // Neither sphere has a track, so the moon's place is the same at 0.5 and at 0.7.
    scene.render(0.5);
    // The moon sits 5 from the hub, which sits 10 out: 15 in all, on every frame.
    expect_vec(scene.objects[1]->position, 15, 0, 0);
    scene.render(0.7);
    expect_vec(scene.objects[1]->position, 15, 0, 0);
    // Colour keys land on the 0..254 scale: value / 65536 * 254 * 65536.
    const omni_light& lamp = scene.lights[0];
    // Traced through: 1.0 x 254 = 254, 0.5 x 254 = 127, and 0.25 x 254 = 63.5. The lamp's own 0.5
    // values give way to the key.
    EXPECT_FLOAT_EQ(lamp.red, 254.0f);
    EXPECT_FLOAT_EQ(lamp.green, 127.0f);
    EXPECT_FLOAT_EQ(lamp.blue, 63.5f);
}

// Each case is a byte image the walk must refuse, with a message holding both the "RAY loader"
// prefix and the case's own text.
TEST(ray_scene_file, MalformedFilesAreRefusedWithAMessage) {
    struct bad_file {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    std::vector<bad_file> cases;
    {
        ray_writer w;
        w.sphere("s", {}, 1.0f);
        std::vector<uint8_t> b = w.bytes();
        // Dropping the last two bytes cuts into the sphere's payload, which its header says is
        // longer.
        b.resize(b.size() - 2);
        cases.push_back({"cut in the payload", b, "cut off by the end of the file"});
    }
    {
        ray_writer w;
        // This sphere header is never ended, and its payload holds just two i32s, too short for a
        // sphere. The message names the chunk's number, its name and its start offset.
        w.begin_chunk(RAY_SPHERE, "s");
        w.put_i32(0);
        w.put_i32(0);
        cases.push_back({"shape payload too short", w.bytes(), "chunk 500 \"s\" at byte 0: payload ends early"});
    }
    {
        ray_writer w;
        w.begin_chunk(RAY_SPHERE, "s");
        // An i32 and then a lone 'x' leave a name with no NUL before the bytes run out.
        w.put_i32(1);
        w.put_u8('x');  // a parent name without its NUL
        cases.push_back({"unterminated name", w.bytes(), "payload ends early"});
    }
    {
        ray_writer w;
        w.sphere("s", {}, 1.0f);
        std::vector<uint8_t> b = w.bytes();
        // For a chunk named "s", the header is four bytes of chunk number, then 's', a NUL, and
        // the size in bytes 6..9. Byte 9 is the size's top byte, so 0x80 there makes the size
        // negative.
        b[9] = 0x80;  // the size's high byte: negative
        cases.push_back({"negative size", b, "negative payload size"});
    }
    {
        ray_writer w;
        // Looping to i <= RAY_MAX_OBJECTS writes one shape past the limit; the message gives the
        // limit, 100. The two loops below work the same way.
        for (int i = 0; i <= RAY_MAX_OBJECTS; ++i) w.sphere("s", {}, 1.0f);
        cases.push_back({"too many shapes", w.bytes(), "more than 100 shapes"});
    }
    {
        ray_writer w;
        for (int i = 0; i <= RAY_MAX_CAMERAS; ++i) w.camera("c", {});
        cases.push_back({"too many cameras", w.bytes(), "more than 20 cameras"});
    }
    {
        ray_writer w;
        for (int i = 0; i <= RAY_MAX_LIGHTS; ++i) w.light("l", 1, 1, 1, {});
        cases.push_back({"too many lights", w.bytes(), "more than 30 lights"});
    }
    {
        ray_writer w;
        w.sphere("s", {}, 1.0f);
        q3d_vector_key k;
        w.vector_track(Q3D_OBJECT_POSITION_TRACK, "s", Q3D_KEYS_PLAIN, std::vector<q3d_vector_key>{k});
        std::vector<uint8_t> b = w.bytes();
        // 0x7F in the high byte makes the count huge but still positive, so its keys cannot fit in
        // what is left of the payload.
        b[b.size() - 17] = 0x7F;  // the key count's high byte
        cases.push_back({"key count beyond the payload", b, "does not fit the payload"});
    }
    {
        ray_writer w;
        // A range from 10 to 5 runs backwards.
        w.frame_range(10, 5);
        cases.push_back({"backward frame range", w.bytes(), "ends before it starts"});
    }
    // Each case walks into a fresh scene, so nothing carries over from one case to the next.
    for (const bad_file& c : cases) {
        SCOPED_TRACE(c.what);
        ray_scene scene;
        const std::string message = walk_ray_chunks(scene, c.bytes);
        EXPECT_NE(message.find("RAY loader"), std::string::npos) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

// Every cut length is tried, from 0 up to one byte short of the whole file. A cut on a chunk
// boundary may load without a message; any message that does come back must carry the loader's
// prefix.
TEST(ray_scene_file, EveryCutOfAGoodFileLoadsOrNamesTheCut) {
    const std::vector<uint8_t> whole = full_scene().bytes();
    for (std::size_t size = 0; size < whole.size(); ++size) {
        ray_scene scene;
        const std::string message = walk_ray_chunks(scene, std::span<const uint8_t>(whole.data(), size));
        if (!message.empty()) {
            EXPECT_NE(message.find("RAY loader"), std::string::npos) << size << ": " << message;
        }
    }
}

// Values are clamped and read leniently. "300" gives 255, "-5" gives 0, "12abc" reads its leading
// 12, and "0,75" takes the comma as a decimal point. Unknown keys and blocks other than material
// are skipped, which leaves two materials.
TEST(ray_material_script, SetsEachKeyAndKeepsTheDefaults) {
    ray_scene scene;
    const std::string text = clean_script(
        "// two materials\n"
        "material \"shiny\" {\n"
        "  diffuse_r = \"300\"; diffuse_g = \"-5\"; diffuse_b = \"12abc\"; diffuse_kd = \"0,75\";\n"
        "  specular_r = \"7\"; specular_g = \"8\"; specular_b = \"9\"; specular_ks = \"2.5\";\n"
        "  glossiness = \"40\"; refraction_index = \"1.33\"; trasparency = \"128\"; unknown = \"1\";\n"
        "}\n"
        "light \"not a material\" { diffuse_r = \"1\"; }\n"
        "material \"plain\" { }\n");
    ASSERT_EQ(apply_ray_material_script(scene, text, "s.QXM", pretend_loaded).message, "");
    ASSERT_EQ(scene.materials.size(), 2u);
    const ray_material& m = scene.materials[0];
    EXPECT_EQ(m.name, "shiny");
    expect_vec(m.diffuse, 255, 0, 12);
    EXPECT_FLOAT_EQ(m.diffuse_kd, 0.75f);
    expect_vec(m.specular, 7, 8, 9);
    EXPECT_FLOAT_EQ(m.specular_ks, 2.5f);
    EXPECT_FLOAT_EQ(m.glossiness, 40);
    EXPECT_FLOAT_EQ(m.refraction_index, 1.33f);
    EXPECT_FLOAT_EQ(m.trasparency, 128);
    // A trasparency of 128 sets the transparent flag, and only that flag, since there is no
    // texture.
    EXPECT_EQ(m.flags, RAY_MATERIAL_TRANSPARENT);

    // A material with an empty block keeps every default.
    const ray_material& d = scene.materials[1];
    EXPECT_EQ(d.name, "plain");
    EXPECT_EQ(d.flags, 0);
    EXPECT_FLOAT_EQ(d.diffuse_kd, 1.0f);
    EXPECT_FLOAT_EQ(d.specular_ks, 0.5f);
    EXPECT_FLOAT_EQ(d.glossiness, 0.5f);
    expect_vec(d.diffuse, 0.1f, 0.5f, 0.7f);
    expect_vec(d.specular, 0.6f, 0.4f, 0.3f);
    EXPECT_EQ(d.map, nullptr);
}

// Materials a and c share one texture pointer. The envmap names a file that does not exist, yet no
// failure comes back. Material d names a PNG and gets a texture of width 0 that still sets the
// textured flag.
TEST(ray_material_script, MaterialsNamingOnePictureShareItsTexture) {
    const std::string folder = test_folder();
    // An 8 x 4 JPEG, so its width tells it apart from the 4-wide PCX tile.
    write_jpeg(folder + "/wood.jpg", 8, 4, 3, std::vector<uint8_t>(8 * 4 * 3, 200));
    scene_files::write_flat_pcx(folder + "/tile.pcx", 4, 4, 0x102030);
    ray_scene scene;
    const std::string text = clean_script(
        "material \"a\" { texture = \"wood.jpg\"; }\n"
        "material \"b\" { texture = \"tile.pcx\"; envmap = \"ignored.jpg\"; }\n"
        "material \"c\" { texture = \"wood.jpg\"; }\n"
        "material \"d\" { texture = \"picture.png\"; }\n");
    // picture_files_beside looks pictures up in the folder of the script path it is given.
    ASSERT_EQ(apply_ray_material_script(scene, text, "scene.QXM", picture_files_beside(folder + "/scene.QXM")).message, "");
    ASSERT_EQ(scene.textures.size(), 5u);  // one slot per texture or envmap setting
    EXPECT_EQ(scene.texture_count, 3);     // wood, tile, and the slot the PNG leaves empty
    const ray_material& a = scene.materials[0];
    EXPECT_EQ(a.flags, RAY_MATERIAL_TEXTURED);
    ASSERT_NE(a.map, nullptr);
    EXPECT_EQ(a.map->width, 8);
    EXPECT_EQ(scene.materials[1].map->width, 4);
    EXPECT_EQ(scene.materials[2].map, a.map);
    ASSERT_NE(scene.materials[3].map, nullptr);
    EXPECT_EQ(scene.materials[3].map->width, 0);
    EXPECT_EQ(scene.materials[3].flags, RAY_MATERIAL_TEXTURED);
}

// A missing picture fails with the reader's not-found message followed by the full path in
// brackets.
TEST(ray_material_script, APictureThatCannotBeOpenedIsNamedByItsReader) {
    const std::string folder = test_folder();
    for (const auto& [file, message] : {std::pair{"gone.jpg", "JPG loader error: file not found!"},
                                        std::pair{"gone.PCX", "PCX loader error: file not found!"}}) {
        ray_scene scene;
        const std::string text = clean_script(std::string("material \"m\" { texture = \"") + file + "\"; }");
        EXPECT_EQ(apply_ray_material_script(scene, text, "s.QXM", picture_files_beside(folder + "/s.QXM")).message,
                  std::string(message) + " (" + folder + "/" + file + ")");
    }
    // Names and values may be at most 29 characters long. This name is longer, and the message
    // names the script.
    ray_scene scene;
    EXPECT_EQ(apply_ray_material_script(scene, clean_script("material \"a name far longer than twenty-nine\" {}"), "s.QXM",
                                        pretend_loaded)
                  .message,
              "QXM ray material script: a name or value is longer than 29 characters (s.QXM)");
}

// A picture that is there but cannot be read, or cannot be drawn, is returned as the scene scripts return
// it: the reader's or the check's message, logged.
TEST(ray_scripts, ABrokenPictureIsReturnedWithItsReadersMessage) {
    // broken.jpg fails in the JPEG reader. odd.jpg reads but is 6 x 4, not powers of 2. The
    // material script and the light script each return the same message for both files, and log
    // it.
    const std::string folder = test_folder();
    write_file(folder + "/broken.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0});
    write_jpeg(folder + "/odd.jpg", 6, 4, 3, std::vector<uint8_t>(6 * 4 * 3, 10));
    const auto loader = picture_files_beside(folder + "/s.QXM");
    for (const auto& [file, message] : {std::pair{"broken.jpg", "JPEG Texture reader: "},
                                        std::pair{"odd.jpg", " has no power of 2 dimensions"}}) {
        SCOPED_TRACE(file);
        ray_scene scene;
        // The light script changes only lights the scene already has, so a light named lamp is
        // added first.
        scene.lights.emplace_back().name = "lamp";
        const load_failure material = apply_ray_material_script(
            scene, clean_script(std::string("material \"m\" { texture = \"") + file + "\"; }"), "s.QXM", loader);
        EXPECT_TRUE(fails_logged(material, message));
        const load_failure light = apply_ray_light_script(
            scene, clean_script(std::string("light \"lamp\" { texture = \"") + file + "\"; }"), "s.QXL", loader);
        EXPECT_TRUE(fails_logged(light, message));
    }
}

TEST(ray_light_script, SetsTheFlareOfNamedLightsOnly) {
    ray_scene scene;
    scene.lights.emplace_back().name = "lamp";
    // "3,5" takes the comma as a decimal point, as the material script does.
    const std::string text = clean_script(
        "light \"lamp\" { scale_x = \"12\"; scale_y = \"3,5\"; near_radius = \"100\"; far_radius = \"900\";\n"
        "  texture = \"flare.jpg\"; }\n"
        "light \"nobody\" { scale_x = \"99\"; }\n");
    // With pretend_loaded, the flare texture is set even though nothing was read.
    ASSERT_EQ(apply_ray_light_script(scene, text, "s.QXL", pretend_loaded).message, "");
    // The block for nobody matches no light, so lamp keeps 12, not 99.
    const omni_light& l = scene.lights[0];
    EXPECT_FLOAT_EQ(l.flare_scale_x, 12);
    EXPECT_FLOAT_EQ(l.flare_scale_y, 3.5f);
    EXPECT_FLOAT_EQ(l.near_radius, 100);
    EXPECT_FLOAT_EQ(l.far_radius, 900);
    EXPECT_NE(l.flare_texture, nullptr);

    // The script hands the loader the not-found text for the file's kind as its third argument.
    // Returning that text as the failure gives back the PCX message with no path added.
    EXPECT_EQ(apply_ray_light_script(scene, clean_script("light \"lamp\" { texture = \"f.pcx\"; }"), "s.QXL",
                                     [](texture&, std::string_view, const char* missing) { return load_failure{missing}; })
                  .message,
              "PCX loader error: file not found!");
}

// The path has no extension; the loader adds .RAY itself. With no .QXM or .QXL beside it, the
// scene loads without materials, so the sphere's "gold" links to nothing.
TEST(load_ray_scene, ASceneOfOnlyTheBinaryFileHasNoMaterials) {
    const std::string folder = test_folder();
    ray_writer w;
    w.sphere("s", {"", "gold", {}, {}}, 1.0f);
    ASSERT_TRUE(w.save((folder + "/only.RAY").c_str()));
    ray_scene scene;
    // An empty failure_text means the load succeeded.
    EXPECT_EQ(failure_text(load_ray_scene(scene, (folder + "/only").c_str())), "");
    EXPECT_TRUE(scene.materials.empty());
    ASSERT_EQ(scene.objects.size(), 1u);
    EXPECT_EQ(scene.objects[0]->material, nullptr);
}

// show.QXM and show.QXL sit beside show.RAY and share its base name. Their material links to the
// sphere's "gold", and their light block gives lamp its flare and scale.
TEST(load_ray_scene, ReadsTheScriptsBesideTheScene) {
    const std::string folder = test_folder();
    write_jpeg(folder + "/flare.jpg", 4, 4, 3, std::vector<uint8_t>(4 * 4 * 3, 90));
    scene_files::write_text(folder + "/show.QXM", "material \"gold\" { diffuse_r = \"200\"; }");
    scene_files::write_text(folder + "/show.QXL", "light \"lamp\" { texture = \"flare.jpg\"; scale_x = \"8\"; }");
    ray_writer w;
    w.sphere("s", {"", "gold", {}, {}}, 1.0f);
    w.light("lamp", 1, 1, 1, {});
    ASSERT_TRUE(w.save((folder + "/show.RAY").c_str()));
    ray_scene scene;
    EXPECT_EQ(failure_text(load_ray_scene(scene, (folder + "/show").c_str())), "");
    ASSERT_EQ(scene.objects[0]->material, &scene.materials.at(0));
    EXPECT_FLOAT_EQ(scene.materials[0].diffuse.x, 200);
    ASSERT_NE(scene.lights.at(0).flare_texture, nullptr);
    EXPECT_EQ(scene.lights[0].flare_texture->width, 4);
    EXPECT_FLOAT_EQ(scene.lights[0].flare_scale_x, 8);
}

TEST(load_ray_scene, MissingOrMalformedScenesAreFatal) {
    const std::string folder = test_folder();
    ray_scene scene;
    // A base path with no .RAY file beside it fails outright.
    EXPECT_TRUE(fails_with(load_ray_scene(scene, (folder + "/absent").c_str()), "File \\.RAY not present/found!"));
    // This sphere chunk's payload ends early, as in the malformed cases. Here the loader's message
    // comes after the file's name.
    write_file(folder + "/bad.RAY", {0xF4, 0x01, 0, 0, 's', 0, 4, 0, 0, 0, 1, 0, 0, 0});
    EXPECT_TRUE(fails_with(load_ray_scene(scene, (folder + "/bad").c_str()), "bad\\.RAY: RAY loader: chunk 500 \"s\" at byte 0: payload ends early"));
}
