/*
 * Turns a model's picture file into 8-bit RGBA and reshapes it for the engine. decode_picture
 * picks a decoder from the leading bytes: libpng's simplified reader, libjpeg with a setjmp error
 * path, or stb_image for the rest. Each decoder refuses sizes beyond size_allowed before it
 * allocates pixels. power_of_two_side chooses target sides, resample averages the picture to them
 * through per-axis cover tables, and tint scales the colour channels.
 */
#include "model_picture.h"

#include <png.h>
#include <stb/stb_image.h>
// jpeglib.h needs the standard types declared before it.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>

namespace {

// Pictures the tool takes on: at most 16384 on a side and 2^26 pixels.
bool size_allowed(uint64_t width, uint64_t height) {
    // The sides are taken as 64-bit values so their product cannot overflow. The side limit bounds
    // each axis and the pixel limit bounds the total.
    return width > 0 && height > 0 && width <= 16384 && height <= 16384 && width * height <= (uint64_t(1) << 26);
}

bool decode_png(std::span<const uint8_t> bytes, rgba_picture& out, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = std::string("PNG: ") + image.message;
        return false;
    }
    if (!size_allowed(image.width, image.height)) {
        png_image_free(&image);
        error = "PNG: " + std::to_string(image.width) + " x " + std::to_string(image.height) + " is too large";
        return false;
    }
    // Asking for RGBA makes libpng convert palette, grey and deeper pictures. PNG_IMAGE_SIZE then
    // gives width × height × 4 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = std::string("PNG: ") + image.message;
        return false;
    }
    out = {static_cast<int>(image.width), static_cast<int>(image.height), std::move(pixels)};
    return true;
}

struct jpeg_failure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void on_jpeg_error(j_common_ptr info) {
    auto* failure = reinterpret_cast<jpeg_failure*>(info->err);
    // The message is copied into failure before the jump, because decode_jpeg destroys the
    // decompress object before it builds its error text.
    info->err->format_message(info, failure->message);
    std::longjmp(failure->jump, 1);
}

// Kept out of decode_jpeg so that no object with a destructor lives across the setjmp.
bool read_jpeg_rows(jpeg_decompress_struct& info, jpeg_failure& failure, std::span<const uint8_t> bytes,
                    std::vector<uint8_t>& rgb, int& width, int& height, bool& too_large) {
    // Any libjpeg error after this point jumps back here through on_jpeg_error, and the function
    // returns false. Without that handler, libjpeg's default error exit would end the process.
    if (setjmp(failure.jump)) return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // JCS_RGB asks libjpeg to convert grey and YCbCr pictures to three components.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (!size_allowed(info.output_width, info.output_height) || info.output_components != 3) {
        too_large = true;
        return false;
    }
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    // Rows are read one at a time straight into their place in rgb, with output_scanline naming
    // the next row to fill.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgb.data() + static_cast<std::size_t>(info.output_scanline) * static_cast<std::size_t>(width) * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

bool decode_jpeg(std::span<const uint8_t> bytes, rgba_picture& out, std::string& error) {
    jpeg_decompress_struct info{};
    jpeg_failure failure{};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = on_jpeg_error;
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    bool too_large = false;
    const bool read = read_jpeg_rows(info, failure, bytes, rgb, width, height, too_large);
    // The decompress object is destroyed on both the success and the error path, once
    // read_jpeg_rows has returned.
    jpeg_destroy_decompress(&info);
    if (!read) {
        error = too_large ? std::string("JPEG: the picture is too large") : std::string("JPEG: ") + failure.message;
        return false;
    }
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height); i < n; ++i) {
        out.rgba[4 * i] = rgb[3 * i];
        out.rgba[4 * i + 1] = rgb[3 * i + 1];
        out.rgba[4 * i + 2] = rgb[3 * i + 2];
        out.rgba[4 * i + 3] = 255;
    }
    return true;
}

// Weights of the source cells a run of `to` cells covers when `from` cells are stretched over them.
struct cover {
    int first;
    std::vector<float> weights;
};

