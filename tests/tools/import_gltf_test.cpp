// q3d-import on a glTF model: the node hierarchy and its transforms, scene units, texture conversion.
#include <gtest/gtest.h>

#include "test_models.h"
#include "tool_run.h"

namespace {

void expect_near(const vector3D& got, const vector3D& want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// A stand turned a quarter round the vertical, holding a cube scaled twice, painted with a picture
// whose sides are not powers of two.
void write_stand(const scratch_folder& folder) {
    write_flat_png(folder / "paint.png", 50, 20, 0x804020);
    gltf_writer model;
    model.image("{\"uri\":\"paint.png\"}");
    const int paint = model.material(texture_material("Paint", model.texture("{\"source\":0}")));
    gltf_writer::node cube{.name = "Cube", .mesh = add_cube_mesh(model, "box", 1.0f, {paint})};
    cube.scale = std::vector<float>{2, 2, 2};
    const int cube_node = model.add_node(cube);
    gltf_writer::node stand{.name = "Stand", .children = {cube_node}};
    stand.translation = std::vector<float>{1, 2, 3};
    stand.rotation = turn(0, 1, 0, 90);
    model.save(folder / "stand.gltf", {model.add_node(stand)});
}

}  // namespace

TEST(q3d_import_gltf, CarriesHierarchyTransformsUnitsAndTexture) {
    scratch_folder folder;
    write_stand(folder);
    const run_result run = run_program(Q3D_IMPORT, folder / "stand.gltf" + " -o " + folder / "stand" + " --scale 10");
    ASSERT_EQ(run.status, 0) << run.output;

    loaded_scene loaded(folder / "stand");
    ASSERT_EQ(loaded.scene.objects.size(), 2u);
    scene_object& stand = loaded.object("Stand");
    scene_object& cube = loaded.object("Cube");
    EXPECT_EQ(stand.kind, OBJECT_DUMMY);
    EXPECT_EQ(cube.kind, OBJECT_MESH);
    EXPECT_EQ(cube.parent, &stand);
    // Six sides of four corners: corners that share a position but not a normal stay apart.
    EXPECT_EQ(cube.vertices.size(), 24u);
    EXPECT_EQ(cube.faces.size() + cube.lit_faces.size() + cube.env_faces.size() + cube.lit_env_faces.size(), 12u);

    // The model corner (1, 1, 1): scaled by 2, turned a quarter round y to (2, 2, -2), moved to
    // (3, 4, 1); in scene units x10 and in the engine's left-handed axes (x, y, -z).
    loaded.update(0.0f);
    bool found = false;
    for (const vertex3D& v : cube.vertices) {
        if (std::fabs(v.position.x - 10) > 1e-4f || std::fabs(v.position.y - 10) > 1e-4f ||
            std::fabs(v.position.z + 10) > 1e-4f)
            continue;
        found = true;
        expect_near(world_point(cube, v.position), {30, 40, -10});
    }
    EXPECT_TRUE(found) << "no vertex at the model corner (1, 1, 1) x 10";

    // 50 x 20 becomes 64 x 16, the colour kept.
    const material& paint = loaded.material_named("Paint");
    ASSERT_NE(paint.texture, nullptr);
    EXPECT_EQ(paint.texture->width, 64);
    EXPECT_EQ(paint.texture->height, 16);
    EXPECT_EQ(paint.texture->pixels[0], 0x804020u);
    EXPECT_EQ(paint.texture->pixels[64 * 16 - 1], 0x804020u);
    for (const face3D& f : cube.faces) EXPECT_EQ(f.mat, &paint);
}
