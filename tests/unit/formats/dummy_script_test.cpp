/*
 * Tests load_dummy_script. It reads blocks of the form dummy "name" { key = "value"; } and sets
 * the flare scale and texture of the dummy object with that name. The fixture fills the scene with
 * dummies, a mesh and a bone, writes each script to scene.QXD in the test folder and loads it. run
 * expects an empty failure message. Objects a script does not reach keep a scale of 160 on both
 * axes and no texture.
 */
#include "formats/dummy_script.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/failure_text.h"
#include "engine3d/bone_object.h"
#include "engine3d/dummy_object.h"
#include "engine3d/mesh_object.h"
#include "engine3d/scene_player.h"
#include "scene_files.h"

using namespace scene_files;

namespace {

struct dummy_script : ::testing::Test {
    std::string folder = test_folder();
    scene_player scene;

    // Each test, and each table row, starts again from the same six objects, since scripts change
    // them.
    void SetUp() override { reset_objects(); }
    void reset_objects() {
        scene.objects.clear();
        add<dummy_object>("d1");
        add<mesh_object>("mesh");
        add<dummy_object>("d2");
        add<bone_object>("bone");
        add<dummy_object>("$$$DUMMY");
        add<dummy_object>("d3");
    }
    template <class T>
    void add(const char* name) {
        scene.objects.push_back(std::make_unique<T>());
        scene.objects.back()->name = name;
    }
    // Throws on an unknown name, so a misspelled name in a test fails instead of reading another
    // object.
    scene_object& object(const char* name) {
        for (auto& o : scene.objects)
            if (o->name == name) return *o;
        throw std::invalid_argument(name);
    }
    load_failure try_run(const std::string& text) {
        // Every call overwrites the same script file.
        const std::string path = folder + "/scene.QXD";
        write_text(path, text);
        return load_dummy_script(path.c_str(), scene);
    }
    void run(const std::string& text) { EXPECT_EQ(try_run(text).message, "") << text; }
};

void expect_untouched(const scene_object& o) {
    EXPECT_EQ(o.flare_scale_x, 160.0f) << o.name;
    EXPECT_EQ(o.flare_scale_y, 160.0f) << o.name;
    EXPECT_EQ(o.flare_texture, nullptr) << o.name;
}

TEST_F(dummy_script, ScaleSettings) {
    // Examples: "2,5" reads as 2.5 and "wide" as 0. Keys are matched exactly, so SCALE_Y, size,
    // and scale_x written with a tab before '=' are all ignored.
    struct { const char* settings; float scale_x, scale_y; } cases[] = {
        {"scale_x = \"2,5\";", 2.5f, 160.0f},
        {"scale_y=\"40\"; scale_x=\"0.5\";", 0.5f, 40.0f},
        {"scale_y = \"3\"; scale_y = \"4\";", 160.0f, 4.0f},  // the later value wins
        {"scale_x = \"wide\";", 0.0f, 160.0f},
        {"scale_x\t= \"3\"; size = \"9\"; SCALE_Y = \"9\";", 160.0f, 160.0f},  // unknown keys
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.settings);
        reset_objects();
        run(std::string("dummy \"d2\" {") + c.settings + "}");
        EXPECT_EQ(object("d2").flare_scale_x, c.scale_x);
        EXPECT_EQ(object("d2").flare_scale_y, c.scale_y);
        expect_untouched(object("d1"));
        expect_untouched(object("d3"));
    }
}

// Only dummies take the settings; other kinds, unknown names and other block words are skipped.
TEST_F(dummy_script, BlocksApplyOnlyToTheDummyTheyName) {
    write_flat_png(folder + "/a.png", 4, 4, 0x102030);
    const char* settings = " { scale_x = \"5\"; texture = \"a.png\"; }\n";
    // Blocks naming the mesh, the bone, $$$DUMMY, a missing object, or d1 under light or Dummy,
    // and a block spelled D3, all change nothing. Only the last block reaches d2.
    run(std::string("dummy \"mesh\"") + settings + "dummy \"bone\"" + settings + "dummy \"$$$DUMMY\"" + settings +
        "dummy \"nobody\"" + settings + "light \"d1\"" + settings + "Dummy \"d1\"" + settings + "dummy \"D3\"" +
        settings + "dummy \"d2\" { scale_y = \"6\"; }");
    for (const auto& o : scene.objects) {
        SCOPED_TRACE(o->name);
        EXPECT_EQ(o->flare_scale_x, 160.0f);
        EXPECT_EQ(o->flare_texture, nullptr);
        EXPECT_EQ(o->flare_scale_y, o->name == "d2" ? 6.0f : 160.0f);
    }
}

// Dummies naming the same picture share one texture, whatever the picture's format.
TEST_F(dummy_script, SamePictureSharesOneTexture) {
    write_flat_png(folder + "/glow.png", 8, 8, 0x405060);
    write_flat_pcx(folder + "/glow.pcx", 4, 4, 0x102030);
    write_flat_png(folder + "/other.png", 4, 4, 0x010101);
    for (const char* picture : {"glow.png", "glow.pcx"}) {
        SCOPED_TRACE(picture);
        reset_objects();
        // d2 names another picture first, but its later texture line wins, so it shares d1's
        // texture. NONE leaves d3 without one.
        run(std::string("dummy \"d1\" { texture = \"") + picture + "\"; }\n" +
            "dummy \"d2\" { texture = \"other.png\"; texture = \"" + picture + "\"; }\n" +
            "dummy \"d3\" { texture = \"NONE\"; }");
        texture* shared = object("d1").flare_texture;
        ASSERT_NE(shared, nullptr);
        EXPECT_EQ(object("d2").flare_texture, shared);
        EXPECT_EQ(object("d3").flare_texture, nullptr);
        EXPECT_STREQ(shared->name, picture);  // the name as the script gives it
    }
    // Names are compared as written: another spelling of the same file loads it anew.
    reset_objects();
    // ./glow.png loads as a second texture, yet from the same file, so its first pixel is
    // glow.png's colour.
    run("dummy \"d1\" { texture = \"glow.png\"; } dummy \"d2\" { texture = \"./glow.png\"; }"
        "dummy \"d3\" { texture = \"glow.png\"; }");
    ASSERT_NE(object("d1").flare_texture, nullptr);
    ASSERT_NE(object("d2").flare_texture, nullptr);
    EXPECT_NE(object("d2").flare_texture, object("d1").flare_texture);
    EXPECT_EQ(object("d3").flare_texture, object("d1").flare_texture);
    EXPECT_EQ(object("d2").flare_texture->pixels[0], 0x405060u);
}

TEST_F(dummy_script, Failures) {
    // Thirty characters is one over the limit, and the .png suffix only adds to it.
    const std::string long_name(30, 'n');
    struct { std::string text; const char* message; } cases[] = {
        {"dummy \"d1\" { texture = \"missing.png\"; }", "QXD script loader error: texture\\(flare\\) file not found!"},
        {"dummy \"d1\" { texture = \"" + long_name + ".png\"; }", "QXD script loader error: a name or value is longer than 29 characters"},
        {"dummy \"" + long_name + "\" { }", "QXD script loader error: a name or value is longer than 29 characters"},
    };
    for (const auto& c : cases) EXPECT_TRUE(fails_with(try_run(c.text), c.message)) << c.text;
    // A script file that does not exist fails with its own message.
    EXPECT_TRUE(fails_with(load_dummy_script((folder + "/absent.QXD").c_str(), scene), "allocQXM : File QXM non trovato"));
}

}  // namespace
