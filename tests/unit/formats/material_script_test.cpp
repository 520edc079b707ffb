/*
 * Tests load_material_script, which reads material "name" { key = "value"; } blocks from a .QXM
 * file into the materials, material tracks and textures of a scene_player. try_run writes the
 * script to a file named after the running test and loads it, and one() wraps settings in a block
 * called "m" and returns the single material made. Pictures come from write_pcx, and the cases
 * cover defaults, numbers, keywords, block parsing, textures, alpha maps and failure messages.
 */
#include "formats/material_script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/failure_text.h"
#include "engine3d/scene_player.h"

namespace {

std::string temp_path(const std::string& name) { return testing::TempDir() + name; }

void write_file(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// A w x h three-plane PCX of one colour (plane bytes below 0xC0 are stored literally).
void write_pcx(const std::string& path, int w, int h, uint8_t red) {
    // Only offsets 0, 8, 10 and 65 of the 128-byte header are set; each extent is written in one
    // byte as size minus one, so w and h must stay within 1..256.
    std::string bytes(128, '\0');
    bytes[0] = 10;
    bytes[8] = static_cast<char>(w - 1);
    bytes[10] = static_cast<char>(h - 1);
    bytes[65] = 3;
    // Each row stores three planes in turn, w bytes each, with the red byte in the first plane and
    // zero in the others; a red byte of 0x30 reads back as pixel 0x00300000.
    for (int y = 0; y < h; ++y)
        for (int plane = 0; plane < 3; ++plane) bytes += std::string(static_cast<std::size_t>(w), static_cast<char>(plane == 0 ? red : 0));
    write_file(path, bytes);
}

// Runs a one-file material script and returns the scene it filled.
load_failure try_run(scene_player& scene, const std::string& script) {
    // A script file of this test's own: ctest runs the tests of this file side by side.
    const std::string path = temp_path(std::string("material_script.") +
                                       testing::UnitTest::GetInstance()->current_test_info()->name() + ".QXM");
    write_file(path, script);
    return load_material_script(path.c_str(), scene);
}

void run(scene_player& scene, const std::string& script) { EXPECT_EQ(try_run(scene, script).message, "") << script; }

// Each call uses a fresh scene, so cases never share materials; the returned material is a copy of
// the first entry of a scene that ends with the call.
material one(const std::string& settings) {
    scene_player scene;
    run(scene, "material \"m\" {" + settings + "}");
    EXPECT_EQ(scene.material_count, 1);
    return scene.materials.at(0);
}

}  // namespace

TEST(material_script, Defaults) {
    // An empty block gives no transparency, BLEND50 for both mix types, no flags and tiling of 1.
    material m = one("");
    EXPECT_EQ(m.name, "m");
    EXPECT_EQ(m.trasparency_type, MIX_NONE);
    EXPECT_EQ(m.mapsmixtype, MIX_BLEND50);
    EXPECT_EQ(m.lightmixtype, MIX_BLEND50);
    EXPECT_EQ(m.flags, 0);
    EXPECT_EQ(m.u_tile, 1.0f);
    EXPECT_EQ(m.v_tile, 1.0f);
}

TEST(material_script, NumericSettings) {
    // A comma counts as a decimal point. trasparency_amount and alphamixfactor are clamped to
    // 0..255, so 300 and 999 give 255, while -7 and an unreadable value give 0.
    struct { const char* settings; float u_tile, v_tile; int amount, alpha; } cases[] = {
        {"u_tile = \"1,5\";", 1.5f, 1.0f, 0, 0},
        {"v_tile=\"2.25\";", 1.0f, 2.25f, 0, 0},
        {"trasparency_amount = \"300\";", 1.0f, 1.0f, 255, 0},
        {"trasparency_amount = \"-7\";", 1.0f, 1.0f, 0, 0},
        {"trasparency_amount = \"many\";", 1.0f, 1.0f, 0, 0},
        {"trasparency_amount = \"120\"; alphamixfactor=\"77\";", 1.0f, 1.0f, 120, 77},
        {"alphamixfactor  =  \"999\";", 1.0f, 1.0f, 0, 255},
        {"u_tile\t= \"3\";", 1.0f, 1.0f, 0, 0},      // a tab makes the key unknown
        {"u_tile=\"3\"; u_tile=\"4\";", 4.0f, 1.0f, 0, 0},  // the later value wins
    };
    for (auto c : cases) {
        material m = one(c.settings);
        EXPECT_EQ(m.u_tile, c.u_tile) << c.settings;
        EXPECT_EQ(m.v_tile, c.v_tile) << c.settings;
        EXPECT_EQ(m.trasparency_amount, c.amount) << c.settings;
        EXPECT_EQ(m.alphamixfactor, c.alpha) << c.settings;
    }
}

TEST(material_script, KeywordSettings) {
    // Keywords match in any letter case but only as whole words, so "one" is not "on". Any
    // transparency type other than none also sets MATERIAL_TRANSPARENT. An unknown mix keyword,
    // such as "SUB" for mapsmixtype or "ALPHABLEND" for lightmixtype, keeps BLEND50. "none" gives
    // MIX_LIGHT_NONE for lightmixtype but MIX_NONE for trasparency_type.
    struct { const char* settings; int zsorting, doubleface, transparency, maps, light, flags; } cases[] = {
        {"zsorting=\"on\";", 1, 0, MIX_NONE, MIX_BLEND50, MIX_BLEND50, 0},
        {"zsorting=\"oN\"; doubleface=\"ON\";", 1, 1, MIX_NONE, MIX_BLEND50, MIX_BLEND50, 0},
        {"zsorting=\"one\"; doubleface=\"off\";", 0, 0, MIX_NONE, MIX_BLEND50, MIX_BLEND50, 0},
        {"trasparency_type=\"NONE\";", 0, 0, MIX_NONE, MIX_BLEND50, MIX_BLEND50, 0},
        {"trasparency_type=\"add\";", 0, 0, MIX_ADD, MIX_BLEND50, MIX_BLEND50, MATERIAL_TRANSPARENT},
        {"trasparency_type=\"Blend50\";", 0, 0, MIX_BLEND50, MIX_BLEND50, MIX_BLEND50, MATERIAL_TRANSPARENT},
        {"trasparency_type=\"alpha\";", 0, 0, MIX_ALPHA, MIX_BLEND50, MIX_BLEND50, MATERIAL_TRANSPARENT},
        {"mapsmixtype=\"add\";", 0, 0, MIX_NONE, MIX_ADD, MIX_BLEND50, 0},
        {"mapsmixtype=\"TEXSUBENV\";", 0, 0, MIX_NONE, MIX_TEXSUBENV, MIX_BLEND50, 0},
        {"mapsmixtype=\"envsubtex\";", 0, 0, MIX_NONE, MIX_ENVSUBTEX, MIX_BLEND50, 0},
        {"mapsmixtype=\"alphablend\";", 0, 0, MIX_NONE, MIX_ALPHABLEND, MIX_BLEND50, 0},
        {"mapsmixtype=\"SUB\";", 0, 0, MIX_NONE, MIX_BLEND50, MIX_BLEND50, 0},
        {"lightmixtype=\"sub\";", 0, 0, MIX_NONE, MIX_BLEND50, MIX_SUB, 0},
        {"lightmixtype=\"none\";", 0, 0, MIX_NONE, MIX_BLEND50, MIX_LIGHT_NONE, 0},
        {"lightmixtype=\"Blend3DS\";", 0, 0, MIX_NONE, MIX_BLEND50, MIX_BLEND3DS, 0},
        {"lightmixtype=\"add\";", 0, 0, MIX_NONE, MIX_BLEND50, MIX_ADD, 0},
        {"lightmixtype=\"ALPHABLEND\";", 0, 0, MIX_NONE, MIX_BLEND50, MIX_BLEND50, 0},
    };
    for (auto c : cases) {
        material m = one(c.settings);
        EXPECT_EQ(m.zsorting, c.zsorting) << c.settings;
        EXPECT_EQ(m.doubleface, c.doubleface) << c.settings;
        EXPECT_EQ(m.trasparency_type, c.transparency) << c.settings;
        EXPECT_EQ(m.mapsmixtype, c.maps) << c.settings;
        EXPECT_EQ(m.lightmixtype, c.light) << c.settings;
        EXPECT_EQ(m.flags, c.flags) << c.settings;
    }
}

TEST(material_script, BlocksCommentsAndOrder) {
    scene_player scene;
    // Line and block comments, a CRLF line end, doubled spaces and no space before "{" are all
    // accepted. The light block is passed over, so its u_tile reaches no material.
    run(scene,
        "// scene materials\n"
        "material \"first\" { u_tile = \"2\"; } // trailing\n"
        "light \"sun\" { u_tile = \"9\"; }\n"
        "/* between */material  \"second\"{v_tile=\"3\";}\r\n"
        "material \"third\" {}");
    ASSERT_EQ(scene.material_count, 3);
    EXPECT_EQ(scene.materials[0].name, "first");
    EXPECT_EQ(scene.materials[0].u_tile, 2.0f);
    EXPECT_EQ(scene.materials[1].name, "second");
    EXPECT_EQ(scene.materials[1].v_tile, 3.0f);
    EXPECT_EQ(scene.materials[2].name, "third");
    // The loader adds one material track per material, each starting with count -1.
    EXPECT_EQ(scene.material_tracks.size(), 3u);
    for (const float_track& t : scene.material_tracks) EXPECT_EQ(t.count, -1);
}

TEST(material_script, ScriptWithoutMaterialsCreatesNone) {
    scene_player scene;
    // x.png does not exist, yet loading succeeds with no textures, so settings inside non-material
    // blocks are never acted on.
    run(scene, "light \"a\" { texture = \"x.png\"; }");
    EXPECT_EQ(scene.material_count, 0);
    EXPECT_TRUE(scene.materials.empty());
    EXPECT_TRUE(scene.textures.empty());
}

TEST(material_script, TexturesFillSlotsInFileOrder) {
    const std::string red = temp_path("msr.pcx"), green = temp_path("msg.pcx"), env = temp_path("mse.pcx");
    write_pcx(red, 4, 2, 0x10);
    write_pcx(green, 8, 4, 0x20);
    write_pcx(env, 16, 8, 0x30);
    scene_player scene;
    run(scene, "material \"a\" { texture = \"" + red + "\"; texture = \"" + green + "\"; }"
               "material \"b\" { envmap = \"" + env + "\"; }");
    // Each texture setting loads its picture into the next slot in file order, even one that a
    // later setting replaces, so material a's first picture still fills slot 0.
    ASSERT_EQ(scene.textures.size(), 3u);
    EXPECT_EQ(scene.textures[0].width, 4);
    EXPECT_EQ(scene.textures[1].width, 8);
    EXPECT_EQ(scene.materials[0].texture, &scene.textures[1]);  // the second setting wins
    EXPECT_EQ(scene.materials[0].flags, MATERIAL_TEXTURED);
    EXPECT_EQ(scene.materials[1].envmap, &scene.textures[2]);
    EXPECT_EQ(scene.materials[1].flags, MATERIAL_ENVMAPPED);
    EXPECT_EQ(scene.textures[2].pixels[0], 0x00300000u);
}

// The alpha map belongs to the scene, like the material: both are looked at while the scene exists.
TEST(material_script, AlphaMapFileMakesTheAlphaMapCode) {
    const std::string map = temp_path("msa.pcx");
    write_pcx(map, 4, 4, 0x40);
    scene_player scene;
    // A trasparency_type value that is no known keyword is taken as a picture file and loaded as
    // the alpha map.
    run(scene, "material \"m\" { trasparency_type = \"" + map + "\"; }");
    const material& m = scene.materials.at(0);
    EXPECT_EQ(m.trasparency_type, MIX_ALPHAMAP);
    EXPECT_EQ(m.flags, MATERIAL_TRANSPARENT);
    ASSERT_NE(m.alpha_map, nullptr);
    EXPECT_EQ(m.alpha_map->width, 4);
}

// A script made where file names ignore case names "Case_Floor.PCX" for case_floor.pcx; the alpha map's
// name is taken in upper case. Both are found beside the script.
TEST(material_script, PicturesAreFoundInAnyLetterCase) {
    write_pcx(temp_path("case_floor.pcx"), 4, 2, 0x50);
    write_pcx(temp_path("case_mask.pcx"), 2, 2, 0x60);
    scene_player scene;
    run(scene, "material \"m\" { texture = \"Case_Floor.PCX\"; trasparency_type = \"case_mask.pcx\"; }");
    const material& m = scene.materials.at(0);
    ASSERT_NE(m.texture, nullptr);
    EXPECT_EQ(m.texture->pixels[0], 0x00500000u);
    ASSERT_NE(m.alpha_map, nullptr);
    EXPECT_EQ(m.alpha_map->pixels[0], 0x00600000u);
    EXPECT_EQ(m.trasparency_type, MIX_ALPHAMAP);
}

TEST(material_script, Failures) {
    // Each case runs in a fresh scene. The last path is over 29 characters and also missing, and
    // the length message is the one reported.
    struct { const char* settings; const char* message; } cases[] = {
        {"texture = \"/nonexistent/t.png\";", "QXM script loader error: Texture file not found!"},
        {"envmap = \"/nonexistent/e.png\";", "QXM script loader error: Envmap file not found!"},
        {"trasparency_type = \"/nonexistent/a.png\";", "QXM script loader error: Alpha map file not found!"},
        {"texture = \"/a/folder/name/that/is/too/long.png\";", "longer than 29 characters"},
    };
    for (auto c : cases) {
        scene_player scene;
        EXPECT_TRUE(fails_with(try_run(scene, "material \"m\" {" + std::string(c.settings) + "}"), c.message)) << c.settings;
    }
    scene_player scene;
    // The quoted material name is over 29 characters.
    EXPECT_TRUE(fails_with(try_run(scene, "material \"a name that is thirty chars long\" {}"), "longer than 29 characters"));
    EXPECT_TRUE(fails_with(load_material_script("/nonexistent/m.QXM", scene), "allocQXM : File QXM non trovato"));
}
