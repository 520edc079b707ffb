// q3d-import on the cameras of formats whose Assimp readers leave the camera's look at its default: a
// LightWave camera looks along its own +z in LightWave's left-handed space, a 3ds Max camera along -z.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "test_models.h"
#include "tool_run.h"

namespace {

// An envelope of one key per channel, as LightWave 6 writes a motion that does not move.
std::string motion(const std::string& keyword, std::initializer_list<float> values) {
    std::string text = keyword + "\nNumChannels " + std::to_string(values.size()) + "\n";
    int channel = 0;
    for (float v : values)
        text += "Channel " + std::to_string(channel++) + "\n{ Envelope\n  1\n  Key " + std::to_string(v) +
                " 0 0 0 0 0 0 0 0\n  Behaviors 1 1\n}\n";
    return text;
}

// The cube of Assimp's own LightWave test scenes at the origin, and a camera at x = -6 turned by its
// heading (radians) about y.
void write_scene(const std::string& path, float heading) {
    write_text_file(path, "LWSC\n3\n\nFirstFrame 1\nLastFrame 30\nFramesPerSecond 30\n\n"
                          "LoadObjectLayer 1 /usr/share/assimp/models/LWS/simple_cube.lwo\n" +
                              motion("ObjectMotion", {0, 0, 0, 0, 0, 0, 1, 1, 1}) + "\nAddCamera\nCameraName Eye\n" +
                              motion("CameraMotion", {-6, 1, 0, heading, 0, 0}));
}

vector3D look_direction(scene_camera& c) {
    c.update(0.0f);
    vector3D d;
    vector_subtract(d, c.target, c.position);
    vector_normalize(d);
    return d;
}

}  // namespace

TEST(q3d_import_camera_look, LightWaveCameraLooksAlongItsOwnPlusZ) {
    // Heading a quarter turn right turns LightWave's +z to +x: towards the cube. Unturned it looks
    // along +z, which the model's right-handed space and the engine's both keep as their -z and +z.
    struct turned {
        float heading;
        vector3D direction;
    };
    for (const turned& t : {turned{std::numbers::pi_v<float> / 2, {1, 0, 0}}, turned{0.0f, {0, 0, 1}}}) {
        SCOPED_TRACE(t.heading);
        scratch_folder folder;
        write_scene(folder / "eye.lws", t.heading);
        const run_result run = run_program(Q3D_IMPORT, folder / "eye.lws" + " -o " + folder / "eye");
        ASSERT_EQ(run.status, 0) << run.output;
        loaded_scene loaded(folder / "eye");
        ASSERT_EQ(loaded.scene.cameras.size(), 1u);
        const vector3D d = look_direction(loaded.scene.cameras[0]);
        EXPECT_NEAR(d.x, t.direction.x, 1e-3f);
        EXPECT_NEAR(d.y, t.direction.y, 1e-3f);
        EXPECT_NEAR(d.z, t.direction.z, 1e-3f);
    }
}

TEST(q3d_import_camera_look, MaxAsciiCameraLooksAtWhatItFrames) {
    // Assimp's own 3ds Max ASCII test: a camera that follows its target round a box; at the first
    // frame the box's centre lies straight ahead.
    scratch_folder folder;
    const run_result run =
        run_program(Q3D_IMPORT, "/usr/share/assimp/models/ASE/TargetCameraAnim.ase -o " + folder / "eye");
    ASSERT_EQ(run.status, 0) << run.output;
    loaded_scene loaded(folder / "eye");
    ASSERT_EQ(loaded.scene.cameras.size(), 1u);
    scene_camera& c = loaded.scene.cameras[0];
    const vector3D d = look_direction(c);
    loaded.update(0.0f);
    scene_object* box = nullptr;
    for (auto& o : loaded.scene.objects)
        if (o->kind == OBJECT_MESH) box = o.get();
    ASSERT_NE(box, nullptr);
    vector3D to_box;
    vector_subtract(to_box, world_point(*box, box->bounding_centre), c.position);
    vector_normalize(to_box);
    EXPECT_GT(vector_dot(d, to_box), 0.9f);
}
