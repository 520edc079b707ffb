#pragma once
// Scene files for the script tests: script texts, one-colour pictures and a working-directory guard.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "unit/display/picture_files.h"

namespace scene_files {

inline void write_text(const std::string& path, const std::string& text) {
    write_file(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// A width x height RGB PNG of one colour 0x00RRGGBB.
inline void write_flat_png(const std::string& path, int width, int height, uint32_t rgb) {
    std::vector<uint8_t> samples;
    for (int i = 0; i < width * height; ++i) {
        samples.push_back(static_cast<uint8_t>(rgb >> 16));
        samples.push_back(static_cast<uint8_t>(rgb >> 8));
        samples.push_back(static_cast<uint8_t>(rgb));
    }
    write_png(path, width, height, samples);
}

// A width x height three-plane PCX of one colour 0x00RRGGBB (bytes below 0xC0 are stored literally).
inline void write_flat_pcx(const std::string& path, int width, int height, uint32_t rgb) {
    std::vector<uint8_t> bytes = pcx_header(0, 0, width - 1, height - 1, 3);
    for (int y = 0; y < height; ++y)
        for (int shift : {16, 8, 0})
            for (int x = 0; x < width; ++x) {
                const uint8_t value = static_cast<uint8_t>(rgb >> shift);
                if (value >= 0xC0) throw std::invalid_argument("write_flat_pcx: channel needs a run byte");
                bytes.push_back(value);
            }
    write_file(path, bytes);
}

// Works in another folder while alive, then returns to the one it found.
class working_directory {
public:
    explicit working_directory(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~working_directory() { std::filesystem::current_path(previous_); }
    working_directory(const working_directory&) = delete;
    working_directory& operator=(const working_directory&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace scene_files
