/*
 * Times the basic per-frame building blocks on 320x240 buffers. These are the project's fill and
 * copy against memset and memcpy of the same 307 200 bytes, an additive blend over a whole frame,
 * texture loads from PNG and JPEG pictures written to a temporary folder, and the evaluation of
 * vector and rotation key tracks. Each benchmark builds its data before its timed loop, and the
 * picture files are written before the load loop, so only loading is timed. Fixed random seeds
 * give every run the same data.
 */
#include "display/imagebuffer.h"
#include "display/pixels.h"
#include "display/texture.h"
#include "engine3d/math_init.h"
#include "engine3d/rotation_track.h"
#include "engine3d/vector_track.h"
#include "display/pixel_blend.h"

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {
// 76 800 pixels of 4 bytes each make 307 200 bytes, the byte count each fill or copy iteration
// reports.
constexpr int kWidth = 320, kHeight = 240, kCount = kWidth * kHeight;

void fill(benchmark::State& state) {
    imagebuffer frame(kWidth, kHeight);
    uint32_t value = 0x123456;
    for (auto _ : state) {
        // The value changes every iteration, so no two consecutive fills write the same frame.
        fill_pixels(frame.pixels, value++, uint32_t(frame.count));
        benchmark::DoNotOptimize(frame.pixels);
        // ClobberMemory makes the stores count as observable, so the fill cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kCount * 4);
}
BENCHMARK(fill);

void memset_same_size(benchmark::State& state) {
    imagebuffer frame(kWidth, kHeight);
    int value = 0;
    for (auto _ : state) {
        // memset takes one byte, so the value is cut to its low 8 bits; it writes the same number
        // of bytes as fill.
        std::memset(frame.pixels, value++ & 0xFF, std::size_t(kCount) * 4);
        benchmark::DoNotOptimize(frame.pixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kCount * 4);
}
BENCHMARK(memset_same_size);

void copy(benchmark::State& state) {
    imagebuffer from(kWidth, kHeight), to(kWidth, kHeight);
    // The source is cleared once, outside the loop.
    from.clear(0x40);
    for (auto _ : state) {
        copy_pixels(to.pixels, from.pixels, to.count);
        benchmark::DoNotOptimize(to.pixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kCount * 4);
}
BENCHMARK(copy);

void memcpy_same_size(benchmark::State& state) {
    imagebuffer from(kWidth, kHeight), to(kWidth, kHeight);
    from.clear(0x40);
    for (auto _ : state) {
        std::memcpy(to.pixels, from.pixels, std::size_t(kCount) * 4);
        benchmark::DoNotOptimize(to.pixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kCount * 4);
}
BENCHMARK(memcpy_same_size);

void blend_add_frame(benchmark::State& state) {
    imagebuffer frame(kWidth, kHeight), layer(kWidth, kHeight);
    std::mt19937 random(1);
    for (int i = 0; i < kCount; ++i) {
        // With the fixed seed 1, both buffers hold the same random 24-bit colours on every run.
        frame.pixels[i] = random() & 0xFFFFFF;
        layer.pixels[i] = random() & 0xFFFFFF;
    }
    for (auto _ : state) {
        // The result feeds back into frame, so each iteration blends onto the previous iteration's
        // output.
        for (int i = 0; i < kCount; ++i) frame.pixels[i] = blend_add(frame.pixels[i], layer.pixels[i]);
        benchmark::DoNotOptimize(frame.pixels);
        benchmark::ClobberMemory();
    }
    // Items are pixels: 76 800 per iteration.
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(blend_add_frame);

// A 320x240 picture with smooth gradients and some noise, as the show's pictures are.
std::vector<uint8_t> picture_rgb() {
    std::vector<uint8_t> rgb(std::size_t(kCount) * 3);
    std::mt19937 random(2);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = &rgb[std::size_t(y * kWidth + x) * 3];
            // Red ramps with x (0 at the left, 254 at x = 319), green with y (up to 253), and blue
            // with x + y plus up to 15 of noise.
            p[0] = uint8_t(x * 255 / kWidth);
            p[1] = uint8_t(y * 255 / kHeight);
            p[2] = uint8_t((x + y) / 2 + random() % 16);
        }
    return rgb;
}

std::string bench_file(const char* name) {
    // Files go into carnival_bench under the system temp folder; create_directories does nothing
    // when the folder exists and throws if it cannot create it.
    const auto folder = std::filesystem::temp_directory_path() / "carnival_bench";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

std::string write_png_picture() {
    const std::string path = bench_file("picture.png");
    const std::vector<uint8_t> rgb = picture_rgb();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are written top to bottom, each 320 x 3 bytes from the RGB buffer.
    for (int y = 0; y < kHeight; ++y) png_write_row(png, &rgb[std::size_t(y * kWidth) * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return path;
}

std::string write_jpeg_picture() {
    const std::string path = bench_file("picture.jpg");
    std::vector<uint8_t> rgb = picture_rgb();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Quality 90, with TRUE limiting the quantisation tables to baseline JPEG.
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline by the rows written, which ends the loop after
    // 240 rows.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &rgb[std::size_t(info.next_scanline) * kWidth * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(f);
    return path;
}

void load_picture(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        // A fresh texture each iteration means every pass decodes the whole file and also releases
        // it when t goes out of scope.
        texture t;
        if (t.load(path.c_str(), 2, "picture not written").failed()) state.SkipWithError("picture not written");
        benchmark::DoNotOptimize(t.pixels);
    }
}

// The file is written before the timed loop starts.
void texture_load_png(benchmark::State& state) { load_picture(state, write_png_picture()); }
BENCHMARK(texture_load_png);

void texture_load_jpeg(benchmark::State& state) { load_picture(state, write_jpeg_picture()); }
BENCHMARK(texture_load_jpeg);

// Tracks of 30 keys over 600 frames, evaluated across the whole range.
constexpr int kKeys = 30, kFrames = 600;

void vector_track_evaluate(benchmark::State& state) {
    vector_track track;
    std::mt19937 random(3);
    for (int i = 0; i < kKeys; ++i) {
        vector_key k;
        // Key frames are spread evenly from 0 to 600: key i sits at i * 600 / 29, so key 1 is at
        // 20 and key 29 at 600.
        k.frame = i * kFrames / (kKeys - 1);
        k.value = {float(random() % 100), float(random() % 100), float(random() % 100)};
        k.tension = 0.2f;
        track.keys.push_back(k);
    }
    track.count = kKeys;
    // prepare runs once, after all keys are in and count is set, and before any evaluate.
    track.prepare();
    float t = 0;
    vector3D out{};
    for (auto _ : state) {
        track.evaluate(t, out);
        benchmark::DoNotOptimize(out);
        // t moves by 0.37 frames and restarts at 0 once it reaches 600, so lookups fall between
        // and across every pair of keys.
        t = t >= kFrames ? 0 : t + 0.37f;
    }
}
BENCHMARK(vector_track_evaluate);

void rotation_track_evaluate(benchmark::State& state) {
    // math_init runs before the track is built and evaluated.
    math_init();
    rotation_track track;
    track.flags = TRACK_RELATIVE;
    std::mt19937 random(4);
    float angle = 0;
    for (int i = 0; i < kKeys; ++i) {
        rotation_key k;
        k.frame = i * kFrames / (kKeys - 1);
        const float turn = float(random() % 100) * 0.02f;
        // Each key's angle is the running sum of the turns so far, and the turn itself is the
        // fourth component of its rotation.
        angle += turn;
        // The axis x component is 1 to 7 and never 0, so no key has a zero axis.
        k.rotation = {float(random() % 7) + 1, float(random() % 5), float(random() % 3), turn};
        k.angle = angle;
        track.keys.push_back(k);
    }
    track.count = kKeys;
    track.prepare();
    float t = 0;
    quaternion out{};
    for (auto _ : state) {
        track.evaluate(t, out);
        benchmark::DoNotOptimize(out);
        t = t >= kFrames ? 0 : t + 0.37f;
    }
}
BENCHMARK(rotation_track_evaluate);
}  // namespace
