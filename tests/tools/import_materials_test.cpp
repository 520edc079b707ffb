// How q3d-import reads transparency, format by format and exporter by exporter, and what it does when
// every material would be invisible; and where it finds textures: pictures of every common format, and
// files whose written path leads nowhere on this machine.
#include <gtest/gtest.h>

#include <fstream>

#include "display/texture.h"
#include "test_models.h"
#include "tool_run.h"

namespace {

// A Collada document of one triangle with one Phong material, as exporters write them: the authoring
// tool, the `transparent` colour with its mode and the `transparency` value are the exporter's.
std::string collada(const std::string& tool, const std::string& transparent, const std::string& transparency) {
    // The three parts are spliced between raw-string pieces, so `transparent` may be a whole
    // element or empty text, while tool and transparency land inside their tags. The triangle
    // binds symbol m to material paint, so the imported scene has that one material.
    return R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><contributor><authoring_tool>)" + tool + R"(</authoring_tool></contributor><up_axis>Y_UP</up_axis></asset>
  <library_effects><effect id="fx"><profile_COMMON><technique sid="common"><phong>
    <diffuse><color>0.8 0.6 0.4 1</color></diffuse>
    )" + transparent + R"(
    <transparency><float>)" + transparency + R"(</float></transparency>
  </phong></technique></profile_COMMON></effect></library_effects>
  <library_materials><material id="paint" name="paint"><instance_effect url="#fx"/></material></library_materials>
  <library_geometries><geometry id="tri"><mesh>
    <source id="p"><float_array id="pa" count="9">0 0 0 1 0 0 0 1 0</float_array>
      <technique_common><accessor source="#pa" count="3" stride="3"><param name="X" type="float"/>
      <param name="Y" type="float"/><param name="Z" type="float"/></accessor></technique_common></source>
    <vertices id="v"><input semantic="POSITION" source="#p"/></vertices>
    <triangles material="m" count="1"><input semantic="VERTEX" source="#v" offset="0"/><p>0 1 2</p></triangles>
  </mesh></geometry></library_geometries>
  <library_visual_scenes><visual_scene id="s"><node id="n" name="n"><instance_geometry url="#tri">
    <bind_material><technique_common><instance_material symbol="m" target="#paint"/></technique_common></bind_material>
  </instance_geometry></node></visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#s"/></scene>
</COLLADA>
)";
}

std::string one_triangle_obj() {
    // The MTL file beside it supplies the paint material; the opacity test writes its lines per
    // case.
    return "mtllib tri.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl paint\nf 1 2 3\n";
}

// The material script's transparency amount, or -1 when the material is drawn opaque.
int transparency_amount(const std::string& script) {
    // The key as the material script writes it; the value follows the opening quote.
    const std::string key = "trasparency_amount = \"";
    const std::size_t at = script.find(key);
    // stoi reads the leading digits and stops at the closing quote, so `"128"` gives 128.
    return at == std::string::npos ? -1 : std::stoi(script.substr(at + key.size()));
}

struct opacity_case {
    const char* exporter;
    const char* file;   // "dae", "obj" or "gltf"
    std::string text;   // the model (OBJ: the MTL file's material lines)
    // Expected values are opacity x 255 rounded to the nearest whole: 0.5 gives 127.5, so 128; d
    // 0.25 gives 63.75, so 64; Tr 0.25 is opacity 0.75, 191.25, so 191; FBX transparency 0.2 is
    // opacity 0.8, so 204.
    int amount;         // expected script amount (opacity x 255), -1 for opaque
};

}  // namespace

