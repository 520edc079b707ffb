/*
 * Tests load_particle_script, which reads particle, windWSM and gravityWSM blocks from a .QXP file
 * and applies their values only to scene objects of the matching kind. The fixture fills a
 * scene_player with seven objects of several kinds, gives the wind the values 1 to 5, writes each
 * script to scene.QXP in the test folder and loads it. Particle flare pictures are read as JPEG,
 * and a picture that a dummy script already loaded is shared rather than read again.
 */
#include "formats/particle_script.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/failure_text.h"
#include "engine3d/dummy_object.h"
#include "engine3d/mesh_object.h"
#include "engine3d/particle_system.h"
#include "engine3d/scene_player.h"
#include "engine3d/space_warp.h"
#include "formats/dummy_script.h"
#include "scene_files.h"

using namespace scene_files;

namespace {

struct particle_script : ::testing::Test {
    std::string folder = test_folder();
    scene_player scene;

    void SetUp() override { reset_objects(); }
    // The scene holds three particle systems, one named $$$DUMMY, plus a mesh, a wind warp, a
    // gravity warp and a dummy. The wind values 1 to 5 show which keys a windWSM block changed.
    void reset_objects() {
        scene.objects.clear();
        add<particle_system>("sparks");
        add<mesh_object>("mesh");
        add<wind_object>("breeze");
        add<gravity_object>("fall");
        add<particle_system>("$$$DUMMY");
        add<particle_system>("bubbles");
        add<dummy_object>("lamp");
        wind().strength = 1.0f;
        wind().decay = 2.0f;
        wind().turbulence = 3.0f;
        wind().frequency = 4.0f;
        wind().scale = 5.0f;
    }
    template <class T>
    void add(const char* name) {
        scene.objects.push_back(std::make_unique<T>());
        scene.objects.back()->name = name;
    }
    template <class T = particle_system>
    T& object(const char* name) {
        for (auto& o : scene.objects)
            if (o->name == name) return dynamic_cast<T&>(*o);
        throw std::invalid_argument(name);
    }
    wind_object& wind() { return object<wind_object>("breeze"); }
    load_failure try_run(const std::string& text) {
        const std::string path = folder + "/scene.QXP";
        write_text(path, text);
        return load_particle_script(path.c_str(), scene);
    }
    void run(const std::string& text) { EXPECT_EQ(try_run(text).message, "") << text; }
    // A colour JPEG picture of size x size pixels.
    void write_colour_jpeg(const std::string& name, int size) {
        write_jpeg(folder + "/" + name, size, size, 3, std::vector<uint8_t>(static_cast<std::size_t>(3 * size * size), 150));
    }
};

TEST_F(particle_script, ParticleSettingsLandOnTheSystem) {
    // scale_x and scale_y land on the flare scales, a comma is a decimal point, speed may be
    // negative, and colour is accepted without failure. sparks is not named, so it keeps 0, 10000
    // and 160.
    run("// the fountain\n"
        "particle \"bubbles\" {\n"
        "  max_particles = \"250\"; start_time = \"12,5\"; end_time = \"300\"; life = \"45\";\n"
        "  speed = \"-3.5\"; variation = \"2\"; scale_x = \"40000\"; scale_y = \"30000\"; colour = \"red\";\n"
        "}\n");
    const particle_system& p = object("bubbles");
    EXPECT_EQ(p.max_particles, 250);
    EXPECT_EQ(p.start_time, 12.5f);
    EXPECT_EQ(p.end_time, 300.0f);
    EXPECT_EQ(p.life, 45.0f);
    EXPECT_EQ(p.speed, -3.5f);
    EXPECT_EQ(p.variation, 2.0f);
    EXPECT_EQ(p.flare_scale_x, 40000.0f);
    EXPECT_EQ(p.flare_scale_y, 30000.0f);
    EXPECT_EQ(p.flare_texture, nullptr);
    const particle_system& other = object("sparks");
    EXPECT_EQ(other.max_particles, 0);
    EXPECT_EQ(other.end_time, 10000.0f);
    EXPECT_EQ(other.flare_scale_x, 160.0f);
}

TEST_F(particle_script, MaximumIsReadAsAWholeNumber) {
    // Leading digits are read as a whole number: 12.9 gives 12, "7 particles" gives 7 and "many"
    // gives 0. 100000 is the largest value accepted, and each pass overwrites the same object.
    struct { const char* value; int32_t max; } cases[] = {{"12.9", 12}, {"7 particles", 7}, {"many", 0}, {"100000", 100000}};
    for (auto c : cases) {
        SCOPED_TRACE(c.value);
        run(std::string("particle \"sparks\" { max_particles = \"") + c.value + "\"; }");
        EXPECT_EQ(object("sparks").max_particles, c.max);
    }
}

TEST_F(particle_script, WarpBlocksSetTheirOwnKeysOnly) {
    // The wind block sets only strength and the gravity block only strength and decay, so wind
    // keeps the fixture's values 2 to 5 for its other keys.
    run("windWSM \"breeze\" { strength = \"9\"; }\n"
        "gravityWSM \"fall\" { strength = \"-2,5\"; decay = \"0.1\"; turbolence = \"7\"; }\n");
    EXPECT_EQ(wind().strength, 9.0f);
    EXPECT_EQ(wind().decay, 2.0f);  // kept from the file
    EXPECT_EQ(wind().turbulence, 3.0f);
    EXPECT_EQ(wind().frequency, 4.0f);
    EXPECT_EQ(wind().scale, 5.0f);
    EXPECT_EQ(object<gravity_object>("fall").strength, -2.5f);
    EXPECT_FLOAT_EQ(object<gravity_object>("fall").decay, 0.1f);

    // The correctly spelled "turbulence" is not read here: turbulence keeps 0.25 from "turbolence"
    // rather than 6.
    run("windWSM \"breeze\" { decay = \"0.5\"; turbolence = \"0,25\"; frequency = \"8\"; scale = \"0.01\"; turbulence = \"6\"; }");
    EXPECT_EQ(wind().strength, 9.0f);
    EXPECT_EQ(wind().decay, 0.5f);
    EXPECT_EQ(wind().turbulence, 0.25f);  // the script spells it "turbolence"
    EXPECT_EQ(wind().frequency, 8.0f);
    EXPECT_FLOAT_EQ(wind().scale, 0.01f);
}

// A block names an object of its own kind; other kinds, unknown names and other words are skipped.
TEST_F(particle_script, BlocksApplyOnlyToObjectsOfTheirKind) {
    // $$$DUMMY is a particle system yet is left alone. fall keeps strength 0 because the only
    // block naming it is a windWSM block.
    run("particle \"mesh\" { max_particles = \"5\"; }\n"
        "particle \"breeze\" { strength = \"5\"; max_particles = \"5\"; }\n"
        "windWSM \"fall\" { strength = \"5\"; }\n"
        "gravityWSM \"breeze\" { strength = \"5\"; }\n"
        "windWSM \"sparks\" { strength = \"5\"; }\n"
        "particle \"$$$DUMMY\" { max_particles = \"5\"; }\n"
        "particle \"nobody\" { max_particles = \"5\"; }\n"
        "Particle \"sparks\" { max_particles = \"5\"; }\n"
        "dummy \"sparks\" { max_particles = \"5\"; }\n"
        "particle \"bubbles\" { life = \"3\"; }\n");
    EXPECT_EQ(object("sparks").max_particles, 0);
    EXPECT_EQ(object("$$$DUMMY").max_particles, 0);
    EXPECT_EQ(object("bubbles").life, 3.0f);
    EXPECT_EQ(wind().strength, 1.0f);
    EXPECT_EQ(object<gravity_object>("fall").strength, 0.0f);
}

// Particle pictures are read as JPEG whatever their extension, and a dummy showing the same picture
// shares its texture.
TEST_F(particle_script, TexturesAreJpegPicturesSharedWithDummies) {
    // glow.png is a JPEG under another name and loads. lamp.png is a real PNG that the dummy
    // script reads first, and the particle then takes the dummy's texture instead of reading the
    // file as JPEG, which Failures shows would fail.
    write_colour_jpeg("spark.jpg", 8);
    write_colour_jpeg("glow.png", 16);  // a JPEG file under another name
    write_flat_png(folder + "/lamp.png", 4, 4, 0x102030);
    const std::string dummies = folder + "/scene.QXD";
    write_text(dummies, "dummy \"lamp\" { texture = \"lamp.png\"; }");
    EXPECT_EQ(failure_text(load_dummy_script(dummies.c_str(), scene)), "");
    run("particle \"sparks\" { texture = \"spark.jpg\"; }\n"
        "particle \"bubbles\" { texture = \"glow.png\"; texture = \"lamp.png\"; }\n"
        "particle \"$$$DUMMY\" { texture = \"NONE\"; }\n");
    const texture* spark = object("sparks").flare_texture;
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->width, 8);
    EXPECT_EQ(spark->format, 2);  // packed, ready to draw
    EXPECT_STREQ(spark->name, "spark.jpg");
    EXPECT_EQ(object("bubbles").flare_texture, object<dummy_object>("lamp").flare_texture);
    EXPECT_EQ(object("$$$DUMMY").flare_texture, nullptr);

