#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine3d/vector3D.h"

// What ends a scene load: the message load_scene shows. Thrown by the chunk readers, caught by the walk.
struct q3d_error {
    std::string message;
};

[[noreturn]] void q3d_fail(std::string message);

// Reads the payload of one chunk, little-endian, never past its end: a read that does not fit is the
// failure "<where>: payload ends early".
class q3d_payload {
public:
    q3d_payload(const uint8_t* begin, const uint8_t* end, std::string where)
        : at_(begin), end_(end), where_(std::move(where)) {}

    uint8_t u8();
    int16_t i16();
    int32_t i32();
    float f32();
    // A file point: y and z exchanged (the file is z-up, the engine y-up).
    vector3D vec();
    // A NUL-terminated string of at most max_length characters (longer is a failure naming what).
    std::string_view str(std::size_t max_length, const char* what);
    void skip(std::size_t bytes);

    // A count read as count_type, refused when negative or when count items of item_bytes each
    // cannot fit in what is left (so no table is sized from a count the payload cannot hold).
    int32_t count(std::size_t item_bytes);
    int32_t count16(std::size_t item_bytes);
    void check_room(int64_t items, std::size_t item_bytes);

    // The last `bytes` of the payload as a reader of their own; this one then ends before them.
    q3d_payload tail(std::size_t bytes);

    std::size_t remaining() const { return static_cast<std::size_t>(end_ - at_); }
    const std::string& where() const { return where_; }

private:
    const uint8_t* take(std::size_t bytes);

    const uint8_t* at_;
    const uint8_t* end_;
    std::string where_;
};