// Each case is written in its own format, imported, and the scene's material script is checked for
// the amount.
TEST(q3d_import_materials, OpacityFollowsEachExportersConvention) {
    // Under Collada's A_ONE mode opacity is the colour's alpha times transparency: alpha 1 with
    // transparency 0.5 gives 0.5.
    const std::string a_one = R"(<transparent opaque="A_ONE"><color>1 1 1 1</color></transparent>)";
    // Under RGB_ZERO opacity is one minus the colour times transparency: grey 0.5 with
    // transparency 1 leaves 0.5, hence 128.
    const std::string rgb_zero = R"(<transparent opaque="RGB_ZERO"><color>0.5 0.5 0.5 1</color></transparent>)";
    // No opaque attribute means A_ONE; alpha 1 times transparency 1 is opaque.
    const std::string black = R"(<transparent><color>0 0 0 1</color></transparent>)";
    const opacity_case cases[] = {
        // Collada to the standard: transparency 1 with A_ONE is opaque, 0.5 half.
        {"Blender (A_ONE, 1)", "dae", collada("Blender 2.79", a_one, "1"), -1},
        {"Blender (A_ONE, 0.5)", "dae", collada("Blender 2.79", a_one, "0.5"), 128},
        {"Maya (black transparent, 1)", "dae", collada("Maya 8.0 | ColladaMaya v3.02", black, "1"), -1},
        {"3ds Max ColladaMax (A_ONE, 1)", "dae", collada("3dsMax 9 - Feeling ColladaMax v3.05A.", a_one, "1"), -1},
        // Autodesk's FBX Collada exporter writes how transparent: 0 opaque, 0.2 a fifth see-through.
        {"FBX Collada exporter (0)", "dae", collada("FBX COLLADA exporter", a_one, "0"), -1},
        {"FBX Collada exporter (0.2)", "dae", collada("FBX COLLADA exporter", a_one, "0.2"), 204},
        {"RGB_ZERO grey", "dae", collada("SketchUp", rgb_zero, "1"), 128},
        // OBJ: d is opacity, Tr its complement.
        {"OBJ d 1", "obj", "d 1.0", -1},
        {"OBJ d 0.25", "obj", "d 0.25", 64},
        {"OBJ Tr 0.25", "obj", "Tr 0.25", 191},
        // glTF: alpha counts only in BLEND mode.
        {"glTF BLEND 0.5", "gltf", colour_material("paint", 0.8f, 0.6f, 0.4f, 0.5f), 128},
        {"glTF OPAQUE 0.5", "gltf",
         R"({"name":"paint","pbrMetallicRoughness":{"baseColorFactor":[0.8,0.6,0.4,0.5]},"alphaMode":"OPAQUE"})", -1},
        {"glTF MASK 0.5", "gltf",
         R"({"name":"paint","pbrMetallicRoughness":{"baseColorFactor":[0.8,0.6,0.4,0.5]},"alphaMode":"MASK"})", -1},
    };
    for (const opacity_case& c : cases) {
        SCOPED_TRACE(c.exporter);
        // A fresh folder per case keeps one case's scene files from being read by the next.
        scratch_folder folder;
        std::string model = folder / (std::string("tri.") + c.file);
        // Collada text is the whole model; OBJ text is only the material's lines; glTF text is the
        // material's JSON.
        if (std::string(c.file) == "dae") {
            write_text_file(model, c.text);
        } else if (std::string(c.file) == "obj") {
            write_text_file(model, one_triangle_obj());
            write_text_file(folder / "tri.mtl", "newmtl paint\nKd 0.8 0.6 0.4\n" + c.text + "\n");
        } else {
            gltf_writer gltf;
            const int paint = gltf.material(c.text);
            // Every side of the cube gets the one material under test.
            const int cube = gltf.add_node({.name = "Cube", .mesh = add_cube_mesh(gltf, "cube", 1.0f, {paint, paint, paint, paint, paint, paint})});
            gltf.save(model, {cube});
        }
        // The output base scene yields scene.QXM, the material script read below.
        const run_result run = run_program(Q3D_IMPORT, model + " -o " + folder / "scene");
        ASSERT_EQ(run.status, 0) << run.output;
        // The script is printed on failure so a wrong amount shows its context.
        EXPECT_EQ(transparency_amount(file_bytes(folder / "scene.QXM")), c.amount) << file_bytes(folder / "scene.QXM");
    }
}

// By the Collada rule, A_ONE alpha 1 with transparency 0 is opacity 0. As the only material, that
// makes the whole model invisible, so the importer must warn and write the material opaque.
TEST(q3d_import_materials, AModelWhoseMaterialsWouldAllBeInvisibleIsReportedAndDrawn) {
    scratch_folder folder;
    // An exporter that writes opacity 0 for a material it means opaque (A_ONE, transparency 0).
    write_text_file(folder / "tri.dae", collada("Some exporter", R"(<transparent opaque="A_ONE"><color>1 1 1 1</color></transparent>)", "0"));
    const run_result run = run_program(Q3D_IMPORT, folder / "tri.dae" + " -o " + folder / "scene");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("every material of the model is fully transparent"), std::string::npos) << run.output;
    // -1 means the script holds no transparency amount, so the material is drawn opaque.
    EXPECT_EQ(transparency_amount(file_bytes(folder / "scene.QXM")), -1);
}

namespace {

// A 4 x 2 picture, one colour, as an uncompressed 24-bit TGA or BMP.
void write_tga(const std::string& path, uint8_t r, uint8_t g, uint8_t b) {
    std::ofstream out(path, std::ios::binary);
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 2, 0, 24, 0};
    out.write(reinterpret_cast<const char*>(header), 18);
    // Eight pixels for 4 x 2, stored blue, green, red as TGA keeps them.
    for (int i = 0; i < 8; ++i) out.put(static_cast<char>(b)).put(static_cast<char>(g)).put(static_cast<char>(r));
}

