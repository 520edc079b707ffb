/*
 * Splits a Q3D or RAY file into chunks and hands each one to the visitor, with a payload reader
 * bounded to that chunk's bytes. Every length is checked against the bytes left before it is used.
 * Any chunk that is cut off or has a negative size goes to q3d_fail.
 */
#include "formats/q3d_chunk_walk.h"

#include <cstring>
#include <string>

#include "formats/q3d_payload.h"

namespace {

std::string chunk_where(std::string_view owner, std::size_t offset, int32_t type, std::string_view name) {
    // Names longer than 64 characters are shortened in messages.
    std::string shown(name.substr(0, 64));
    return std::string(owner) + ": chunk " + std::to_string(type) + " \"" + shown + "\" at byte " +
           std::to_string(offset);
}

int32_t read_le32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

}  // namespace

void walk_q3d_chunks(std::span<const uint8_t> data, std::string_view owner, const q3d_chunk_visit& visit) {
    const uint8_t* base = data.data();
    const std::size_t size = data.size();
    std::size_t pos = 0;
    while (pos < size) {
        const std::size_t start = pos;
        const auto cut = [&] {
            q3d_fail(std::string(owner) + ": the chunk at byte " + std::to_string(start) +
                     " is cut off by the end of the file");
        };
        // Subtracting from size, and never adding to pos, keeps these checks free of overflow.
        if (size - pos < 4) cut();
        const int32_t type = read_le32(base + pos);
        pos += 4;
        const void* nul = std::memchr(base + pos, 0, size - pos);
        if (!nul) cut();
        std::string_view name(reinterpret_cast<const char*>(base + pos),
                              static_cast<std::size_t>(static_cast<const uint8_t*>(nul) - (base + pos)));
        pos += name.size() + 1;
        if (size - pos < 4) cut();
        const int32_t payload = read_le32(base + pos);
        pos += 4;
        if (payload < 0) q3d_fail(chunk_where(owner, start, type, name) + ": negative payload size");
        if (static_cast<std::size_t>(payload) > size - pos) cut();
        q3d_payload in(base + pos, base + pos + payload, chunk_where(owner, start, type, name));
        const bool stop = visit(type, name, in);
        // The walk moves on by the declared size whatever the visitor read, so unread payload
        // bytes are skipped.
        pos += static_cast<std::size_t>(payload);
        // The stopping chunk's payload is passed over before the loop ends.
        if (stop) break;
    }
}
