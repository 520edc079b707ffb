// Writes the fuzzers' seed corpora into DIR/q3d_loader_fuzz, DIR/script_reader_fuzz and
// DIR/ray_loader_fuzz: scene files built with the Q3D and RAY writers (every chunk the loaders read) and
// a few scripts.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/q3d_writer.h"
#include "raytrace/ray_writer.h"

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

// Every chunk a RAY file holds, moving, turning and lit.
std::vector<uint8_t> ray_scene_file() {
    ray_writer w;
    w.frame_range(0, 30);
    w.material_ids(std::vector<q3d_material_id>{{1, "gold"}});
    w.sphere("ball", {"", "gold", {0, 0, 20}, {}}, 10.0f);
    w.box("crate", {"ball", "red", {30, 0, 0}, {}}, 10, 20, 30);
    w.rectangle("floor", {"", "red", {0, 0, -5}, {}}, 200, 200);
    q3d_vector_key a, b;
    b.frame = 30;
    b.value = {10, 5, 40};
    w.vector_track(Q3D_OBJECT_POSITION_TRACK, "ball", Q3D_KEYS_TCB, std::vector<q3d_vector_key>{a, b});
    w.vector_track(Q3D_OBJECT_SCALE_TRACK, "crate", Q3D_KEYS_TANGENTS, std::vector<q3d_vector_key>{b});
    q3d_rotation_key r;
    r.axis = {0, 0, 1};
    r.angle = 1.0f;
    r.frame = 30;
    w.rotation_track(Q3D_OBJECT_ROTATION_TRACK, "crate", Q3D_KEYS_TCB, std::vector<q3d_rotation_key>{{}, r});
    w.camera("cam", {2.0f, 1000.0f, 1.0f, 0.0f, {0, -100, 30}, {0, 0, 10}});
    q3d_float_key f;
    f.value = 0.8f;
    w.float_track(Q3D_CAMERA_FOV_TRACK, "cam", Q3D_KEYS_PLAIN, std::vector<q3d_float_key>{f});
    w.float_track(Q3D_CAMERA_ROLL_TRACK, "cam", Q3D_KEYS_TANGENTS, std::vector<q3d_float_key>{f});
    w.vector_track(Q3D_CAMERA_POSITION_TRACK, "cam", Q3D_KEYS_PLAIN, std::vector<q3d_vector_key>{a, b});
    w.vector_track(Q3D_CAMERA_TARGET_TRACK, "cam", Q3D_KEYS_PLAIN, std::vector<q3d_vector_key>{b});
    w.light("lamp", 1.0f, 0.5f, 0.25f, {0, -50, 80});
    q3d_vector_key c;
    c.frame = 30;
    c.value = {0.001f, 0.002f, 0.003f};
    w.vector_track(Q3D_LIGHT_COLOUR_TRACK, "lamp", Q3D_KEYS_TCB, std::vector<q3d_vector_key>{a, c});
    w.vector_track(Q3D_LIGHT_POSITION_TRACK, "lamp", Q3D_KEYS_PLAIN, std::vector<q3d_vector_key>{b});
    w.end(1);
    return w.bytes();
}

// The ray fuzzer's input: the two scripts, each after its u16 length, then the RAY file.
std::vector<uint8_t> ray_input(const char* materials, const char* lights, const std::vector<uint8_t>& scene) {
    std::vector<uint8_t> out;
    for (const char* script : {materials, lights}) {
        const std::vector<uint8_t> t = text(script);
        out.push_back(static_cast<uint8_t>(t.size()));
        out.push_back(static_cast<uint8_t>(t.size() >> 8));
        out.insert(out.end(), t.begin(), t.end());
    }
    out.insert(out.end(), scene.begin(), scene.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 1;
    }
    const std::filesystem::path dir = argv[1];
    const std::filesystem::path scenes = dir / "q3d_loader_fuzz", scripts = dir / "script_reader_fuzz",
                                rays = dir / "ray_loader_fuzz";
    for (const std::filesystem::path& p : {scenes, scripts, rays}) std::filesystem::create_directories(p);

    q3d_writer end_only;
    end_only.end(1);
    bool ok = write(scenes / "full.q3d", full_scene()) && write(scenes / "end.q3d", end_only.bytes());

    ok = ok && write(scripts / "material.qxm",
                     text("// materials\nmaterial \"wood\" {\n  texture = \"Data/wood.png\";\n  u_tile = \"1,5\";\n"
                          "  trasparency_type=\"add\"; /* comment */ zsorting = \"ON\";\n}\n"
                          "light \"sun\" { scale_x = \"2\"; }\nmaterial \"glass\"{envmap=\"e.jpg\";}"));
    ok = ok && write(rays / "full.bin",
                     ray_input("material \"gold\" { diffuse_r = \"200\"; specular_ks = \"0,8\"; glossiness = \"30\";\n"
                               "  texture = \"gold.jpg\"; }\nmaterial \"red\" { trasparency = \"40\"; texture = \"gold.jpg\"; }",
                               "light \"lamp\" { scale_x = \"2\"; far_radius = \"900\"; }", ray_scene_file()));
    ok = ok && write(rays / "flare.bin", ray_input("", "light \"lamp\" { texture = \"f.pcx\"; }", ray_scene_file()));
    ok = ok && write(rays / "bare.bin", ray_input("", "", ray_scene_file()));
    ok = ok && write(scripts / "broken.qxm", text("material \"open { key = \"value; other \"x\""));
    if (!ok) {
        std::fprintf(stderr, "fuzz_seeds: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