void write_bmp(const std::string& path, uint8_t r, uint8_t g, uint8_t b) {
    std::ofstream out(path, std::ios::binary);
    // BMP fields are little-endian, so the lowest byte is written first.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { out.put(static_cast<char>(v)).put(static_cast<char>(v >> 8)); };
    out.put('B').put('M');
    // The file size is the 54-byte headers plus two rows of 12 bytes; 4 pixels x 3 bytes is
    // already a multiple of 4, so rows need no padding.
    u32(54 + 2 * 12);
    u32(0);
    u32(54);
    u32(40);
    u32(4);
    u32(2);
    u16(1);
    u16(24);
    for (int i = 0; i < 6; ++i) u32(0);
    // Like TGA, BMP keeps each pixel as blue, green, red.
    for (int i = 0; i < 8; ++i) out.put(static_cast<char>(b)).put(static_cast<char>(g)).put(static_cast<char>(r));
}

// The texture picture the material script names for the scene's first material, loaded.
uint32_t scene_texture_colour(const scratch_folder& folder) {
    const std::string script = file_bytes(folder / "scene.QXM");
    const std::string key = "texture = \"";
    const std::size_t at = script.find(key) + key.size();
    texture picture;
    // The script names the texture relative to the output folder.
    const std::string path = folder / script.substr(at, script.find('"', at) - at);
    // A failed load returns a value that the masked colour below can never equal, so the
    // comparison then fails.
    if (picture.load(path.c_str(), 2, "missing").failed()) return 0xFFFFFFFF;
    // Only the red, green and blue bytes are compared; the top byte is dropped.
    return picture.pixels[0] & 0xFFFFFF;
}

}  // namespace

// Each format holds the same 4 x 2 picture of colour 0x2090E0, named by map_Kd from an OBJ with
// texture coordinates. The import must not warn that the texture is not carried, and the loaded
// texture must keep the colour.
TEST(q3d_import_materials, TexturesOfEveryCommonFormatAreCarried) {
    const struct {
        const char* file;
        void (*write)(const std::string&, uint8_t, uint8_t, uint8_t);
    } pictures[] = {
        {"paint.tga", write_tga},
        {"paint.bmp", write_bmp},
        {"paint.png", [](const std::string& p, uint8_t r, uint8_t g, uint8_t b) {
             // Packs the channels as 0xRRGGBB, the colour form write_flat_png takes.
             write_flat_png(p, 4, 2, (uint32_t(r) << 16) | (uint32_t(g) << 8) | b);
         }},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.file);
        scratch_folder folder;
        p.write(folder / p.file, 0x20, 0x90, 0xE0);
        // The vt lines and f 1/1 forms give the triangle texture coordinates.
        write_text_file(folder / "tri.obj", "mtllib tri.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nusemtl paint\nf 1/1 2/2 3/3\n");
        write_text_file(folder / "tri.mtl", std::string("newmtl paint\nKd 1 1 1\nmap_Kd ") + p.file + "\n");
        const run_result run = run_program(Q3D_IMPORT, folder / "tri.obj" + " -o " + folder / "scene");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("is not carried"), std::string::npos) << run.output;
        EXPECT_EQ(scene_texture_colour(folder), 0x2090E0u);
    }
}

TEST(q3d_import_materials, ATexturePathFromAnotherMachineIsFoundByItsName) {
    scratch_folder folder;
    // The picture sits under maps/ with its name in mixed case.
    std::filesystem::create_directories(folder / "maps");
    write_tga(folder / "maps/SpiderTex.tga", 0x40, 0xA0, 0x10);
    write_text_file(folder / "tri.obj", "mtllib tri.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nusemtl paint\nf 1/1 2/2 3/3\n");
    // The MTL names a Windows drive path in another case that cannot exist here, so only the file
    // name can lead to the picture.
    write_text_file(folder / "tri.mtl", "newmtl paint\nKd 1 1 1\nmap_Kd D:\\projects\\spider\\spidertex.TGA\n");
    const run_result run = run_program(Q3D_IMPORT, folder / "tri.obj" + " -o " + folder / "scene");
    ASSERT_EQ(run.status, 0) << run.output;
    // The importer must name the file it chose, found by its name alone, case aside.
    EXPECT_NE(run.output.find((folder / "maps/SpiderTex.tga") + " is used"), std::string::npos) << run.output;
    EXPECT_EQ(scene_texture_colour(folder), 0x40A010u);
}
