#include "display/pcx_reader.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace {
constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kPaletteSize = 768;
constexpr int32_t kLongestRun = 63;

uint32_t little_endian16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

// Run-length decoding of one plane line: a byte with both top bits set repeats the next byte (its low
// six bits) times, any other byte stands for itself. Run bytes past the line's end are dropped.
class run_decoder {
public:
    run_decoder(std::span<const uint8_t> data) : data_(data) {}

    // False when the data ends first.
    bool line(uint8_t* out, int32_t length) {
        int32_t produced = 0;
        while (produced < length) {
            if (position_ >= data_.size()) return false;
            const uint8_t b = data_[position_++];
            if ((b & 0xC0) != 0xC0) {
                out[produced++] = b;
                continue;
            }
            if (position_ >= data_.size()) return false;
            const uint8_t value = data_[position_++];
            const int32_t run = std::min<int32_t>(b & 0x3F, length - produced);
            std::fill_n(out + produced, run, value);
            produced += run;
        }
        return true;
    }

private:
    std::span<const uint8_t> data_;
    std::size_t position_ = 0;
};
}  // namespace

std::string decode_pcx(std::span<const uint8_t> file, const char* name, int layout, decoded_picture& picture) {
    const auto failure = [name](const char* what) { return std::string("PCX Texture reader: ") + name + ": " + what; };
    if (file.size() < kHeaderSize) return failure("header incomplete");

    const uint8_t* header = file.data();
    const int64_t width = int64_t(little_endian16(header + 8)) - int64_t(little_endian16(header + 4)) + 1;
    const int64_t height = int64_t(little_endian16(header + 10)) - int64_t(little_endian16(header + 6)) + 1;
    const int planes = header[65];
    if (!picture_size_allowed(width, height)) return failure("picture size out of range");
    if (planes != 1 && planes != 3) return failure("only 1 or 3 planes of 8 bits are supported");
    const int32_t w = int32_t(width), h = int32_t(height);
    const int32_t line_length = std::max<int32_t>(w, int32_t(little_endian16(header + 66)));

    std::span<const uint8_t> data = file.subspan(kHeaderSize);
    if (planes == 1) {
        // The palette fills the last 768 bytes; the picture data must end before it.
        if (data.size() < kPaletteSize) return failure("palette missing");
        data = data.first(data.size() - kPaletteSize);
    }
    // No byte of the data stands for more than 63 bytes of a line: a file too short for its size is
    // refused before anything is allocated for it.
    const int64_t fewest_bytes = int64_t(h) * planes * ((line_length + kLongestRun - 1) / kLongestRun);
    if (int64_t(data.size()) < fewest_bytes) return failure("picture data ends early");

    allocate_picture(picture, w, h, planes == 1 ? 0 : layout == 1 ? 1 : 2);
    if (planes == 1) {
        picture.palette.assign(file.end() - kPaletteSize, file.end());
        for (uint8_t& entry : picture.palette) entry >>= 2;
    }
    run_decoder runs(data);
    std::vector<uint8_t> line(std::size_t(line_length) * std::size_t(planes));
    const auto plane = [&](int p) { return line.begin() + std::ptrdiff_t(p) * line_length; };
    for (int32_t y = 0; y < h; ++y) {
        for (int p = 0; p < planes; ++p)
            if (!runs.line(&*plane(p), line_length)) return failure("picture data ends early");
        const std::size_t start = std::size_t(y) * std::size_t(w);
        if (planes == 1) {
            std::copy_n(plane(0), w, picture.bytes() + start);
        } else if (picture.format == 2) {
            uint32_t* out = picture.words() + start;
            for (int32_t x = 0; x < w; ++x) out[x] = uint32_t(plane(0)[x]) << 16 | uint32_t(plane(1)[x]) << 8 | plane(2)[x];
        } else {
            // Planes in file order: red, green, blue.
            for (int p = 0; p < 3; ++p)
                std::copy_n(plane(p), w, picture.bytes() + std::size_t(p) * std::size_t(picture.count) + start);
        }
    }
    return {};
}

const picture_decoder pcx_decoder = {"PCX Texture reader", decode_pcx, true};

load_failure read_pcx(texture& target, const char* path, int layout, const char* missing) {
    return read_picture_file(target, path, layout, pcx_decoder, missing);
}
