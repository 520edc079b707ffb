// q3d-import on an OBJ model with its MTL materials: quads triangulated, colours, a texture,
// transparency.
#include <gtest/gtest.h>

#include "raster/material.h"
#include "test_models.h"
#include "tool_run.h"

namespace {

// Writes a 16×16 PNG of one colour, an MTL file and an OBJ file. In the MTL, Wood has a diffuse
// colour with a texture, and Glass has only a colour and d 0.5 (opacity). The OBJ has eight points
// and six quads, three for each material. Its seventh point, (1, 2, -3), is not a cube corner, so
// it can be picked out after import.
void write_crate(const scratch_folder& folder) {
    write_flat_png(folder / "wood.png", 16, 16, 0x80501E);
    write_text_file(folder / "crate.mtl",
                    "newmtl Wood\nKd 0.5 0.3 0.1\nmap_Kd wood.png\n\n"
                    "newmtl Glass\nKd 0.2 0.4 0.8\nd 0.5\n");
    // Faces give 1-based position/texture-coordinate pairs.
    write_text_file(folder / "crate.obj",
                    "mtllib crate.mtl\no Crate\n"
                    "v -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\nv -1 -1 -1\nv 1 -1 -1\nv 1 2 -3\nv -1 1 -1\n"
                    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                    "usemtl Wood\n"
                    "f 1/1 2/2 3/3 4/4\nf 2/1 6/2 7/3 3/4\nf 6/1 5/2 8/3 7/4\n"
                    "usemtl Glass\n"
                    "f 5/1 1/2 4/3 8/4\nf 4/1 3/2 7/3 8/4\nf 5/1 6/2 2/3 1/4\n");
}

}  // namespace

TEST(q3d_import_obj, CarriesFacesMaterialsTextureAndTransparency) {
    scratch_folder folder;
    write_crate(folder);
    const run_result run = run_program(Q3D_IMPORT, folder / "crate.obj" + " -o " + folder / "crate");
    ASSERT_EQ(run.status, 0) << run.output;

    loaded_scene loaded(folder / "crate");
    scene_object* crate = nullptr;
    // The last mesh object is taken.
    for (auto& o : loaded.scene.objects)
        if (o->kind == OBJECT_MESH) crate = o.get();
    ASSERT_NE(crate, nullptr);
    // Each quad becomes two triangles: 6 × 2 = 12.
    EXPECT_EQ(crate->faces.size() + crate->lit_faces.size(), 12u);  // six quads
    EXPECT_EQ(loaded.scene.material_count, 2);

    const material& wood = loaded.material_named("Wood");
    ASSERT_NE(wood.texture, nullptr);
    EXPECT_EQ(wood.texture->width, 16);
    // The texture's first pixel is the PNG's colour, so the map_Kd file was read.
    EXPECT_EQ(wood.texture->pixels[0], 0x80501Eu);
    EXPECT_EQ(wood.trasparency_type, MIX_NONE);

    // A colour alone becomes a picture of that colour; opacity 0.5 the amount 128 of "ALPHA".
    const material& glass = loaded.material_named("Glass");
    ASSERT_NE(glass.texture, nullptr);
    // Kd 0.2 0.4 0.8 times 255 gives 51, 102 and 204, which are 0x33, 0x66 and 0xCC.
    EXPECT_EQ(glass.texture->pixels[0], 0x3366CCu);
    EXPECT_EQ(glass.trasparency_type, MIX_ALPHA);
    EXPECT_EQ(glass.trasparency_amount, 128);
    EXPECT_NE(glass.flags & MATERIAL_TRANSPARENT, 0);

    // The model point (1, 2, -3) in the engine's axes.
    loaded.update(0.0f);
    bool found = false;
    for (const vertex3D& v : crate->vertices) {
        // The engine mirrors z, so the file's (1, 2, -3) is looked for at (1, 2, 3).
        const vector3D w = world_point(*crate, v.position);
        if (std::fabs(w.x - 1) < 1e-5f && std::fabs(w.y - 2) < 1e-5f && std::fabs(w.z - 3) < 1e-5f) found = true;
    }
    EXPECT_TRUE(found);
}
