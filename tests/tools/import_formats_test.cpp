// One model of each format family of Assimp's own test models (Debian's assimp-testmodels), none
// written here: each imports and, drawn through carnival-render --scene at 0.5 s, shows a lit model:
// something not black, shaded in more than 8 colours.
#include <gtest/gtest.h>

#include <set>

#include "display/texture.h"
#include "tool_run.h"

namespace {

const std::string kModels = "/usr/share/assimp/models/";

struct family {
    const char* name;
    const char* model;
};

}  // namespace

TEST(q3d_import_formats, OneModelOfEachFamilyDrawsLit) {
    const family families[] = {
        {"glTF 2", "glTF2/BoxTextured-glTF/BoxTextured.gltf"},
        {"GLB", "glTF2/BoxTextured-glTF-Binary/BoxTextured.glb"},
        {"FBX", "FBX/phong_cube.fbx"},
        {"Collada", "Collada/duck.dae"},
        {"OBJ", "OBJ/spider.obj"},
        {"3DS", "3DS/fels.3ds"},
        {"X", "X/Testwuson.X"},
        {"SMD", "SMD/WusonSMD.smd"},
        {"Blender", "BLEND/BlenderDefault_276.blend"},
        {"LightWave", "LWO/LWO2/hierarchy.lwo"},
        {"PLY", "PLY/cube.ply"},
        {"STL", "STL/Spider_binary.stl"},
        {"MD5", "MD5/SimpleCube.md5mesh"},
    };
    for (const family& f : families) {
        SCOPED_TRACE(f.name);
        scratch_folder folder;
        const run_result import = run_program(Q3D_IMPORT, kModels + f.model + " -o " + folder / "scene");
        ASSERT_EQ(import.status, 0) << import.output;
        const std::string png = folder / "frame.png";
        const run_result render = run_program(CARNIVAL_RENDER, "--scene " + folder / "scene" + " --at 0.5 -o " + png);
        ASSERT_EQ(render.status, 0) << render.output;
        texture frame;
        ASSERT_EQ(frame.load(png.c_str(), 2, "missing").message, "");
        std::set<uint32_t> colours;
        for (int32_t p = 0; p < frame.count; ++p) colours.insert(frame.pixels[p] & 0xFFFFFF);
        colours.erase(0);
        EXPECT_GT(colours.size(), 8u) << import.output;
    }
}
