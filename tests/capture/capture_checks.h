#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "media_reader.h"

// Measures for comparing a recording with what it records.

// A PNG file's pixels as 0x00RRGGBB.
video_picture load_png(const std::string& path);

// The mean absolute difference per channel (0..255) between a picture and a decoded one that shows it
// enlarged scale times, read at the centre of each enlarged pixel.
double picture_difference(const video_picture& original, const video_picture& enlarged, int32_t scale);

// The root mean square of samples first .. first + count - 1 (interleaved stereo: both channels).
double rms(const std::vector<float>& sound, size_t first, size_t count);

// A 16-bit PCM WAV file as its header says it is, and its samples scaled to -1..1.
struct wav_contents {
    int32_t format = 0, channels = 0, rate = 0, bits = 0;
    uint32_t riff_size = 0, data_size = 0;
    std::vector<float> sound;
    std::vector<int16_t> samples;
};
bool read_wav(const std::string& path, wav_contents& wav);
