/*
 * Decodes one chunk payload little-endian with bounds checks. Every fixed-size read goes through
 * take, which advances at_ or fails through q3d_fail. count and count16 check a table's size
 * against what remains before the caller allocates. tail carves the trailing bytes into a reader
 * of their own by moving end_ back.
 */
#include "formats/q3d_payload.h"

#include <bit>
#include <cstring>

void q3d_fail(std::string message) { throw q3d_error{std::move(message)}; }

const uint8_t* q3d_payload::take(std::size_t bytes) {
    if (remaining() < bytes) q3d_fail(where_ + ": payload ends early");
    const uint8_t* p = at_;
    at_ += bytes;
    return p;
}

uint8_t q3d_payload::u8() { return *take(1); }

int16_t q3d_payload::i16() {
    const uint8_t* p = take(2);
    // Low byte first: bytes FE FF give 0xFFFE, which the signed cast turns into -2.
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

int32_t q3d_payload::i32() {
    const uint8_t* p = take(4);
    uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                 (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return static_cast<int32_t>(u);
}

float q3d_payload::f32() { return std::bit_cast<float>(i32()); }

vector3D q3d_payload::vec() {
    float x = f32(), y = f32(), z = f32();
    return {x, z, y};
}

std::string_view q3d_payload::str(std::size_t max_length, const char* what) {
    // The search stays within the remaining bytes, so a string without its NUL fails rather than
    // reading past the payload.
    const void* nul = std::memchr(at_, 0, remaining());
    if (!nul) q3d_fail(where_ + ": payload ends early");
    std::size_t length = static_cast<std::size_t>(static_cast<const uint8_t*>(nul) - at_);
    if (length > max_length)
        q3d_fail(where_ + ": " + what + " longer than " + std::to_string(max_length) + " characters");
    // The view points into the payload's own bytes, not a copy, so it is valid only while they
    // are.
    std::string_view s(reinterpret_cast<const char*>(at_), length);
    at_ += length + 1;
    return s;
}

q3d_payload q3d_payload::tail(std::size_t bytes) {
    if (remaining() < bytes) q3d_fail(where_ + ": payload ends early");
    end_ -= bytes;
    return q3d_payload(end_, end_ + bytes, where_);
}

void q3d_payload::skip(std::size_t bytes) { take(bytes); }

void q3d_payload::check_room(int64_t items, std::size_t item_bytes) {
    if (items < 0) q3d_fail(where_ + ": negative count " + std::to_string(items));
    // The product is taken in 64 bits; for example, count 3 of 12-byte items needs 36 bytes left.
    if (static_cast<uint64_t>(items) * item_bytes > remaining())
        q3d_fail(where_ + ": count " + std::to_string(items) + " does not fit the payload");
}

int32_t q3d_payload::count(std::size_t item_bytes) {
    int32_t n = i32();
    check_room(n, item_bytes);
    return n;
}

int32_t q3d_payload::count16(std::size_t item_bytes) {
    int32_t n = i16();
    check_room(n, item_bytes);
    return n;
}
