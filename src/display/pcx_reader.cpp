#include "display/pcx_reader.h"

#include "base/fatal_error.h"
#include "base/whole_file.h"
#include "display/decoded_picture.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {
constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kPaletteSize = 768;

[[noreturn]] void fail(const char* path, const char* what) {
    const std::string text = std::string("PCX Texture reader: ") + path + ": " + what;
    Debug_Error(error_owner(), text.c_str());
}

uint32_t little_endian16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

// Run-length decoding of one plane row: a byte with both top bits set repeats the next byte (its low
// six bits) times, any other byte stands for itself. Run bytes past the row's end are dropped.
class run_decoder {
public:
    run_decoder(const std::vector<uint8_t>& bytes, std::size_t end, const char* path)
        : bytes_(bytes), end_(end), path_(path) {}

    void row(uint8_t* out, int32_t width) {
        int32_t produced = 0;
        while (produced < width) {
            const uint8_t b = next();
            if ((b & 0xC0) != 0xC0) {
                out[produced++] = b;
                continue;
            }
            const int32_t run = b & 0x3F;
            const uint8_t value = next();
            for (int32_t i = 0; i < run && produced < width; ++i) out[produced++] = value;
        }
    }

private:
    uint8_t next() {
        if (position_ >= end_) fail(path_, "picture data ends early");
        return bytes_[position_++];
    }

    const std::vector<uint8_t>& bytes_;
    std::size_t end_;
    const char* path_;
    std::size_t position_ = kHeaderSize;
};
}  // namespace

int read_pcx(texture& target, const char* path, int layout) {
    std::vector<uint8_t> bytes;
    const file_read read = read_whole_file(path, bytes);
    if (read == file_read::cannot_open) return -1;
    if (read != file_read::ok) fail(path, "read error");
    if (bytes.size() < kHeaderSize) fail(path, "header incomplete");

    const uint8_t* header = bytes.data();
    const int64_t width = int64_t(little_endian16(header + 8)) - int64_t(little_endian16(header + 4)) + 1;
    const int64_t height = int64_t(little_endian16(header + 10)) - int64_t(little_endian16(header + 6)) + 1;
    const int planes = header[65];
    if (!picture_size_allowed(width, height)) fail(path, "picture size out of range");
    if (planes != 1 && planes != 3) fail(path, "only 1 or 3 planes of 8 bits are supported");

    decoded_picture picture;
    std::size_t data_end = bytes.size();
    if (planes == 1) {
        // The palette fills the last 768 bytes; the picture data must end before it.
        if (bytes.size() < kHeaderSize + kPaletteSize) fail(path, "palette missing");
        data_end -= kPaletteSize;
        picture.palette.assign(bytes.end() - kPaletteSize, bytes.end());
        for (uint8_t& entry : picture.palette) entry >>= 2;
    }
    const int32_t w = int32_t(width), h = int32_t(height);
    allocate_picture(picture, w, h, planes == 1 ? 0 : layout == 1 ? 1 : 2);

    run_decoder runs(bytes, data_end, path);
    std::vector<uint8_t> line(std::size_t(w) * std::size_t(planes));
    for (int32_t y = 0; y < h; ++y) {
        for (int p = 0; p < planes; ++p) runs.row(line.data() + std::size_t(p) * std::size_t(w), w);
        const std::size_t start = std::size_t(y) * std::size_t(w);
        if (planes == 1) {
            std::copy(line.begin(), line.end(), picture.bytes() + start);
        } else if (picture.format == 2) {
            uint32_t* out = picture.words() + start;
            for (int32_t x = 0; x < w; ++x)
                out[x] = uint32_t(line[std::size_t(x)]) << 16 | uint32_t(line[std::size_t(w + x)]) << 8 |
                         line[std::size_t(2 * w + x)];
        } else {
            // Planes in file order: red, green, blue.
            for (int p = 0; p < 3; ++p)
                std::copy_n(line.begin() + std::ptrdiff_t(p) * w, w,
                            picture.bytes() + std::size_t(p) * std::size_t(picture.count) + start);
        }
    }
    install_picture(target, std::move(picture));
    set_texture_name(target, path);
    return 0;
}
