#pragma once
#include <cstdint>
#include <string>
#include <vector>

// An XM (FastTracker 2 extended module) in memory, and the writer that lays it out byte for byte the
// way FastTracker 2 does, so that players apply FT2's rules to it.

struct xm_cell {
    uint8_t note = 0;        // 1..96 (49 = C-4), 97 = key off, 0 = none
    uint8_t instrument = 0;  // 1..count, 0 = none
    uint8_t volume = 0;      // volume column byte (0x10 + 0..64 sets the volume)
    uint8_t effect = 0;
    uint8_t parameter = 0;
};

struct xm_pattern {
    xm_pattern(int rows, int channels);
    xm_cell& at(int row, int channel) { return cells[static_cast<size_t>(row) * channels + channel]; }
    const xm_cell& at(int row, int channel) const { return cells[static_cast<size_t>(row) * channels + channel]; }

    int rows;
    int channels;
    std::vector<xm_cell> cells;
};

struct xm_envelope_point {
    uint16_t tick;
    uint16_t value;  // 0..64
};

struct xm_envelope {
    std::vector<xm_envelope_point> points;  // at most 12, ticks rising from 0; empty = off
    int sustain = -1;                       // point index, -1 = none
};

struct xm_sample {
    std::string name;
    std::vector<int16_t> frames;  // 16-bit PCM
    uint32_t loop_start = 0;      // frames
    uint32_t loop_length = 0;     // frames, 0 = one-shot
    uint8_t volume = 64;
    int8_t finetune = 0;
    uint8_t panning = 128;
    int8_t relative_note = 0;
};

struct xm_instrument {
    std::string name;
    xm_sample sample;  // one sample for every note
    xm_envelope volume_envelope;
    uint16_t fadeout = 0;
    uint8_t vibrato_sweep = 0, vibrato_depth = 0, vibrato_rate = 0;  // sine auto-vibrato
};

struct xm_module {
    std::string name;
    int channels = 4;
    int speed = 6;
    int bpm = 125;
    int restart = 0;
    std::vector<uint8_t> orders;
    std::vector<xm_pattern> patterns;
    std::vector<xm_instrument> instruments;
};

// The file image. Stops the tool with a message when the module breaks a limit of the format.
std::vector<uint8_t> xm_bytes(const xm_module& module);
void write_xm(const std::string& path, const xm_module& module);
