// Particle systems, winds and gravities: what the writer writes, the loader reads back; payloads that
// do not hold what they should end the walk with a message naming the chunk.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine3d/particle_system.h"
#include "engine3d/scene_player.h"
#include "engine3d/space_warp.h"
#include "formats/q3d_loader.h"
#include "formats/q3d_particle_writer.h"

namespace {

// Every field gets a distinct non-default value, so a field read from the wrong place shows as a
// mismatch. The malformed cases reuse it and change one field.
q3d_particle_system fountain() {
    q3d_particle_system p;
    p.parent = "carousel";
    p.emitter_width = 12.5f;
    p.emitter_length = 4.0f;
    p.speed = 3.0f;
    p.variation = -1.5f;
    p.life = 40;
    p.start = 25;
    p.max_particles = 300;
    p.position = {1.0f, 2.0f, 3.0f};
    p.warps = {"breeze", "fall"};
    return p;
}

// A particle system, a wind, a gravity and a default particle system are written to one file. Each
// must come back as its own object kind with its names and values.
TEST(q3d_particle_chunks, WhatTheWriterWritesLoadsBack) {
    q3d_writer w;
    write_particle_chunk(w, "fountain", fountain());
    q3d_space_warp breeze;
    breeze.strength = 4.0f;
    breeze.decay = 0.25f;
    breeze.shape = 1;
    breeze.turbulence = 0.5f;
    breeze.frequency = 2.0f;
    breeze.scale = 0.125f;
    breeze.position = {7.0f, 8.0f, 9.0f};
    write_wind_chunk(w, "breeze", breeze);
    q3d_space_warp fall;
    fall.parent = "fountain";
    fall.strength = -2.0f;
    fall.decay = 0.5f;
    fall.shape = 0;
    fall.turbulence = 99.0f;  // not part of a gravity chunk
    fall.position = {-1.0f, -2.0f, -3.0f};
    write_gravity_chunk(w, "fall", fall);
    q3d_particle_system bare;
    // A default-built system covers the empty case: no warp names and a maximum of 0.
    write_particle_chunk(w, "bare", bare);
    w.end();

    scene_player scene;
    ASSERT_EQ(walk_chunks(scene, w.bytes()), "");
    // Four chunks give four objects, in file order.
    ASSERT_EQ(scene.objects.size(), 4u);

    auto* p = dynamic_cast<particle_system*>(scene.objects[0].get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind, OBJECT_PARTICLES);
    EXPECT_EQ(p->name, "fountain");
    EXPECT_EQ(p->parent_name, "carousel");
    EXPECT_EQ(p->emitter_width, 12.5f);
    EXPECT_EQ(p->emitter_length, 4.0f);
    EXPECT_EQ(p->speed, 3.0f);
    EXPECT_EQ(p->variation, -1.5f);
    EXPECT_EQ(p->life, 40.0f);
    EXPECT_EQ(p->start_time, 25.0f);
    EXPECT_EQ(p->end_time, 10000.0f);  // not in the file
    EXPECT_EQ(p->max_particles, 300);
    EXPECT_EQ(p->position.y, 3.0f);  // y and z exchanged
    // The local position holds the same y/z-exchanged vector, so its z is the file's y of 2.
    EXPECT_EQ(p->local_position.z, 2.0f);
    EXPECT_EQ(p->warp_names, (std::vector<std::string>{"breeze", "fall"}));

    auto* wind = dynamic_cast<wind_object*>(scene.objects[1].get());
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(wind->kind, OBJECT_WIND);
    EXPECT_EQ(wind->parent_name, "");
    EXPECT_EQ(wind->strength, 4.0f);
    EXPECT_EQ(wind->decay, 0.25f);
    EXPECT_EQ(wind->shape, 1);
    EXPECT_EQ(wind->turbulence, 0.5f);
    EXPECT_EQ(wind->frequency, 2.0f);
    EXPECT_EQ(wind->scale, 0.125f);
    EXPECT_EQ(wind->position.x, 7.0f);
    // The wind's y is the file's z of 9.
    EXPECT_EQ(wind->position.y, 9.0f);

    // The position follows the shape directly.
    auto* gravity = dynamic_cast<gravity_object*>(scene.objects[2].get());
    ASSERT_NE(gravity, nullptr);
    EXPECT_EQ(gravity->kind, OBJECT_GRAVITY);
    EXPECT_EQ(gravity->parent_name, "fountain");
    EXPECT_EQ(gravity->strength, -2.0f);
    EXPECT_EQ(gravity->decay, 0.5f);
    EXPECT_EQ(gravity->shape, 0);
    // The gravity's z is the file's y of -2.
    EXPECT_EQ(gravity->position.z, -2.0f);

    auto* empty = dynamic_cast<particle_system*>(scene.objects[3].get());
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->warp_names.empty());
    EXPECT_EQ(empty->max_particles, 0);
}

