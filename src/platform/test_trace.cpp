/*
 * Writes test output only when CARNIVAL_TEST_DIR is set: lines appended to trace.txt in that
 * folder, and pictures as PPM files named by the caller.
 */
#include "platform/test_trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
const char* trace_dir() { return std::getenv("CARNIVAL_TEST_DIR"); }
}  // namespace

bool test_trace_enabled() { return trace_dir() != nullptr; }

void test_trace(const char* format, ...) {
    const char* dir = trace_dir();
    if (!dir) return;
    // The file is opened and closed on each call, so every line is on disk when the call returns;
    // a failed open drops the line.
    std::FILE* f = std::fopen((std::string(dir) + "/trace.txt").c_str(), "a");
    if (!f) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(f, format, args);
    va_end(args);
    std::fputc('\n', f);
    std::fclose(f);
}

void test_trace_picture(const char* name, const imagebuffer& picture) {
    const char* dir = trace_dir();
    if (!dir) return;
    // Written under a temporary name and renamed, so a reader never sees half a picture.
    std::string path = std::string(dir) + "/" + name + ".ppm";
    std::FILE* f = std::fopen((path + ".part").c_str(), "wb");
    if (!f) return;
    // Binary PPM, three bytes per pixel taken from the packed red, green and blue of each 32-bit
    // pixel, whose top byte is dropped.
    std::fprintf(f, "P6\n%d %d\n255\n", picture.width, picture.height);
    for (int32_t i = 0; i < picture.count; ++i) {
        uint32_t p = picture.pixels[i];
        unsigned char rgb[3] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
    std::rename((path + ".part").c_str(), path.c_str());
}
