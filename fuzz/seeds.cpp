// Writes the fuzzers' seed corpora into DIR/<target>: scene files built with the Q3D writer (every chunk
// the loader reads), a few scripts of each kind, and pictures of every kind the readers take.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/q3d_writer.h"
#include "picture_seeds.h"

namespace {

bool write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

std::vector<uint8_t> full_scene() {
    q3d_writer w;
    w.frame_range(0, 99);
    w.material_ids(std::vector<q3d_material_id>{{1, "wood"}, {2, "glass"}});
    w.mesh_object("box", "", "wood", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    w.mesh_vertices("box", std::vector<q3d_vec>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    w.mesh_faces("box", std::vector<q3d_face>{{0, 1, 2, 1}, {0, 2, 3, 1}});
    w.texture_vertices("box", std::vector<q3d_uv>{{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    w.texture_faces("box", std::vector<q3d_texture_face>{{0, 1, 2, 1}, {0, 2, 3, 2}});
    w.dummy_object("helper", 0, "box", {1, 2, 3}, {});
    w.dummy_object("bone", 1, "", {}, {});
    w.physique("box", 0, std::vector<q3d_physique_vertex>{{{}, "bone"}, {{}, "bone"}, {{}, "x"}, {{}, ""}});
    const std::string bones[] = {"bone"};
    w.skin("box", bones, std::vector<std::vector<q3d_skin_weight>>{{{0, 1.0f}}, {}, {{0, 0.5f}}, {}});
    q3d_vector_key v;
    v.frame = 10;
    v.value = {1, 2, 3};
    w.vector_track(Q3D_OBJECT_POSITION_TRACK, "box", Q3D_KEYS_TCB, std::vector<q3d_vector_key>{{}, v});
    w.vector_track(Q3D_OBJECT_SCALE_TRACK, "box", Q3D_KEYS_TANGENTS, std::vector<q3d_vector_key>{v});
    q3d_rotation_key r;
    r.axis = {0, 0, 1};
    r.angle = 1.0f;
    w.rotation_track(Q3D_OBJECT_ROTATION_TRACK, "box", Q3D_KEYS_PLAIN, std::vector<q3d_rotation_key>{r, r});
    w.camera("cam", {2.0f, 1000.0f, 1.0f, 0.0f, {0, -10, 0}, {0, 0, 0}});
    q3d_float_key f;
    f.value = 45.0f;
    w.float_track(Q3D_CAMERA_FOV_TRACK, "cam", Q3D_KEYS_TCB, std::vector<q3d_float_key>{f});
    w.float_track(Q3D_CAMERA_ROLL_TRACK, "cam", Q3D_KEYS_TANGENTS, std::vector<q3d_float_key>{f});
    w.vector_track(Q3D_CAMERA_POSITION_TRACK, "cam", Q3D_KEYS_PLAIN, std::vector<q3d_vector_key>{v});
    w.vector_track(Q3D_CAMERA_TARGET_TRACK, "cam", Q3D_KEYS_PLAIN, std::vector<q3d_vector_key>{v});
    w.light("lamp", 1.0f, 0.5f, 0.25f, {0, 0, 10});
    w.vector_track(Q3D_LIGHT_COLOUR_TRACK, "lamp", Q3D_KEYS_PLAIN, std::vector<q3d_vector_key>{v});
    w.vector_track(Q3D_LIGHT_POSITION_TRACK, "lamp", Q3D_KEYS_PLAIN, std::vector<q3d_vector_key>{v});
    w.float_track(Q3D_MATERIAL_TRACK, "wood", Q3D_KEYS_PLAIN, std::vector<q3d_float_key>{f});
    w.begin_chunk(Q3D_PATCH, "skipped");
    w.put_i32(12345);
    w.end(0);
    w.dummy_object("after", 0, "", {}, {});
    w.end(1);
    return w.bytes();
}

std::vector<uint8_t> text(const char* s) { return {s, s + std::char_traits<char>::length(s)}; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 1;
    }
    const std::filesystem::path dir = argv[1];
    const std::filesystem::path scenes = dir / "q3d_loader_fuzz", scripts = dir / "script_reader_fuzz";
    std::filesystem::create_directories(scenes);
    std::filesystem::create_directories(scripts);

    q3d_writer end_only;
    end_only.end(1);
    bool ok = write(scenes / "full.q3d", full_scene()) && write(scenes / "end.q3d", end_only.bytes());

    ok = ok && write(scripts / "material.qxm",
                     text("// materials\nmaterial \"wood\" {\n  texture = \"Data/wood.png\";\n  u_tile = \"1,5\";\n"
                          "  trasparency_type=\"add\"; /* comment */ zsorting = \"ON\";\n}\n"
                          "light \"sun\" { scale_x = \"2\"; }\nmaterial \"glass\"{envmap=\"e.jpg\";}"));
    ok = ok && write(scripts / "broken.qxm", text("material \"open { key = \"value; other \"x\""));

    // The script kinds, naming the pictures and objects of the scene their targets set up.
    const struct {
        const char* target;
        const char* script;
    } kinds[] = {
        {"material_script_fuzz", "material \"a\" {texture=\"stripes.PNG\"; envmap=\"flare.pcx\"; mapsmixtype=\"add\";}\n"
                                 "material \"b\" {trasparency_type=\"flare.pcx\"; trasparency_amount=\"128\";}"},
        {"light_script_fuzz", "light \"lamp\" {texture=\"flare.pcx\"; scale_x=\"2,5\"; near_radius=\"10\";}\n"
                              "light \"sun\" {texture=\"NONE\"; far_radius=\"900\";}"},
        {"dummy_script_fuzz", "dummy \"d1\" {texture=\"Stripes.png\"; scale_x=\"40\";}\n"
                              "dummy \"d2\" {texture=\"Stripes.png\"; scale_y=\"80\";} dummy \"box\" {}"},
    };
    for (const auto& k : kinds) {
        std::filesystem::create_directories(dir / k.target);
        ok = ok && write(dir / k.target / "seed.txt", text(k.script));
    }
    ok = ok && write_picture_seeds(dir);
    if (!ok) {
        std::fprintf(stderr, "fuzz_seeds: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
