// q3d-info on an imported scene and on the same file damaged: what the loader sees, and where it stops.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "base/whole_file.h"
#include "test_models.h"
#include "tool_run.h"

namespace {

// Two boxes under a dummy, one of them on a path, and a lamp.
void write_yard(const scratch_folder& folder) {
    gltf_writer model;
    const int red = model.material(colour_material("Red", 1, 0, 0));
    const int box = model.add_node({.name = "Box", .mesh = add_cube_mesh(model, "box", 1.0f, {red})});
    const int crate = model.add_node({.name = "Crate", .mesh = add_cube_mesh(model, "crate", 0.5f, {red})});
    const int yard = model.add_node({.name = "Yard", .children = {box, crate}});
    gltf_writer::node lamp{.name = "Lamp", .light = model.light("{\"type\":\"point\",\"color\":[1,1,1]}")};
    lamp.translation = std::vector<float>{0, 4, 0};
    const int lamp_node = model.add_node(lamp);
    model.animation("Move", {{crate, "translation", {0, 1}, {0, 0, 0, 4, 0, 0}}});
    model.save(folder / "yard.gltf", {yard, lamp_node});
}

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class q3d_info : public ::testing::Test {
protected:
    void SetUp() override {
        write_yard(folder);
        const run_result run = run_program(Q3D_IMPORT, folder / "yard.gltf" + " -o " + folder / "yard");
        ASSERT_EQ(run.status, 0) << run.output;
    }
    scratch_folder folder;
};

}  // namespace

TEST_F(q3d_info, ReportsWhatTheLoaderSees) {
    const run_result run = run_program(Q3D_INFO, folder / "yard.Q3D");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string& out = run.output;
    EXPECT_TRUE(holds(out, "chunks by type:")) << out;
    EXPECT_TRUE(holds(out, "mesh object                       2")) << out;
    EXPECT_TRUE(holds(out, "dummy or bone                     1")) << out;
    EXPECT_TRUE(holds(out, "light                             1")) << out;
    EXPECT_TRUE(holds(out, "object position track             1")) << out;
    EXPECT_TRUE(holds(out, "frames: 31 (frame time 0 to 30)")) << out;
    EXPECT_TRUE(holds(out, "objects: 3 (1 dummy, 2 mesh)")) << out;
    // Each box: 24 corners (4 a side), 12 triangles; the crate's path has two keys.
    EXPECT_TRUE(holds(out, "Crate                         mesh            24       12    0  Yard")) << out;
    // A dummy gets the four corners and two faces of its sprite.
    EXPECT_TRUE(holds(out, "Yard                          dummy            4        2    0  -")) << out;
    EXPECT_TRUE(holds(out, "Red                           texture 4x4                           faces 24")) << out;
    // The light script's radii: the glTF light's quadratic fall-off reaches full strength at distance 1.
    EXPECT_TRUE(holds(out, "lights: 1\n  Lamp                          colour 1.000 1.000 1.000  position 0 4 -0  radii 1 1")) << out;
    EXPECT_FALSE(holds(out, "error")) << out;
}

TEST_F(q3d_info, ListsEveryChunkWithItsOffset) {
    const run_result run = run_program(Q3D_INFO, "--chunks " + folder / "yard.Q3D");
    ASSERT_EQ(run.status, 0) << run.output;
    // The file starts with the frame range, 8 bytes of payload after a 4-byte type, an empty name and
    // a 4-byte size; the next chunk starts at byte 17.
    EXPECT_TRUE(holds(run.output, "         0     0  frame range")) << run.output;
    EXPECT_TRUE(holds(run.output, "        17 ")) << run.output;
    EXPECT_TRUE(holds(run.output, "  mesh vertices                Box ")) << run.output;
    EXPECT_TRUE(holds(run.output, "  mesh vertices                Crate ")) << run.output;
    EXPECT_TRUE(holds(run.output, "  object position track        Crate ")) << run.output;
}

TEST_F(q3d_info, NamesTheFailureAndItsByteOffset) {
    std::vector<uint8_t> bytes;
    ASSERT_EQ(load_whole_file((folder / "yard.Q3D").c_str(), bytes), file_read::ok);
    struct damage {
        const char* what;
        std::size_t keep;  // bytes kept from the start
        std::string message;
    };
    const damage cases[] = {
        {"cut inside the second chunk", 20, "the chunk at byte 17 is cut off by the end of the file"},
        {"cut inside the first chunk's payload", 12, "the chunk at byte 0 is cut off by the end of the file"},
    };
    for (const damage& d : cases) {
        SCOPED_TRACE(d.what);
        std::ofstream(folder / "cut.Q3D", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                   static_cast<std::streamsize>(d.keep));
        const run_result run = run_program(Q3D_INFO, folder / "cut.Q3D");
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_TRUE(holds(run.output, "error: Q3D loader: " + d.message)) << run.output;
    }

    // A vertex chunk whose count runs past its payload.
    std::vector<uint8_t> wrong = bytes;
    const std::string marker = "Box";
    std::size_t at = 0;
    for (std::size_t i = 0; i + 8 < wrong.size(); ++i) {
        int32_t type;
        std::memcpy(&type, &wrong[i], 4);
        if (type == 2 && std::memcmp(&wrong[i + 4], "Box\0", 4) == 0) {
            at = i;
            break;
        }
    }
    ASSERT_NE(at, 0u);
    const int32_t huge = 1000000;
    std::memcpy(&wrong[at + 12], &huge, 4);  // the vertex count, first in the payload
    std::ofstream(folder / "wrong.Q3D", std::ios::binary).write(reinterpret_cast<const char*>(wrong.data()),
                                                                 static_cast<std::streamsize>(wrong.size()));
    const run_result run = run_program(Q3D_INFO, folder / "wrong.Q3D");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(holds(run.output, "error: ")) << run.output;
    EXPECT_TRUE(holds(run.output, "byte " + std::to_string(at))) << run.output;
}

TEST(q3d_info_refusals, MissingFileAndBadCommandLine) {
    EXPECT_EQ(run_program(Q3D_INFO, "/nonexistent/none.Q3D").status, 1);
    EXPECT_EQ(run_program(Q3D_INFO, "").status, 2);
    EXPECT_EQ(run_program(Q3D_INFO, "--list x.Q3D").status, 2);
}
