// q3d-import's messages: what a model cannot carry is a warning naming it, a model that cannot be
// read stops with Assimp's reason, a bad command line is refused.
#include <gtest/gtest.h>

#include "test_models.h"
#include "tool_run.h"

namespace {

// One command line given to q3d-import, with the exit status and the piece of output it must
// produce.
struct refused_case {
    const char* what;
    const char* args;        // after the scratch folder's path is put in place of %
    int status;
    const char* message;     // part of the output
};

// Copies the text character by character and puts the folder's path in place of each '%', so that
// the arguments and the expected message name the same files. For example, "%/junk.obj" becomes
// the folder's path followed by "/junk.obj". Text without '%' comes back unchanged, which is how
// messages such as "give -o BASE" pass through.
std::string with_folder(const scratch_folder& folder, const char* args) {
    std::string out;
    for (const char* c = args; *c; ++c) out += *c == '%' ? folder.path().string() : std::string(1, *c);
    return out;
}

}  // namespace

TEST(q3d_import_messages, RefusesWhatItCannotReadWithTheReason) {
    scratch_folder folder;
    // The JSON lacks its final closing brace, and its node names mesh 7 with no meshes given.
    write_text_file(folder / "junk.gltf", "{\"asset\":{\"version\":\"2.0\"},\"nodes\":[{\"mesh\":7}]");
    // The command-line cases also name this existing file.
    write_text_file(folder / "junk.obj", "");
    // Status 1 is for a model that cannot be read and status 2 for a refused command line. The
    // glTF and OBJ messages end at ": ", so any reason Assimp gives is accepted.
    const refused_case cases[] = {
        {"missing file", "%/none.gltf -o %/x", 1, "cannot read %/none.gltf: Unable to open file"},
        {"broken glTF", "%/junk.gltf -o %/x", 1, "cannot read %/junk.gltf: "},
        {"empty OBJ", "%/junk.obj -o %/x", 1, "cannot read %/junk.obj: "},
        {"no output", "%/junk.obj", 2, "give -o BASE"},
        {"no model", "-o %/x", 2, "no model file given"},
        {"bad scale", "%/junk.obj -o %/x --scale 0", 2, "--scale: not a number above 0"},
        {"bad rate", "%/junk.obj -o %/x --fps 2.5", 2, "--fps: not a whole number"},
        {"unknown option", "%/junk.obj -o %/x --quick", 2, "unknown option '--quick'"},
    };
    for (const refused_case& c : cases) {
        // Labels any failure with the case's name.
        SCOPED_TRACE(c.what);
        const run_result run = run_program(Q3D_IMPORT, with_folder(folder, c.args));
        EXPECT_EQ(run.status, c.status) << run.output;
        // The expected message also has '%' replaced, then it is looked for anywhere in the
        // output.
        EXPECT_NE(run.output.find(with_folder(folder, c.message)), std::string::npos) << run.output;
        // -o names a base, and the scene is looked for as that base plus ".Q3D". The check runs
        // after every case, so a file left by one case fails that case and each case after it.
        EXPECT_FALSE(std::filesystem::exists(folder / "x.Q3D"));
    }
}

