// Writes the fuzzers' seed corpora into DIR/<target>: scene files built with the Q3D and RAY writers
// (every chunk the loaders read), a few scripts of each kind, and pictures of every kind the readers take.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/q3d_deform_records.h"
#include "formats/q3d_particle_writer.h"
#include "formats/q3d_writer.h"
#include "picture_seeds.h"
#include "raytrace/ray_writer.h"

namespace {

// fclose runs even after a short write, and true needs both the full fwrite and the close to
// succeed.
bool write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Builds one Q3D file with a chunk of every kind the loader reads. It holds material ids, a mesh
// with vertices, faces, texture mapping, physique and skin, dummies, a camera and a light, and
// tracks with each key type on them.
std::vector<uint8_t> full_scene() {
    q3d_writer w;
    w.frame_range(0, 99);
    w.material_ids(std::vector<q3d_material_id>{{1, "wood"}, {2, "glass"}});
    w.mesh_object("box", "", "wood", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    // Four vertices, and two faces whose first three indices stay within 0..3; the texture faces
    // below do the same against four texture vertices.
    w.mesh_vertices("box", std::vector<q3d_vec>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    w.mesh_faces("box", std::vector<q3d_face>{{0, 1, 2, 1}, {0, 2, 3, 1}});
    w.texture_vertices("box", std::vector<q3d_uv>{{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    w.texture_faces("box", std::vector<q3d_texture_face>{{0, 1, 2, 1}, {0, 2, 3, 2}});
    w.dummy_object("helper", 0, "box", {1, 2, 3}, {});
    w.dummy_object("bone", 1, "", {}, {});
    // One entry per vertex of box: two name the dummy "bone", "x" names no object in this file,
    // and the last is empty, so found, unfound and empty names are all read.
    w.physique("box", 0, std::vector<q3d_physique_vertex>{{{}, "bone"}, {{}, "bone"}, {{}, "x"}, {{}, ""}});
    const std::string bones[] = {"bone"};
    // One weight list per vertex of box, two of them empty.
    w.skin("box", bones, std::vector<std::vector<q3d_skin_weight>>{{{0, 1.0f}}, {}, {{0, 0.5f}}, {}});
    q3d_vector_key v;
    v.frame = 10;
    v.value = {1, 2, 3};
    // Two keys, the first default-constructed and the second at frame 10. The tracks that follow
    // use TCB, tangent and plain keys in turn.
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
    // This track names the material "wood" rather than an object.
    w.float_track(Q3D_MATERIAL_TRACK, "wood", Q3D_KEYS_PLAIN, std::vector<q3d_float_key>{f});
    // Two end chunks, with 0 and then 1, and an object between them, so the corpus holds a chunk
    // that follows an end chunk.
    w.end(0);
    w.dummy_object("after", 0, "", {}, {});
    w.end(1);
    return w.bytes();
}

// A fountain under wind and gravity, bound by name; the warps come before and after it.
std::vector<uint8_t> particle_scene() {
    q3d_writer w;
    w.frame_range(0, 99);
    q3d_space_warp wind;
    wind.strength = 2.0f;
    wind.shape = 1;
    wind.turbulence = 0.5f;
    wind.frequency = 1.0f;
    wind.scale = 0.1f;
    // The wind is written before the fountain that lists it, and the gravity after it. "nothing"
    // names no chunk at all, so binding by name meets earlier, later and missing warps.
    write_wind_chunk(w, "breeze", wind);
    q3d_particle_system fountain;
    fountain.emitter_width = 5.0f;
    fountain.emitter_length = 2.0f;
    fountain.speed = -4.0f;
    fountain.variation = 1.0f;
    fountain.life = 30;
    fountain.max_particles = 60;
    fountain.warps = {"breeze", "fall", "nothing"};
    write_particle_chunk(w, "fountain", fountain);
    q3d_space_warp fall;
    // The gravity names the fountain, which is written before it, as its parent.
    fall.parent = "fountain";
    fall.strength = -1.0f;
    fall.decay = 0.1f;
    write_gravity_chunk(w, "fall", fall);
    q3d_vector_key v;
    v.frame = 50;
    v.value = {0, 0, 20};
    w.vector_track(Q3D_OBJECT_POSITION_TRACK, "fountain", Q3D_KEYS_TCB, std::vector<q3d_vector_key>{{}, v});
    w.end(1);
    return w.bytes();
}

// A mesh with one modifier of every kind and a track of every modifier-track type, and a patch object
// with animated points.
std::vector<uint8_t> deforming_scene() {
    q3d_writer w;
    w.frame_range(0, 99);
    w.mesh_object("flag", "", "", {}, {});
    w.mesh_vertices("flag", std::vector<q3d_vec>{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
    w.mesh_faces("flag", std::vector<q3d_face>{{0, 1, 2, 1}, {0, 2, 3, 1}});
    // One modifier of each kind, written in the order twist, ripple, bend, taper, melt, noise,
    // stretch, ffd.
    w.twist("flag", {.angle = 90, .bias = 10, .axis = 2, .upper_limit = 1, .lower_limit = 0, .limit_on = 1});
    w.ripple("flag", {.amplitude1 = 1, .amplitude2 = 2, .wave_length = 3, .phase = 0, .decay = 0.1f});
    w.bend("flag", {.angle = 45, .direction = 30, .axis = 0, .upper_limit = 1, .lower_limit = -1, .limit_on = 1});
    w.taper("flag", {.amount = 1, .curve = 0.5f, .primary_axis = 2, .effect_axis = 2, .symmetry = 1});
    w.melt("flag", {.amount = 20, .spread = 0.5f, .solidity = 1, .axis = 2});
    w.noise("flag", {.scale = 50, .animate = 1, .strength = {1, 1, 1}});
    w.stretch("flag", {.stretch = 0.5f, .amplify = 1, .axis = 1});
    q3d_ffd ffd;
    // Eight control points at the corners of the unit cube, taken from the bits of i: i = 5 gives
    // (1, 0, 1).
    for (int i = 0; i < 8; ++i) ffd.control_points.push_back({float(i >> 2), float((i >> 1) & 1), float(i & 1)});
    w.ffd("flag", ffd);
    q3d_float_key f;
    f.value = 2.0f;
    const std::vector<q3d_float_key> floats{f};
    q3d_vector_key v;
    v.value = {1, 2, 3};
    const std::vector<q3d_vector_key> vectors{v};
    // One entry per track type from Q3D_TWIST_ANGLE_TRACK to Q3D_TAPER_LOWER_LIMIT_TRACK, indexed
    // by type minus the first, so that range must span exactly these 23 types. The values match
    // each modifier's position in the calls above (twist 0, ripple 1, bend 2, taper 3, melt 4,
    // noise 5, stretch 6, ffd 7), as do the 5 and 7 passed below.
    const int8_t owner[] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 6, 6, 6, 6, 3, 3, 3, 3};
    for (int32_t type = Q3D_TWIST_ANGLE_TRACK; type <= Q3D_TAPER_LOWER_LIMIT_TRACK; ++type)
        w.modifier_float_track(type, "flag", owner[type - Q3D_TWIST_ANGLE_TRACK], Q3D_KEYS_TCB, floats);
    w.modifier_vector_track(Q3D_MODIFIER_CENTRE_TRACK, "flag", 1, Q3D_KEYS_PLAIN, vectors);
    w.ffd_point_track("flag", 7, 5, Q3D_KEYS_PLAIN, vectors);
    w.modifier_vector_track(Q3D_FFD_POSITION_TRACK, "flag", 7, Q3D_KEYS_PLAIN, vectors);
    q3d_rotation_key r;
    r.axis = {0, 0, 1};
    r.angle = 0.5f;
    w.modifier_rotation_track(Q3D_FFD_ROTATION_TRACK, "flag", 7, Q3D_KEYS_PLAIN, std::vector<q3d_rotation_key>{r, r});
    w.modifier_vector_track(Q3D_FFD_SCALE_TRACK, "flag", 7, Q3D_KEYS_PLAIN, vectors);
    w.modifier_vector_track(Q3D_NOISE_STRENGTH_TRACK, "flag", 5, Q3D_KEYS_PLAIN, vectors);
    for (int32_t type : {Q3D_NOISE_FREQUENCY_TRACK, Q3D_NOISE_PHASE_TRACK, Q3D_NOISE_SCALE_TRACK})
        w.modifier_float_track(type, "flag", 5, Q3D_KEYS_PLAIN, floats);

    q3d_patch p;
    // Four patch vertices at the corners of the unit square in x and z: i = 3 gives (1, 0, 1).
    for (int i = 0; i < 4; ++i) p.vertices.push_back({float(i & 1), 0, float(i >> 1)});
    p.handles.resize(12);
    p.texture_vertices = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    q3d_patch_record rec;
    for (int i = 0; i < 4; ++i) rec.corners[i] = rec.interior[i] = rec.texture[i] = i;
    // Edges take handles 11 down to 4, while corners, interior and texture entries take 0..3.
    // Every index therefore stays inside the 12 handles, 4 vertices and 4 texture vertices.
    for (int i = 0; i < 8; ++i) rec.edges[i] = 11 - i;
    p.patches = {rec, rec};
    w.patch_object("canopy", "flag", "", p);
    // Vertex 3 and handle 11 are the last valid indices of the patch above.
    w.patch_track(Q3D_PATCH_VERTEX_TRACK, "canopy", 3, Q3D_KEYS_TCB, vectors);
    w.patch_track(Q3D_PATCH_HANDLE_TRACK, "canopy", 11, Q3D_KEYS_PLAIN, vectors);
    w.end(1);
    return w.bytes();
}

// Copies the characters without the terminating null, so a seed file holds exactly the script
// text.
std::vector<uint8_t> text(const char* s) { return {s, s + std::char_traits<char>::length(s)}; }

// Every chunk a RAY file holds, moving, turning and lit.
std::vector<uint8_t> ray_scene_file() {
    // The crate and floor use "red", but only "gold" gets a material id here. The material script
    // in full.bin gives both a block.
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
        // The length goes low byte first, matching take_part's data[0] | data[1] << 8: a 40-byte
        // script gives 40, 0.
        out.push_back(static_cast<uint8_t>(t.size()));
        out.push_back(static_cast<uint8_t>(t.size() >> 8));
        out.insert(out.end(), t.begin(), t.end());
    }
    out.insert(out.end(), scene.begin(), scene.end());
    return out;
}

}  // namespace

// Takes the corpus root as its single argument, and returns 1 on wrong usage or on any failed
// write.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 1;
    }
    const std::filesystem::path dir = argv[1];
    const std::filesystem::path scenes = dir / "q3d_loader_fuzz", scripts = dir / "script_reader_fuzz",
                                rays = dir / "ray_loader_fuzz";
    // create_directories throws std::filesystem::filesystem_error rather than returning when a
    // folder can't be made.
    for (const std::filesystem::path& p : {scenes, scripts, rays}) std::filesystem::create_directories(p);

    // A file holding only an end chunk.
    q3d_writer end_only;
    end_only.end(1);
    bool ok = write(scenes / "full.q3d", full_scene()) && write(scenes / "end.q3d", end_only.bytes()) &&
              write(scenes / "deforming.q3d", deforming_scene());
    ok = ok && write(scenes / "particles.q3d", particle_scene());

    // Mixes line and block comments, a decimal comma in "1,5", a light block among the materials,
    // and a block with no space before its brace.
    ok = ok && write(scripts / "material.qxm",
                     text("// materials\nmaterial \"wood\" {\n  texture = \"Data/wood.png\";\n  u_tile = \"1,5\";\n"
                          "  trasparency_type=\"add\"; /* comment */ zsorting = \"ON\";\n}\n"
                          "light \"sun\" { scale_x = \"2\"; }\nmaterial \"glass\"{envmap=\"e.jpg\";}"));
    // Particle, wind and gravity blocks naming the objects of particles.q3d.
    ok = ok && write(scripts / "particles.qxp",
                     text("particle \"fountain\" { max_particles = \"120\"; life = \"4,5\"; end_time = \"80\";\n"
                          "  texture = \"spark.jpg\"; scale_x = \"4000\"; }\n"
                          "windWSM \"breeze\" { strength = \"-3\"; turbolence = \"0.2\"; }\ngravityWSM \"fall\" { decay = \"1\"; }"));
    // The material script gives the RAY file's gold and red their blocks, with decimal commas and
    // texture names that the fuzzer's material loader never reads.
    ok = ok && write(rays / "full.bin",
                     ray_input("material \"gold\" { diffuse_r = \"200\"; specular_ks = \"0,8\"; glossiness = \"30\";\n"
                               "  texture = \"gold.jpg\"; }\nmaterial \"red\" { trasparency = \"40\"; texture = \"gold.jpg\"; }",
                               "light \"lamp\" { scale_x = \"2\"; far_radius = \"900\"; }", ray_scene_file()));
    // A light picture the fuzzer never finds, so its light script takes the missing-picture path.
    ok = ok && write(rays / "flare.bin", ray_input("", "light \"lamp\" { texture = \"f.pcx\"; }", ray_scene_file()));
    // Both scripts are empty: two zero lengths, then the RAY file.
    ok = ok && write(rays / "bare.bin", ray_input("", "", ray_scene_file()));
    // Quotes that pair up wrongly and no closing brace give the script reader's stop paths a seed.
    ok = ok && write(scripts / "broken.qxm", text("material \"open { key = \"value; other \"x\""));

    // The script kinds, naming the pictures and objects of the scene their targets set up.
    const struct {
        // The fuzz target whose folder receives the seed.
        const char* target;
        // The script text, written as seed.txt.
        const char* script;
    } kinds[] = {
        {"material_script_fuzz", "material \"a\" {texture=\"stripes.PNG\"; envmap=\"flare.pcx\"; mapsmixtype=\"add\";}\n"
                                 "material \"b\" {trasparency_type=\"flare.pcx\"; trasparency_amount=\"128\";}"},
        {"light_script_fuzz", "light \"lamp\" {texture=\"flare.pcx\"; scale_x=\"2,5\"; near_radius=\"10\";}\n"
                              "light \"sun\" {texture=\"NONE\"; far_radius=\"900\";}"},
        {"dummy_script_fuzz", "dummy \"d1\" {texture=\"Stripes.png\"; scale_x=\"40\";}\n"
                              "dummy \"d2\" {texture=\"Stripes.png\"; scale_y=\"80\";} dummy \"box\" {}"},
        {"particle_script_fuzz", "particle \"sparks\" {max_particles=\"6\"; texture=\"spark.jpg\"; life=\"12,5\";}\n"
                                 "windWSM \"breeze\" {strength=\"2\"; turbolence=\"0,5\";} gravityWSM \"pull\" {decay=\"1\";}"},
        {"patch_script_fuzz", "patch \"sail\" {u_steps=\"8,5\"; v_steps=\"3\"; swap_normals=\"ON\";} patch \"box\" {}"},
    };
    // Each script names what script_fuzz.h sets up, with a few twists. "stripes.PNG" differs in
    // case from Stripes.png, and the dummy and patch blocks named "box" name the mesh, not an
    // object of their own kind.
    for (const auto& k : kinds) {
        std::filesystem::create_directories(dir / k.target);
        ok = ok && write(dir / k.target / "seed.txt", text(k.script));
    }
    // The pictures come last, still under the same &&, so any earlier failure skips them.
    ok = ok && write_picture_seeds(dir);
    // One message covers any failed write, naming only the root folder.
    if (!ok) {
        std::fprintf(stderr, "fuzz_seeds: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
