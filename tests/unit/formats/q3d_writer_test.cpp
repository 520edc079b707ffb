/*
 * Checks q3d_writer output byte for byte: each chunk is a little-endian 32-bit type, a
 * NUL-terminated name, a 32-bit payload size and the payload; track key sizes depend on the key
 * type, and save writes exactly bytes().
 */
#include "formats/q3d_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

// The framing written out by hand from the format: type, name and NUL, payload size, payload.
TEST(q3d_writer, FramesChunks) {
    q3d_writer w;
    w.frame_range(2, 100);
    w.end(1);
    // frame_range is chunk 0 with an empty name, size 8 and the values 2 and 100; end(1) is chunk
    // 100 with size 4 and the value 1.
    const std::vector<uint8_t> want = {
        0, 0, 0, 0,  0,  8, 0, 0, 0,  2, 0, 0, 0,  100, 0, 0, 0,
        100, 0, 0, 0,  0,  4, 0, 0, 0,  1, 0, 0, 0,
    };
    EXPECT_EQ(w.bytes(), want);
}

TEST(q3d_writer, NamesStringsAndFloats) {
    q3d_writer w;
    w.begin_chunk(-3, "ab");
    w.put_f32(1.0f);
    w.put_i16(-2);
    w.put_str("x");
    w.put_u8(7);
    // The size 9 is 4 for the float, 2 for the short, 2 for "x" and its NUL, and 1 for the byte;
    // 1.0f is 0x3F800000.
    const std::vector<uint8_t> want = {
        0xFD, 0xFF, 0xFF, 0xFF,  'a', 'b', 0,  9, 0, 0, 0,
        0x00, 0x00, 0x80, 0x3F,  0xFE, 0xFF,  'x', 0,  7,
    };
    EXPECT_EQ(w.bytes(), want);
}

TEST(q3d_writer, TrackKeysCarryTheirTypesParameters) {
    // frame + value, then 5 floats for TCB keys, two vectors for tangent keys, nothing otherwise
    struct { uint8_t key_type; std::size_t key_bytes; } cases[] = {{0, 16}, {1, 40}, {2, 36}, {7, 16}};
    for (auto c : cases) {
        q3d_writer w;
        q3d_vector_key keys[3];
        w.vector_track(Q3D_OBJECT_POSITION_TRACK, "o", c.key_type, keys);
        // Ten bytes of chunk head for the name "o", one key-type byte and a four-byte key count
        // come before the keys.
        EXPECT_EQ(w.bytes().size(), 4 + 2 + 4 + 1 + 4 + 3 * c.key_bytes) << int(c.key_type);
    }
    struct { uint8_t key_type; std::size_t key_bytes; } rotation[] = {{0, 20}, {1, 20}, {2, 40}};
    for (auto c : rotation) {
        q3d_writer w;
        q3d_rotation_key keys[2];
        w.rotation_track(Q3D_OBJECT_ROTATION_TRACK, "o", c.key_type, keys);
        EXPECT_EQ(w.bytes().size(), 4 + 2 + 4 + 1 + 4 + 2 * c.key_bytes) << int(c.key_type);
    }
}

TEST(q3d_writer, SavesTheBytes) {
    q3d_writer w;
    w.end(1);
    const std::string path = testing::TempDir() + "q3d_writer_test.Q3D";
    ASSERT_TRUE(w.save(path.c_str()));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> back(64);
    // The read is capped at 64 bytes and the vector is shrunk to the count actually read, so extra
    // or missing bytes show up as a mismatch.
    back.resize(std::fread(back.data(), 1, back.size(), f));
    std::fclose(f);
    std::remove(path.c_str());
    EXPECT_EQ(back, w.bytes());
    EXPECT_FALSE(w.save("/nonexistent/dir/x.Q3D"));
}