std::vector<cover> covers(int from, int to) {
    std::vector<cover> out(static_cast<std::size_t>(to));
    // Example: shrinking 3 cells to 2 gives a step of 1.5. Cell 0 spans source 0 to 1.5 and takes
    // weight 2/3 of source 0 and 1/3 of source 1, so each cover's weights sum to 1.
    const double step = double(from) / double(to);
    for (int i = 0; i < to; ++i) {
        double start = i * step, end = (i + 1) * step;
        // Enlarging: each new cell takes its nearest source cell.
        if (step < 1.0) start = end = std::min(double(from) - 0.5, (i + 0.5) * step);
        cover& c = out[static_cast<std::size_t>(i)];
        c.first = std::min(from - 1, static_cast<int>(std::floor(start)));
        if (start == end) {
            c.weights = {1.0f};
            continue;
        }
        for (int s = c.first; s < from && s < end; ++s) {
            const double covered = std::min(end, double(s + 1)) - std::max(start, double(s));
            c.weights.push_back(static_cast<float>(covered / step));
        }
    }
    return out;
}

// TGA, BMP, GIF, PSD and the other formats stb_image reads.
bool decode_other(std::span<const uint8_t> bytes, rgba_picture& out, std::string& error) {
    // stb_image takes the length as an int, so longer buffers are refused before the cast.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        error = "the picture file is too large";
        return false;
    }
    const auto* data = bytes.data();
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // Only the header is read first, so an oversized picture is refused before stb_image allocates
    // its pixels.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        error = std::string("not a picture that can be read (") + stbi_failure_reason() + ")";
        return false;
    }
    if (!size_allowed(static_cast<uint64_t>(width), static_cast<uint64_t>(height))) {
        error = std::to_string(width) + " x " + std::to_string(height) + " is too large";
        return false;
    }
    // Requesting 4 channels makes stb_image return RGBA whatever the file holds.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) {
        error = std::string("broken picture (") + stbi_failure_reason() + ")";
        return false;
    }
    out.width = width;
    out.height = height;
    out.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace

bool decode_picture(std::span<const uint8_t> bytes, rgba_picture& out, std::string& error) {
    static constexpr uint8_t png_signature[] = {0x89, 'P', 'N', 'G'};
    // The decoder is chosen by the leading bytes, not by the file name. Anything matching neither
    // signature goes to stb_image.
    if (bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, png_signature))
        return decode_png(bytes, out, error);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return decode_jpeg(bytes, out, error);
    return decode_other(bytes, out, error);
}

int power_of_two_side(int side, int max_side) {
    int p = 1;
    while (p * 2 <= side && p * 2 <= max_side) p *= 2;
    // Closer in proportion to the next power up: 3/2 of p lies halfway.
    if (p < max_side && side * 2 > p * 3) p *= 2;
    return p;
}

rgba_picture resample(const rgba_picture& picture, int width, int height) {
    const std::vector<cover> across = covers(picture.width, width);
    const std::vector<cover> down = covers(picture.height, height);
    // Rows first, then columns.
    std::vector<float> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(picture.height) * 4);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < width; ++x) {
            const cover& c = across[static_cast<std::size_t>(x)];
            float* out = &rows[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
            for (std::size_t k = 0; k < c.weights.size(); ++k) {
                const uint8_t* in = &picture.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                                                   static_cast<std::size_t>(c.first) + k) * 4];
                for (int ch = 0; ch < 4; ++ch) out[ch] += c.weights[k] * in[ch];
            }
        }
    rgba_picture result{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)};
    for (int y = 0; y < height; ++y) {
        const cover& c = down[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            float sum[4] = {};
            for (std::size_t k = 0; k < c.weights.size(); ++k) {
                const float* in = &rows[((static_cast<std::size_t>(c.first) + k) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
                for (int ch = 0; ch < 4; ++ch) sum[ch] += c.weights[k] * in[ch];
            }
            uint8_t* out = &result.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
            // Sums are rounded to the nearest integer and clamped to 0..255, because the weights
            // only sum to about 1 in float.
            for (int ch = 0; ch < 4; ++ch) out[ch] = static_cast<uint8_t>(std::clamp(std::lround(sum[ch]), 0L, 255L));
        }
    }
    return result;
}

void tint(rgba_picture& picture, float red, float green, float blue) {
    const float factor[3] = {red, green, blue};
    // Alpha is left as it is. Factors above 1 saturate at 255 through the clamp.
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
        for (int ch = 0; ch < 3; ++ch)
            picture.rgba[i + static_cast<std::size_t>(ch)] = static_cast<uint8_t>(
                std::clamp(std::lround(picture.rgba[i + static_cast<std::size_t>(ch)] * factor[ch]), 0L, 255L));
}
