#include "test_module.h"

#include <cstdio>
#include <cstring>

namespace {
struct writer {
    std::vector<uint8_t> bytes;
    void u8(unsigned v) { bytes.push_back(uint8_t(v)); }
    void u16(unsigned v) { u8(v & 0xFF); u8(v >> 8); }
    void u32(uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); }
    void text(const char* s, std::size_t width, char pad) {
        std::size_t n = std::strlen(s);
        for (std::size_t i = 0; i < width; ++i) u8(i < n ? uint8_t(s[i]) : uint8_t(pad));
    }
    void zeros(std::size_t n) { bytes.insert(bytes.end(), n, 0); }
};
}  // namespace

std::vector<uint8_t> make_test_module() {
    writer w;
    // Module header (336 bytes).
    w.text("Extended Module: ", 17, ' ');
    w.text("carnival test", 20, ' ');
    w.u8(0x1A);
    w.text("FastTracker v2.00", 20, ' ');
    w.u16(0x0104);
    w.u32(276);
    w.u16(1);    // song length
    w.u16(0);    // restart position
    w.u16(2);    // channels
    w.u16(1);    // patterns
    w.u16(1);    // instruments
    w.u16(1);    // linear frequency table
    w.u16(6);    // speed
    w.u16(125);  // BPM
    w.zeros(256);  // order table: pattern 0
    // Pattern 0: the note on the first row, every other cell empty.
    const unsigned rows = 16, channels = 2;
    std::vector<uint8_t> cells = {0x83, 49, 1};
    for (unsigned i = 1; i < rows * channels; ++i) cells.push_back(0x80);
    w.u32(9);
    w.u8(0);
    w.u16(rows);
    w.u16(unsigned(cells.size()));
    w.bytes.insert(w.bytes.end(), cells.begin(), cells.end());
    // Instrument 1 with one sample (263-byte header).
    const std::size_t instrument_start = w.bytes.size();
    w.u32(263);
    w.text("square", 22, ' ');
    w.u8(0);
    w.u16(1);
    w.u32(40);
    w.zeros(263 - (w.bytes.size() - instrument_start));
    // Sample header: 64 frames of 8-bit data, looped forward, full volume, centred.
    const unsigned frames = 64;
    w.u32(frames);
    w.u32(0);
    w.u32(frames);
    w.u8(64);
    w.u8(0);
    w.u8(1);
    w.u8(128);
    w.u8(0);
    w.u8(0);
    w.text("square", 22, ' ');
    // Delta-coded square wave: +100 for half the cycle, -100 for the other half.
    int8_t previous = 0;
    for (unsigned i = 0; i < frames; ++i) {
        int8_t value = i < frames / 2 ? 100 : -100;
        w.u8(uint8_t(value - previous));
        previous = value;
    }
    return w.bytes;
}

bool write_test_module(const char* path) {
    std::vector<uint8_t> bytes = make_test_module();
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}
