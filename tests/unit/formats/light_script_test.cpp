/*
 * Tests load_light_script, which reads blocks of the form light "name" { key = "value"; } and
 * applies flare scales, near and far radii and a flare texture to lights already in a
 * scene_player. The fixture gives each test three lights, lamp, spot and torch, writes the script
 * text to scene.QXL in the test folder and loads it, expecting an empty failure message unless the
 * case checks a failure. A light that no block reaches must keep the values expect_untouched
 * checks.
 */
#include "formats/light_script.h"

#include <gtest/gtest.h>

#include <string>

#include "support/failure_text.h"
#include "engine3d/scene_player.h"
#include "scene_files.h"

using namespace scene_files;

namespace {

struct light_script : ::testing::Test {
    std::string folder = test_folder();
    scene_player scene;

    void SetUp() override { reset_lights(); }
    // Rebuilds the three lights with default values; looping tests call it before each case so one
    // case's settings never carry into the next.
    void reset_lights() {
        scene.lights.clear();
        scene.lights.reserve(MAX_LIGHTS);
        for (const char* name : {"lamp", "spot", "torch"}) scene.lights.emplace_back().name = name;
    }
    // Index 0 is lamp, 1 spot and 2 torch, the order reset_lights builds them in.
    omni_light& light(int i) { return scene.lights[static_cast<std::size_t>(i)]; }
    // Each call overwrites the same scene.QXL, so only the latest text is loaded.
    load_failure try_run(const std::string& text) {
        const std::string path = folder + "/scene.QXL";
        write_text(path, text);
        return load_light_script(path.c_str(), scene);
    }
    void run(const std::string& text) { EXPECT_EQ(try_run(text).message, "") << text; }
};

// These are the values a light holds after reset_lights, so matching them shows that no setting
// reached it.
void expect_untouched(const omni_light& l) {
    EXPECT_EQ(l.flare_scale_x, 160.0f) << l.name;
    EXPECT_EQ(l.flare_scale_y, 160.0f) << l.name;
    EXPECT_EQ(l.near_radius, 10000.0f) << l.name;
    EXPECT_EQ(l.far_radius, 50000.0f) << l.name;
    EXPECT_EQ(l.flare_texture, nullptr) << l.name;
}

TEST_F(light_script, NumberSettings) {
    // A value's leading number is read: "12px" gives 12, "lots" gives 0, and the comma in "2,5"
    // counts as a decimal point. Keys match exactly, so "Scale_y" and a key followed by a tab are
    // ignored. Every case sets only spot, index 1.
    struct { const char* settings; float scale_x, scale_y, near_radius, far_radius; } cases[] = {
        {"scale_x = \"2,5\";", 2.5f, 160.0f, 10000.0f, 50000.0f},
        {"scale_y=\"40\";", 160.0f, 40.0f, 10000.0f, 50000.0f},
        {"near_radius = \"220\"; far_radius = \"900.5\";", 160.0f, 160.0f, 220.0f, 900.5f},
        {"far_radius  =  \"1e3\";", 160.0f, 160.0f, 10000.0f, 1000.0f},
        {"scale_x = \"3\"; scale_x = \"4\";", 4.0f, 160.0f, 10000.0f, 50000.0f},  // the later value wins
        {"scale_x = \"lots\"; scale_y = \"12px\";", 0.0f, 12.0f, 10000.0f, 50000.0f},
        {"scale_x\t= \"3\";", 160.0f, 160.0f, 10000.0f, 50000.0f},    // a tab makes the key unknown
        {"radius = \"5\"; Scale_y = \"6\";", 160.0f, 160.0f, 10000.0f, 50000.0f},  // unknown keys
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.settings);
        reset_lights();
        run(std::string("light \"spot\" {") + c.settings + "}");
        EXPECT_EQ(light(1).flare_scale_x, c.scale_x);
        EXPECT_EQ(light(1).flare_scale_y, c.scale_y);
        EXPECT_EQ(light(1).near_radius, c.near_radius);
        EXPECT_EQ(light(1).far_radius, c.far_radius);
        expect_untouched(light(0));
        expect_untouched(light(2));
    }
}

