/*
 * Decodes picture files into a decoded_picture and moves the result into a texture.
 * read_picture_file loads the file whole and runs a format's decoder, which sizes storage with
 * allocate_picture and fills it row by row with store_row. Only a decode that returns an empty
 * text reaches install_picture, which moves the storage and palette into the texture and rebuilds
 * its pointers, shifts, row offsets and view.
 */
#include "display/decoded_picture.h"

#include "base/whole_file.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

bool picture_size_allowed(int64_t width, int64_t height) {
    // The product is taken in 64 bits, so 65536 x 65536 is compared without overflow.
    return width >= 1 && height >= 1 && width <= 65536 && height <= 65536 && width * height <= (int64_t(1) << 24);
}

void allocate_picture(decoded_picture& picture, int32_t width, int32_t height, uint8_t format) {
    picture.width = width;
    picture.height = height;
    picture.count = width * height;
    picture.format = format;
    // Format 0 has one grey byte, format 1 three byte planes, format 2 one packed word per pixel.
    const std::size_t per_pixel = format == 0 ? 1 : format == 1 ? 3 : 4;
    const std::size_t bytes = std::size_t(picture.count) * per_pixel;
    // Bytes are rounded up to whole words: 3 x 3 in format 1 is 27 bytes, so 7 words.
    picture.storage.assign((bytes + 3) / 4, 0u);
}

void store_row(decoded_picture& picture, int32_t row, const uint8_t* samples, int components) {
    const int32_t w = picture.width;
    // start is a pixel index: a word index in format 2, a byte index within a plane otherwise.
    const std::size_t start = std::size_t(row) * std::size_t(w);
    if (picture.format == 0) {
        std::memcpy(picture.bytes() + start, samples, std::size_t(w));
        return;
    }
    if (picture.format == 2) {
        uint32_t* out = picture.words() + start;
        for (int32_t x = 0; x < w; ++x, samples += components)
            out[x] = uint32_t(samples[0]) << 16 | uint32_t(samples[1]) << 8 | samples[2];
        return;
    }
    // Each plane is count bytes long, with blue first; samples arrive as R, G, B.
    uint8_t* blue = picture.bytes() + start;
    uint8_t* green = blue + picture.count;
    uint8_t* red = green + picture.count;
    for (int32_t x = 0; x < w; ++x, samples += components) {
        red[x] = samples[0];
        green[x] = samples[1];
        blue[x] = samples[2];
    }
}

namespace {
// Trailing zero bits, capped at 16: width 256 gives 8, width 96 gives 5.
int32_t lowest_set_bit(int32_t value) { return std::min(std::countr_zero(uint32_t(value)), 16); }
}  // namespace

void install_picture(texture& target, decoded_picture&& picture) {
    target.width = picture.width;
    target.height = picture.height;
    target.width_shift = lowest_set_bit(picture.width);
    target.height_shift = lowest_set_bit(picture.height);
    target.count = picture.count;
    target.twice_count = 2 * picture.count;
    target.format = picture.format;
    target.storage = std::move(picture.storage);
    // data and pixels point into the moved storage, so they stay valid only while storage is not
    // resized.
    target.data = reinterpret_cast<uint8_t*>(target.storage.data());
    target.pixels = target.storage.data();
    target.palette_storage = std::move(picture.palette);
    // No palette gives a null pointer rather than a pointer into an empty vector.
    target.palette = target.palette_storage.empty() ? nullptr : target.palette_storage.data();
    target.row_offset_storage.resize(std::size_t(picture.height));
    // The offset of row y is y x width.
    for (int32_t y = 0; y < picture.height; ++y) target.row_offset_storage[std::size_t(y)] = y * picture.width;
    target.view = {target.pixels, target.width, target.height, target.count, target.row_offset_storage.data()};
}

void set_texture_name(texture& target, const char* path) {
    // Longer paths are cut to fit name with its terminating zero.
    const std::size_t length = std::min(std::strlen(path), sizeof target.name - 1);
    std::memcpy(target.name, path, length);
    target.name[length] = '\0';
}

load_failure read_picture_file(texture& target, const char* path, int layout, const picture_decoder& decoder,
                               const char* missing) {
    std::vector<uint8_t> bytes;
    const file_read read = path ? load_whole_file(path, bytes) : file_read::cannot_open;
    // With missing null, a file that cannot be opened is no failure and target is left untouched.
    if (read == file_read::cannot_open) return missing ? failure_in(missing, path ? path : "no file") : load_failure{};
    decoded_picture picture;
    // A file that opened but failed to read never reaches the decoder; its message is built from
    // the reader's name.
    const std::string refused = read == file_read::ok ? decoder.decode(bytes, path, layout, picture)
                                                      : std::string(decoder.reader) + ": " + path + ": read error";
    // Refusals are marked as logged, so stop_on sends them through Debug_Error.
    if (!refused.empty()) return {refused, true};
    install_picture(target, std::move(picture));
    if (decoder.keeps_name) set_texture_name(target, path);
    return {};
}