// A cube with a morph target and a line strip, 22 cameras and 32 lights: every part the scene cannot
// hold is named, and the rest is written.
TEST(q3d_import_messages, WarnsOfEveryPartNotCarried) {
    scratch_folder folder;
    gltf_writer model;
    // A cube with no materials, as the control part that must be written whole.
    const int box = add_cube_mesh(model, "box", 1.0f, {});
    gltf_writer::primitive shape;
    shape.position = model.floats({0, 0, 0, 1, 0, 0, 1, 1, 0}, 3, true);
    shape.indices = model.indices({0, 1, 2});
    // One morph target that shifts each of the three corners by 1 along z.
    shape.morph_positions = {model.floats({0, 0, 1, 0, 0, 1, 0, 0, 1}, 3, true)};
    gltf_writer::primitive line;
    line.position = model.floats({0, 0, 0, 2, 0, 0}, 3, true);
    // glTF's mode 1 draws lines, so this primitive has two positions and no triangles.
    line.mode = 1;
    // The three mesh nodes come first, then each camera and light node is added as a further root.
    std::vector<int> roots = {model.add_node({.name = "Box", .mesh = box}),
                              model.add_node({.name = "Shape", .mesh = model.mesh("shape", {shape})}),
                              model.add_node({.name = "Wire", .mesh = model.mesh("wire", {line})})};
    // Each node its own camera and light: nodes sharing one would be one camera or light to Assimp.
    for (int i = 0; i < 22; ++i) {
        const int camera = model.camera("{\"type\":\"perspective\",\"perspective\":{\"yfov\":0.8,\"znear\":0.1}}");
        gltf_writer::node eye{.name = "Eye" + std::to_string(i), .camera = camera};
        eye.translation = std::vector<float>{0, 0, 5.0f + static_cast<float>(i)};
        roots.push_back(model.add_node(eye));
    }
    // Two lights more than a scene holds, as 22 cameras are two more than 20.
    for (int i = 0; i < 32; ++i) {
        const int light = model.light("{\"type\":\"point\",\"color\":[1,1,1],\"intensity\":1}");
        gltf_writer::node lamp{.name = "Lamp" + std::to_string(i), .light = light};
        lamp.translation = std::vector<float>{static_cast<float>(i), 3, 0};
        roots.push_back(model.add_node(lamp));
    }
    model.save(folder / "parts.gltf", roots);

    const run_result run = run_program(Q3D_IMPORT, folder / "parts.gltf" + " -o " + folder / "parts");
    // Stops here on failure, because the checks below read the scene that was written.
    ASSERT_EQ(run.status, 0) << run.output;
    // Counting from 0, Eye20, Eye21, Lamp30 and Lamp31 are the ones past the limits. The reason is
    // required only on the first of each pair.
    for (const char* warning : {"mesh \"shape\" of \"Shape\": 1 morph targets are not carried",
                                "mesh \"wire\" of \"Wire\": 1 lines and points are not carried",
                                "camera \"Eye20\": not carried: a scene holds at most 20 cameras",
                                "camera \"Eye21\": not carried", "light \"Lamp30\": not carried: a scene holds at most 30 lights",
                                "light \"Lamp31\": not carried"})
        EXPECT_NE(run.output.find(std::string("q3d-import: warning: ") + warning), std::string::npos) << warning << "\n"
                                                                                                   << run.output;

    loaded_scene loaded(folder / "parts");
    // The cameras and lights that fit are kept, not dropped along with the extra ones.
    EXPECT_EQ(loaded.scene.cameras.size(), 20u);
    EXPECT_EQ(loaded.scene.lights.size(), 30u);
    // A cube's 12 triangles can be split between faces and lit_faces, so the test adds the two.
    EXPECT_EQ(loaded.object("Box").faces.size() + loaded.object("Box").lit_faces.size(), 12u);
    // The shape keeps its triangle without the morph target.
    EXPECT_EQ(loaded.object("Shape").faces.size() + loaded.object("Shape").lit_faces.size(), 1u);
}

// One material more than the material id table holds: the last one's faces fall back to their object's
// material (its first), and the scene loads.
TEST(q3d_import_messages, MaterialsBeyondTheIdTableAreNamed) {
    scratch_folder folder;
    gltf_writer model;
    // Every primitive shares this one triangle.
    const int position = model.floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, 3, true);
    const int corners = model.indices({0, 1, 2});
    std::vector<gltf_writer::primitive> parts;
    // 601 primitives, each with its own material M0 to M600, which is one more than the table's
    // 600.
    for (int i = 0; i < 601; ++i) {
        gltf_writer::primitive p;
        p.position = position;
        p.indices = corners;
        std::string name = "M";
        name += std::to_string(i);
        p.material = model.material(colour_material(name, 0.5f, 0.5f, 0.5f));
        parts.push_back(p);
    }
    model.save(folder / "many.gltf", {model.add_node({.name = "Many", .mesh = model.mesh("many", parts)})});

    const run_result run = run_program(Q3D_IMPORT, folder / "many.gltf" + " -o " + folder / "many");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("warning: 1 materials are not carried: a scene's material id table holds at most 600"),
              std::string::npos)
        << run.output;
    loaded_scene loaded(folder / "many");
    EXPECT_EQ(loaded.scene.material_count, 600);
    const scene_object& many = loaded.object("Many");
    // All 601 faces are kept, including the one whose material was dropped.
    ASSERT_EQ(many.faces.size(), 601u);
    const material* first = &loaded.material_named("M0");
    int with_first = 0;
    // Compares pointers to M0's material. The total of 2 is M0's own face plus the face of M600,
    // which fell back to M0.
    for (const face3D& f : many.faces) with_first += f.mat == first;
    EXPECT_EQ(with_first, 2);
    // The test expects faces in primitive order, so face 600 is M600's.
    EXPECT_EQ(many.faces[600].mat, first);
}