// The // line is skipped as a comment, and the keyword and the light name must both match exactly,
// so "dummy", "Light", "LAMP" and the unknown "ghost" change nothing.
TEST_F(light_script, BlocksApplyOnlyToTheLightTheyName) {
    run("// only the last block names a light\n"
        "light \"ghost\" { scale_x = \"1\"; }\n"
        "dummy \"lamp\" { scale_x = \"2\"; }\n"
        "Light \"lamp\" { scale_x = \"3\"; }\n"
        "light \"LAMP\" { scale_x = \"4\"; }\n"
        "light \"torch\" { scale_y = \"7\"; }");
    expect_untouched(light(0));
    expect_untouched(light(1));
    // The torch block sets only scale_y, so scale_x keeps its default.
    EXPECT_EQ(light(2).flare_scale_x, 160.0f);
    EXPECT_EQ(light(2).flare_scale_y, 7.0f);
}

TEST_F(light_script, FlareTexturesAreLoadedForEachLightAndNoneLeavesNone) {
    // An 8 x 4 picture has 32 pixels, so pixels[31] below is the last one.
    write_flat_png(folder + "/flare.png", 8, 4, 0x402010);
    run("light \"lamp\" { texture = \"flare.png\"; }\n"
        "light \"spot\" { texture = \"flare.png\"; }\n"
        "light \"torch\" { texture = \"NONE\"; }");
    ASSERT_NE(light(0).flare_texture, nullptr);
    ASSERT_NE(light(1).flare_texture, nullptr);
    EXPECT_NE(light(0).flare_texture, light(1).flare_texture);  // flares are never shared
    EXPECT_EQ(light(0).flare_texture->width, 8);
    EXPECT_EQ(light(0).flare_texture->height, 4);
    EXPECT_EQ(light(0).flare_texture->pixels[31], 0x402010u);
    EXPECT_EQ(light(2).flare_texture, nullptr);
}

// Broken scripts apply what can be read and never read outside the text.
TEST_F(light_script, BrokenScriptsStayInsideTheText) {
    // An unfinished block still applies what was read before the text ends. A key with nothing
    // after "=" sets 0, like an unreadable number, and a block without "{" sets nothing.
    struct { const char* text; float scale_x; } cases[] = {
        {"light \"lamp\" { scale_x = \"5\"", 5.0f},   // no ";" and no "}"
        {"light \"lamp\" { scale_x = \"6", 6.0f},     // unterminated value
        {"light \"lamp\" { scale_x = ", 0.0f},        // no value at all
        {"light \"lamp\" scale_x = \"7\"; }", 160.0f},  // no "{"
        {"light \"lamp", 160.0f},
        {"light \"lamp\"", 160.0f},
        {"light", 160.0f},
        {"\"", 160.0f},
        {"}}}; light \"lamp\" { scale_x = \"8\"; }", 160.0f},  // stray braces swallow the next block
        {"light \"lamp\" { scale_x = \"9\"; } }}{{ light", 9.0f},
        {"", 160.0f},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.text);
        reset_lights();
        run(c.text);
        EXPECT_EQ(light(0).flare_scale_x, c.scale_x);
    }
}

// fails_with matches the message as a pattern, hence the escaped parentheses. Both long names have
// 30 characters, one over the limit.
TEST_F(light_script, Failures) {
    const std::string long_name(30, 'n');
    struct { std::string text; const char* message; } cases[] = {
        {"light \"lamp\" { texture = \"missing.png\"; }", "QXL script loader error: texture\\(flare\\) file not found!"},
        {"light \"lamp\" { texture = \"" + long_name + ".png\"; }", "QXL script loader error: a name or value is longer than 29 characters"},
        {"light \"" + long_name + "\" { }", "QXL script loader error: a name or value is longer than 29 characters"},
        // Keywords are case-sensitive here: "none" names a file, and one without an extension.
        {"light \"lamp\" { texture = \"none\"; }", "none file has no extention"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(fails_with(try_run(c.text), c.message)) << c.text;
    }
    EXPECT_TRUE(fails_with(load_light_script((folder + "/absent.QXL").c_str(), scene), "allocQXM : File QXM non trovato"));
}

}  // namespace
