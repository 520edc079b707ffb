#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/load_failure.h"
#include "display/texture.h"

// A picture being decoded. Readers fill one of these and hand it to the texture only when the whole
// file was read, so a failed read never leaves a half-filled texture behind.
struct decoded_picture {
    int32_t width = 0;
    int32_t height = 0;
    int32_t count = 0;
    uint8_t format = 2;              // as texture::format
    std::vector<uint32_t> storage;   // words, so packed pixels are aligned; bytes alias it
    std::vector<uint8_t> palette;    // 768 bytes or empty

    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(storage.data()); }
    uint32_t* words() { return storage.data(); }
};

// Largest picture the readers accept: a side of at most 65536 and at most 2^24 pixels (64 MiB packed).
bool picture_size_allowed(int64_t width, int64_t height);

// Sizes the storage for width x height in format 0, 1 or 2 (zero-filled). The size must be allowed.
void allocate_picture(decoded_picture& picture, int32_t width, int32_t height, uint8_t format);

// Stores one decoded row of 1 (grey) or 3 (R, G, B) bytes per pixel: grey bytes as they are, packed as
// 0x00RRGGBB, planar with blue in plane 0, green in plane 1, red in plane 2.
void store_row(decoded_picture& picture, int32_t row, const uint8_t* samples, int components);

// The texture takes the picture: sizes, shifts, pointers and the view. Index and name are kept.
void install_picture(texture& target, decoded_picture&& picture);

// Records the file path in the texture's name, cut to fit.
void set_texture_name(texture& target, const char* path);

// A decoder of one picture format: reads a whole file held in memory into picture and returns an empty
// text, or returns the message naming what is wrong (the picture is then thrown away). It never ends the
// program, so that it can be tried on any bytes. name is the file's path, for the messages.
using picture_decode = std::string (*)(std::span<const uint8_t> file, const char* name, int layout,
                                       decoded_picture& picture);

struct picture_decoder {
    const char* reader;  // "PNG Texture reader", ...: the start of its messages
    picture_decode decode;
    bool keeps_name;     // the texture's name becomes the path (JPEG and PCX; a PNG leaves it as it was)
};

// Reads the file at path whole and decodes it into target. A file that cannot be opened (or no path)
// fails with missing followed by the path, or is no failure when missing is null; a file the decoder
// refuses fails with the decoder's message, logged. A failed read leaves target as it was.
load_failure read_picture_file(texture& target, const char* path, int layout, const picture_decoder& decoder,
                               const char* missing);