    // A new run sets bubbles from glow.png alone, so the 16-pixel JPEG now shows.
    run("particle \"bubbles\" { texture = \"glow.png\"; }");
    ASSERT_NE(object("bubbles").flare_texture, nullptr);
    EXPECT_EQ(object("bubbles").flare_texture->width, 16);
}

TEST_F(particle_script, Failures) {
    write_flat_png(folder + "/flat.png", 4, 4, 0x102030);
    const std::string long_name(30, 'n');
    // Names over 29 characters fail, as does max_particles outside 0..100000 and a picture that is
    // not JPEG; ".*" lets the last pattern match any folder before flat.png.
    struct { std::string text; const char* message; } cases[] = {
        {"particle \"sparks\" { texture = \"missing.jpg\"; }", "QXP script loader error: texture\\(particle\\) file not found!"},
        {"particle \"sparks\" { texture = \"" + long_name + "\"; }", "QXP script loader error: a name or value is longer than 29 characters"},
        {"windWSM \"" + long_name + "\" { }", "QXP script loader error: a name or value is longer than 29 characters"},
        {"particle \"sparks\" { max_particles = \"-4\"; }", "QXP script loader error: max_particles -4 outside 0..100000"},
        {"particle \"sparks\" { max_particles = \"100001\"; }", "QXP script loader error: max_particles 100001 outside 0..100000"},
        {"particle \"sparks\" { texture = \"flat.png\"; }", "JPEG Texture reader: .*flat.png"},
    };
    for (const auto& c : cases) EXPECT_TRUE(fails_with(try_run(c.text), c.message)) << c.text;
    EXPECT_TRUE(fails_with(load_particle_script((folder + "/absent.QXP").c_str(), scene), "allocQXM : File QXM non trovato"));
}

}  // namespace
