/*
 * Tests load_scene, which loads a scene from a base path: it reads the optional material script
 * base.QXM before the chunks of base.Q3D and then adds two built-in materials. Each test writes
 * its files under a fresh base name in the gtest temporary folder with q3d_writer and checks the
 * resulting scene_player.
 */
#include "formats/q3d_loader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/failure_text.h"
#include "engine3d/scene_player.h"
#include "formats/q3d_writer.h"

namespace {

void write_file(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// A fresh base path in the test folder, with neither file present.
std::string base(const char* name) {
    // Removing both files means each case sees only what it writes itself.
    std::string b = testing::TempDir() + name;
    std::remove((b + ".QXM").c_str());
    std::remove((b + ".Q3D").c_str());
    return b;
}

void write_scene(const std::string& b, q3d_writer& w) { ASSERT_TRUE(w.save((b + ".Q3D").c_str())); }

}  // namespace

TEST(load_scene, BuiltInsFollowTheScriptMaterials) {
    // Without a .QXM file the scene loads with no script materials; with two, the built-ins FLAT
    // and RGB follow at indexes 2 and 3, outside material_count.
    struct { bool script; int count; } cases[] = {{false, 0}, {true, 2}};
    for (auto c : cases) {
        const std::string b = base("ls_builtins");
        if (c.script) write_file(b + ".QXM", "material \"a\"{} material \"b\"{}");
        q3d_writer w;
        // A lone end chunk makes the smallest valid scene file.
        w.end(1);
        write_scene(b, w);
        scene_player scene;
        EXPECT_EQ(failure_text(load_scene(scene, b.c_str())), "");
        EXPECT_EQ(scene.material_count, c.count);
        ASSERT_EQ(scene.materials.size(), static_cast<std::size_t>(c.count) + 2);
        const material& flat = scene.materials[static_cast<std::size_t>(c.count)];
        const material& rgb = scene.materials[static_cast<std::size_t>(c.count) + 1];
        EXPECT_EQ(flat.name, "FLAT");
        EXPECT_EQ(flat.flags, MATERIAL_FLAT);
        EXPECT_EQ(rgb.name, "RGB");
        EXPECT_EQ(rgb.flags, MATERIAL_LIT);
        EXPECT_EQ(flat.trasparency_type, MIX_NONE);
        EXPECT_EQ(rgb.zsorting, 0);
        EXPECT_NE(rgb.triangle, nullptr);  // prepared for drawing
    }
}

// The script's materials are there before the chunks look them up by name.
TEST(load_scene, ChunksFindScriptMaterials) {
    const std::string b = base("ls_lookup");
    write_file(b + ".QXM", "material \"wood\" { u_tile = \"2\"; }");
    q3d_writer w;
    w.mesh_object("box", "", "wood", {}, {});
    w.mesh_object("FLAT-user", "", "FLAT", {}, {});  // built-ins are not counted materials
    write_scene(b, w);
    scene_player scene;
    EXPECT_EQ(failure_text(load_scene(scene, b.c_str())), "");
    ASSERT_EQ(scene.objects.size(), 2u);
    EXPECT_EQ(scene.objects[0]->default_material, &scene.materials[0]);
    // The name lookup covers only the script's materials, so the added FLAT built-in is not found
    // and the pointer stays null.
    EXPECT_EQ(scene.objects[1]->default_material, nullptr);
}

TEST(load_scene, Failures) {
    scene_player scene;
    EXPECT_TRUE(fails_with(load_scene(scene, base("ls_missing").c_str()), "File .Q3D not present!"));

    const std::string fits(4091, 'p');  // 4091 + 4 = 4095 characters: the most a path may have
    EXPECT_TRUE(fails_with(load_scene(scene, fits.c_str()), "File .Q3D not present!"));
    EXPECT_TRUE(fails_with(load_scene(scene, (fits + "p").c_str()), "load_scene: path too long"));

    const std::string b = base("ls_bad");
    q3d_writer w;
    // The face names vertices 0, 1 and 2 of a mesh that has none, so loading fails.
    w.mesh_object("m", "", "", {}, {});
    w.mesh_faces("m", std::vector<q3d_face>{{0, 1, 2, 0}});
    write_scene(b, w);
    EXPECT_TRUE(fails_with(load_scene(scene, b.c_str()), "Lod error, NULL vertex reference"));
}