// Each case writes a single chunk, so "at byte 0" in the messages is that chunk's start. The
// numbers 10, 60 and 61 are the chunk types as the messages print them.
TEST(q3d_particle_chunks, MalformedPayloadsFailWithAMessage) {
    struct failure_case {
        const char* what;
        void (*build)(q3d_writer&);
        const char* message;
    } cases[] = {
        {"negative maximum", [](q3d_writer& w) {
             q3d_particle_system p = fountain();
             p.max_particles = -1;
             write_particle_chunk(w, "p", p);
         }, "chunk 10 \"p\" at byte 0: maximum particles -1 outside 0..100000"},
        {"absurd maximum", [](q3d_writer& w) {
             q3d_particle_system p = fountain();
             p.max_particles = 2000000000;
             write_particle_chunk(w, "p", p);
         }, "maximum particles 2000000000 outside 0..100000"},
        {"more warp names than the payload holds", [](q3d_writer& w) {
             // A hand-built particle payload: an int, four floats, three ints and a vector, then a
             // warp count of 5 followed by a single name.
             w.begin_chunk(Q3D_PARTICLES, "p");
             w.put_i32(0);
             for (int i = 0; i < 4; ++i) w.put_f32(1.0f);
             for (int i = 0; i < 3; ++i) w.put_i32(10);
             w.put_vec({});
             w.put_i32(5);
             w.put_str("a");
         }, "count 5 does not fit the payload"},
        {"negative warp count", [](q3d_writer& w) {
             w.begin_chunk(Q3D_PARTICLES, "p");
             w.put_i32(0);
             for (int i = 0; i < 4; ++i) w.put_f32(1.0f);
             for (int i = 0; i < 3; ++i) w.put_i32(10);
             w.put_vec({});
             // A negative count is reported as such, not as a payload size problem.
             w.put_i32(-2);
         }, "negative count -2"},
        {"unterminated warp name", [](q3d_writer& w) {
             w.begin_chunk(Q3D_PARTICLES, "p");
             w.put_i32(0);
             for (int i = 0; i < 4; ++i) w.put_f32(1.0f);
             for (int i = 0; i < 3; ++i) w.put_i32(10);
             w.put_vec({});
             w.put_i32(1);
             // One name is started with 'w' and the payload ends before its terminator.
             w.put_u8('w');
         }, "payload ends early"},
        {"wind without its position", [](q3d_writer& w) {
             w.begin_chunk(Q3D_WIND, "w");
             w.put_i32(0);
             for (int i = 0; i < 2; ++i) w.put_f32(1.0f);
             w.put_i32(0);
             // The wind payload stops after its seven numbers, where the position should follow.
             for (int i = 0; i < 3; ++i) w.put_f32(1.0f);
         }, "chunk 60 \"w\" at byte 0: payload ends early"},
        {"gravity with an unterminated parent", [](q3d_writer& w) {
             w.begin_chunk(Q3D_GRAVITY, "g");
             w.put_i32(1);
             // A 1 followed by a single byte, which the case describes as an unterminated parent
             // name.
             w.put_u8('x');
         }, "chunk 61 \"g\" at byte 0: payload ends early"},
    };
    // Each case uses a fresh writer and scene.
    for (const failure_case& c : cases) {
        SCOPED_TRACE(c.what);
        q3d_writer w;
        c.build(w);
        w.end();
        scene_player scene;
        const std::string result = walk_chunks(scene, w.bytes());
        EXPECT_NE(result.find(c.message), std::string::npos) << result;
    }
}

// Every cut of a file holding the three chunks loads what came before the cut or fails cleanly.
TEST(q3d_particle_chunks, EveryTruncationLoadsOrFails) {
    q3d_writer w;
    // These are the offsets where a whole chunk ends: 0, after each of the three chunks, and the
    // full size after end(). Only these offsets may load with no message.
    std::vector<std::size_t> boundaries = {0};
    write_particle_chunk(w, "fountain", fountain());
    boundaries.push_back(w.bytes().size());
    // The wind and gravity use default warps, so their chunk lengths do not depend on fountain().
    write_wind_chunk(w, "breeze", {});
    boundaries.push_back(w.bytes().size());
    write_gravity_chunk(w, "fall", {});
    boundaries.push_back(w.bytes().size());
    w.end();
    const std::vector<uint8_t> full = w.bytes();
    boundaries.push_back(full.size());
    // Every length from 0 to the full size inclusive is tried, so an empty input must also load
    // with no message.
    for (std::size_t n = 0; n <= full.size(); ++n) {
        scene_player scene;
        // The cast to long gives the iterator a signed offset, and n never exceeds full.size().
        const std::string result = walk_chunks(scene, std::vector<uint8_t>(full.begin(), full.begin() + static_cast<long>(n)));
        const bool boundary = std::find(boundaries.begin(), boundaries.end(), n) != boundaries.end();
        // A cut exactly at a chunk boundary loads with an empty message, while a cut inside any
        // chunk must produce a message.
        EXPECT_EQ(result.empty(), boundary) << n << ": " << result;
    }
}

}  // namespace
